// The in-game overlay: player panels with the continue countdown, the HUD
// with the boss gauges and the area-end tally. The tally is scoring too:
// while it is shown it works out the bonuses the area controller pays at
// the phase change.
#pragma once

#include <cstdint>

constexpr int BOSS_GAUGE_ENTRIES = 16;

// Big enemies with a gauge: ActorPool slot (0 = free entry) and the index
// of the name in BossNames.
extern int32_t BossGaugeSlots[BOSS_GAUGE_ENTRIES];
extern int32_t BossGaugeNames[BOSS_GAUGE_ENTRIES];
// The drawn gauge length, eased toward the boss's hit points.
extern int32_t BossGaugeDisplay;
// PhaseLevelShowTimer: battle/angles.h

// The tally's results per player number ("AREA MAGNIFY", "BONUS REVISED");
// TallyBasicBonus and PendingBonus are in battle/area/area_controller.h.
extern int32_t AreaMagnify[2];
extern int32_t BonusRevision[2];

// Draws player p's panel; true while that player is alive and on screen, or
// still counting down to continue.
bool DrawPlayerPanel(int p);
// The overlay, and the tally's arithmetic while it is shown. Called once per
// drawn frame, after the panels.
void DrawGameHud();
// All entries free (every area start).
void ClearBossGauges();
// Lists a big enemy's gauge; nothing when all 16 entries are taken.
void AddBossGauge(int slot, int nameIndex);
// The highest area 1..5 cleared at the current difficulty (its bit in
// Config.clearedAreas), at least 1 and at most limit.
int GetMaxPracticeArea(int limit);
