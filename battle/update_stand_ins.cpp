// Object kinds whose behaviour has not joined the game yet: each stands
// still and draws nothing. A kind's own module replaces its entry here.
#include "battle/object_dispatch.h"

void UpdateDriftSign(int) {}
void UpdateThrownWeapon(int) {}
void UpdateFamiliar(int) {}
void UpdateSatellite(int) {}
void UpdateBombObject(int) {}
void UpdateBulletCancel(int) {}
void UpdatePlayer(int) {}
void UpdateGem(int) {}
void UpdateLifeUpItem(int) {}
void UpdatePlayerShot(int) {}
void UpdateSpark(int) {}
void UpdateSpinSprite(int) {}
void UpdateSpinSpriteSub(int) {}
void UpdateFadeParticle(int) {}
void UpdateShellCasing(int) {}
void UpdateBombBeam(int) {}
void UpdateSpritePopup(int) {}
void UpdateTextPopup(int) {}
void UpdateNumberPopup(int) {}
void UpdateHomingStrike(int) {}
