// Enemy bullets: their second drawing pass.
#pragma once

void DrawEnemyBullets();
