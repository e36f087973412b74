// The last boss fight of the game is run by the invisible director LOTUS
// CTRL (type 623): it starts the last music, sends the four LOTUS forms (619
// to 622) one after the other, shields each new form while it comes in,
// holds the area clock while the players keep hitting it, sends the hidden
// boss (626) to players who earned it, and at the end chooses the ending
// picture and turns into the area-end watcher (type 611).
//
// The lotus bits (type 625) that three of the forms release live here too,
// in the four modes below.
#pragma once

#include <cstdint>

#include "battle/enemies/enemy_kinds.h"

// The lotus bit's type and its modes (its state), which the forms set and
// the bit's step acts on.
constexpr int32_t LOTUS_BIT = 625;
constexpr int32_t LOTUS_BIT_RING = 1;       // in the rings of 620, following it
constexpr int32_t LOTUS_BIT_LAUNCHED = 2;   // sent out of those rings at the players
constexpr int32_t LOTUS_BIT_ORB = 3;        // the orbs of 621, following it
constexpr int32_t LOTUS_BIT_SPIRAL = 4;     // released by 622, on their own

// The hidden boss comes only to players who never continued, at PhaseLevel
// 11 or more, with BreakCount + PhaseLevel of 21 or more.
bool HiddenBossEarned();
// The ending picture for the players now in the game: 1 for a single
// character 1 or 2 and for the pair of characters 1 and 2, 2 for a single
// character 3, otherwise 0 (no picture).
int32_t ChooseEndingPicture();

extern const EnemyFamily LotusDirector;
