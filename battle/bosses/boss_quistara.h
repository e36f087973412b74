// The QUISTARA chain of area 4's last phase, sent one after the other by the
// boss-chain director: re:kether (608) rises from below and sprays bullets
// in all directions and toward the left, tracking the target up and down;
// dath (609) fires rings from an ellipse around itself and turning crosses,
// and dashes across the screen; eden (610) closes in on the left edge, hits
// every player near (120, 240) whatever its own position, sends walls of
// bullets in from the left and cycles aimed lines, fans and lasers. Dath and
// eden switch slow motion off while they live. The three share one drawing.
#pragma once

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily QuistaraForms;
