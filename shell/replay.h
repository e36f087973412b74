// The replay stream: one buffer of 32-bit words shared by recording, playback
// and the replay files. A game header (words 0..32), an area header at every
// area start, one input word per frame, and an end record.
//
// Every operation that moves the cursor moves it by the same number of words
// in recording and in playback, so a stream plays back word for word. The
// cursor never reads or writes outside the buffer: reads beyond it give 0
// and writes beyond it are dropped. While recording, ReplayStreamFull() asks
// the game loop to end the game through the quit path while the stream can
// still be closed properly.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int REPLAY_BUFFER_WORDS = 262144;
constexpr int REPLAY_GAME_HEADER_WORDS = 33;
constexpr int REPLAY_AREA_HEADER_WORDS = 67;
constexpr int REPLAY_END_RECORD_WORDS = 9;   // end marker and a ScoreRecord
constexpr int REPLAY_SAVED_TAIL_WORDS = 8;   // saved after the cursor
constexpr int REPLAY_FILE_COUNT = 999;

constexpr int32_t REPLAY_MAGIC = 0x52564BFF;         // FF "K" "V" "R"
constexpr int32_t REPLAY_QUIT_MARKER = 0x54495551;   // "QUIT"
constexpr int32_t REPLAY_END_MARKER = 0x50455254;    // "TREP"
constexpr int32_t REPLAY_VERSION = 101;
constexpr int32_t AreaMarker(int32_t area) { return 0x504552 + (area << 24); }  // "REP" + area

// Word indexes of the game header.
enum ReplayHeaderWord : int {
  RH_MAGIC = 0,
  RH_PLAYER1_SLOT = 1,
  RH_PLAYER1_WEAPON = 2,
  RH_PLAYER2_SLOT = 3,
  RH_PLAYER2_WEAPON = 4,
  RH_DIFFICULTY = 5,
  RH_LIVES = 6,
  RH_AUTO_BOMB_OFF = 7,
  RH_VERSION = 8,
  RH_AREA_SCORES = 16,      // 15 + area; a mission replay: the mission character
  RH_AREA_STATUS = 24,      // 23 + area; a mission replay: the mission number
};
// The weapon word of a player absent from the game.
constexpr int32_t REPLAY_NO_WEAPON = -1;
// A player slot word holds 0 (no player) or one of the actor slots the
// pool hands out.
constexpr int32_t REPLAY_FIRST_PLAYER_SLOT = 4;
constexpr int32_t REPLAY_LAST_PLAYER_SLOT = 124;
// Room kept free at the end of the buffer while recording: two area headers,
// the quit markers, the end record and the saved tail.
constexpr int REPLAY_CLOSING_ROOM = 160;

// The stream plays a recorded game back (false: the game is recorded).
// Reset by the title loop before every choice.
extern bool ReplayPlayback;
extern int32_t ReplayBuffer[REPLAY_BUFFER_WORDS];   // never cleared between games
extern int32_t ReplayCursor;
// The words a loader put into the buffer for playback (the whole buffer
// again once a game is recorded into it): playback ends where they end.
extern int32_t ReplayRecordedWords;
// True from the moment this frame's quit is taken (its marker written while
// recording, or stepped over in playback) until the next frame's capture.
// Recording writes the marker over the frame's own word, so neither mode
// still has that frame's buttons: the players read none.
extern bool QuitFrameTaken;
extern char PathBuffer[64];
// Why the last LoadReplayFile refused its file (empty after a success).
extern const char* ReplayLoadError;

// Stores the word at the cursor, then advances the cursor.
void PutReplayWord(int32_t word);
// The word at the cursor, then advances the cursor.
int32_t GetReplayWord();
// The word at the cursor without moving it (0 outside the buffer).
int32_t PeekReplayWord();
// Stores the word at a given index without moving the cursor (dropped
// outside the buffer).
void PutReplayWordAt(int32_t index, int32_t word);

// First input step of every game frame: advances the cursor; when
// recording, stores both players' logical buttons there (and in PadBits);
// then polls the live pads.
void CaptureFrameInput();
// A player's half of the word at the cursor (low half for player < 1), also
// stored in PadBits. In the frame a quit is taken (its marker written while
// recording, or stepped over in playback) no buttons: 0.
int32_t GetPlayerInput(int player);
// True while recording once the stream is so near the end of the buffer
// that the game must end now, through the quit path, to stay valid.
bool ReplayStreamFull();
// True in playback once the frame word at the cursor lies beyond the
// recorded words: the stream was cut short and the game must end.
bool RecordedWordsUsedUp();

// The game and area headers are written and applied by the battle, which
// owns the state they carry (battle/replay_headers.h).

// Puts the cursor on the area's header; false when the end record or the
// end of the buffer comes first.
bool SeekReplayToArea(int32_t area);

// The name of replay file n (1 .. REPLAY_FILE_COUNT): "replay/kvrpy%03d.rpy".
void ReplayFileName(int n, char* out, size_t size);
// The folder of the replay files, and whether a name inside it is one of them.
constexpr const char* REPLAY_FOLDER = "replay";
bool IsReplayFileName(const char* name);
// Writes words 0 .. cursor + 7 to the first free replay file name
// (creating the folder when missing). Returns the bytes written, or -1.
int SaveReplayFile();
// Reads a whole replay file into the buffer from word 0 (the words after it
// keep their contents) and checks it before any playback: returns the words
// read, or -1 with ReplayLoadError set. mission: the replay will start a
// DEMONIC CHALLENGE mission (its mission number is checked too).
int LoadReplayFile(const char* path, bool mission);
// The same for a replay file's bytes held in memory: they are copied into
// the buffer from word 0 (the words after them keep their contents) and
// checked. The words taken, or -1 with ReplayLoadError set (a file too large
// for the buffer is not copied).
int LoadReplayBytes(const void* data, size_t size, bool mission);
// The checks of LoadReplayFile on the first `words` words of the buffer.
bool ValidateReplayStream(int words, bool mission);
// The missions the challenge offers: 0..47 except the two empty rows (5, 13).
bool IsMissionNumber(int32_t n);
