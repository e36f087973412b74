// REPLAY: the saved replays listed page by page with a summary each, the
// chosen one's results by area, and the file loaded for playback
// (RunReplayBrowser, declared with the other screens).
#pragma once

#include <cstdint>

constexpr int REPLAY_PAGE_ENTRIES = 12;
constexpr int REPLAY_SUMMARY_AREAS = 5;

// What the list shows of one replay file.
struct ReplayEntry {
  int32_t number;                              // 1..999
  int32_t areaScores[REPLAY_SUMMARY_AREAS];    // game-header words 16..20 (a mission: word 16 the character)
  int32_t areaStatus[REPLAY_SUMMARY_AREAS];    // game-header words 24..28 (a mission: word 24 the mission)
  int32_t result[8];                           // the score record after the first end marker; zeros without one
};

// The area a replay's result reached: 6 all cleared, 7 a mission.
constexpr int32_t REPLAY_RESULT_ALL_AREAS = 6;
constexpr int32_t REPLAY_RESULT_MISSION = 7;
int32_t ReplayResultArea(const ReplayEntry& entry);

enum ReplayFileCheck { REPLAY_FILE_MISSING, REPLAY_FILE_DAMAGED, REPLAY_FILE_LISTED };

// Reads replay file `number` into ReplayBuffer and summarises it. A file is
// listed only when the replay loader would play it (whole words, a whole game
// header with its magic and version, players, weapons and difficulty in
// range, and for a mission a mission that exists); any other file that opens
// is damaged. Nothing is ever taken from words the file does not hold.
ReplayFileCheck ReadReplayEntry(int number, ReplayEntry& entry);
