// MISSION MODE: the menu of the unlocked modes (RunMissionMenu), the
// DEMONIC CHALLENGE's mission select (RunChallengeSelect) and the eternal
// babel menu (RunEternalBabelMenu), declared with the other screens; the
// tables they share with the replay browser.
#pragma once

#include <cstdint>

// One name per mission number; 5, 13 and 48..51 are empty (no such mission).
constexpr int MISSION_NAME_ROWS = 52;
extern const char* const MissionNames[MISSION_NAME_ROWS];

// The music of an eternal babel run, by track.
constexpr int MUSIC_TITLE_ROWS = 10;
extern const char* const MusicTitles[MUSIC_TITLE_ROWS];

// The missions of the challenge's five areas and the break bits that
// unlock them.
struct ChallengeAreaRecord {
  int32_t firstMission;
  int32_t missionCount;   // rows shown
  int32_t firstBreakBit;
  int32_t breakBitCount;
};
constexpr int CHALLENGE_AREAS = 5;
constexpr int CHALLENGE_MISSIONS_IN_ALL = 46;
extern const ChallengeAreaRecord ChallengeAreas[CHALLENGE_AREAS];
// How many consecutive missions break bit n unlocks.
extern const int32_t MissionsPerBreakBit[32];

// The mission of each row of a challenge area (0..4) given the break flags;
// -1 for a row still locked.
constexpr int CHALLENGE_SLOTS = 16;
void UnlockChallengeSlots(int area, int32_t breakFlags, int32_t slots[CHALLENGE_SLOTS]);
// Characters the mission menus offer: 3 once a game was cleared without a
// continue, else 2.
int SelectableCharacters();
// Missions a character has done (a first counter above 0), counted over
// mission numbers 0..48 as the header shows them.
int CountChallengesDone();
