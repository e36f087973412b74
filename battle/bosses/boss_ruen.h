// The RUEN chain of area 4's last phase, sent one after the other by the
// boss-chain director (battle/bosses/boss_chain.cpp): murakumo (602) rises
// from below and fires rings from two opening blades; masakado (603) sweeps
// lasers across the player's direction and fires blade lasers; ikaruga (604)
// glows, swings its blades and fires rings from them when level with the
// screen's middle. 603 and 604 wind the phase clock back as they begin.
// All three draw the rival figure (battle/bosses/rival_figure.h) with two blades.
#pragma once

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily RuenForms;
