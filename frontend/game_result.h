// What a finished game books into the records and the replay stream, shared
// by the game result and the mission end.
#pragma once

#include <cstdint>

#include "shell/hiscore.h"

// Seconds since the last booking into Hiscore.totalTime, the game's seconds
// into Hiscore.playTime; TotalTimeClock moves to now.
void BookPlayTime();
// The sum of the players' scores that are still in the game, held to what a
// record word can store.
int32_t PresentPlayersScore();
// The result record of the game just ended, with its score and weapons word
// (SlowdownPercent is worked out on the way, GameFrames raised to 1).
ScoreRecord BuildResultRecord(int32_t score, int32_t weapons);
// The replay's end block: the end marker and the record's eight words.
void PutReplayEndRecord(const ScoreRecord& record);
// Shoot-downs, gems and the score added to the running totals, each held
// to what its words can store.
void AddToRecordTotals(int32_t score);

// The game result as booked before its page shows.
struct GameResultBooking {
  ScoreRecord record;
  int32_t table;       // 1..11, or 0 when no player was left in the game
  int32_t spirit;      // the activity figure of the page, 0 or more
};
// Books a normal, continued or practice game: records, end block, totals,
// the records file; then works out the page's activity figure (which may
// draw one random number).
GameResultBooking BookGameResult();
