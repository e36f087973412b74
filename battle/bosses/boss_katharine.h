// ALTERWEAPON katharine (592), one of the bosses the director of area 4
// brings: circled by three orbs, it cycles through four attacks of 192
// frames each (fans from the orbs, lasers from the orbs, rings with small
// enemies called in from both edges, aimed fans from the orbs) while its
// program sways it up and down and dashes it left and right.
#pragma once

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily KatharineBoss;
