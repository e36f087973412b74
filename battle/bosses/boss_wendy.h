// The selectable boss wendy of area 4 (type 594): four pairs of orbs on arms
// of growing length turn around it in four patterns of 256 frames and fire
// from the orbs; the third pattern hangs six POWER WHEELs on the orbs, the
// fourth fires spirals from the centre and jolts the screen. It crosses to
// the other half of the screen when the target player gets behind it.
#pragma once

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily BossWendy;
