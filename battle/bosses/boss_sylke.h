// The SYLKE chain of area 4's last phase, sent one after the other by the
// boss-chain director (battle/bosses/boss_chain.cpp). Each fires stretching
// lines of bullets from alternating arms at a player level with it, dashes
// across and calls attendants: emerald (605) a KAWORI (612), holding its fire
// while one lives; jet (606) throws FORTUNER WHEELs (615) and, low on hit
// points, hides for good behind a TOMOE (613); pearl (607) calls KARENs (614),
// then moves to the right and rings itself with 36 PROTECTION guards (627),
// open to shots again once fewer than 20 remain. All three draw the rival
// figure (battle/bosses/rival_figure.h), under a turning shield while shots
// cannot reach them.
#pragma once

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily SylkeForms;
