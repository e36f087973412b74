#include "battle/players/bombs.h"

#include <cmath>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/game_state.h"
#include "battle/gems.h"
#include "battle/object_dispatch.h"
#include "battle/players/bomb_effects.h"
#include "battle/players/player_shots.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "battle/scoring.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/random.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;
auto& B = BulletPool.field;
auto& S = ShotPool.field;

// The time-stop bomb's conversion also wears down, once for every bullet it
// converts, the enemies that shots cannot hit (hit radius 0): boss bodies
// and their drones. The nearly indestructible directors are spared.
inline bool TimeStopStrikes(int enemy) {
  return A[ACTOR_HIT_RADIUS][enemy] <= 0 && A[ACTOR_MAX_HP][enemy] < 100000;
}

constexpr int32_t HIT_FLASH_FRAMES = 20;
constexpr int32_t SPRITE_GLINT = 1046;
constexpr int32_t SPRITE_SPARK = 1080;
constexpr int32_t SPRITE_FLARE = 98;
constexpr int32_t SPRITE_BLAST = 2052;
constexpr int32_t SPRITE_STAR = 2069;
constexpr int32_t SPRITE_CHAIN = 142;             // + chain: "x2" .. "x16"
constexpr int32_t FIELD_LEFT = 32;
constexpr int32_t FIELD_RIGHT = 608;
constexpr int32_t TIME_STOP_AGES = 120;
constexpr int32_t TIME_STOP_INVULNERABLE = 182;
constexpr int32_t SWEEP_AGES = 120;
constexpr int32_t LONG_PHASE = 2400;               // a longer limit: a break, or a mission

struct BombStart {
  bool atPlayer;         // else at (x + 640f ... see below)
  int32_t x, xPerFacing, y;
  int32_t vx, vxPerFacing, vy;
  int32_t duration;
};

// Start values by kind (f = facing: 0 right, 1 left).
constexpr BombStart BOMB_STARTS[BOMB_KINDS] = {
    {true, 0, 0, 0, 8, -16, 0, 240},        // forward cannon
    {false, 0, 640, 240, 11, -22, 0, 200},  // homing strikes: from the edge behind
    {false, 320, 0, 480, 0, 0, -10, 160},   // time stop: from below
    {true, 0, 0, 0, 8, -16, 0, 196},        // star fountain
    {false, 0, 640, 240, 10, -20, 0, 200},  // beam rush: from the edge behind
    {true, 0, 0, 0, 8, -16, 0, 80},         // satellites (a counter bomb: below)
    {true, 0, 0, 0, 0, 0, 0, 240},          // sweep: its effect has its own path
};
constexpr int32_t SLASH_DURATION = 200;

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }
int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }

// The area controller's time limit (0 without a controller).
int32_t ControllerTimeLimit() {
  const int32_t c = AreaControllerSlot;
  return (c > 0 && c < ACTOR_SLOTS && A[CTRL_TYPE][c] == OBJ_AREA_CONTROLLER) ? A[CTRL_TIME_LIMIT][c] : 0;
}

// The owner's life: 0 once its slot no longer holds a player.
int32_t OwnerLife(int32_t o) { return HoldsPlayer(o) ? A[PLAYER_LIFE][o] : 0; }
int32_t OwnerX(int32_t o) { return o >= 0 && o < ACTOR_SLOTS ? A[ACTOR_POS_X][o] : 0; }
int32_t OwnerY(int32_t o) { return o >= 0 && o < ACTOR_SLOTS ? A[ACTOR_POS_Y][o] : 0; }

// One point off an enemy, owed to o; only a blow it survives counts to
// the combo (a kill here counts neither there nor as a shoot-down).
void WearDown(int e, int32_t o) {
  A[ACTOR_HIT_FLASH][e] = HIT_FLASH_FRAMES;
  A[ACTOR_LAST_HITTER][e] = o;
  if (A[ACTOR_HP][e] > 0) {
    A[ACTOR_HP][e] -= 1;
    if (A[ACTOR_HP][e] > 0) AddHitCombo(o, 1);
  }
}

// What one frame of a bomb works with.
struct Bomb {
  int slot;
  int32_t age;        // before this frame's increment
  int32_t x, y;
  int32_t f;          // facing
  int32_t o;          // owner
  bool counter;
  int32_t s;          // strength 0..255
  int32_t bob;        // added to the body's drawn y
};

// The body, alpha-blended with the strength; mirrored when facing right
// (or, with mirrorLeft, when facing left).
void DrawBody(const Bomb& b, int32_t sprite, int32_t x, int32_t y, bool mirrorLeft = false) {
  SetBlend(BLEND_ALPHA, b.s);
  if ((b.f == 0) != mirrorLeft) {
    DrawMirroredGraph(x, y, SpriteHandle(sprite), 1);
  } else {
    DrawGraph(x, y, SpriteHandle(sprite), 1);
  }
}

void Spark(int32_t x, int32_t y, int32_t sprite, int32_t scale) {
  const int32_t speed = 1024 + GetRandomInt(1024);
  const int32_t angle = GetRandomInt(1023);
  SpawnSpark(x, y, angle, speed, sprite, scale);
}

void ClampX(Bomb& b) {
  b.x = Clamp(b.x, FIELD_LEFT, FIELD_RIGHT);
  A[ACTOR_POS_X][b.slot] = b.x;
}

// Kind 0: charges, recoils and fires a stream of wide cannon shots.
void RunForwardCannon(Bomb& b) {
  ClampX(b);
  const int32_t age = b.age;
  if (age == 32) PlaySoundEffect(11);
  int32_t body = 2049;
  if (age < 64) {
    SpawnSpark(b.x, b.y, 0, 0, SPRITE_GLINT, 32 + age / 8);
    if (age % 8 == 0) SpawnSpinSprite(b.x + 8 * age * (1 - 2 * b.f), b.y, 512 * b.f, 0, SPRITE_FLARE, 200, 10, 0);
    body = 2051;
  }
  if (age == 64) A[ACTOR_VEL_X][b.slot] = 16 * b.f - 8;   // recoil
  if (age == 64 || age == 68 || age == 72) SpawnSpinSprite(b.x, b.y, 512 * b.f, 1024, SPRITE_FLARE, 200, 15, 0);
  if (age >= 64 && age < 160) {
    if (age % 4 == 0) {
      SpawnPlayerShot(b.x + 32 - 64 * b.f, b.y, 512 * b.f, 4096, SPRITE_BLAST, 7, b.o);
      PlaySoundEffect(30);
    }
    body = 2054;
  }
  if (age == 160) ScreenShake += 5;
  if (IsSkippedDrawFrame()) return;
  DrawBody(b, body, b.x - 48, b.y + b.bob - 64);
}

// The first enemy that shots can hit from the cursor up to slot 127, then
// from 0 up to the cursor; -1 when none.
int32_t FindStrikeTarget(int32_t cursor) {
  for (int32_t s = cursor; s < ACTOR_SLOTS; ++s)
    if (IsEnemyType(A[ACTOR_TYPE][s]) && A[ACTOR_HIT_RADIUS][s] > 0) return s;
  for (int32_t s = 0; s < cursor; ++s)
    if (IsEnemyType(A[ACTOR_TYPE][s]) && A[ACTOR_HIT_RADIUS][s] > 0) return s;
  return -1;
}

// Kind 1: four portals send a homing strike every four frames, enemy after
// enemy; with none about, every other one at the owner.
void RunHomingStrikes(Bomb& b) {
  const int32_t age = b.age;
  const int32_t portalX = 360 * b.f + 120;
  if (age < 192 && age % 4 == 0) {
    const int32_t q = age / 4;
    int32_t target = FindStrikeTarget(A[ACTOR_STRIKE_CURSOR][b.slot]);
    if (target < 0 && q % 2 == 0) target = b.o;
    if (target >= 0) {
      SpawnHomingStrike(portalX, 120 * (q % 4) + 80, target, b.o);
      PlaySoundEffect(24 + q % 3);
    }
    A[ACTOR_STRIKE_CURSOR][b.slot] = target >= 0 ? (target + 1) % ACTOR_SLOTS : 0;
  }
  if (IsSkippedDrawFrame()) return;
  int32_t p = Min(8 * age - 256, 255);
  if (age > 200) p -= 8 * age - 1600;
  if (p > 0) {
    SetBlend(BLEND_ALPHA, p);
    for (int32_t i = 0; i < 4; ++i) {
      int32_t r = age % 128;
      if (i % 2 == 0) r = 127 - r;
      DrawRotaGraph(portalX, 120 * i + 80, 1.0, r * PI / 64, SpriteHandle(2075), 1);
    }
  }
  DrawBody(b, age > 200 ? 2078 : 2071 + (age / 10) % 4, b.x - 48, b.y + b.bob - 64);
}

// Kind 2 at its end: every enemy bullet becomes a gem in a growing chain,
// the gauge is refunded from the count, and the bullets vanish.
void ConvertBullets(int32_t o) {
  const bool ownerIsPlayer = HoldsPlayer(o);
  const bool longPhase = ControllerTimeLimit() > LONG_PHASE;
  int32_t chain = 1;
  int32_t n = 0;
  for (int b = 0; b < BULLET_SLOTS; ++b) {
    if (B[BULLET_TYPE][b] != OBJ_ENEMY_BULLET) continue;
    const int32_t bx = B[BULLET_POS_X][b];
    const int32_t by = B[BULLET_POS_Y][b];
    if (chain > 1) SpawnSpritePopup(bx, by, SPRITE_CHAIN + chain, n / 8);
    if (chain < 16) chain += 1;
    n += 1;
    if (ownerIsPlayer) AddScore(o, static_cast<int64_t>(PhaseLevel) * chain);
    AreaBonus += PhaseLevel;
    const int32_t angle = GetRandomInt(1023);
    const int gem = SpawnGem(bx, by, angle, 1024, longPhase ? GEM_BREAK : GEM_SMALL);
    if (gem >= 0 && ownerIsPlayer) S[SHOT_TARGET_PLAYER][gem] = o;
    for (int e = 0; e < ACTOR_SLOTS; ++e) {
      if (!IsEnemyType(A[ACTOR_TYPE][e]) || !TimeStopStrikes(e)) continue;
      WearDown(e, o);
    }
  }
  for (int b = 0; b < BULLET_SLOTS; ++b) {
    if (B[BULLET_TYPE][b] != OBJ_ENEMY_BULLET) continue;
    SpawnSpark(B[BULLET_POS_X][b], B[BULLET_POS_Y][b], 0, 0, SPRITE_GLINT, 32);
    FreeEnemyBullet(b);
  }
  PlaySoundEffect(13);
  ScreenShake = 20;
  n /= 3;
  const int32_t cap = longPhase ? 68 : 90;
  if (n > cap) {
    if (ownerIsPlayer) AreaBonus += 800 + (n - cap) * PhaseLevel * 10;
    n = cap;
  }
  if (n != 0 && ownerIsPlayer) A[PLAYER_BOMB_GAUGE][o] = n;
}

// Kind 2: stops time, turns the lasers into gems, and at its end every
// bullet; it drains the gauge while it waits.
void RunTimeStop(Bomb& b) {
  const int32_t age = b.age;
  if (age < TIME_STOP_AGES) DrainBombGauge(b.o, 2);
  if (age == 40) {
    SpawnBulletCancel(b.x, b.y, WAVE_LASERS_ONLY, b.slot);
    if (HoldsPlayer(b.o)) A[PLAYER_INVULNERABLE][b.o] = TIME_STOP_INVULNERABLE;
    PlaySoundEffect(22);
    TimeStop = TIME_STOP_AGES;
  }
  if (OwnerLife(b.o) < 1) {
    // No conversion for a fallen owner: the bomb skips ahead to its fade.
    if (A[ACTOR_AGE][b.slot] < TIME_STOP_AGES + 1) A[ACTOR_AGE][b.slot] = TIME_STOP_AGES + 1;
  } else if (age == TIME_STOP_AGES) {
    ConvertBullets(b.o);
  }
  if (IsSkippedDrawFrame()) return;
  const int32_t x = b.x;
  const int32_t bob = b.bob;
  const int32_t Y = b.y + bob;
  const int32_t k = GetPingPongFrame(age, 12);
  const bool left = b.f != 0;
  SetBlend(BLEND_ALPHA, b.s);
  // The field of stopped time, turned with the bomb.
  const int32_t x1 = left ? x - 72 - bob : x + 72 + bob;
  const int32_t x2 = left ? x + 72 + bob : x - 72 - bob;
  DrawModiGraph(x1, Y + 24 + bob, x2, Y + 24 + bob, x2, Y + 216 - bob, x1, Y + 216 - bob, SpriteHandle(2061), 1);
  if (left) {
    DrawGraph(x - 8, Y + 24, SpriteHandle(2060), 1);
    DrawGraph(x, Y + 32, SpriteHandle(2060), 1);
  } else {
    DrawMirroredGraph(x - 16, Y + 24, SpriteHandle(2060), 1);
    DrawMirroredGraph(x - 24, Y + 32, SpriteHandle(2060), 1);
  }
  SetBlend(BLEND_ALPHA, b.s / 2);
  if (left) {
    DrawGraph(x - 44, Y + 8, SpriteHandle(2062 + k), 1);
  } else {
    DrawMirroredGraph(x - 32, Y + 8, SpriteHandle(2062 + k), 1);
  }
  SetBlend(BLEND_ALPHA, b.s);
  if (left) {
    DrawGraph(x - 28, Y - 64, SpriteHandle(2057 + k), 1);
  } else {
    DrawMirroredGraph(x - 40, Y - 64, SpriteHandle(2057 + k), 1);
  }
}

// Kind 3: a fountain of stars, five at a time in every direction.
void RunStarFountain(Bomb& b) {
  ClampX(b);
  const int32_t age = b.age;
  if (age == 32) PlaySoundEffect(11);
  if (age < 64) {
    SpawnSpark(b.x, b.y, 0, 0, SPRITE_GLINT, 32 + age / 8);
    if (age % 8 == 0) {
      const int32_t angle = GetRandomInt(1023);
      SpawnSpinSprite(b.x, b.y, angle, 0, SPRITE_FLARE, 200, 10, 0);
    }
  } else if (age < 144) {
    if (age % 16 == 1) {
      const int32_t angle = GetRandomInt(1023);
      SpawnSpinSprite(b.x, b.y, angle, 0, SPRITE_FLARE, 200, 15, 0);
      ScreenShake += 4;
    }
    if (age % 2 == 0) {
      // Each star draws its own direction, in shot order.
      for (int32_t i = 0; i < 5; ++i) {
        const int32_t r = GetRandomInt(1023);
        SpawnPlayerShot(b.x, b.y, r + 205 * i, 4096, SPRITE_STAR, 3, b.o);
      }
      PlaySoundEffect(30);
    }
  }
  if (IsSkippedDrawFrame()) return;
  DrawBody(b, 2065 + (age / 10) % 4, b.x - 48, b.y + b.bob - 64);
}

// Kind 4: beams rush across the screen from behind; a counter bomb's beams
// hit three times as hard and cost the owner a life at the end.
void RunBeamRush(Bomb& b) {
  const int32_t age = b.age;
  if (age > 32 && age < 160 && age % 8 == 0) {
    const int32_t r1 = GetRandomInt(320);
    const int32_t r2 = GetRandomInt(160);
    SpawnBombBeam(800 * b.f - 160 + r2, 80 + r1, 512 * b.f, b.o, b.counter ? 48 : 16);
  }
  if (age == 160 && b.counter) {
    const int32_t ox = OwnerX(b.o);
    const int32_t oy = OwnerY(b.o);
    SpawnSpinSpriteSub(ox, oy, 0, 0, SPRITE_BLAST, 100, -4, 16);
    for (int i = 0; i < 32; ++i) {
      const int32_t speed = 1024 + GetRandomInt(1024);
      const int32_t angle = GetRandomInt(1023);
      const int32_t q2 = GetRandomInt(64);
      const int32_t q1 = GetRandomInt(64);
      SpawnSpark(ox - 32 + q1, oy - 32 + q2, angle, speed, SPRITE_SPARK, 40);
    }
    // The price, from a player still in the game only.
    if (IsLivingPlayer(b.o)) A[PLAYER_LIFE][b.o] -= 1;
    PlaySoundEffect(9);
  }
  if (IsSkippedDrawFrame()) return;
  int32_t w = Min(8 * age, 360);
  if (age > 160) w -= 6 * (age - 160);
  SetBlend(BLEND_ALPHA, b.s / 4);
  for (int i = 0; i < 4; ++i) {
    const int32_t q = GetRandomInt(2);
    const int32_t r = GetRandomInt(2);
    if (b.f != 0) {
      DrawGraph(640 - w + r - 1, q - 1, SpriteHandle(4083), 1);
    } else {
      DrawMirroredGraph(w - 512 + r - 1, q - 1, SpriteHandle(4083), 1);
    }
  }
  DrawBody(b, 2079 + GetPingPongFrame(age, 10), b.x - 40, b.y + b.bob - 76);
}

// Kind 5: five satellites; a counter bomb flies backward and slashes every
// enemy near its height instead.
void RunSatellites(Bomb& b) {
  ClampX(b);
  const int32_t age = b.age;
  if (b.counter) {
    if (age == 32) PlaySoundEffect(11);
    if (age > 64 && age < 160 && age % 8 == 0) {
      const int32_t r = GetRandomInt(96);
      for (int32_t i = 0; i < 3; ++i)
        SpawnSpinSprite(b.x + 240 * (1 - 2 * b.f), b.y - 48 + r, 0, 4800 * (i - 1), 2092, 150, 0, 0);
      for (int e = 0; e < ACTOR_SLOTS; ++e) {
        if (!IsEnemyType(A[ACTOR_TYPE][e])) continue;
        const int32_t ex = A[ACTOR_POS_X][e];
        const int32_t ey = A[ACTOR_POS_Y][e];
        if (ex <= 0 || ex >= 640 || ey - b.y <= -128 || ey - b.y >= 128) continue;
        for (int k = 0; k < 16; ++k) Spark(ex, ey, SPRITE_SPARK, 32);
        BombStrikeEnemy(e, b.o, 16);
        AddHitCombo(b.o, 2);
      }
      PlaySoundEffect(22);
    }
  } else if (age == 32) {
    for (int32_t i = 0; i < 5; ++i) SpawnSatellite(b.x, b.y, 205 * i, b.o);
    SpawnSpinSprite(OwnerX(b.o), OwnerY(b.o), 0, 0, 2082, 200, 16, 0);
    PlaySoundEffect(12);
  }
  if (IsSkippedDrawFrame()) return;
  const int32_t e = static_cast<int32_t>(std::sin(age * PI / 48) * 32) - 32;
  const int32_t cx = static_cast<int32_t>(std::cos(e * PI / 256) * 48);
  const int32_t cy = static_cast<int32_t>(std::sin(e * PI / 256) * 48) - 24;
  const int32_t Y = b.y + b.bob;
  if (b.counter) {
    int32_t body = 2089;
    if (age > 64 && age < 160) body += GetRandomInt(1);   // flickers while slashing
    DrawBody(b, body, b.x - 56, Y - 56);
    SetBlend(BLEND_ADD, b.s);
    if (b.f != 0) {
      DrawRotaGraph(b.x + cx, Y + cy + 16, 1.0, e * PI / 256, SpriteHandle(2087), 1);
    } else {
      DrawRotaGraph(b.x - cx, Y + cy + 16, 1.0, (512 - e) * PI / 256, SpriteHandle(2088), 1);
    }
  } else {
    DrawBody(b, 2084 + (age < 60 ? age / 20 : 0), b.x - 40, Y - 76, true);
    if (b.f == 0) {
      DrawRotaGraph(b.x + 16 + cx, Y + cy, 1.0, e * PI / 256, SpriteHandle(2087), 1);
    } else {
      DrawRotaGraph(b.x - cx - 16, Y + cy, 1.0, (512 - e) * PI / 256, SpriteHandle(2088), 1);
    }
  }
}

// Kind 6, character 2's: a sweep crossing the screen from the lower left,
// wearing down every enemy within 512 pixels of its centre.
void RunSweep(Bomb& b) {
  const int32_t age = b.age;
  if (age > SWEEP_AGES) {
    FreeActor(b.slot);
    return;
  }
  const int32_t cx = 8 * age - 80;
  const int32_t cy = 480 - 8 * age;
  if (age == 30) PlaySoundEffect(12);
  if (!IsSkippedDrawFrame()) {
    SetBlend(BLEND_ALPHA, (4 * age) % 32 + 160);
    DrawRotaGraph(cx, cy, 2.0, 0.0, SpriteHandle(4092), 1);
  }
  for (int i = 0; i < 4; ++i) {
    const int32_t a = GetRandomInt(1023);
    const int32_t d = GetRandomInt(500);
    const int32_t scale = GetRandomInt(16);
    SpawnSpark(cx + CosLength(a, d), cy + SinLength(a, d), a, 1024, SPRITE_GLINT, 24 + scale);
  }
  for (int e = 0; e < ACTOR_SLOTS; ++e) {
    if (!IsEnemyType(A[ACTOR_TYPE][e]) || A[ACTOR_HIT_RADIUS][e] <= 0) continue;
    if (GetDistanceSquared(A[ACTOR_POS_X][e], A[ACTOR_POS_Y][e], cx, cy) >= 262144) continue;
    WearDown(e, b.o);
    const int32_t scale = GetRandomInt(16);
    const int32_t angle = GetRandomInt(1023);
    SpawnSpark(A[ACTOR_POS_X][e], A[ACTOR_POS_Y][e], angle, 1024, SPRITE_GLINT, 24 + scale);
  }
  if (age % 8 == 3) PlaySoundEffect(21);
  if (ScreenShake < 20) ScreenShake = 20;
}

}  // namespace

int SpawnBombObject(int32_t x, int32_t y, int32_t facing, int32_t owner, int32_t counter) {
  const int32_t kind = owner > 0 && owner < ACTOR_SLOTS ? A[PLAYER_WEAPON][owner] : -1;
  if (kind < 0 || kind >= BOMB_KINDS) return -1;   // character 3's relics carry no bomb
  const int slot = AllocActor();
  if (slot < 0) return -1;
  if (kind == BOMB_HOMING_STRIKES) {
    for (int s = 0; s < ACTOR_SLOTS; ++s) {
      if (s != slot && A[ACTOR_TYPE][s] == OBJ_BOMB && A[ACTOR_BOMB_KIND][s] == BOMB_HOMING_STRIKES) {
        FreeActor(slot);   // one at a time
        return -1;
      }
    }
  }
  const BombStart& start = BOMB_STARTS[kind];
  const bool slash = kind == BOMB_SATELLITES && counter != 0;
  A[ACTOR_TYPE][slot] = OBJ_BOMB;
  A[ACTOR_POS_X][slot] = start.atPlayer ? x : start.x + start.xPerFacing * facing;
  A[ACTOR_POS_Y][slot] = start.atPlayer ? y : start.y;
  A[ACTOR_VEL_X][slot] = slash ? 16 * facing - 8 : start.vx + start.vxPerFacing * facing;
  A[ACTOR_VEL_Y][slot] = start.vy;
  A[ACTOR_BOMB_DURATION][slot] = slash ? SLASH_DURATION : start.duration;
  A[ACTOR_BOMB_FACING][slot] = facing;
  A[ACTOR_OWNER][slot] = owner;
  A[ACTOR_BOMB_KIND][slot] = kind;
  A[ACTOR_COUNTER_BOMB][slot] = counter != 0 ? 1 : 0;
  A[ACTOR_SERIAL][slot] = TakeSerial();
  return slot;
}

void UpdateBombObject(int slot) {
  const int32_t age = A[ACTOR_AGE][slot];
  A[ACTOR_AGE][slot] = age + 1;
  const int32_t x = A[ACTOR_POS_X][slot] + A[ACTOR_VEL_X][slot];
  const int32_t y = A[ACTOR_POS_Y][slot] + A[ACTOR_VEL_Y][slot];
  A[ACTOR_POS_X][slot] = x;
  A[ACTOR_POS_Y][slot] = y;
  if (age % 4 == 0) {
    A[ACTOR_VEL_X][slot] = TowardZero(A[ACTOR_VEL_X][slot]);
    A[ACTOR_VEL_Y][slot] = TowardZero(A[ACTOR_VEL_Y][slot]);
  }
  const int32_t f = A[ACTOR_BOMB_FACING][slot];
  const int32_t duration = A[ACTOR_BOMB_DURATION][slot];
  int32_t s = Min(8 * age, 255);
  if (age > duration) {
    s -= 8 * (age - duration);
    A[ACTOR_VEL_X][slot] = 8 * f - 4;   // drifts backward while it fades
  }
  if (s < 0) {
    FreeActor(slot);
    return;
  }
  Bomb b{slot, age, x, y, f, A[ACTOR_OWNER][slot], A[ACTOR_COUNTER_BOMB][slot] != 0, s,
         static_cast<int32_t>(std::sin(age * PI / 32) * 16)};
  switch (A[ACTOR_BOMB_KIND][slot]) {
    case BOMB_FORWARD_CANNON: RunForwardCannon(b); break;
    case BOMB_HOMING_STRIKES: RunHomingStrikes(b); break;
    case BOMB_TIME_STOP: RunTimeStop(b); break;
    case BOMB_STAR_FOUNTAIN: RunStarFountain(b); break;
    case BOMB_BEAM_RUSH: RunBeamRush(b); break;
    case BOMB_SATELLITES: RunSatellites(b); break;
    case BOMB_SWEEP: RunSweep(b); break;
    default: break;
  }
}
