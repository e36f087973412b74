#include "battle/bosses/boss_primrose.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/bosses/boss_forms.h"
#include "battle/bosses/boss_mysty.h"
#include "battle/contacts.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_lasers.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/random.h"
#include "shell/sound.h"

int32_t BossCellGrid[BOSS_CELL_GRID_SIZE] = {};

void ClearBossCellGrid() { std::fill(std::begin(BossCellGrid), std::end(BossCellGrid), 0); }

namespace {

auto& A = ActorPool.field;
auto& B = BulletPool.field;
auto& P = PopupPool.field;

constexpr int32_t LINDEN = 616;
constexpr int32_t NIRVANA = 618;
constexpr int32_t WATCHER = 611;

constexpr int32_t FIRST_FORM_X = 480;    // linden rises from below the screen
constexpr int32_t FIRST_FORM_Y = 576;
constexpr int32_t LAST_FORM_INDEX = 2;   // forms sent after the first

constexpr int32_t SIDE_RIGHT = 560;      // amitabha's sides
constexpr int32_t SIDE_LEFT = 80;
constexpr int32_t WALL_END = 20;         // amitabha's attack counter: 1..19 the walls,
constexpr int32_t SWEEP_END = 260;       // 20..259 the sweep, then the bombs
constexpr int32_t NEAR = 6400;           // squared pixels

constexpr int32_t CENTRE_X = 320;
constexpr int32_t CENTRE_Y = 240;
constexpr int32_t SEED_DELAY = -30;      // nirvana seeds 30 updates after the last wave or bomb

constexpr int32_t BODY_FRAMES = 2256;    // + 0..2
constexpr int32_t AURA = 3077;
constexpr int32_t SPARK = 1046;

constexpr int SOUND_ENTRY = 11;
constexpr int SOUND_CALL = 12;
constexpr int SOUND_FLING = 13;
constexpr int SOUND_SHOT = 20;
constexpr int SOUND_RING = 22;

// A bullet-cancel wave or a bomb anywhere on the field.
bool WaveOrBombOnField() {
  for (int s = 0; s < ACTOR_SLOTS; ++s) {
    const int32_t type = A[ACTOR_TYPE][s];
    if (type == OBJ_BULLET_CANCEL || type == OBJ_BOMB) return true;
  }
  return false;
}

// --- the director ------------------------------------------------------------------

StepResult StepPrimroseDirector(int slot, EnemyWork& w) {
  int32_t& formType = A[ACTOR_REL_X][slot];
  if (w.age0 == 0) {
    formType = 0;
    A[ACTOR_REL_Y][slot] = 0;
    A[ACTOR_STATE][slot] = 0;
  }
  if (formType == 0) SendBossForm(slot, LINDEN, FIRST_FORM_X, FIRST_FORM_Y);

  const int32_t form = A[ACTOR_REL_Y][slot];
  bool alive = BossFormAlive(slot);
  // Ten frames before time over nirvana is killed (it scores); the others
  // are removed without score and the next form follows at once.
  if (alive && BossFormOutOfTime()) {
    if (formType == NIRVANA) {
      A[ACTOR_HP][form] = 0;
    } else {
      RemoveBossForm(slot);
      alive = false;
    }
  }
  if (alive) {
    w.x = A[ACTOR_POS_X][form];   // it rides on its form
    w.y = A[ACTOR_POS_Y][form];
  } else if (formType == 0) {
    // the first form waits for room in the pool
  } else if (A[ACTOR_STATE][slot] < LAST_FORM_INDEX) {
    if (SendNextBossForm(slot, A[ACTOR_POS_X][slot], A[ACTOR_POS_Y][slot])) PlaySoundEffect(SOUND_CALL);
  } else {
    A[ACTOR_TYPE][slot] = WATCHER;
    if (int32_t* clock = AreaClockField()) *clock = 1;
  }
  return STEP_CONTINUE;
}

// --- linden ------------------------------------------------------------------------

StepResult StepLinden(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  if (age < 60 || !BeforeTimeOver()) return STEP_CONTINUE;
  const int32_t lvl = w.spawnLevel;
  const int32_t p = age % 120;
  if (age == 60) {   // a ring of 32 that waits, then speeds out
    for (int32_t i = 0; i < 32; ++i) {
      const int32_t t = 32 * i + 16;
      SpawnEnemyBullet(w.x + CosLength(t, 80), w.y + SinLength(t, 80), t + 256, 512 + 32 * lvl, 816, 23, slot);
    }
    PlaySoundEffect(SOUND_RING);
  }
  if (p == 0) {   // fluobits flung out around it
    const int32_t n = 2 * (lvl / 10) + 2;
    int32_t t = (age / 60) * (256 / n);
    for (int32_t i = 0; i < n; ++i) {
      const int bit = SpawnEnemy(FLUOBIT, w.x + CosLength(t, 64), w.y + SinLength(t, 64));
      if (bit >= 0) {
        A[ACTOR_STATE][bit] = t;
        A[ACTOR_HEADING][bit] = FLUOBIT_CURL;
      }
      t += 1024 / n;
    }
  }
  if (lvl > 5 && p > 29 && p < 52) {   // fans sweeping one way, then the other
    const int32_t s = (age / 120) % 2;
    const int32_t j = p - 30;
    const int32_t c = s == 0 ? 564 - 32 * j : 488 + 32 * j;
    FireBulletFan(w.x, w.y, c, 1024 + 16 * lvl, 800 + 4 * s, 13, 3, 6, slot);
    FireBulletFan(w.x, w.y, c, 768 + 16 * lvl, 800 + 4 * s, 13, 3, 6, slot);
    if (lvl > 10) FireBulletFan(w.x, w.y, c, 512 + 16 * lvl, 800 + 4 * s, 13, 3, 6, slot);
    PlaySoundEffect(SOUND_SHOT);
  }
  if (age > 1600 && age % 7 == 0) {   // late on, two rings turning against each other
    FireBulletFan(w.x, w.y, 3 * age, 1024 + 32 * lvl, 816, 0, 8, 128, slot);
    FireBulletFan(w.x, w.y, -3 * age, 1024 + 32 * lvl, 820, 0, 8, 128, slot);
    PlaySoundEffect(SOUND_SHOT);
  }
  return STEP_CONTINUE;
}

// --- amitabha -------------------------------------------------------------------

void FreeEveryRollingBomb() {
  for (int s = 0; s < POPUP_SLOTS; ++s)
    if (P[POPUP_TYPE][s] == OBJ_ROLLING_BOMB) FreePopupObject(s);
}

// Where a player slot stands, whatever the slot holds (an absent player is
// slot 0, at (0, 0)).
void PlayerSlotPosition(int p, int32_t& x, int32_t& y) {
  int32_t s = PlayerSlots[p];
  if (s < 0 || s >= ACTOR_SLOTS) s = 0;
  x = A[ACTOR_POS_X][s];
  y = A[ACTOR_POS_Y][s];
}

// The two walls grow outward from the centre while it moves to mid-height.
void AmitabhaWalls(int slot, EnemyWork& w, int32_t st, int32_t age, int32_t lvl) {
  FireBulletFan(w.x, w.y, 23 * age, 384 + 32 * (lvl + st), 796, 0, 16, 128, slot);
  PlaySoundEffect(SOUND_SHOT);
  if (st % 2 == 1) {
    for (int32_t i = 0; i < 7; ++i) {
      const int32_t rowY = 78 * i + 6;
      for (const int32_t wallX : {296 + 12 * st, 344 - 12 * st}) {
        SpawnEnemyBullet(wallX, rowY, 0, 0, 860, 0, slot);
        SpawnSpark(wallX, rowY, 0, 0, SPARK, 32);
      }
    }
  }
  if (age % 4 == 0) PlaySoundEffect(SOUND_RING);
  w.y += std::clamp(CENTRE_Y - w.y, -12, 12);
}

// Up, down and up the screen, dropping fluobits that fly sideways.
void AmitabhaSweep(int slot, EnemyWork& w, int32_t st, int32_t age, int32_t lvl) {
  if (lvl > 10 && age % 4 == 0) {
    FireBulletFan(w.x, w.y, 3 * age, 512 + 32 * lvl, 796, 0, 16, 128, slot);
    PlaySoundEffect(SOUND_SHOT);
  }
  const bool upward = st < 80 || st > 199;
  if (w.y % 80 == 40) {
    const int32_t r = GetRandomInt(4);   // drawn whether the pool has room or not
    const int bit = SpawnEnemy(FLUOBIT, w.x, w.y);
    if (bit >= 0) {
      A[ACTOR_VEL_X][bit] = w.x > 320 ? -8 : 8;
      A[ACTOR_STATE][bit] = 4 * r + (upward ? 36 : 16) + 2 * ((w.y / 80) % 2);
      A[ACTOR_HEADING][bit] = FLUOBIT_COLUMNS;
    }
    PlaySoundEffect(SOUND_FLING);
  }
  w.y += upward ? -4 : 4;
}

// Bouncing up and down, laying rolling bombs that it sets going as it passes.
void AmitabhaBombs(int slot, EnemyWork& w, int32_t st, int32_t age, int32_t lvl) {
  if (age % 8 == 0) {
    FireBulletFan(w.x, w.y, 3 * age, 512 + 32 * lvl, 796, 0, 8, 128, slot);
    PlaySoundEffect(SOUND_SHOT);
  }
  const int32_t m = lvl / 5 + 3;
  if (st == SWEEP_END) w.vy = m;
  if (w.y < 80 && w.vy < m) w.vy += 1;
  if (w.y > 400 && w.vy > -m) w.vy -= 1;
  if (age % 120 == 0) {
    const int32_t bx = w.x > 320 ? 530 : 110;
    int32_t k = GetRandomInt(4);
    const int32_t n = lvl / 7 + 1;
    for (int32_t i = 0; i < n; ++i) {
      SpawnRollingBomb(bx, 78 * (k + 1) + 6, 512 + 24 * lvl, slot);
      k = (k + 1) % 5;
      PlaySoundEffect(SOUND_FLING);
    }
  }
  for (int s = 0; s < POPUP_SLOTS; ++s) {
    if (P[POPUP_TYPE][s] != OBJ_ROLLING_BOMB) continue;
    if (GetDistanceSquared(P[POPUP_POS_X][s], P[POPUP_POS_Y][s], w.x, w.y) < NEAR) P[POPUP_TOUCHES][s] += 1;
  }
}

StepResult StepAmitabha(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  if (age == 30) PlaySoundEffect(SOUND_ENTRY);
  if (age % 4 == 0) {   // a fast bullet straight away from a player too close
    for (int p = 0; p < 2; ++p) {
      int32_t px, py;
      PlayerSlotPosition(p, px, py);
      if (GetDistanceSquared(px, py, w.x, w.y) < NEAR) {
        SpawnEnemyBullet(w.x, w.y, GetAngleTo(w.x, w.y, px, py) + 512, 2400, 102, 0, slot);
        PlaySoundEffect(SOUND_FLING);
      }
    }
  }
  if (age <= 60 || !BeforeTimeOver()) return STEP_CONTINUE;

  int32_t st = A[ACTOR_STATE][slot];
  if (WaveOrBombOnField()) {   // it stops and starts again from the dash
    FreeEveryRollingBomb();
    st = -20;
  }
  if (st < 0) {
    st += 1;
    w.vy = 0;
  }
  if (st == 0) {   // the dash to a side
    SpawnBulletCancel(CENTRE_X, CENTRE_Y, WAVE_FULL_SCREEN, 0);
    if (w.vx == 0) {
      const int32_t a = AimAtTargetPlayer(CENTRE_X, CENTRE_Y);
      w.vx = a <= 256 || a >= 768 ? -8 : 8;
      PlaySoundEffect(SOUND_CALL);
    }
    if (w.x > SIDE_RIGHT) st = 1;
    if (w.x < SIDE_LEFT) st += 1;
  }
  if (w.x > SIDE_RIGHT) {
    if (w.x > 600) w.x -= 1;
    if (w.vx > 0) w.vx -= 1;
  }
  if (w.x < SIDE_LEFT) {
    if (w.x < 40) w.x += 1;
    if (w.vx < 0) w.vx += 1;
  }
  if (st > 0) {
    if (st < WALL_END) AmitabhaWalls(slot, w, st, age, lvl);
    if (st >= WALL_END && st < SWEEP_END) AmitabhaSweep(slot, w, st, age, lvl);
    if (st >= SWEEP_END) AmitabhaBombs(slot, w, st, age, lvl);
    st += 1;
  }
  A[ACTOR_STATE][slot] = st;
  return STEP_CONTINUE;
}

// --- nirvana --------------------------------------------------------------------

constexpr int32_t CELL = 32;

int32_t& GridEntry(int32_t c, int32_t r) { return BossCellGrid[c + BOSS_CELL_COLUMNS * r]; }

// The automaton lives in columns 5..15 and rows 3..12.
bool InAutomaton(int32_t c, int32_t r) { return c > 4 && c < 16 && r > 2 && r < 13; }

// Four cells around the centre.
void SeedGrid(int slot) {
  for (const int32_t t : {128, 384, 640, 896}) {
    const int32_t c = (CosLength(t, 64) + CENTRE_X) / CELL;
    const int32_t r = (SinLength(t, 64) + CENTRE_Y) / CELL;
    int32_t& entry = GridEntry(c, r);
    if (entry < 1) entry = SpawnEnemyBullet(CELL * c, CELL * r, 0, 0, 856, 0, slot);
  }
  PlaySoundEffect(SOUND_RING);
}

// One generation: every live cell destroys itself and its occupied
// neighbours and fills its empty ones. One count serves both as the number of
// cells destroyed since the last volley and as the slot of the last cell made.
void NextGeneration(int slot, EnemyWork& w, int32_t age, int32_t lvl, int32_t period) {
  struct Neighbour {
    int32_t dc, dr, angle;
    bool self;
  };
  static constexpr Neighbour NEIGHBOURS[] = {
      {0, -1, 768, false}, {-1, 0, 512, false}, {0, 0, 0, true}, {1, 0, 0, false}, {0, 1, 256, false},
  };
  PlaySoundEffect(SOUND_RING);
  const int32_t g = (age / period) % 3;
  int32_t n = 0;
  int32_t volleys = 0;
  for (int32_t r = 0; r < BOSS_CELL_ROWS; ++r) {
    for (int32_t c = 0; c < BOSS_CELL_COLUMNS; ++c) {
      const int32_t b = GridEntry(c, r);
      // Bullets made in this generation are still of age 0.
      if (b <= 0 || b >= BULLET_SLOTS || B[BULLET_AGE][b] <= 0) continue;
      for (const Neighbour& k : NEIGHBOURS) {
        const int32_t c2 = c + k.dc;
        const int32_t r2 = r + k.dr;
        if (!InAutomaton(c2, r2)) continue;
        int32_t& entry = GridEntry(c2, r2);
        const int32_t e = entry;
        if (e > 0) {
          entry = 0;
          SpawnSpark(CELL * c2, CELL * r2, 0, 0, SPARK, 16);
          // The entry may name a slot whose bullet a wave or a hit took:
          // only a bullet still there is freed.
          if (e < BULLET_SLOTS && B[BULLET_TYPE][e] == OBJ_ENEMY_BULLET) FreeEnemyBullet(e);
          n += 1;
          if (n > 512 - 2 * lvl) {
            const int32_t a = AimAtTargetPlayer(CELL * c2, CELL * r2);
            if (lvl < 11) SpawnEnemyBullet(CELL * c2, CELL * r2, a, 768 + 32 * lvl, 796, 0, slot);
            else FireBulletFan(CELL * c2, CELL * r2, a, 768 + 32 * lvl, 796, 0, 3, 256, slot);
            PlaySoundEffect(SOUND_SHOT);
            n = 0;
            volleys += 1;
          }
        } else if (!k.self) {
          n = SpawnEnemyBullet(CELL * c, CELL * r, k.angle, 512, 848 + 4 * g, 25, slot);
          entry = n;
        }
      }
    }
  }
  if (volleys < 1) {
    const bool high = lvl > 5;
    FireBulletFan(w.x, w.y, 13 * (age / 32), 768 + 32 * lvl, 820, 0, high ? 16 : 8, high ? 64 : 128, slot);
    PlaySoundEffect(SOUND_FLING);
  }
}

StepResult StepNirvana(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  int32_t& seeding = A[ACTOR_STATE][slot];
  if (age == 0) {
    SpawnBulletCancel(CENTRE_X, CENTRE_Y, WAVE_FULL_SCREEN, 0);
    ClearBossCellGrid();
  }
  if (WaveOrBombOnField()) seeding = SEED_DELAY;   // its own first wave too
  if (!BeforeTimeOver()) return STEP_CONTINUE;
  if (std::abs(w.x - CENTRE_X) > 8 || std::abs(w.y - CENTRE_Y) > 8) {   // on its way to the centre
    if (w.x < CENTRE_X && w.vx < 4) w.vx += 1;
    if (w.x > CENTRE_X && w.vx > -4) w.vx -= 1;
    if (w.y < CENTRE_Y && w.vy < 4) w.vy += 1;
    if (w.y > CENTRE_Y && w.vy > -4) w.vy -= 1;
    return STEP_CONTINUE;
  }
  w.vx = TowardZero(w.vx);
  w.vy = TowardZero(w.vy);
  if (seeding < 1) {
    seeding += 1;
    if (seeding == 0) SeedGrid(slot);
  }
  if (lvl > 5 && age % 8 == 0) {   // pairs from the four corners toward the centre
    struct Corner {
      int32_t x, y, angle;
    };
    static constexpr Corner CORNERS[] = {{8, 8, 128}, {632, 8, 384}, {632, 472, 640}, {8, 472, 896}};
    for (const Corner& k : CORNERS) FireBulletFan(k.x, k.y, k.angle, 768 + 32 * lvl, 776, 0, 2, 256, slot);
  }
  const int32_t period = 32 - lvl;
  if (period > 0 && age % period == 0) NextGeneration(slot, w, age, lvl, period);
  return STEP_CONTINUE;
}

// --- drawings -------------------------------------------------------------------

// Bobbing, facing the target player.
void DrawPrimrose(int slot, int32_t x, int32_t y) {
  const int32_t age = A[ACTOR_AGE][slot];
  y += static_cast<int32_t>(std::sin(age * PI / 32) * 16);
  const int32_t frame = BODY_FRAMES + GetPingPongFrame(age, 8);
  SetBlend(BLEND_NONE, 255);
  DrawEnemySpriteFacing(x - 56, y - 72, IsAngleLeftward(AimAtTargetPlayer(x, y)), frame);
}

// A turning aura grows under it.
void DrawNirvana(int slot, int32_t x, int32_t y) {
  const int32_t age = A[ACTOR_AGE][slot];
  SetBlend(BLEND_ALPHA, 95);
  DrawRotaGraph(x, y, std::min(age, 100) / 100.0, age * PI / 64, SpriteHandle(AURA), 1);
  DrawPrimrose(slot, x, y);
}

constexpr EnemyKind KINDS[] = {
    {616, StepLinden, DrawPrimrose, nullptr},   // its death takes the fluobits (the engine's death cases)
    {617, StepAmitabha, DrawPrimrose, nullptr},
    {618, StepNirvana, DrawNirvana, nullptr},
    {624, StepPrimroseDirector, nullptr, nullptr},
};

}  // namespace

const EnemyFamily PrimroseBosses{"area-5 PRIMROSE bosses", KINDS, static_cast<int>(std::size(KINDS))};
