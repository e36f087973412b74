// The replay stream's game header and area headers, written from the game
// state while recording and applied to it in playback. Each moves the cursor
// by the same number of words either way.
#pragma once

#include <cstdint>

// Words 0..32 at the start of a game: the players, difficulty, lives and
// auto bomb. Playback: false when the stream does not start with a game
// header.
bool SyncReplayGameHeader();
// The header of an area start: the marker, the clock word that seeds the
// random numbers, PhaseLevel, 31 fields of each player and the gem values;
// also resets the background scroll. Playback: false (having read only the
// marker) when the marker is not the area's.
bool SyncReplayAreaHeader(int32_t area);
// Whether the stream in the buffer is a practice game's, from what it
// holds: a saved normal game starts in area 1 (no continued game is saved),
// so one that starts in a later area is practice; a game of area 1 alone is
// practice when it ends as practice ends, with a quit marker right before
// its end record (a normal game that ends by itself has none).
bool IsPracticeReplay();
// While recording, keeps the score and status of the area left (areaIndex
// 0..6) in the game header. Always true.
bool StoreReplayAreaSummary(int32_t areaIndex);
