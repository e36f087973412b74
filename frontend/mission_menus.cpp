// MISSION MODE: the modes unlocked so far, the DEMONIC CHALLENGE's missions
// by area with their counters and best score (and the last mission's replay
// saved on request), and eternal babel's character, music and top list.
#include "frontend/mission_menus.h"

#include <bit>

#include "battle/game_state.h"
#include "frontend/screen_frame.h"
#include "frontend/screens.h"
#include "platform/platform.h"
#include "shell/bitmap_font.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/menu_texts.h"
#include "shell/replay.h"
#include "shell/sound.h"

// Row within the current area's missions; it goes back to 0 whenever the area changes.
int32_t ChallengeCursor = 0;
// Area index. It is clamped to 0..CHALLENGE_AREAS-1 at every use, so a stray value cannot index
// outside ChallengeAreas.
int32_t ChallengeArea = 0;
// True while left and right pick the area; false while the arrows pick the mission row and the
// character. Both this and the cursor persist between visits to the select.
bool ChallengeListMode = false;
// Set after a mission ends and cleared only when SaveReplayFile reports success. It decides
// whether the bomb button may save and which message is shown.
bool LastReplayRecordable = false;

// Indexed by mission number. The empty strings fill numbers that no area's run of missions
// reaches, and the rows at the end pad the table to MISSION_NAME_ROWS.
const char* const MissionNames[MISSION_NAME_ROWS] = {
    "SHARLEY", "RAPHAEL", "ATODELIE", "MARIENORE", "CHATNOIR:BONAPARTE", "",
    "PAMELAH", "L ETOIRS", "MARICANOSO", "BALMYA", "GABRIEL", "CUCURBITA MOSCHATA", "EL DORADA:ELYSIUM", "",
    "NOEL BLANC", "CAMEL CLUTCH", "ESCADA", "MANDRA CORE", "FALLEN URIEL assiah", "FALLEN URIEL yetzirah",
    "FALLEN URIEL briah", "FALLEN URIEL atziluth", "BABELFORGE", "AYESHA", "MICHAEL",
    "ALTERWEAPON katharine", "ALTERWEAPON machina", "ALTERWEAPON wendy", "ALTERWEAPON mysty",
    "ALTERWEAPON eclipse", "ALTERWEAPONS neige", "RUEN murakumo", "RUEN masakado", "RUEN ikaruga",
    "SYLKE :emerald mm", "SYLKE :jet mm", "SYLKE :pearl mms", "QUISTARA re:kether", "QUISTARA dath",
    "QUISTARA eden", "PRIMROSE linden", "PRIMROSE amitabha", "PRIMROSE nirvana", "ML LOTUS petal",
    "ML LOTUS blossom", "ML LOTUS vale", "ML LOTUS noir de gicleur", "xxx LOTUS blacker", "", "", "", "",
};

// Row k is track k: the eternal babel menu passes its cursor row straight to PlayMusic.
const char* const MusicTitles[MUSIC_TITLE_ROWS] = {
    "DEMONIC DAWN",       "LUNATIC PARTY",    "JUST A JUSTICE JUDGE", "BLAZING HELLIONZ",   "COSMIQUE QUBEY",
    "ALTERNATED DESTINY", "WINDS OF FAREAST", "JORDE AMPHITRYON",     "LORD OF POWER NINE", "DAWN IN THE SILENCE",
};

const ChallengeAreaRecord ChallengeAreas[CHALLENGE_AREAS] = {
    {0, 5, 0, 4}, {6, 7, 4, 4}, {14, 11, 8, 4}, {25, 15, 12, 9}, {40, 8, 21, 2},
};

// Each break bit unlocks a run of consecutive slots, and this gives the run's length.
// UnlockChallengeSlots walks an area's bits from its firstBreakBit, taking the lengths in order.
const int32_t MissionsPerBreakBit[32] = {
    1, 1, 2, 1, 2, 3, 1, 2, 2, 2, 4, 3, 1, 1, 1, 1, 1, 1, 3, 3, 3, 7, 4, 1, 1, 1, 1, 1, 0, 0, 0, 0,
};

namespace {

constexpr int MODES_OFFERED = 2;           // of the four mode names, only the first two are ever offered
// GraphHandles indices of the three characters' icons, indexed by character number.
constexpr int CHARACTER_ICONS[3] = {1024, 1096, 1124};
constexpr int SPRITE_TOP_LIST_CHARACTERS = 171;   // + character 0..2
constexpr int DONE_COUNT_MISSIONS = 49;    // the header counts mission numbers 0..48
constexpr int ETERNAL_ROWS_SHOWN = 10;
// The eternal babel menu starts with this track playing and the cursor on it.
constexpr int ETERNAL_FIRST_TRACK = 7;
// Frames the save message stays. DrawChallengeSelect counts it down once per frame, and while it
// runs, further saves are refused.
constexpr int MESSAGE_FRAMES = 60;
constexpr const char* UNKNOWN = "?";

// The first or second counter of a character for a mission, read from the
// records image by word: the header's count reaches one record past the
// table, into words the image keeps at 0.
int32_t ChallengeCounter(int mission, int character, int which) {
  // 8 words per mission and 2 per character. Mission 3, character 1, second counter gives
  // HS_CHALLENGE_RECORDS + 24 + 2 + 1.
  const int word = HS_CHALLENGE_RECORDS + 8 * mission + 2 * character + which;
  // An index outside the image reads as 0 instead of reading past it.
  return word >= 0 && word < HISCORE_WORDS ? HiscoreWords()[word] : 0;
}

void DrawMenuBackground(bool tinted) {
  SetBlendingMode(BLEND_NONE, 255);
  if (tinted) SetDrawBrightness(127, 63, 255);
  DrawGraph(0, 0, GraphHandles[SPRITE_MENU_BACKGROUND], 1);
  if (tinted) SetDrawBrightness(255, 255, 255);
}

void DrawCharacterIcons(int x0, int step0, int step1, int y, bool lit) {
  // The icons' x positions come from two separate steps. The challenge select's call gives 328,
  // 416 and 520.
  const int xs[3] = {x0, x0 + step0, x0 + step0 + step1};
  for (int c = 0; c < SelectableCharacters(); c++) {
    // Only the selected character is opaque, and only when lit; the rest are drawn at alpha 96.
    SetBlendingMode(BLEND_ALPHA, lit && c == ModeCharacter ? 255 : 96);
    DrawGraph(xs[c], y, GraphHandles[CHARACTER_ICONS[c]], 1);
  }
}

// A press of `button` steps `value` within 0..hi (no wrap), with the cursor sound.
void StepOnPress(int32_t button, int step, int32_t& value, int hi) {
  if ((PadBits & button) == 0) return;
  // The sound plays even when clamping leaves the value unchanged. For example, a value of 0 with
  // step -1 stays 0 but still clicks.
  value = ClampToRange(value + step, 0, hi);
  PlaySoundEffect(SOUND_CURSOR);
}

// --- challenge select ----------------------------------------------------------

void DrawChallengeSelect(int done, int& messageTimer, const int32_t slots[CHALLENGE_SLOTS]) {
  DrawMenuBackground(true);
  DrawWavyText(40, 32, "DEMONIC CHALLENGE");
  DrawNumber(512, 40, done, 3);
  DrawText(552, 40, "\\");
  DrawNumber(560, 40, CHALLENGE_MISSIONS_IN_ALL, 3);

  // The message is counted down here, in the draw, so it lasts MESSAGE_FRAMES frames.
  // LastReplayRecordable still being set after a save means the write did not succeed.
  if (messageTimer > 0) {
    messageTimer -= 1;
    DrawText(48, 440, LastReplayRecordable ? "record failed" : "record success");
  } else if (LastReplayRecordable) {
    DrawText(48, 440, "c: RECORD LAST REPLAY");
  }

  const int area = ClampToRange(ChallengeArea, 0, CHALLENGE_AREAS - 1);
  for (int a = 0; a < CHALLENGE_AREAS; a++) {
    const int x = 48 + 96 * a;
    // The chosen area is drawn 8 pixels lower and fully opaque.
    const int y = a == area ? 72 : 64;
    SetBlendingMode(BLEND_ALPHA, a == area ? 255 : 96);
    DrawText(x, y, "area");
    DrawNumber(x + 48, y, a + 1, 1);
  }

  const bool missionsFocus = !ChallengeListMode;
  DrawCharacterIcons(328, 88, 104, 96, missionsFocus);
  const int characters = SelectableCharacters();
  for (int s = 0; s < ChallengeAreas[area].missionCount; s++) {
    const int y = 160 + 16 * s;
    const bool cursorRow = missionsFocus && s == ChallengeCursor;
    SetBlendingMode(BLEND_ALPHA, cursorRow ? 255 : 96);
    const int32_t mission = slots[s];
    // A locked slot shows only question marks: no name and no counters.
    if (mission < 0) {
      DrawText(48, y, "? ? ?");
      continue;
    }
    DrawText(48, y, MissionNames[mission]);
    for (int c = 0; c < characters; c++) {
      SetBlendingMode(BLEND_ALPHA, cursorRow && c == ModeCharacter ? 255 : 96);
      // Each character's column shows its first and second counter, 96 pixels apart.
      DrawNumber(312 + 96 * c, y, ChallengeCounter(mission, c, 0), 3);
      DrawText(352 + 96 * c, y, "\\");
      DrawNumber(360 + 96 * c, y, ChallengeCounter(mission, c, 1), 3);
    }
  }

  const int cursor = ChallengeCursor;
  // The best-score detail appears only when the cursor row is an unlocked mission.
  if (cursor >= 0 && cursor < ChallengeAreas[area].missionCount && slots[cursor] >= 0) {
    const int32_t mission = slots[cursor];
    const int32_t best = ChallengeRecordOf(mission).maxScore;
    SetBlendingMode(BLEND_ALPHA, 255);
    DrawText(64, 104, MissionNames[mission]);
    // A best of 0 or less is treated as no record.
    SetBlendingMode(BLEND_ALPHA, best > 0 ? 255 : 96);
    DrawText(48, 120, "MAXSCORE");
    if (best > 0) {
      DrawNumberWithIcon(192, 120, best, 10, 0);
    } else {
      DrawText(192, 120, "no records");
    }
  }
  SetBlendingMode(BLEND_NONE, 255);
}

// Presses of the challenge select; the exit starts when it leaves.
void HandleChallengePresses(const int32_t slots[CHALLENGE_SLOTS], int& exitCounter, int& messageTimer) {
  if (ChallengeListMode) {
    // Right then left in one frame cancel out, but the cursor is still reset, because the new area
    // may have fewer rows.
    if (PadBits & (BTN_RIGHT | BTN_LEFT)) {
      if (PadBits & BTN_RIGHT) ChallengeArea = ClampToRange(ChallengeArea + 1, 0, CHALLENGE_AREAS - 1);
      if (PadBits & BTN_LEFT) ChallengeArea = ClampToRange(ChallengeArea - 1, 0, CHALLENGE_AREAS - 1);
      ChallengeCursor = 0;
      PlaySoundEffect(SOUND_CURSOR);
    }
    if (PadBits & BTN_SHOT) {
      ChallengeListMode = false;
      PlaySoundEffect(SOUND_CONFIRM);
    }
    // Leaving from the area list returns to the normal game mode.
    if (PadBits & BTN_MANA_ACTION) {
      GameMode = GAME_MODE_NORMAL;
      PlaySoundEffect(SOUND_CONFIRM);
      exitCounter = 1;
    }
  } else {
    const int area = ClampToRange(ChallengeArea, 0, CHALLENGE_AREAS - 1);
    const int rows = ChallengeAreas[area].missionCount;
    const int characters = SelectableCharacters();
    StepOnPress(BTN_RIGHT, 1, ModeCharacter, characters - 1);
    StepOnPress(BTN_LEFT, -1, ModeCharacter, characters - 1);
    StepOnPress(BTN_DOWN, 1, ChallengeCursor, rows - 1);
    StepOnPress(BTN_UP, -1, ChallengeCursor, rows - 1);
    if (PadBits & BTN_SHOT) {
      // The cursor is clamped to the area's rows before its slot is read.
      MissionNumber = slots[ClampToRange(ChallengeCursor, 0, rows - 1)];
      MissionCharacter = ModeCharacter;
      PlaySoundEffect(SOUND_START);
      exitCounter = 1;
    }
    if (PadBits & BTN_MANA_ACTION) {
      ChallengeListMode = true;
      PlaySoundEffect(SOUND_CONFIRM);
    }
  }
  // The stream still holds the last mission with its end record.
  if ((PadBits & BTN_BOMB) && LastReplayRecordable && messageTimer == 0) {
    const int written = SaveReplayFile();
    PlaySoundEffect(SOUND_CONFIRM);
    // A failed write keeps the flag set, so the message reads as a failure and the player can
    // retry once it ends.
    if (written >= 1) LastReplayRecordable = false;
    messageTimer = MESSAGE_FRAMES;
  }
}

// --- eternal babel -------------------------------------------------------------------

void DrawEternalBabelMenu() {
  DrawMenuBackground(true);
  DrawWavyText(40, 40, "eternal babel");
  DrawText(32, 224, "sound select");
  DrawText(320, 96, "hiscore records");
  DrawCharacterIcons(24, 64, 64, 96, true);
  for (int k = 0; k < MUSIC_TITLE_ROWS; k++) {
    // The lit title is FadeTrack, the track actually playing. After a cursor move it changes only
    // once PreviewTrack has switched tracks.
    SetBlendingMode(BLEND_ALPHA, k == FadeTrack ? 255 : 96);
    DrawText(20 + 4 * k, 260 + 16 * k, MusicTitles[k]);
  }
  SetBlendingMode(BLEND_NONE, 255);
  DrawText(320, 112, "SCORE           TIME             LINES");
  for (int k = 0; k < ETERNAL_ROWS_SHOWN; k++) {
    const EternalEntry& e = Hiscore.eternalTop[k];
    // Entries with a score of 0 or less count as empty and leave their row blank.
    if (e.score <= 0) continue;
    const int y = 128 + 24 * k;
    DrawNumberWithIcon(320, y, e.score, 9, 0);
    // A character from the records file outside the three shows as "?".
    if (e.character >= 0 && e.character <= 2) {
      DrawGraph(296, y, GraphHandles[SPRITE_TOP_LIST_CHARACTERS + e.character], 1);
    } else {
      DrawText(296, y, UNKNOWN);
    }
    // Seconds of the run; the mission end books these as its frame count divided by 60.
    DrawDuration(424, y, e.seconds);
    DrawNumber(560, y, e.lines, 5);
  }
}

// The track under the cursor plays: the one playing fades out and the new
// one starts, at full volume, once it is silent.
void PreviewTrack(int track) {
  // When the cursor is back on the playing track, it fades back up.
  if (track == FadeTrack) {
    FadeInMusic(100);
    return;
  }
  FadeOutMusic(150);
  // The switch waits until the old track is silent. The new track starts at that low volume, and
  // later frames fade it in because it is now FadeTrack.
  if (MusicVolume < 1) {
    FadeTrack = track;
    PlayMusic(track);
    SetSoundVolume(MusicVolume, MusicHandles[track]);
  }
}

}  // namespace

void UnlockChallengeSlots(int area, int32_t breakFlags, int32_t slots[CHALLENGE_SLOTS]) {
  // Every slot starts locked, so an area outside the range leaves them all at -1.
  for (int s = 0; s < CHALLENGE_SLOTS; s++) slots[s] = -1;
  if (area < 0 || area >= CHALLENGE_AREAS) return;
  const ChallengeAreaRecord& a = ChallengeAreas[area];
  // Unsigned, so that testing bit 31 is well defined.
  const uint32_t flags = static_cast<uint32_t>(breakFlags);
  int bit = 0;
  int run = 1;
  // With firstBreakBit 4 and run lengths 2 and 3 for bits 4 and 5, slots 0-1 follow bit 4 and
  // slots 2-4 follow bit 5. A clear bit leaves its run at -1, and later runs still open.
  for (int s = 0; s < CHALLENGE_SLOTS && bit < a.breakBitCount; s++) {
    const int flag = a.firstBreakBit + bit;
    // The slot index is the offset from the area's first mission, so locked slots keep their
    // positions.
    if (flags & (1u << flag)) slots[s] = a.firstMission + s;
    run += 1;
    if (run > MissionsPerBreakBit[flag]) {
      run = 1;
      bit += 1;
    }
  }
}

// The third character becomes selectable once noContinueClears reaches 1.
int SelectableCharacters() { return Config.noContinueClears >= 1 ? 3 : 2; }

int CountChallengesDone() {
  int done = 0;
  for (int m = 0; m < DONE_COUNT_MISSIONS; m++) {
    for (int c = 0; c < CHALLENGE_CHARACTERS; c++) {
      // A mission counts once if any character's first counter is above 0; the break stops it
      // being counted twice.
      if (ChallengeCounter(m, c, 0) > 0) {
        done += 1;
        break;
      }
    }
  }
  return done;
}

bool RunMissionMenu() {
  // One mode per cleared character among the low three bits: 0b101 gives 2, which is then held to
  // MODES_OFFERED.
  int modes = std::popcount(static_cast<uint32_t>(Config.clearedCharacters) & 7u);
  if (modes > MODES_OFFERED) modes = MODES_OFFERED;
  int cursor = 0;
  // Set first, so leaving by the back button or a closing window keeps the normal mode.
  GameMode = GAME_MODE_NORMAL;
  OpenScreen();
  int exitCounter = 0;
  while (exitCounter < SCREEN_EXIT_FRAMES) {
    AdvanceFrameCounter();
    ReadScreenInput();
    FadeOutMusic(100);
    DrawMenuBackground(false);
    DrawWavyText(40, 40, "MISSION MODE");
    for (int k = 0; k < modes; k++) {
      SetBlendingMode(BLEND_ALPHA, k == cursor ? 255 : 96);
      DrawText(64, 96 + 32 * k, MenuTexts[TEXT_MISSION_MODES + k]);
    }
    SetBlendingMode(BLEND_NONE, 255);
    if (exitCounter == 0 && MenuPressAllowed(PrevPadBits)) {
      if (PadBits & BTN_DOWN) {
        if (cursor < modes - 1) cursor += 1;
        PlaySoundEffect(SOUND_CURSOR);
      }
      if (PadBits & BTN_UP) {
        if (cursor > 0) cursor -= 1;
        PlaySoundEffect(SOUND_CURSOR);
      }
      if (PadBits & BTN_SHOT) {
        // Cursor row 0 selects game mode 1 and row 1 selects mode 2.
        GameMode = cursor + 1;
        FadeTrack = NO_TRACK_LOADED;   // no track: later volume steps touch no music
        PlaySoundEffect(SOUND_CONFIRM);
        exitCounter = 1;
      }
      if (PadBits & BTN_MANA_ACTION) {
        GameMode = GAME_MODE_NORMAL;
        PlaySoundEffect(SOUND_CONFIRM);
        exitCounter = 1;
      }
    }
    if (ProcessWindowMessages() == -1) return true;
    StepScreenExitFade(exitCounter);
    FlipScreen();
    WaitFrame(16);
  }
  return false;
}

bool RunChallengeSelect() {
  StopAllMusic();
  CurrentTrack = NO_TRACK_LOADED;   // the select is silent
  // Counted once on entry, because the records do not change while the select is open.
  const int done = CountChallengesDone();
  int messageTimer = 0;
  OpenScreen();
  int exitCounter = 0;
  int32_t slots[CHALLENGE_SLOTS];
  while (exitCounter < SCREEN_EXIT_FRAMES) {
    AdvanceFrameCounter();
    ReadScreenInput();
    // Rebuilt every frame from the current area, so an area change shows its slots on the next
    // frame.
    UnlockChallengeSlots(ClampToRange(ChallengeArea, 0, CHALLENGE_AREAS - 1), Config.breakFlags, slots);
    DrawChallengeSelect(done, messageTimer, slots);
    if (exitCounter == 0 && MenuPressAllowed(PrevPadBits)) HandleChallengePresses(slots, exitCounter, messageTimer);
    if (ProcessWindowMessages() == -1) return true;
    StepScreenExitFade(exitCounter);
    FlipScreen();
    WaitFrame(16);
  }
  return false;
}

bool RunEternalBabelMenu() {
  // Stays true unless the shot press starts a run; a closing window returns false directly.
  bool result = true;
  int track = ETERNAL_FIRST_TRACK;
  // FadeTrack matches the cursor, so PreviewTrack keeps this first track fading up, not out.
  FadeTrack = ETERNAL_FIRST_TRACK;
  PlayMusic(ETERNAL_FIRST_TRACK);
  SetSoundVolume(MusicVolume, MusicHandles[ETERNAL_FIRST_TRACK]);
  int exitCounter = 0;
  while (exitCounter < SCREEN_EXIT_FRAMES) {
    AdvanceFrameCounter();
    ReadScreenInput();
    DrawEternalBabelMenu();
    // Runs every frame, so a track change finishes over several frames of fading out.
    PreviewTrack(track);
    if (exitCounter == 0 && MenuPressAllowed(PrevPadBits)) {
      const int characters = SelectableCharacters();
      StepOnPress(BTN_RIGHT, 1, ModeCharacter, characters - 1);
      StepOnPress(BTN_LEFT, -1, ModeCharacter, characters - 1);
      StepOnPress(BTN_DOWN, 1, track, MUSIC_TITLE_ROWS - 1);
      StepOnPress(BTN_UP, -1, track, MUSIC_TITLE_ROWS - 1);
      if (PadBits & BTN_SHOT) {
        FadeTrack = track;
        // Starting a run plays the cursor track at once, skipping the preview fade.
        PlayMusic(track);
        SetSoundVolume(MusicVolume, MusicHandles[track]);
        // Eternal babel always runs as mission 0 with the chosen character.
        MissionNumber = 0;
        MissionCharacter = ModeCharacter;
        result = false;
        PlaySoundEffect(SOUND_START);
        exitCounter = 1;
      }
      if (PadBits & BTN_MANA_ACTION) {
        FadeOutMusic(200);
        GameMode = GAME_MODE_NORMAL;
        PlaySoundEffect(SOUND_CONFIRM);
        exitCounter = 1;
      }
    }
    if (ProcessWindowMessages() == -1) return false;
    StepScreenExitFade(exitCounter);
    FlipScreen();
    WaitFrame(16);
  }
  return result;
}
