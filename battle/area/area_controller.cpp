#include "battle/area/area_controller.h"

#include "battle/angles.h"
#include "battle/area/background.h"
#include "battle/area/background_state.h"
#include "battle/area/hud.h"
#include "battle/area/scenery.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_types.h"
#include "battle/game_loop.h"
#include "battle/game_state.h"
#include "battle/players/bomb_effects.h"
#include "battle/players/player.h"
#include "battle/pools.h"
#include "battle/replay_headers.h"
#include "battle/script_ops.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/random.h"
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

  ResetActorsKeepPlayers();
  ResetEnemyBullets();
  ResetObjectPools();
  ClearBossGauges();

  AreaControllerSlot = SpawnAreaController(AreaNumber);
}

namespace {

// Kind-92 gems to collect for a break, by quota index (area x 4 + phase - 5
// below area 5; 21 from area 5 on). Phase 5 of an area and phase 1 of the
// next share an index.
constexpr int32_t BreakQuotaTable[22] = {200, 240, 240, 120, 200, 200, 240, 240, 160, 480, 280,
                                         320, 120, 160, 80,  240, 280, 240, 0,   0,   0,   3600};
constexpr int32_t QUOTA_INDEX_FROM_AREA_FIVE = 21;

// Story pictures by group x 5 + story - 1 (0: none).
constexpr int32_t StoryDemoTable[15] = {4000, 4002, 4003, 4004, 4006, 4001, 4002, 4003,
                                        4005, 4006, 0,    0,    0,    4008, 0};
constexpr int32_t STORY_WAIT_STEPS = 40;

struct MissionBossRecord {
  int32_t bossType;
  int32_t posX;
  int32_t posY;
  int32_t hp;   // hit points, also the maximum
};
// The boss of each DEMONIC CHALLENGE mission, by MissionNumber.
constexpr MissionBossRecord MissionBossTable[48] = {
    {518, 672, 256, 400},  {525, 0, 240, 400},    {532, 672, 240, 560},  {628, 320, 560, 640},
    {534, 528, 704, 1800}, {0, 0, 0, 0},          {543, 480, 560, 640},  {546, 320, 240, 640},
    {552, 672, 224, 480},  {553, 560, 512, 480},  {557, -32, 240, 640},  {561, 440, 240, 640},
    {569, 520, 240, 800},  {0, 0, 0, 0},          {571, 120, 512, 560},  {574, 672, 240, 200},
    {575, -32, 240, 640},  {576, 560, 544, 400},  {579, 672, 240, 700},  {581, 672, 160, 700},
    {582, -32, 240, 400},  {583, 480, 512, 640},  {586, 320, 240, 1200}, {584, 416, -64, 480},
    {588, 480, 240, 900},  {591, 320, 240, 800},  {591, 320, 240, 600},  {591, 320, 240, 800},
    {591, 320, 240, 800},  {591, 320, 240, 800},  {591, 320, 240, 1200}, {602, 480, 512, 640},
    {603, 480, 240, 480},  {604, 480, 240, 1200}, {605, 480, 512, 320},  {606, 480, 240, 320},
    {607, 480, 240, 600},  {608, 480, 512, 640},  {609, 480, 240, 480},  {610, 120, 240, 1200},
    {616, 480, 576, 480},  {617, 480, 240, 320},  {618, 480, 240, 1600}, {619, 480, 240, 600},
    {620, 480, 240, 1000}, {621, 480, 240, 1200}, {622, 480, 240, 3599}, {626, 480, 240, 2100},
};

constexpr int32_t SPRITE_TITLE_BAND = 94;
constexpr int32_t SPRITE_WARNING_BAND = 95;
constexpr int32_t SPRITE_ARRIVAL_MARK = 3077;
constexpr int32_t TITLE_BAND_STEP = 254;
constexpr int32_t TALLY_FRAMES = 200;
constexpr int32_t GEM_CAP_RAISE_AT = 150;
constexpr int32_t MISSION_CLEAR_STEP = 50;

constexpr int SOUND_WARNING = 10;
constexpr int SOUND_PHASE = 12;
constexpr int SOUND_BOSS_APPEARS = 22;
constexpr int SOUND_ARRIVAL = 34;

constexpr int32_t BOSS_TRACK = 2;
constexpr int32_t BOSS_TRACK_AREA_FOUR = 6;

// The quota index of an area's phase.
int32_t QuotaIndex(int32_t area, int32_t phase) { return area < 5 ? area * 4 + phase - 5 : QUOTA_INDEX_FROM_AREA_FIVE; }
int32_t QuotaOf(int32_t index) { return index >= 0 && index <= QUOTA_INDEX_FROM_AREA_FIVE ? BreakQuotaTable[index] : 0; }

int32_t SectionOf(int32_t area, int32_t phase) { return (area - 1) * 5 + phase; }

void PlayTrack(int32_t track) {
  FadeTrack = track;
  PlayMusic(FadeTrack);
  if (FadeTrack >= 0 && FadeTrack < MUSIC_TRACKS) SetSoundVolume(MusicVolume, MusicHandles[FadeTrack]);
}

int32_t AddWrapping(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// --- the DEMONIC CHALLENGE -------------------------------------------------------

// The invisible bosses of missions: the area-end watchers and the boss director.
bool IsWatcherType(int32_t type) { return type == 534 || type == 569 || type == 588 || type == 591; }

const MissionBossRecord& MissionBoss() {
  static constexpr MissionBossRecord NONE{0, 0, 0, 0};
  return MissionNumber >= 0 && MissionNumber < 48 ? MissionBossTable[MissionNumber] : NONE;
}

// The counters of the mission being played: none while a replay or a
// demonstration plays it back (watching a mission is not trying it).
ChallengeCounts* MissionCounts() {
  if (ReplayPlayback) return nullptr;
  if (MissionNumber < 0 || MissionNumber >= CHALLENGE_MISSIONS) return nullptr;
  if (MissionCharacter < 0 || MissionCharacter >= CHALLENGE_CHARACTERS) return nullptr;
  return &ChallengeRecordOf(MissionNumber).byCharacter[MissionCharacter];
}

void RunMissionSequence(int slot, int32_t clock, int32_t limit) {
  auto& f = ActorPool.field;
  const MissionBossRecord& r = MissionBoss();

  // The boss's arrival mark shrinks and brightens at its place.
  if (AreaPhase < 5) {
    if (clock == -50) PlaySoundEffect(SOUND_ARRIVAL);
    if (clock > -50 && clock < 0 && !IsSkippedDrawFrame()) {
      const int32_t s = -2 * clock;
      SetBlend(BLEND_ADD, 200 - 2 * s);
      DrawRotaGraph(r.posX, r.posY, s * 0.02, clock * PI / 32, SpriteHandle(SPRITE_ARRIVAL_MARK), 1);
      SetBlend(BLEND_NONE, 255);
    }
  }

  int32_t& state = f[CTRL_MISSION_STATE][slot];
  if (state == 0) {
    // The boss comes at clock 0; a spawn that finds the pool full is tried
    // again on the next frames.
    if (clock < 0) return;
    const int boss = SpawnEnemy(r.bossType, r.posX, r.posY);
    if (boss < 0) return;
    if (ChallengeCounts* counts = MissionCounts()) CountOneMore(counts->tries);
    f[ACTOR_HP][boss] = r.hp;
    f[ACTOR_MAX_HP][boss] = r.hp;
    // A watcher or the boss director cannot be hit, so the bombs and the time
    // stop's conversion must not reach it either: it keeps its table's hit
    // points (the director gives the mission's to the boss it brings).
    if (IsWatcherType(r.bossType)) f[ACTOR_HP][boss] = f[ACTOR_MAX_HP][boss] = EnemyTypeOf(r.bossType).hp;
    f[CTRL_MISSION_BOSS_SLOT][slot] = boss;
    f[CTRL_MISSION_BOSS_TYPE][slot] = r.bossType;
    state = 1;
    if (r.bossType >= 602 && r.bossType <= 610) {
      f[ACTOR_REL_X][boss] = 0;
      f[ACTOR_REL_Y][boss] = 0;
    }
    PlaySoundEffect(SOUND_BOSS_APPEARS);
  } else if (state == 1) {
    int32_t& counter = f[CTRL_MISSION_COUNTER][slot];
    int32_t& areaClock = f[CTRL_AREA_CLOCK][slot];
    if (areaClock == limit && TimeBonus < 1) counter += 1;   // time ran out
    if (CountLivingPlayers() < 1) counter += 1;
    const int32_t boss = f[CTRL_MISSION_BOSS_SLOT][slot];
    const bool bossGone = boss <= 0 || boss >= ACTOR_SLOTS || f[ACTOR_TYPE][boss] != f[CTRL_MISSION_BOSS_TYPE][slot];
    if (bossGone && counter < 1) {
      // A watcher or director that ended the fight has paid the time bonus
      // and wound the clock on already: keep both.
      if (TimeBonus < 1) {
        int32_t bonus = (limit - areaClock) / 30;
        if (bonus < 1) bonus = 1;
        if (bonus > 100) bonus = 100;
        TimeBonus = bonus;
        areaClock = limit - 60;
      }
      SlowWaitFlag = true;
      state = 2;
      if (const int32_t player = PresentPlayerSlot(0)) f[PLAYER_INVULNERABLE][player] = 1000;
    }
  } else {
    if (state == MISSION_CLEAR_STEP) {
      if (ChallengeCounts* counts = MissionCounts()) CountOneMore(counts->clears);
      SlowWaitFlag = false;
    }
    state += 1;
  }
}

// --- the area script -----------------------------------------------------------------

void RunStoryDemo(int slot, const ScriptInstruction& in, int32_t& pc) {
  auto& f = ActorPool.field;
  if (f[CTRL_STORY_STEP][slot] < 1) {
    int32_t n = 0;
    int32_t characterSum = 0;
    bool has[4] = {};
    for (int32_t player : PlayerSlots) {
      if (!HoldsPlayer(player)) continue;
      n += 1;
      const int32_t character = f[PLAYER_CHARACTER][player];
      characterSum += character;
      if (character >= 1 && character <= 3) has[character] = true;
    }
    // Character 1 wins over 2, and 2 over 3.
    int32_t group = in.c;
    if (has[3]) group = 2;
    if (has[2]) group = 1;
    if (has[1]) group = 0;
    f[CTRL_STORY_STEP][slot] = 1;
    if (!PracticeMode && !ReplayPlayback && Config.storyDemoOff < 1 && (n < 2 || characterSum == 3)) {
      const int32_t index = group * 5 + in.a - 1;
      f[CTRL_STORY_PICTURE][slot] = index >= 0 && index < 15 ? StoryDemoTable[index] : 0;
    }
  }
  // The game frame moves the step on and shows the picture.
  if (f[CTRL_STORY_STEP][slot] > STORY_WAIT_STEPS) pc += 4;
}

void LeaveForArea(int slot, int32_t area) {
  StoreReplayAreaSummary(AreaNumber - 1);
  FreeActor(slot);
  AreaPhase = 1;
  AreaNumber = area;
  if (!ReplayPlayback) {
    const int32_t bit = Difficulty * 6 + area - 1;
    if (bit >= 0 && bit < 32) Config.clearedAreas = static_cast<int32_t>(static_cast<uint32_t>(Config.clearedAreas) | (1u << bit));
    int32_t code = area + (Difficulty << 12);
    if (const int32_t p0 = PresentPlayerSlot(0)) code += (ActorPool.field[PLAYER_WEAPON][p0] + 1) << 4;
    if (const int32_t p1 = PresentPlayerSlot(1)) code += (ActorPool.field[PLAYER_WEAPON][p1] + 1) << 8;
    Config.continueCode = code;
  }
  StartArea();
}

// --- phases -----------------------------------------------------------------------------

void TimeOver(int32_t limit) {
  for (int p = 0; p < 2; p++)
    if (const int32_t player = PresentPlayerSlot(p)) ActorPool.field[PLAYER_INVULNERABLE][player] = 200;
  SpawnBulletCancel(320, 240, 1, 0);
  // A phase of 2400 frames that runs out loses the area bonus; a limit
  // raised by breaks, or a phase without quota, keeps it.
  if (limit < MISSION_TIME_LIMIT) AreaBonusValid = false;
}

void AdvancePhase(int slot, int32_t& pc, int32_t& wait) {
  auto& f = ActorPool.field;
  AreaPhase += 1;
  if (AreaPhase > 4) StopAllMusic();
  if (AreaPhase == 4) PlayTrack(AreaNumber == 4 ? BOSS_TRACK_AREA_FOUR : BOSS_TRACK);

  pc = FindStageScriptSection(SectionOf(f[CTRL_AREA_NUMBER][slot], AreaPhase));
  wait = 0;
  AreaSpawns = 0;
  AreaShootDowns = 0;
  if (AreaNumber < 4) ScrollSpeed += 15;
  SlowWaitFlag = false;

  for (int p = 0; p < 2; p++) {
    const int32_t player = PresentPlayerSlot(p);
    if (player == 0) continue;
    AreaMaxCombo[p] = 0;
    int32_t& score = f[PLAYER_SCORE][player];
    score = AddWrapping(score, PendingBonus[p]);
    if (AreaPhase > 4 && AreaBonusValid) score = AddWrapping(score, AreaBonus);
    if (f[PLAYER_MAX_LIFE][player] < 5 && GameMode < 1) f[PLAYER_MAX_LIFE][player] += 1;
    PendingBonus[p] = 0;
    f[PLAYER_GEM_STOCK][player] = 0;
  }
  if (AreaPhase > 4) {
    AreaBonus = 0;
    AreaBonusValid = true;
  }

  const int32_t q = QuotaIndex(AreaNumber, AreaPhase);
  f[CTRL_QUOTA_BIT][slot] = q;
  const int32_t quota = AreaNumber == 4 && AreaPhase == 4 ? 0 : QuotaOf(q);
  f[CTRL_BREAK_QUOTA][slot] = quota;
  f[CTRL_TIME_LIMIT][slot] = quota > 0 ? PHASE_TIME_LIMIT : MISSION_TIME_LIMIT;
  f[CTRL_TITLE_ANIM][slot] = -20;
  f[CTRL_TITLE_FADE][slot] = 0;
  f[CTRL_AREA_CLOCK][slot] = PHASE_INTRO_CLOCK;
  TimeBonus = 0;
  PlaySoundEffect(SOUND_PHASE);
}

// Two bands of the title run across the screen in opposite directions,
// sliding apart and fading in the last 30 frames of the intro.
void DrawAreaTitle(int slot, int32_t clock) {
  auto& f = ActorPool.field;
  const int32_t x0 = -((4 * clock + 4096) % TITLE_BAND_STEP);
  int32_t y = f[CTRL_TITLE_ANIM][slot];
  f[CTRL_TITLE_ANIM][slot] += 1;
  if (y > 0) y = 0;
  int32_t alpha = f[CTRL_TITLE_FADE][slot];
  if (alpha < 192) alpha += 8;
  f[CTRL_TITLE_FADE][slot] = alpha;
  if (clock > -30) {
    y -= 3 * (clock + 30);
    alpha -= 6 * (clock + 30);
  }
  if (IsSkippedDrawFrame() || AreaNumber == 5) return;
  SetBlend(BLEND_ADD, alpha);
  int32_t sprite = SPRITE_TITLE_BAND;
  if (AreaPhase == 4) {
    sprite = SPRITE_WARNING_BAND;
    if ((clock + 200) % 64 == 0) PlaySoundEffect(SOUND_WARNING);
  }
  for (int32_t x = x0; x < 894; x += TITLE_BAND_STEP) {
    DrawGraph(x, y + 80, SpriteHandle(sprite), 1);
    DrawMirroredGraph(640 - x, 360 - y, SpriteHandle(sprite), 1);
  }
}

}  // namespace

bool RunStageScript(const ScriptInstruction* table, int32_t records, int slot, int32_t& pc, int32_t& wait) {
  auto& f = ActorPool.field;
  for (;;) {
    if (pc < 0 || pc % 4 != 0 || pc / 4 >= records) return false;   // no script, or past the table
    const ScriptInstruction& in = table[pc / 4];
    switch (in.op) {
      case SOP_WAIT:
        wait += 1;
        if (wait == in.c) {
          wait = 0;
          pc += 4;
        }
        return false;
      case SOP_WAIT_CLEAR:
        wait += 1;
        if (wait == in.c || EnemyCount < 1) {
          wait = 0;
          pc += 4;
        }
        return false;
      case SOP_SPAWN: {
        int32_t x = in.b, y = in.c;
        if (in.b == SPAWN_RANDOM_POS) x = GetRandomInt(608) + 32;
        if (in.c == SPAWN_RANDOM_POS) y = GetRandomInt(384) + 32;
        SpawnEnemy(in.a, x, y);
        pc += 4;
        break;
      }
      case SOP_SET:
        if (in.a >= STAGE_FIELD_MIN && in.a <= STAGE_FIELD_MAX) f[in.a][slot] = in.b;
        pc += 4;
        break;
      case SOP_LOOP:
        if (in.a >= STAGE_FIELD_MIN && in.a <= STAGE_FIELD_MAX) {
          f[in.a][slot] += 1;
          pc += f[in.a][slot] < in.b ? 4 * in.c : 4;
        } else {
          pc += 4;
        }
        break;
      case SOP_STORY_DEMO:
        RunStoryDemo(slot, in, pc);
        return false;
      case SOP_NEXT_AREA:
        if (PracticeRules()) {   // a practice game stays in its area
          pc += 4;
          break;
        }
        LeaveForArea(slot, in.a);
        return true;
      default:   // a section marker: the script is finished
        return false;
    }
  }
}

int32_t BreakQuotaOf(int32_t index) { return QuotaOf(index); }

int32_t MissionBossHpOf(int32_t mission) { return mission >= 0 && mission < 48 ? MissionBossTable[mission].hp : 0; }

int32_t FindStageScriptSection(int32_t n) {
  if (n == 0) return 0;
  int32_t markers = 0;
  for (int32_t r = 0; r < StageScriptRecords; r++) {
    if (StageScriptTable[r].op != SOP_SECTION) continue;
    markers += 1;
    if (markers == n) return 4 * (r + 1);
  }
  return -1;
}

int SpawnAreaController(int area) {
  int slot = AllocActor();
  if (slot < 0) return slot;
  auto& f = ActorPool.field;
  f[CTRL_TYPE][slot] = OBJ_AREA_CONTROLLER;
  f[CTRL_AREA_NUMBER][slot] = area;
  if (GameMode < 1) {
    f[CTRL_STAGE_PC][slot] = FindStageScriptSection(SectionOf(area, AreaPhase));
    const int32_t q = QuotaIndex(area, AreaPhase);
    f[CTRL_BREAK_QUOTA][slot] = QuotaOf(q);
    f[CTRL_QUOTA_BIT][slot] = q;
    f[CTRL_TIME_LIMIT][slot] = PHASE_TIME_LIMIT;
  } else {
    f[CTRL_STAGE_PC][slot] = FindStageScriptSection(STAGE_MISSION_SECTION);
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
    case 7: FadeTrack = 5; break;
    case 5: FadeTrack = 7; break;
    case 8: break;  // eternal babel keeps the track chosen in its menu
    default: FadeTrack = 0; break;
  }
  PlayTrack(FadeTrack);
}

void UpdateAreaController() {
  const int slot = AreaControllerSlot;
  if (slot <= 0 || slot >= ACTOR_SLOTS || ActorPool.field[CTRL_TYPE][slot] != OBJ_AREA_CONTROLLER) return;
  auto& f = ActorPool.field;
  const int32_t clock = f[CTRL_AREA_CLOCK][slot];
  const int32_t limit = f[CTRL_TIME_LIMIT][slot];
  int32_t pc = f[CTRL_STAGE_PC][slot];
  int32_t wait = f[CTRL_STAGE_WAIT][slot];

  AreaTimer = clock;
  if (!WorldRunning) return;   // the clock stands still
  f[CTRL_AREA_CLOCK][slot] += 1;
  if (TimeStop > 0) {
    if (clock == limit) f[CTRL_AREA_CLOCK][slot] = limit - 1;   // the time over waits for the time stop
    return;
  }

  if (GameMode == GAME_MODE_CHALLENGE) {
    RunMissionSequence(slot, clock, limit);
  } else if (GameMode == GAME_MODE_ETERNAL_BABEL) {
    // A new bonus puzzle whenever the field is empty.
    if (EnemyCount < 1 && AreaPhase < 2 && clock < limit) {
      f[CTRL_MISSION_BOSS_SLOT][slot] = SpawnEnemy(OBJ_PUZZLE_HOST, 320, 240);
      f[CTRL_MISSION_STATE][slot] += 1;
    }
  }

  if (clock >= 0 && clock < limit && RunStageScript(StageScriptTable, StageScriptRecords, slot, pc, wait)) return;

  if (clock == limit) {
    TimeOver(limit);
  } else if (clock > limit && (AreaPhase == 3 || AreaPhase == 4 || AreaNumber == 5)) {
    FadeOutMusic(120);
  } else if (clock + 2 < limit && SlowMotion > 15) {
    // Double speed at the top of a bomb's slow motion, never over the limit:
    // the mission's time-out (the clock reaching the limit) and the time over
    // (the frame at the limit) each come on a frame of their own.
    f[CTRL_AREA_CLOCK][slot] += 1;
  }
  if (clock == limit + GEM_CAP_RAISE_AT) GemValueMax += TallyBasicBonus[0] > TallyBasicBonus[1] ? TallyBasicBonus[0] : TallyBasicBonus[1];
  if (clock > limit + TALLY_FRAMES) AdvancePhase(slot, pc, wait);

  f[CTRL_STAGE_PC][slot] = pc;
  f[CTRL_STAGE_WAIT][slot] = wait;

  if (clock < 0 && AreaPhase < 5) DrawAreaTitle(slot, clock);
}
