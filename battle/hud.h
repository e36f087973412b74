// The in-game overlay: player panels with the continue countdown, the HUD
// with the boss gauges and the area-end tally.
#pragma once

#include <cstdint>

// PhaseLevelShowTimer: battle/angles.h
extern int32_t BossGaugeDisplay;

// Draws player p's panel; true while that player is alive or still counting
// down to continue.
bool DrawPlayerPanel(int p);
void DrawGameHud();
void ClearBossGauges();
// Lists a big enemy's gauge; nothing when all 16 entries are taken.
void AddBossGauge(int slot, int nameIndex);
