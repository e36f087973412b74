// The enemy missile (OBJ_ENEMY_MISSILE), what the missile fire instruction
// launches: its flight is its program (battle/data/enemies_regular.txt);
// this family adds the exhaust trail and its drawing.
#pragma once

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily EnemyMissiles;
