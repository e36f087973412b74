// The rivals of area 4's last phase take a character's shape: the RUEN forms
// (battle/bosses/boss_ruen.cpp) and the SYLKE forms (battle/bosses/boss_sylke.cpp)
// draw the same flying figure from a player character's cells, and share
// the arm volleys' recoil counters (relX: the front arm, relY: the rear arm)
// that the figure's drawing counts down.
#pragma once

#include <cstdint>

enum RivalLook : int32_t {
  RIVAL_LOOK_RUEN,    // character 3's cells
  RIVAL_LOOK_SYLKE,   // character 1's cells, the legs drawn unmirrored, the torso further right
};

// 1 when the target player is left of (x, y), else 0.
int32_t RivalFacing(int32_t x, int32_t y);

// The figure at the drawing position (x, y) facing f: legs, front arm,
// torso, head, rear arm. Counts the arms' recoil down (a counter above 30
// counts as 0 and is left as it is), so it runs only on drawn frames.
// x and y come back as the figure's anchor: the position bobbed and turned
// to the side it faces.
void DrawRivalFigure(int slot, int32_t& x, int32_t& y, int32_t f, RivalLook look);

// Sets the recoil counter of arm k (0: front, 1: rear).
void RecoilRivalArm(int slot, int32_t k);
