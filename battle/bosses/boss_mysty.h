// The selectable boss mysty of area 4 (type 595), a winged boss that fires
// bursts of rings, releases swarms of fluobits and sweeps across the screen
// firing curling rings, in three patterns of 256 frames; and the fluobit
// (type 599), a small spinning enemy that flies in one of three modes set by
// its spawner in ActorPool.heading:
//   1 (mysty): flies along ActorPool.state, turning by its spawn level for
//     90 frames, and fires along it at middle levels;
//   2 (the area-5 boss 616): shoots out along ActorPool.state, fires
//     four-way crosses while it curls (by the parity of its serial), then
//     flies at the target player;
//   3 (the area-5 boss 617): flies sideways at ActorPool.velX, brakes once its
//     age passes ActorPool.state, leaves columns of still bullets and bursts
//     when it stops or while a bullet-cancel wave lives; its hit points are
//     restored every frame.
#pragma once

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily BossMysty;

// The fluobit's type, and its modes in ActorPool.heading.
constexpr int32_t FLUOBIT = 599;
enum FluobitMode : int32_t { FLUOBIT_PINWHEEL = 1, FLUOBIT_CURL = 2, FLUOBIT_COLUMNS = 3 };
