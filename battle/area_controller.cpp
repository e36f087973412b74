/*
 * Starts each area and keeps its clock. StartArea resets the per-area globals and the actor,
 * bullet and object pools, clears the boss gauges, then spawns the area controller. The controller
 * records the area, its time limit and intro clock, zeroes the tally counters, speeds up the
 * scroll and starts the area's music. UpdateAreaController copies the controller's clock into
 * AreaTimer every frame and advances it only while the world runs.
 */
#include "battle/area_controller.h"

#include "battle/background.h"
#include "battle/background_state.h"
#include "battle/enemy_bullets.h"
#include "battle/game_loop.h"
#include "battle/game_state.h"
#include "battle/angles.h"
#include "battle/hud.h"
#include "battle/player.h"
#include "battle/pools.h"
#include "battle/replay_headers.h"
#include "battle/scenery.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/input.h"
#include "shell/replay.h"
#include "shell/sound.h"

int32_t AreaControllerSlot = 0;
int32_t AreaTimer = 0;
int32_t EnemyCount = 0;
int32_t TimeBonus = 0;
int32_t AreaBonus = 0;
bool AreaBonusValid = true;
int32_t PendingBonus[2] = {};
int32_t TallyBasicBonus[2] = {};
int32_t AreaSpawns = 0;
int32_t AreaShootDowns = 0;
int32_t AreaMaxCombo[2] = {};

void StartArea() {
  SyncReplayAreaHeader(AreaNumber);
  FrameCounter = 0;
  AdvanceFrameCounter();

  FpsFrameCount = 0;
  FpsX100 = 0;
  PrevPadBits = 0;
  PadBits = 0;
  BlendModeCache = 0;
  BlendValueCache = 255;
  EnemyCount = 0;
  AreaTimer = -300;
  RapidHeat = 0;
  ChargeShot = 0;
  SerialCounter = SERIAL_AREA_START;
  ScreenFlash = 0;
  AreaBonus = 0;
  AreaBonusValid = true;
  ImpactPause = 0;
  BackgroundTimer = 0;
  SlowMotion = 0;
  HitStop = 0;
  PauseRequest = 0;
  PhaseLevelShowTimer = 0;
  TimeBonus = 0;
  TimeStop = 0;
  ScreenShake = 0;
  SlowWaitFlag = false;
  WreckSlot = 0;
  BossGaugeDisplay = 0;
  FpsClock = LastFrameTime = GetTimeMilliseconds(0);

  // The pools are cleared before the controller is spawned, so its slot comes from the emptied
  // pool. Clearing the gauges drops slots of enemies that are gone.
  ResetActorsKeepPlayers();
  ResetEnemyBullets();
  ResetObjectPools();
  ClearBossGauges();

  AreaControllerSlot = SpawnAreaController(AreaNumber);
}

int SpawnAreaController(int area) {
  int slot = AllocActor();
  if (slot < 0) return slot;
  auto& f = ActorPool.field;
  f[CTRL_TYPE][slot] = OBJ_AREA_CONTROLLER;
  f[CTRL_AREA_NUMBER][slot] = area;
  if (GameMode < 1) {
    // The phase scripts and break quotas join with the area scripts.
    f[CTRL_BREAK_QUOTA][slot] = 0;
    f[CTRL_TIME_LIMIT][slot] = PHASE_TIME_LIMIT;
  } else {
    f[CTRL_BREAK_QUOTA][slot] = 0;
    f[CTRL_TIME_LIMIT][slot] = MISSION_TIME_LIMIT;
  }
  f[CTRL_STAGE_WAIT][slot] = 0;
  f[CTRL_BREAK_FLASH][slot] = 0;
  f[11][slot] = 0;
  f[12][slot] = 0;
  f[CTRL_TITLE_ANIM][slot] = -20;
  f[CTRL_AREA_CLOCK][slot] = PHASE_INTRO_CLOCK;
  f[CTRL_SERIAL][slot] = TakeSerial();
  AreaSpawns = 0;
  AreaShootDowns = 0;
  AreaMaxCombo[0] = AreaMaxCombo[1] = 0;
  // Each controller spawn adds 15 to the scroll speed rather than setting it.
  ScrollSpeed += 15;
  StartAreaMusic(area);
  return slot;
}

void StartAreaMusic(int area) {
  switch (area) {
    case 1: FadeTrack = 1; break;
    case 2: FadeTrack = 3; break;
    case 3: FadeTrack = 4; break;
    case 4:
    // Areas 4 and 7 share a track.
    case 7: FadeTrack = 5; break;
    case 5: FadeTrack = 7; break;
    case 8: break;  // eternal babel keeps the track chosen in its menu
    default: FadeTrack = 0; break;
  }
  PlayMusic(FadeTrack);
  // The volume is set only for a track index within the handle table.
  if (FadeTrack >= 0 && FadeTrack < MUSIC_TRACKS) SetSoundVolume(MusicVolume, MusicHandles[FadeTrack]);
}

// The phase clock. The scripts, the time over, the bonuses and the phase
// changes join with the area scripts.
void UpdateAreaController() {
  int slot = AreaControllerSlot;
  if (slot <= 0 || ActorPool.field[CTRL_TYPE][slot] != OBJ_AREA_CONTROLLER) return;
  int32_t clock = ActorPool.field[CTRL_AREA_CLOCK][slot];
  // AreaTimer gets the clock before this frame's increment, and is refreshed even while the world
  // is stopped.
  AreaTimer = clock;
  if (!WorldRunning) return;
  ActorPool.field[CTRL_AREA_CLOCK][slot] += 1;
}
