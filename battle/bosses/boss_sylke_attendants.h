// The attendants the SYLKE forms call (battle/bosses/boss_sylke.cpp): KAWORI
// (612), a gunner that slides in toward the centre and sprays rings;
// TOMOE (613), the decoy behind which the jet form hides, burning out by a
// hit point a frame while bullets stream in from its screen edge; KAREN
// (614), a short-lived weak point whose hits wound the pearl form, throwing
// out widening stars of bullets; the FORTUNER WHEEL (615), thrown by the jet
// form, firing a turning cross until it leaves the screen; and PROTECTION
// (627), the 36 guards ringing the pearl form, turning once all are placed.
// Their programs are a lone END: they live by their steps and drawings.
#pragma once

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily SylkeAttendants;
