#include "battle/game_loop.h"

#include <initializer_list>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/area/hud.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/game_screens.h"
#include "battle/game_state.h"
#include "battle/object_dispatch.h"
#include "battle/pools.h"
#include "battle/replay_headers.h"
#include "platform/platform.h"
#include "shell/bitmap_font.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/replay.h"
#include "shell/sound.h"

void (*GameFrameObserver)() = nullptr;

namespace {

constexpr int32_t QUIT_COMBINATION[] = {BTN_SHOT, BTN_MANA_ACTION, BTN_BOMB, BTN_PAUSE};
constexpr int LEAVE_FADE_START = 128;
constexpr int32_t SLOWDOWN_MARKER_FRAMES = 240;
constexpr int STORY_HOLD_ROUNDS = 300;

bool QuitCombinationHeld(int pad) {
  for (int32_t button : QUIT_COMBINATION) {
    if (!TestButton(button, pad, 1)) return false;
  }
  return true;
}

bool FullScreenAt60() { return Config.windowed < 1 && Config.frameRate < 1; }

// Runs every slot of a pool whose type is one of the kinds given, in slot order.
template <int N>
void RunPoolPass(ObjectPool<N>& pool, std::initializer_list<int32_t> kinds) {
  for (int slot = 0; slot < N; slot++) {
    int32_t type = pool.field[0][slot];
    if (type == 0) continue;
    for (int32_t kind : kinds) {
      if (type == kind) {
        if (UpdateOperation update = UpdateFor(type)) update(slot);
        break;
      }
    }
  }
}

void RunActorPass() {
  for (int slot = 0; slot < ACTOR_SLOTS; slot++) {
    int32_t type = ActorPool.field[ACTOR_TYPE][slot];
    if (IsEnemyType(type)) {
      if (UpdateEnemyOperation) UpdateEnemyOperation(slot);
      continue;
    }
    switch (type) {
      case OBJ_THROWN_WEAPON:
      case OBJ_FAMILIAR:
      case OBJ_SATELLITE:
      case OBJ_BOMB:
      case OBJ_BULLET_CANCEL:
        if (UpdateOperation update = UpdateFor(type)) update(slot);
        break;
      default:
        break;  // players and the area controller run elsewhere
    }
  }
}

void DrawFullScreen(uint32_t colour, int alpha) {
  SetBlend(BLEND_ALPHA, alpha);
  DrawRectangle(0, 0, 640, 480, colour, 1);
}

// Shows the story picture the area controller asked for; false when the
// window closed during the hold.
bool RunStoryStep() {
  int slot = AreaControllerSlot;
  if (slot <= 0 || ActorPool.field[CTRL_TYPE][slot] != OBJ_AREA_CONTROLLER) return true;
  int32_t& storyStep = ActorPool.field[CTRL_STORY_STEP][slot];
  int32_t& storyPicture = ActorPool.field[CTRL_STORY_PICTURE][slot];
  // In eternal babel the same field counts the puzzle's lines (and no
  // story is ever shown there), so the story step leaves it alone.
  if (GameMode == GAME_MODE_ETERNAL_BABEL || storyStep <= 0) return true;
  int32_t s = storyStep;
  storyStep += 1;
  if (storyPicture > 0) {
    int alpha = (s > 33) ? 255 - (8 * s - 264) : 8 * s;
    SetBlend(BLEND_ALPHA, alpha);
    if (storyPicture < SPRITE_IDS) DrawGraph(0, 0, GraphHandles[storyPicture], 0);
    if (storyStep == 33) {
      for (int round = 0;; round++) {
        PollAllPads();
        if (TestButton(BTN_SHOT, 0, 0) || TestButton(BTN_SHOT, 1, 0)) break;
        if (ProcessWindowMessages() == -1) return false;
        if (round + 1 > STORY_HOLD_ROUNDS) break;
        WaitVerticalBlanks(1);
      }
    }
  }
  if (storyStep == 66) {
    storyStep = 0;
    storyPicture = 0;
  }
  return true;
}

void RunAfterGame() {
  // A cleared game runs the ending, with or without its picture. The last
  // area's summary is stored first: the ending counts the game as completed
  // (AreaNumber 6).
  if (GameCleared && !PracticeMode && !ReplayPlayback) {
    StoreReplayAreaSummary(AreaNumber - 1);
    GameScreens.RunEnding(EndingPicture);
  }
  if (!ReplayPlayback) {
    StoreReplayAreaSummary(AreaNumber - 1);
    if (PracticeMode || GameMode > 0) PutReplayWord(REPLAY_QUIT_MARKER);
    if (GameMode == GAME_MODE_CHALLENGE || GameMode == GAME_MODE_ETERNAL_BABEL) {
      GameScreens.FinishMission();
    } else {
      GameScreens.RunGameResult();
    }
  } else {
    StopAllMusic();
  }
}

}  // namespace

bool RunGameLoop(int /*choice*/) {
  bool running = true;
  WorldRunning = true;
  ContinueCountdown[0] = ContinueCountdown[1] = 0;
  DestructionHeat = 0;
  int leaveCounter = 0;
  int32_t slowdownMarker = 0;
  int pacingCycle = 0;
  LastFrameTime = GetTimeMilliseconds(0);

  while (running) {
    // 1. This frame's buttons into (or out of) the replay stream.
    FrameStartTime = GetTimeMilliseconds(0);
    AdvanceFrameCounter();
    CaptureFrameInput();

    // 2. The live pads: quit combination, pause, demonstration skip.
    for (int p = 0; p < 2; p++) {
      int pad = ClampedPadIndex(p);
      if (QuitCombinationHeld(pad)) {
        if (!ReplayPlayback) {
          StoreReplayAreaSummary(AreaNumber - 1);
          PutReplayWord(REPLAY_QUIT_MARKER);
        }
        running = false;
      }
      if (TestButton(BTN_PAUSE, pad, 0)) PauseRequest = p + 1;
      if (AttractDemo) {
        if (AreaPhase > 4) leaveCounter += 1;
        if (TestButton(BTN_SHOT, pad, 0)) running = false;
      }
    }
    // A stream about to overflow ends its game the way a quit does, so the
    // recording stays a valid replay.
    if (running && !ReplayPlayback && ReplayStreamFull()) {
      StoreReplayAreaSummary(AreaNumber - 1);
      PutReplayWord(REPLAY_QUIT_MARKER);
      running = false;
    }

    // 3. Eternal babel leaves once its time ran out.
    if (GameMode == GAME_MODE_ETERNAL_BABEL && AreaControllerSlot > 0 &&
        ActorPool.field[CTRL_AREA_CLOCK][AreaControllerSlot] > ActorPool.field[CTRL_TIME_LIMIT][AreaControllerSlot]) {
      leaveCounter += 2;
    }

    // 4. A recorded quit reached in playback; a stream that ends without
    // one (cut short) ends the game the same way where its words end.
    if (PeekReplayWord() == REPLAY_QUIT_MARKER) {
      running = false;
      CaptureFrameInput();
    } else if (RecordedWordsUsedUp()) {
      running = false;
    }

    // 5. Time stop and the music.
    SetBlend(BLEND_NONE, 255);
    if (TimeStop > 0) TimeStop -= 1;
    if (TimeStop > 100) {
      FadeOutMusic(100);
    } else {
      FadeInMusic(100);
    }

    // 6-13. Background, controller and the pools in their fixed order.
    DrawBackground(AreaNumber);
    UpdateAreaController();
    RunPoolPass(SceneryPool, {OBJ_BUBBLE, OBJ_WRECK, OBJ_DEBRIS});
    RunPoolPass(SceneryPool, {OBJ_DRIFT_SIGN});
    SetDrawFilterMode(1);
    SetBlend(BLEND_NONE, 255);
    RunActorPass();
    for (int p = 0; p < 2; p++) {
      int32_t slot = PlayerSlots[p];
      if (slot > 0 && slot < ACTOR_SLOTS && ActorPool.field[PLAYER_TYPE][slot] == OBJ_PLAYER) {
        if (UpdateOperation update = UpdateFor(OBJ_PLAYER)) update(slot);
      }
    }
    RunPoolPass(ShotPool, {OBJ_GEM, OBJ_LIFE_UP, OBJ_PLAYER_SHOT, OBJ_ENEMY_LASER, OBJ_SPARK, OBJ_SPIN_SPRITE,
                           OBJ_SPIN_SPRITE_SUB, OBJ_FADE_PARTICLE, OBJ_SHELL_CASING, OBJ_BOMB_BEAM});
    RunPoolPass(PopupPool, {OBJ_SPRITE_POPUP, OBJ_ROLLING_BOMB, OBJ_TEXT_POPUP, OBJ_NUMBER_POPUP,
                            OBJ_HOMING_STRIKE, OBJ_GRAVITY_WELL});
    SetBlend(BLEND_NONE, 255);
    RunPoolPass(BulletPool, {OBJ_ENEMY_BULLET});
    DrawEnemyBullets();
    SetDrawFilterMode(0);
    SetBlend(BLEND_NONE, 255);

    // 15. Player panels; the world stands while every player waits to continue.
    int panels = 0;
    for (int p = 0; p < 2; p++) {
      if (PlayerSlots[p] > 0 && DrawPlayerPanel(p)) panels += 1;
    }
    if (panels == 0) {
      WorldRunning = true;
      leaveCounter += 1;
    } else {
      WorldRunning = CountLivingPlayers() >= 1;
    }

    // 16-17. HUD and the slowdown marker.
    if (!IsSkippedDrawFrame()) DrawGameHud();
    if (slowdownMarker > 0) {
      slowdownMarker -= 8;
      SetBlend(BLEND_ALPHA, slowdownMarker);
      DrawGraph(96, 468, GraphHandles[159], 1);
    }

    // 18. Story picture.
    if (!RunStoryStep()) return true;
    SetBlend(BLEND_NONE, 255);

    // 20. Leave fade.
    if (leaveCounter > LEAVE_FADE_START) {
      ScreenFlash -= 8;
      if (ScreenFlash < -255) {
        if (GameFrameObserver) GameFrameObserver();
        break;
      }
    }
    // 21. Screen flash.
    if (ScreenFlash != 0) {
      for (int i = 0; i < 4; i++) {
        if (ScreenFlash > 0) ScreenFlash -= 1;
        else if (ScreenFlash < 0) ScreenFlash += 1;
      }
      if (ScreenFlash > 255) ScreenFlash = 255;
      if (ScreenFlash < -255) ScreenFlash = -255;
      if (!IsSkippedDrawFrame()) {
        if (ScreenFlash > 0) DrawFullScreen(GetColorValue(255, 255, 255), ScreenFlash);
        else if (ScreenFlash < 0) DrawFullScreen(GetColorValue(0, 0, 0), -ScreenFlash);
      }
    }

    // 22. Window messages.
    if (ProcessWindowMessages() == -1) return true;

    // 23-24. Frame-rate and slowdown meters.
    FpsFrameCount += 1;
    FrameClock = GetTimeMilliseconds(0);
    if (FpsFrameCount > 59) {
      int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(FrameClock) - static_cast<uint32_t>(FpsClock));
      if (elapsed > 0) FpsX100 = static_cast<int32_t>(6000.0 / (elapsed / 1000.0));
      FpsFrameCount = 0;
      FpsClock = FrameClock;
    }
    GameFrames += 1;
    int32_t budget = 18;
    if (SlowMotion > 10 || SlowWaitFlag) budget *= 2;
    if (Config.frameRate > 0) budget *= 2;
    if (static_cast<int32_t>(static_cast<uint32_t>(FrameClock) - static_cast<uint32_t>(FrameStartTime)) > budget) {
      SlowFrames += 1;
      slowdownMarker = SLOWDOWN_MARKER_FRAMES;
    }

    // 25-27. Time effects.
    if (DestructionHeat > 0) DestructionHeat -= 1;
    if (ImpactPause > 0) ImpactPause -= 1;
    if (HitStop > 0) {
      HitStop -= 1;
      if (SlowMotion < 15) SlowMotion += 1;
    } else if (SlowMotion > 0) {
      SlowMotion -= 1;
    }
    if (SlowMotion > 10 || SlowWaitFlag) WaitVerticalBlanks(FullScreenAt60() ? 2 : 1);

    // 28. The pause word.
    if (PauseRequest > 0 && GameMode != GAME_MODE_CHALLENGE) DrawText(290, 56, "pause");

    // 29. Present.
    if (IsSkippedDrawFrame()) {
      WaitVerticalBlanks(Config.windowed < 1 ? 2 : 1);
    } else {
      FlipScreen();
    }

    // 30. Pause hold, never in a mission.
    if (MissionNumber < 0 && PauseRequest != 0) {
      PlaySoundEffect(16);
      int pad = PauseRequest - 1;
      for (;;) {
        PollAllPads();
        if (TestButton(BTN_PAUSE, pad, 0)) break;
        if (ProcessWindowMessages() == -1) return true;
        WaitVerticalBlanks(1);
      }
      PlaySoundEffect(16);
      PauseRequest = 0;
    }

    // 31. 17, 17 and 16 ms in turn.
    pacingCycle = (pacingCycle + 1) % 3;
    WaitFrame(pacingCycle >= 1 ? 17 : 16);
    if (GameFrameObserver) GameFrameObserver();
  }

  RunAfterGame();
  return false;
}
