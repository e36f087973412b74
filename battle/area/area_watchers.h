// The area-end watchers: invisible enemies that cannot be hit, spawned by
// the last phase of areas 1 to 3 (and as the bosses of three challenge
// missions), each the anchor of its area's boss. Once a watcher is the only
// counted enemy left it ends the phase: bullets cancelled, the time bonus,
// the clock wound on to 60 frames before time over, a second of bursts,
// then it dies and PhaseLevel rises. Directors that turn into type 611, and
// the boss director 591 after its own step, run the same watch.
#pragma once

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily AreaWatchers;

// The watcher's step (its EnemyWork as the engine gives it).
StepResult WatchForAreaEnd(int slot, EnemyWork& w);
