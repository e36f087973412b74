// The four forms of the last boss, which the director LOTUS CTRL (type 623,
// battle/bosses/boss_lotus_director.h) sends one after the other: "ML LOTUS
// petal" (619, a stream of bullets sweeping to and fro and a ring with a
// dash), "ML LOTUS blossom" (620, two rings of lotus bits launched at the
// players once they are thinned out), "ML LOTUS vale" (621, pulsing spirals
// and orbs flying out) and "ML LOTUS noir de gicleur" (622, three phases by
// its hit points). The hidden boss "xxx LOTUS blacker" (626) lives here too:
// it shares the forms' drawing.
#pragma once

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily LotusForms;
