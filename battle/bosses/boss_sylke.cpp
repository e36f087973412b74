#include "battle/bosses/boss_sylke.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/bosses/rival_figure.h"
#include "battle/contacts.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/random.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t EMERALD = 605;
constexpr int32_t PEARL = 607;
constexpr int32_t KAWORI = 612;
constexpr int32_t TOMOE = 613;
constexpr int32_t KAREN = 614;
constexpr int32_t WHEEL = 615;
constexpr int32_t GUARD = 627;

constexpr int32_t NEAR_ROWS = 120;         // a player this close in y is fired at
constexpr int32_t LOW_HP = 200;            // below this: KAWORI at once, TOMOE, pearl's change
constexpr int32_t KAWORI_EVERY = 1200;     // ages per KAWORI
constexpr int32_t KAWORI_AT = 1100;
constexpr int32_t JET_ENTRY_UNTIL = 61;
constexpr int32_t KAREN_EVERY = 700;
constexpr int32_t KAREN_AT = 400;
constexpr int32_t CHANGE_UNTIL = 60;       // pearl's change: frames of its subState
constexpr int32_t CHANGE_TO_LAST = 50;
constexpr int32_t LAST_STAGE = 12000;      // pearl's heading in its last stage
constexpr int32_t FIRST_STAGE_BELOW = 9999;
constexpr int32_t GUARDS = 36;
constexpr int32_t GUARDS_TO_OPEN = 20;     // fewer guards than this: shots reach it again
constexpr int32_t OPEN_RADIUS = 8000;
constexpr int32_t CHANGE_X = 560, CHANGE_Y = 240;

constexpr int32_t SPRITE_LINE = 816;
constexpr int32_t SPRITE_LINE_HEAD = 800;
constexpr int32_t SPRITE_SPARK = 1046;
constexpr int32_t SPRITE_FLARE = 98;
constexpr int32_t SPRITE_SHIELD = 1074;

constexpr int SOUND_CALL = 7;
constexpr int SOUND_HIDE = 10;
constexpr int SOUND_CHANGE = 11;
constexpr int SOUND_DASH = 12;
constexpr int SOUND_VOLLEY = 13;
constexpr int SOUND_COLUMNS = 22;

// Players (living or not) within 119 pixels of y, up or down.
int32_t PlayersNear(int32_t y) {
  int32_t n = 0;
  for (int32_t p : PlayerSlots)
    if (HoldsPlayer(p) && std::abs(A[PLAYER_POS_Y][p] - y) < NEAR_ROWS) n += 1;
  return n;
}

// The arms fire forward, tilted by the vertical speed; out of the middle
// rows, at the target player.
int32_t VolleyAngle(const EnemyWork& w) {
  return w.x <= 320 ? 4 * w.vy : 512 - 4 * w.vy;
}
bool OutOfMiddleRows(int32_t y) { return y < 160 || y > 320; }

// The arm whose turn it is has fired: the other arm is next.
void SwitchArms(int slot) {
  const int32_t k = A[ACTOR_SHOT_MIN_LEVEL][slot];
  A[ACTOR_SHOT_MIN_LEVEL][slot] = 1 - k;
  RecoilRivalArm(slot, k);
  PlaySoundEffect(SOUND_VOLLEY);
}

// Eight bullets along one line, each 28/27 as fast as the one before.
void ArmVolley(int slot, EnemyWork& w, bool turnVertically) {
  int32_t a = VolleyAngle(w);
  if (OutOfMiddleRows(w.y)) {
    a = AimAtTargetPlayer(w.x, w.y);
    if (turnVertically) w.vy = w.y <= 320 ? 8 : -8;
  }
  int32_t s = 1600 + 32 * w.spawnLevel;
  for (int j = 0; j < 8; ++j) {
    SpawnEnemyBullet(w.x, w.y, a, s, j == 7 ? SPRITE_LINE_HEAD : SPRITE_LINE, 0, slot);
    s = s * 28 / 27;
  }
  const int32_t sparkAngle = GetRandomInt(1024);
  SpawnSpark(w.x, w.y, sparkAngle, 1024, SPRITE_SPARK, 48);
  SwitchArms(slot);
}

// Dashes across at the quarter's end, otherwise up or down toward the target.
void Move(EnemyWork& w) {
  if (!BeforeTimeOver()) return;
  const int32_t age = w.age0;
  if (age % 256 == 224) {
    if (w.x <= 320) {
      w.vx = 5;
      SpawnSpinSprite(w.x, w.y, 512, 256, SPRITE_FLARE, 200, 15, 0);
    } else {
      w.vx = -5;
      SpawnSpinSprite(w.x, w.y, 0, 256, SPRITE_FLARE, 200, 15, 0);
    }
    PlaySoundEffect(SOUND_DASH);
  }
  if (w.vx == 0) {
    if (age % 64 == 0) {
      const int32_t a = AimAtTargetPlayer(w.x, w.y);
      if (a >= 512 && w.y > 119 && w.vy > -8) w.vy = -8;
      if (a < 512 && w.y < 320 && w.vy < 8) w.vy = 8;
    }
  } else {
    if (w.x < 120 && w.vx < 0) w.vx += 1;
    if (w.x > 479 && w.vx > 0) w.vx -= 1;
  }
  if (w.y < 120 && w.vy < 0) w.vy += 1;
  if (w.y > 359 && w.vy > 0) w.vy -= 1;
}

StepResult StepEmerald(int slot, EnemyWork& w) {
  if (A[ACTOR_HIT_RADIUS][slot] <= 0) return STEP_CONTINUE;
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  const int32_t u = age % 256;
  const int kawori = CountActorsOfType(KAWORI);
  if (age % 4 == 0 && u < 224 && kawori < 1) {
    if (PlayersNear(w.y) > 0) ArmVolley(slot, w, true);
    if (lvl > 20 && age % 60 == 0) {
      for (int32_t i = 0; i < 4; ++i) {
        const int32_t s = 512 + 12 * lvl * i;
        SpawnEnemyBullet(w.x, w.y, 256, s, 792, 29, slot);
        SpawnEnemyBullet(w.x, w.y, 768, s, 792, 29, slot);
      }
      PlaySoundEffect(SOUND_COLUMNS);
    }
  }
  if (kawori < 1 && A[ACTOR_SHOT_MAX_LEVEL][slot] < age / KAWORI_EVERY + 1 &&
      (age % KAWORI_EVERY == KAWORI_AT || A[ACTOR_HP][slot] < LOW_HP)) {
    A[ACTOR_SHOT_MAX_LEVEL][slot] += 1;
    SpawnEnemy(KAWORI, w.x, w.y);
    PlaySoundEffect(SOUND_CALL);
  }
  Move(w);
  return STEP_CONTINUE;
}

StepResult StepJet(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  if (age < JET_ENTRY_UNTIL) {
    // Slides out toward x = 480 or x = 120.
    for (int i = 0; i < 8; ++i) {
      if (w.x > 320 && w.x < 480) w.x += 1;
      if (w.x > 120 && w.x < 320) w.x -= 1;
    }
    return STEP_CONTINUE;
  }
  const int32_t u = age % 256;
  if (age % 24 == 0 && u < 224 && PlayersNear(w.y) > 0 && A[ACTOR_SHOT_MAX_LEVEL][slot] < 1) {
    const int32_t a = OutOfMiddleRows(w.y) ? AimAtTargetPlayer(w.x, w.y) : VolleyAngle(w);
    const int wheel = SpawnEnemy(WHEEL, w.x, w.y);
    if (wheel >= 0) {
      A[ACTOR_VEL_X][wheel] = CosLength(a, 8);
      A[ACTOR_VEL_Y][wheel] = SinLength(a, 8);
    }
    SwitchArms(slot);
  }
  if (A[ACTOR_SHOT_MAX_LEVEL][slot] < 1 && A[ACTOR_HP][slot] < LOW_HP) {
    A[ACTOR_SHOT_MAX_LEVEL][slot] = 1;
    const int tomoe = SpawnEnemy(TOMOE, w.x <= 320 ? 160 : 480, w.y);
    SpawnBulletCancel(320, 240, 1, 0);
    // It hides behind its TOMOE, and dies with it; without one it stays open to shots.
    if (tomoe >= 0) A[ACTOR_HIT_RADIUS][slot] = 0;
    PlaySoundEffect(SOUND_HIDE);
  }
  Move(w);
  return STEP_CONTINUE;
}

// Its change of stage: still, drawn to (560, 240) a pixel per axis at a time.
void RunChange(int slot, EnemyWork& w) {
  int32_t& change = A[ACTOR_SUB_STATE][slot];
  change += 1;
  if (change < CHANGE_UNTIL) {
    if (w.age0 % 8 == 0) PlaySoundEffect(SOUND_CHANGE);
    w.vx = w.vy = 0;
    if (BeforeTimeOver()) {
      for (int i = 0; i < 8; ++i) {
        w.x = OneToward(w.x, CHANGE_X);
        w.y = OneToward(w.y, CHANGE_Y);
      }
    }
  }
  if (change == CHANGE_TO_LAST) A[ACTOR_HEADING][slot] = LAST_STAGE;
}

// Guard k's place on its ring: 8 at radius 96, 12 at 192, 16 at 288.
void GuardPlace(int32_t k, int32_t& a, int32_t& d) {
  if (k < 8) {
    a = 128 * k + 64;
    d = 96;
  } else if (k < 20) {
    a = 85 * (k - 8);
    d = 192;
  } else {
    a = 64 * (k - 20) + 32;
    d = 288;
  }
}

void RunLastStage(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t k = A[ACTOR_SHOT_MAX_LEVEL][slot];
  if (k < GUARDS) {
    if (age % 3 != 0) return;
    int32_t a = 0, d = 0;
    GuardPlace(k, a, d);
    const int guard = SpawnEnemy(GUARD, CosLength(a, d), SinLength(a, d));
    if (guard >= 0) {
      A[ACTOR_PARENT][guard] = slot;
      A[ACTOR_STATE][guard] = a;
      A[ACTOR_HEADING][guard] = d;
    }
    A[ACTOR_SHOT_MAX_LEVEL][slot] += 1;
    A[ACTOR_HIT_RADIUS][slot] = 0;
    if (k == GUARDS - 1) {
      for (int s = 0; s < ACTOR_SLOTS; ++s)
        if (A[ACTOR_TYPE][s] == GUARD) A[ACTOR_ANIM][s] += 1;   // the rings start turning
    }
    return;
  }
  if (CountActorsOfType(GUARD) >= GUARDS_TO_OPEN) return;
  A[ACTOR_HIT_RADIUS][slot] = OPEN_RADIUS;
  if (age % 4 != 0) return;
  int32_t s = 1600 + 32 * w.spawnLevel;
  const int32_t a = GetRandomInt(1024);
  for (int j = 0; j < 8; ++j) {
    FireBulletFan(w.x, w.y, a, s, j == 7 ? SPRITE_LINE_HEAD : SPRITE_LINE, 0, 5, 64, slot);
    SpawnSpark(w.x, w.y, a, 512, SPRITE_SPARK, 32);
    s = s * 28 / 27;
  }
  SwitchArms(slot);
}

StepResult StepPearl(int slot, EnemyWork& w) {
  if (A[ACTOR_HEADING][slot] >= FIRST_STAGE_BELOW) {
    RunLastStage(slot, w);
    return STEP_CONTINUE;
  }
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  const int32_t u = age % 256;
  if (age % 4 == 0 && u < 224) {
    if (PlayersNear(w.y) > 0 && CountActorsOfType(KAREN) == 0) ArmVolley(slot, w, true);
    if (lvl > 12 && age % 32 == 0) FireBulletFan(w.x, w.y, 0, 512 + 8 * lvl, 792, 0, 8, 128, slot);
  }
  if (age % KAREN_EVERY == KAREN_AT) {
    SpawnEnemy(KAREN, w.x, w.y);
    PlaySoundEffect(SOUND_CALL);
  }
  if (A[ACTOR_SUB_STATE][slot] < 1 && A[ACTOR_HP][slot] < LOW_HP) {
    A[ACTOR_SUB_STATE][slot] = 1;
    PlaySoundEffect(SOUND_CALL);
  }
  Move(w);
  if (A[ACTOR_SUB_STATE][slot] > 0) RunChange(slot, w);
  return STEP_CONTINUE;
}

// The figure, under a turning shield while shots cannot reach it.
void DrawSylke(int slot, int32_t x, int32_t y) {
  const int32_t f = RivalFacing(x, y);
  DrawRivalFigure(slot, x, y, f, RIVAL_LOOK_SYLKE);
  if (A[ACTOR_HIT_RADIUS][slot] < 1) {
    SetBlend(BLEND_ADD, 192);
    DrawRotaGraph(x - 24 * f, y, 2.0, A[ACTOR_AGE][slot] * PI / 32, SpriteHandle(SPRITE_SHIELD), 1);
  }
}

constexpr EnemyKind KINDS[] = {
    {EMERALD, StepEmerald, DrawSylke, nullptr},   // the death effects are the engine's
    {606, StepJet, DrawSylke, nullptr},
    {PEARL, StepPearl, DrawSylke, nullptr},
};

}  // namespace

const EnemyFamily SylkeForms{"SYLKE forms", KINDS, static_cast<int>(std::size(KINDS))};
