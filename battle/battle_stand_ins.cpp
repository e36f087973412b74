// Parts of the battle that have not joined the game yet. Each keeps the
// state the rest of the game resets and reads, and draws nothing; its own
// module replaces it here.
#include "battle/background.h"
#include "battle/enemy_bullets.h"
#include "battle/hud.h"
#include "battle/pools.h"
#include "battle/scenery.h"

int32_t BossGaugeDisplay = 0;
int32_t ScreenShake = 0;
int32_t WreckSlot = 0;

// A panel stays live while its player is in the game.
bool DrawPlayerPanel(int p) { return PresentPlayerSlot(p) > 0; }
void DrawGameHud() {}
void ClearBossGauges() {}
void DrawBackground(int) {}
void DrawEnemyBullets() {}
