// The boss-chain director of area 4's last phase (601): an unseen enemy that
// picks the rival by the players' characters (RUEN 602-604, SYLKE 605-607,
// QUISTARA 608-610), sends the rival's three forms one after the other, each
// where the one before was last, rides on the form that lives, and after the
// third turns into the area-end watcher 611 that ends the area, recording the
// rival's defeat in the settings when that third form came at all (not in
// replays). Once the phase's time is over it sends and records nothing more.
#pragma once

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily BossChainDirector;

