#include "battle/bosses/boss_sylke_attendants.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/contacts.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/random.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t PEARL = 607;

constexpr int32_t KAWORI_LEFT = 120, KAWORI_RIGHT = 480;   // it settles within these
constexpr int32_t KAREN_WOUNDS = 18;       // a hit flash above this wounds the pearl form
constexpr int32_t KAREN_LIFE = 191;        // updates after which it is gone
constexpr int32_t KAREN_FADE_FROM = 160;
constexpr int32_t GUARD_RING_STEP = 96;    // guard rings are 96 pixels apart

constexpr int32_t SPRITE_KAWORI_BULLET = 800;   // + 4 x (age mod 3)
constexpr int32_t SPRITE_TOMOE_BULLET = 788;
constexpr int32_t SPRITE_STAR = 796;
constexpr int32_t SPRITE_WHEEL_BULLET = 788;
constexpr int32_t SPRITE_GUARD_BULLET = 792;
constexpr int32_t SPRITE_SPARK = 1046;
constexpr int32_t SPRITE_EDGE_SPARK = 1080;
constexpr int32_t SPRITE_GLOW = 3080;
constexpr int32_t SPRITE_ENTRY_FLASH = 3077;
constexpr int32_t SPRITE_KAWORI = 2065;    // + (age / 10) mod 4
constexpr int32_t SPRITE_TOMOE = 2079;     // + ping-pong frame
constexpr int32_t SPRITE_BEAM = 4084;
constexpr int32_t SPRITE_BEAM_FLASH = 4083;
constexpr int32_t SPRITE_BLADE_RIGHT = 2087;
constexpr int32_t SPRITE_BLADE_LEFT = 2088;
constexpr int32_t SPRITE_KAREN = 2089;     // + (age / 2) mod 3
constexpr int32_t SPRITE_WHEEL = 2201;
constexpr int32_t SPRITE_GUARD = 2083;

constexpr int SOUND_ARRIVE = 11;
constexpr int SOUND_SPRAY = 30;
constexpr int SOUND_EDGE = 20;
constexpr int SOUND_STARS = 13;
constexpr int SOUND_GUARD = 22;

int32_t Trunc(double v) { return static_cast<int32_t>(v); }

// --- the steps -----------------------------------------------------------------------

// KAWORI slides toward the centre and settles, then sprays rings of 16.
StepResult StepKawori(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  if (BeforeTimeOver()) {
    if (age % 4 == 0) w.vx = TowardZero(w.vx);
    if (w.x < KAWORI_LEFT) {
      w.x = KAWORI_LEFT;
      w.vx = 0;
    }
    if (w.x > KAWORI_RIGHT - 1) {
      w.x = KAWORI_RIGHT;
      w.vx = 0;
    }
    if (age == 0) {
      w.vx = w.x <= 320 ? 8 : -8;
      PlaySoundEffect(SOUND_ARRIVE);
    }
  }
  if (age > 60 && age % 4 == 0) {
    FireBulletSpray(w.x, w.y, 3 * age, 800 + 32 * w.spawnLevel, SPRITE_KAWORI_BULLET + 4 * (age % 3), 0, 16, 1024,
                    slot);
    PlaySoundEffect(SOUND_SPRAY);
  }
  return STEP_CONTINUE;
}

// TOMOE burns out by a hit point a frame, marks the first player every 32
// frames, and sends bullets in from the screen edge on its side.
StepResult StepTomoe(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  A[ACTOR_HP][slot] -= 1;
  if (age % 32 == 0) {
    A[ACTOR_REL_X][slot] = A[ACTOR_REL_Y][slot] = 0;
    const int32_t first = PlayerSlots[0];
    if (IsLivingPlayer(first)) {
      A[ACTOR_REL_X][slot] = A[PLAYER_POS_X][first];
      A[ACTOR_REL_Y][slot] = A[PLAYER_POS_Y][first];
      PlaySoundEffect(SOUND_ARRIVE);
    }
  }
  if (age > 0 && age % 4 < lvl / 6 + 1) {
    const bool right = w.x > 320;
    const int32_t edgeX = right ? 640 : 0;
    const int32_t angle = right ? 512 : 0;
    const int32_t y = GetRandomInt(480);
    const int32_t speed = 512 + 32 * lvl + GetRandomInt(512);
    SpawnEnemyBullet(edgeX, y, angle, speed, SPRITE_TOMOE_BULLET, 0, slot);
    SpawnSpark(edgeX, y, angle, 1024, SPRITE_EDGE_SPARK, 40);
    if (age % 4 == 0) PlaySoundEffect(SOUND_EDGE);
  }
  return STEP_CONTINUE;
}

// KAREN: its hits wound the pearl form; it throws out stars of bullets that
// widen by 6 pixels a frame, and leaves after 192 updates. It leaves the
// enemy count as it is when it goes by its age.
StepResult StepKaren(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  if (age == 0) PlaySoundEffect(SOUND_ARRIVE);
  if (A[ACTOR_HIT_FLASH][slot] > KAREN_WOUNDS) {
    for (int s = 0; s < ACTOR_SLOTS; ++s)
      if (A[ACTOR_TYPE][s] == PEARL) A[ACTOR_HP][s] -= 2;
  }
  if (age > 30 && age < 120) {
    const int32_t n = 2 * (lvl / 7) + 2;
    const int32_t r = age - 24;
    int32_t theta = 0;
    for (int32_t i = 0; i < n; ++i) {
      const double t = AngleToRadians(theta);
      const int32_t px = w.x + Trunc(std::cos(t) * r * 6);
      const int32_t py = w.y + Trunc(std::sin(t) * r * 6);
      SpawnEnemyBullet(px, py, 7 * age, 512 + 24 * lvl, SPRITE_STAR, 21, slot);
      SpawnEnemyBullet(px, py, 7 * age + 512, 512 + 24 * lvl, SPRITE_STAR, 22, slot);
      SpawnSpark(px, py, 7 * age + 512, 1024, SPRITE_SPARK, 32);
      theta += 1024 / n;
    }
    if (age % 2 == 0) PlaySoundEffect(SOUND_STARS);
  }
  if (age > KAREN_LIFE) {
    FreeActor(slot);
    return STEP_END_UPDATE;
  }
  return STEP_CONTINUE;
}

// The wheel fires a turning cross (faster at higher levels) until it leaves
// the screen, counted out as it goes.
StepResult StepWheel(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  if (age > 0 && age % 4 == 0) {
    FireBulletFan(w.x, w.y, (age * lvl) / 2, 512 + 8 * lvl, SPRITE_WHEEL_BULLET, 0, 4, 256, slot);
    const int32_t a = GetRandomInt(1024);
    SpawnSpark(w.x, w.y, a, 1024, SPRITE_SPARK, 48);
  }
  if (w.x < -32 || w.y < -32 || w.x > 672 || w.y > 512) {
    EnemyCount -= 1;
    FreeActor(slot);
    return STEP_END_UPDATE;
  }
  return STEP_CONTINUE;
}

// A guard keeps its place on its ring round the pearl form; once all are
// placed the rings turn, the middle one against the other two. At high
// levels it fires away from the pearl form's side.
StepResult StepGuard(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  if (age == 0) PlaySoundEffect(SOUND_GUARD);
  if (A[ACTOR_ANIM][slot] > 0) {
    const int32_t state = A[ACTOR_STATE][slot];
    const int32_t radius = A[ACTOR_HEADING][slot];
    A[ACTOR_REL_X][slot] = CosLength(state, radius);
    A[ACTOR_REL_Y][slot] = SinLength(state, radius);
    const int32_t n = lvl / 7 + 1;
    A[ACTOR_STATE][slot] = (radius / GUARD_RING_STEP) % 2 == 0 ? state + n : state - n;
  }
  if (lvl > 10 && age % (64 - lvl) == 0) {
    const int32_t parent = w.parent;
    const int32_t parentX = parent > 0 && parent < ACTOR_SLOTS ? A[ACTOR_POS_X][parent] : 0;
    SpawnEnemyBullet(w.x, w.y, parentX <= 320 ? 0 : 512, 512 + 24 * lvl, SPRITE_GUARD_BULLET, 0, slot);
  }
  return STEP_CONTINUE;
}

// --- the drawings --------------------------------------------------------------------

void Graph(int32_t x, int32_t y, int32_t sprite) { DrawGraph(x, y, SpriteHandle(sprite), 1); }
void Mirrored(int32_t x, int32_t y, int32_t sprite) { DrawMirroredGraph(x, y, SpriteHandle(sprite), 1); }
void Rota(int32_t x, int32_t y, double scale, double radians, int32_t sprite) {
  DrawRotaGraph(x, y, scale, radians, SpriteHandle(sprite), 1);
}

// The glow the three figures stand in, growing over 100 frames.
void DrawGlow(int32_t x, int32_t y, int32_t age) {
  SetBlend(BLEND_ALPHA, 95);
  Rota(x, y, std::min(age, 100) / 100.0, age * PI / 64, SPRITE_GLOW);
}

int32_t Bob(int32_t age) { return Trunc(std::sin(age * PI / 32) * 16); }

void DrawKawori(int, int32_t x, int32_t y, int32_t age) {
  const bool left = IsAngleLeftward(AimAtTargetPlayer(x, y));
  DrawGlow(x, y, age);
  SetBlend(BLEND_ALPHA, 8 * age);
  y += Bob(age);
  DrawEnemySpriteFacing(x - 48, y - 64, left, SPRITE_KAWORI + (age / 10) % 4);
}

// The decoy's beams slide in from the screen edge on its side over 60
// frames; each of the three pictures shakes by a fresh random pixel or
// three (two draws each, the vertical first), on every drawn frame.
void DrawTomoe(int, int32_t x, int32_t y, int32_t age) {
  DrawGlow(320, 240, age);
  const int32_t a = std::min(8 * age, 255);
  const int32_t frame = SPRITE_TOMOE + GetPingPongFrame(age, 10);
  y += Bob(age);
  int32_t q = std::min(8 * age, 480);
  const bool right = x > 320;
  q = right ? 640 - q : q - 512;
  const int32_t far = right ? 256 : -256;
  SetBlend(BLEND_ALPHA, a);
  struct Picture { int32_t sprite, dx, y; };
  const Picture pictures[3] = {{SPRITE_BEAM, 0, 160}, {SPRITE_BEAM_FLASH, -1, -1}, {SPRITE_BEAM, far, 240}};
  for (const Picture& p : pictures) {
    const int32_t jy = GetRandomInt(3);
    const int32_t jx = GetRandomInt(3);
    if (right) Graph(q + p.dx + jx, p.y + jy, p.sprite);
    else Mirrored(q + p.dx + jx, p.y + jy, p.sprite);
  }
  if (right) Graph(x - 40, y - 76, frame);
  else Mirrored(x - 40, y - 76, frame);
}

// KAREN fades in and, from age 160, out; its blade swings at its side.
void DrawKaren(int, int32_t x, int32_t y, int32_t age) {
  DrawGlow(x, y, age);
  y += Bob(age);
  const int32_t a = age < KAREN_FADE_FROM ? 8 * age : 1535 - 8 * age;
  const int32_t frame = SPRITE_KAREN + (age / 2) % 3;
  const int32_t w = Trunc(std::sin(age * PI / 48) * 32) - 32;
  const int32_t cx = Trunc(std::cos(w * PI / 256) * 48);
  const int32_t cy = Trunc(std::sin(w * PI / 256) * 48) - 24;
  if (x > 320) {
    SetBlend(BLEND_ADD, a);
    Rota(x + cx, y + cy + 16, 1.0, w * PI / 256, SPRITE_BLADE_RIGHT);
    SetBlend(BLEND_ALPHA, a);
    Graph(x - 56, y - 56, frame);
  } else {
    SetBlend(BLEND_ADD, a);
    Rota(x - cx, y + cy + 16, 1.0, (512 - w) * PI / 256, SPRITE_BLADE_LEFT);
    SetBlend(BLEND_ALPHA, a);
    Mirrored(x - 56, y - 56, frame);
  }
}

void DrawWheel(int slot, int32_t x, int32_t y, int32_t age) {
  const int32_t r = A[ACTOR_SERIAL][slot] % 2 == 0 ? age : -age;
  Rota(x, y, 0.8, r * PI / 64, SPRITE_WHEEL);
}

// A guard flashes in over its first 25 frames.
void DrawGuard(int, int32_t x, int32_t y, int32_t age) {
  const int32_t t = 4 * age;
  if (t < 100) {
    SetBlend(BLEND_ADD, 200 - 2 * t);
    Rota(x, y, (100 - t) / 100.0, age * PI / 32, SPRITE_ENTRY_FLASH);
    SetBlend(BLEND_NONE, 255);
  }
  Rota(x, y, 1.0, age * PI / 56, SPRITE_GUARD);
}

// The drawings read the age as stored (one higher after an update).
template <void (*Draw)(int, int32_t, int32_t, int32_t)>
void DrawAged(int slot, int32_t x, int32_t y) {
  Draw(slot, x, y, A[ACTOR_AGE][slot]);
}

constexpr EnemyKind KINDS[] = {
    {612, StepKawori, DrawAged<DrawKawori>, nullptr},
    {613, StepTomoe, DrawAged<DrawTomoe>, nullptr},
    {614, StepKaren, DrawAged<DrawKaren>, nullptr},
    {615, StepWheel, DrawAged<DrawWheel>, nullptr},
    {627, StepGuard, DrawAged<DrawGuard>, nullptr},
};

}  // namespace

const EnemyFamily SylkeAttendants{"SYLKE attendants", KINDS, static_cast<int>(std::size(KINDS))};
