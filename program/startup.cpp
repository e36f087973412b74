#include "program/startup.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "battle/game_loop.h"
#include "battle/game_screens.h"
#include "battle/game_start.h"
#include "battle/game_state.h"
#include "battle/object_dispatch.h"
#include "frontend/screens.h"
#include "frontend/title_menu.h"
#include "platform/platform.h"
#include "program/missing_data.h"
#include "shell/config.h"
#include "shell/file_io.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/loading_screen.h"
#include "shell/random.h"
#include "shell/replay.h"
#include "shell/sound.h"

int32_t DemoCounter = 0;

namespace {

constexpr int LOADING_SETTLE_MS = 240;
// The caption of the boxes that end the start-up.
constexpr const char* STARTUP_FAILURE_CAPTION = "ズぎゅｰン";

// The window is closing: every repetition of a title choice stops at once.
bool WindowClosing() { return IsWindowClosing(); }

}  // namespace

void FillGameScreens() {
  GameScreens = GameScreenTable{
      .RunEntryScreen = RunEntryScreen,
      .RunMatrixSelect = RunMatrixSelect,
      .RunRelicSelect = RunRelicSelect,
      .RunStageSelect = RunStageSelect,
      .RunGameResult = RunGameResult,
      .FinishMission = FinishMission,
      .RunEnding = RunEnding,
  };
}

void ResetForChoice() {
  ReplayPlayback = false;
  PracticeMode = false;
  AttractDemo = false;
  ContinuesUsed = 0;
  GameMode = GAME_MODE_NORMAL;
  MissionNumber = -1;
  WorldRunning = true;
  TimeStop = 0;
  ImpactPause = 0;
  DestructionHeat = 0;
}

bool StartReplayedGame() {
  if (AreaNumber == 7) {
    GameMode = GAME_MODE_CHALLENGE;
    return StartDemonicChallenge(0);
  }
  return StartNormalGame(0);
}

namespace {


bool RunNewGame() {
  if (!StartNormalGame(0)) return false;
  return RunGameLoop(0);
}

bool RunPractice() {
  PracticeMode = true;
  bool result = false;
  do {
    result = StartNormalGame(0) ? RunGameLoop(0) : false;
  } while (!result && PracticeMode && !WindowClosing());
  return result;
}

bool RunMissionSeries() {
  GameMode = GAME_MODE_MISSION_MENU;
  bool result = RunMissionMenu();
  ChallengeCursor = 0;
  ChallengeArea = 0;
  ModeCharacter = 0;
  ChallengeListMode = true;
  LastReplayRecordable = false;
  while (GameMode > 0 && !result && !WindowClosing()) {
    if (GameMode == GAME_MODE_CHALLENGE) {
      MissionNumber = -1;
      result = RunChallengeSelect();
      if (MissionNumber >= 0 && !result && !WindowClosing() && StartDemonicChallenge(0)) result = RunGameLoop(0);
    } else if (GameMode == GAME_MODE_ETERNAL_BABEL) {
      MissionNumber = -1;
      // The menu's own result tells nothing (true when backed out of): a
      // closing window is seen here and by the loop.
      RunEternalBabelMenu();
      if (MissionNumber >= 0 && !WindowClosing() && StartEternalBabel(0)) result = RunGameLoop(0);
    } else {
      break;  // any other mode value ends the series
    }
  }
  return result;
}

bool RunReplaySeries() {
  bool result = false;
  for (;;) {
    GameMode = GAME_MODE_NORMAL;
    result = RunReplayBrowser();
    if (result || !ReplayPlayback || WindowClosing()) break;
    if (StartReplayedGame()) RunGameLoop(0);
    if (WindowClosing()) break;
  }
  return result;
}

// Reads a demonstration replay into the stream; false when it is missing,
// empty, too large or not a valid replay.
bool LoadDemoFile(int counter) {
  std::snprintf(PathBuffer, sizeof PathBuffer, "dat/kvdemo%02d.rpy", counter + 1);
  const DemoStart& start = DEMO_STARTS[counter];
  return LoadReplayFile(PathBuffer, start.area == 7) > 0;
}

}  // namespace

bool RunAttractDemo() {
  AttractDemo = true;
  GameMode = GAME_MODE_NORMAL;
  int counter = DemoCounter;
  DemoCounter = (DemoCounter + 1) % DEMO_FILES;
  if (!LoadDemoFile(counter)) return false;
  ReplayPlayback = true;
  const DemoStart& start = DEMO_STARTS[counter];
  AreaNumber = start.area;
  if (start.mission >= 0) {
    MissionNumber = start.mission;
    MissionCharacter = start.character;
  }
  return StartReplayedGame() ? RunGameLoop(0) : false;
}

void RunTitleLoop() {
  for (;;) {
    int choice = RunTitleMenu();
    // The title reports a closing window as the attract choice: no
    // demonstration starts then, the program ends.
    if (choice == TITLE_QUIT_GAME || WindowClosing()) break;
    ResetForChoice();
    bool result = false;
    switch (choice) {
      case TITLE_NEW_GAME:
        AreaNumber = 1;
        result = RunNewGame();
        break;
      case TITLE_CONTINUE:
        AreaNumber = ClampToRange(Config.continueCode & 15, 1, 5);
        ContinuesUsed = 1;
        result = RunNewGame();
        break;
      case TITLE_PRACTICE:
        result = RunPractice();
        break;
      case TITLE_MISSION_MODE:
        result = RunMissionSeries();
        break;
      case TITLE_RESULT:
        result = RunScoreRecords(0, 0);
        break;
      case TITLE_REPLAY:
        result = RunReplaySeries();
        break;
      case TITLE_CONFIG:
        result = RunConfigScreen();
        break;
      default:
        result = RunAttractDemo();
        break;
    }
    if (result || RestartRequested || WindowClosing()) break;
  }
}

int InitSystem() {
  // Read and decoded on the library's loading thread from now on, while the
  // library starts and the loading screen is paced; loaded below in the
  // same order as ever.
  PreloadGraphics();
  PreloadSounds();
  if (Config.windowed > 0) ChangeWindowMode(1);
  SetScreenMode(640, 480, Config.colourMode < 1 ? 32 : 16, -1);
  SetFlipWaitsForVSync(Config.frameControl < 1 ? 1 : 0);
  SetTextureDithering(1);
  SetMainWindowTitle("ケストラヴァン");
  SetLogOutputEnabled(0);
  if (StartDxLib() == -1) {
    ShowMessageBox("だいれくとえっくすのしょきかにしっぱいしましたぁ", STARTUP_FAILURE_CAPTION, MB_BUTTONS_OK, MB_RESULT_OK);
    return -1;
  }
  // Like the library the game was written for, the start reseeds the
  // random numbers from the clock (the game seeds them itself before use).
  SeedRandom(static_cast<uint32_t>(GetTimeMilliseconds(0)));
  SetCreatedGraphAlpha(1);
  SetCursorVisible(0);
  SetDrawTarget(-2);
  SetDefaultFontSize(12);
  SetDefaultFontType(1);
  ColourWhite = GetColorValue(255, 255, 255);
  EdgeColour = GetColorValue(63, 0, 127);
  LoadingStep = 0;
  DrawLoadingScreen();
  LoadGraphics();
  JoypadCount = GetJoypadCount();
  LoadSoundEffects();
  LoadMusic();
  // The loads tell which files could not be used. A quit during the loading
  // left files unloaded that are not at fault: nothing to say then.
  if (!QuitRequested()) ReportMissingDataFiles();
  PadBits = GetInputState(Config.inputTypes[0]);
  LoadingStep += 1;
  DrawLoadingScreen();
  WaitMilliseconds(LOADING_SETTLE_MS);
  return 0;
}

namespace {

bool IsSettingsOrRecordsName(const char* name) {
  return std::strcmp(name, CONFIG_FILE_NAME) == 0 || std::strcmp(name, HISCORE_FILE_NAME) == 0;
}

// The temporaries of saves that a killed game left half written, in the
// game's folder and the replay folder.
void RemoveLeftoverSaves() {
  RemoveLeftoverTemporaries(".", IsSettingsOrRecordsName);
  RemoveLeftoverTemporaries(REPLAY_FOLDER, IsReplayFileName);
}

// Two games in one folder would each write back the settings and records
// they loaded at their start, the later losing what the earlier saved: a
// second one is refused, saying why.
bool ClaimGameFolder() {
  if (ClaimWorkingFolder() != 0) return true;
  char folder[4096];
  if (getcwd(folder, sizeof folder) == nullptr) std::snprintf(folder, sizeof folder, ".");
  char message[4096 + 256];
  std::snprintf(message, sizeof message,
                "Kestravan is already running in this folder (%s). A second game here would overwrite the first "
                "one's settings and records: play on in that one, or close it first.",
                folder);
  ShowErrorMessage(message, STARTUP_FAILURE_CAPTION);
  return false;
}

int RunProgram() {
  RemoveLeftoverSaves();
  if (LoadConfig() == -1) return -1;
  if (LoadHiscore() == -1) return -1;
  TotalTimeClock = GetTimeMilliseconds(0);
  if (InitSystem() == -1) return -1;
  RestartRequested = false;
  LastTitleChoice = 0;
  DemoCounter = 0;
  RunTitleLoop();
  FlipScreen();
  EndDxLib();
  return 0;
}

}  // namespace

int WinMain() {
  InitUpdateTable();
  FillGameScreens();
  if (!ClaimGameFolder()) return -1;
  const int result = RunProgram();
  ReleaseWorkingFolder();
  if (result == 0 && RestartRequested) RestartProgram();
  return result;
}
