// The end of a mission game (a DEMONIC CHALLENGE mission or an eternal
// babel run). No page of its own: the result is booked, the replay closed
// and the records saved; then a silent wait lets the music die away before
// the mission's menu comes back.
#include "battle/area/area_controller.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "frontend/game_result.h"
#include "frontend/screens.h"
#include "platform/platform.h"
#include "shell/file_io.h"
#include "shell/frame_pacing.h"
#include "shell/input.h"
#include "shell/replay.h"
#include "shell/sound.h"

namespace {

constexpr int QUIET_WAIT_MS = 16;
// Once the music is silent, a button still held keeps the wait going only
// this many passes more (about a second).
constexpr int HELD_PASSES_AFTER_SILENCE = 60;
// The list takes part in insertion down to this place; the last place only
// receives what moves down.
constexpr int ETERNAL_INSERT_PLACES = ETERNAL_ENTRIES - 1;

// The weapons word of a mission record: the mission character's first
// weapon + 1.
int32_t MissionCharacterCode(int32_t character) {
  switch (character) {
    case 0: return 1;
    case 1: return 7;
    case 2: return 8;
    default: return 0;
  }
}

// Lines cleared in the run, as the area controller counted them.
int32_t RunLines() {
  const int32_t slot = AreaControllerSlot;
  if (slot <= 0 || slot >= ACTOR_SLOTS || ActorPool.field[CTRL_TYPE][slot] != OBJ_AREA_CONTROLLER) return 0;
  return ActorPool.field[CTRL_STORY_STEP][slot];
}

void EnterEternalTop(const EternalEntry& entry) {
  for (int place = 0; place < ETERNAL_INSERT_PLACES; place++) {
    if (EternalTop(place).score >= entry.score) continue;
    for (int k = ETERNAL_INSERT_PLACES; k > place; k--) EternalTop(k) = EternalTop(k - 1);
    EternalTop(place) = entry;
    return;
  }
}

// Waits until no button is held and the music has died away; a closing
// window ends the wait at once, and so does a button held on long after the
// music has gone quiet.
void WaitForQuiet() {
  int heldSilentPasses = 0;
  for (;;) {
    WaitMilliseconds(QUIET_WAIT_MS);
    if (ProcessWindowMessages() == -1) return;
    PadBits = ReadMenuInput();
    FadeOutMusic(300);
    if (MusicVolume > 0) continue;
    if (PadBits == 0) return;
    if (++heldSilentPasses >= HELD_PASSES_AFTER_SILENCE) return;
  }
}

}  // namespace

void BookMissionResult() {
  BookPlayTime();
  AdvanceFrameCounter();

  const bool present = PresentPlayerSlot(0) > 0;
  const int32_t score = present ? ActorPool.field[PLAYER_SCORE][PlayerSlots[0]] : 0;
  const int32_t character = present ? MissionCharacterCode(MissionCharacter) : 0;
  if (GameMode == GAME_MODE_CHALLENGE) {
    ChallengeRecord& best = ChallengeRecordOf(MissionNumber);
    if (score > best.maxScore) {
      best.maxScore = score;
      best.maxCharacter = MissionCharacter;
    }
  }
  const ScoreRecord record = BuildResultRecord(score, character);
  // A saved mission replay names its mission and its character here.
  PutReplayWordAt(RH_AREA_STATUS, MissionNumber);
  PutReplayWordAt(RH_AREA_SCORES, MissionCharacter);
  PutReplayEndRecord(record);

  if (GameMode == GAME_MODE_ETERNAL_BABEL) {
    EnterEternalTop(EternalEntry{score, MissionCharacter, FrameCounter / 60, RunLines()});
  }
  AddToRecordTotals(score);
  WriteWholeFile(HISCORE_FILE_NAME, &Hiscore, HISCORE_FILE_BYTES);
  ResetActors();
  ResetObjectPools();
  FrameCounter = 0;
}

bool FinishMission() {
  BookMissionResult();
  WaitForQuiet();
  LastReplayRecordable = true;
  StopAllMusic();
  return false;
}
