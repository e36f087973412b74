// The area-2 boss that the watcher of area 2 (type 569) carries: the train
// EL DORADA (565) with its lanes of bullets (564), the cars (566) and
// orbiters (567) it calls in, and its final form ELYSIUM (568), which leaves
// the train and holds the duel on a fresh area clock.
#pragma once

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily Area2Boss;
