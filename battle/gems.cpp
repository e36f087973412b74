/*
 * Runs gems and life-up items as ShotPool objects. Each flies free for its first frames, then
 * drifts left or homes on a player in magnet range, and is collected inside the pick-up radius.
 * Collecting a gem adds mana or area bonus, moves GemValue and scores it. A break gem also counts
 * down the area controller's quota, and the last one runs the break. A life-up item bounces inside
 * the field, then gives a life or a random score. Both move only while WorldRunning.
 */
#include "battle/gems.h"

#include <cmath>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/game_state.h"
#include "battle/object_dispatch.h"
#include "battle/players/bomb_effects.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "battle/scoring.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/menu_texts.h"
#include "shell/random.h"
#include "shell/replay.h"
#include "shell/sound.h"

namespace {

auto& S = ShotPool.field;
auto& A = ActorPool.field;

// A gem flies as spawned for this many frames before it drifts, homes and
// can be collected.
constexpr int32_t GEM_FREE_FLIGHT = 16;
constexpr int32_t GEM_DRIFT_STEP = 256;        // left, each frame
constexpr int32_t GEM_DRIFT_MAX = -4096;       // 16 pixels a frame
constexpr int32_t GEM_HOMING_SPEED = 8192;     // eased toward by one eighth a frame
constexpr int32_t LIFE_UP_HOMING_SPEED = 2000;
constexpr int32_t LIFE_UP_BOUNCE_FRAMES = 1200;
constexpr int32_t LIFE_UP_LEFT_WALL = 240;
constexpr int32_t SPRITE_HALO = 1074;
constexpr int32_t SPRITE_LIFE_UP_HARD = 175;
constexpr int32_t SPRITE_SPARK = 1080;
constexpr int32_t SPRITE_FLARE = 98;
constexpr int SOUND_GEM = 5;
constexpr int SOUND_BREAK = 30;
constexpr int SOUND_LIFE_UP = 32;
constexpr int32_t BREAK_TIME_BONUS = 600;
constexpr int32_t BREAK_FLASH = 128;
constexpr int32_t BREAK_INVULNERABLE = 60;
constexpr int32_t CANCEL_MODE_GEMS = 2;

// The area controller's slot while one runs, else 0.
int32_t Controller() {
  const int32_t c = AreaControllerSlot;
  // The bounds and type check make a stale AreaControllerSlot yield 0 rather than another actor's
  // fields.
  return (c > 0 && c < ACTOR_SLOTS && A[CTRL_TYPE][c] == OBJ_AREA_CONTROLLER) ? c : 0;
}

// The last gem of the quota: sparks and flares, the unlock bit, area bonus,
// more time, a wave that turns bullets into gems, and a life or a level.
void RunBreak(int32_t p, int32_t gemX, int32_t gemY, int32_t ctrl) {
  const int32_t px = A[PLAYER_POS_X][p];
  const int32_t py = A[PLAYER_POS_Y][p];
  for (int32_t n = 0; n < 32; ++n) SpawnSpark(px, py, 16 * n, 4096, SPRITE_SPARK, 32);
  for (int i = 0; i < 8; ++i) {
    const int32_t scaleStep = GetRandomInt(10) + 10;
    const int32_t scale = GetRandomInt(100) + 200;
    const int32_t angle = GetRandomInt(1024);
    SpawnSpinSprite(gemX, gemY, angle, 0, SPRITE_FLARE, scale, scaleStep, 0);
  }
  const int32_t bit = A[CTRL_QUOTA_BIT][ctrl];
  // The range check keeps the shift defined, and playback never changes the saved unlock flags.
  if (!ReplayPlayback && bit >= 0 && bit < 32) {
    Config.breakFlags = static_cast<int32_t>(static_cast<uint32_t>(Config.breakFlags) | (1u << bit));
  }
  // Example: AreaTimer 1800, PhaseLevel 5 and AreaNumber 2 add 30 x 5 x 2 x 10 = 3000.
  AreaBonus += (AreaTimer / 60) * PhaseLevel * AreaNumber * 10;
  A[CTRL_TIME_LIMIT][ctrl] += BREAK_TIME_BONUS;
  A[CTRL_BREAK_FLASH][ctrl] = BREAK_FLASH;
  BreakCount += 1;
  SpawnBulletCancel(px, py, CANCEL_MODE_GEMS, p);
  A[PLAYER_INVULNERABLE][p] = BREAK_INVULNERABLE;
  // Harder difficulties add one life, and a player already at full life gets a level step instead,
  // before the step below.
  if (Difficulty == 0) {
    A[PLAYER_LIFE][p] = A[PLAYER_MAX_LIFE][p];
  } else if (A[PLAYER_LIFE][p] < A[PLAYER_MAX_LIFE][p]) {
    A[PLAYER_LIFE][p] += 1;
  } else {
    AddPhaseLevel(+1);
  }
  ScreenShake = 30;
  PlaySoundEffect(SOUND_BREAK);
  // Character 3 keeps the level at 10 or below; everyone else climbs.
  if (A[PLAYER_CHARACTER][p] == 3 && PhaseLevel <= 10) {
    AddPhaseLevel(-1);
  } else {
    AddPhaseLevel(+1);
  }
}

// Player p collects the gem in slot at (x, y). The slot is freed; a second
// player may collect the same gem in the same frame from the copies kept.
void CollectGem(int slot, int32_t p, int32_t x, int32_t y, int32_t kind) {
  // During slow motion the gem pays PhaseLevel x 10 area bonus instead of mana.
  if (SlowMotion < 1) {
    A[PLAYER_MANA][p] += 1;
  } else {
    AreaBonus += PhaseLevel * 10;
  }
  A[PLAYER_GEM_STOCK][p] += 1;
  GemsCollected += 1;
  if (kind == GEM_DOWN) {
    GemValue = GemValue - 1 < 0 ? 0 : GemValue - 1;
  } else if (kind == GEM_BREAK && GemValue < GemValueMax) {
    GemValue += 1;
  }
  // The score is at least 1, even when GEM_DOWN gems have worn GemValue down to 0.
  const int32_t value = GemValue < 1 ? 1 : GemValue;
  AddScore(p, value);
  SpawnNumberPopup(x - 24, y - 64, value, 5, GemValue == GemValueMax ? 1 : 0);
  bool broke = false;
  const int32_t ctrl = Controller();
  // The quota counts down only while the area is still under its time limit and TimeBonus is below
  // 1. At zero, RunBreak's sound replaces the gem sound.
  if (kind == GEM_BREAK && ctrl > 0 && A[CTRL_BREAK_QUOTA][ctrl] > 0 && A[CTRL_TIME_LIMIT][ctrl] > AreaTimer &&
      TimeBonus < 1) {
    A[CTRL_BREAK_QUOTA][ctrl] -= 1;
    if (A[CTRL_BREAK_QUOTA][ctrl] == 0) {
      RunBreak(p, x, y, ctrl);
      broke = true;
    }
  }
  if (!broke) PlaySoundEffect(SOUND_GEM);
  FreeShotObject(slot);
}

}  // namespace

int32_t MagnetRadiusSquared(int32_t playerSlot) {
  return A[PLAYER_CHARACTER][playerSlot] == 1 ? MAGNET_RADIUS_SQ_WIDE : MAGNET_RADIUS_SQ;
}

int SpawnGem(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t kind) {
  // A life-up kind becomes an OBJ_LIFE_UP, run by UpdateLifeUpItem. The function returns -1 when
  // no slot is found.
  const int slot = NewFixedShot(kind == GEM_LIFE_UP ? OBJ_LIFE_UP : OBJ_GEM, x, y, angle, speed, kind);
  if (slot < 0) return -1;
  S[SHOT_SERIAL][slot] = TakeSerial();
  return slot;
}

void UpdateGem(int slot) {
  const int32_t age = S[SHOT_AGE][slot];
  const int32_t target = S[SHOT_TARGET_PLAYER][slot];
  if (WorldRunning) {
    S[SHOT_AGE][slot] = age + 1;
    // The move uses last frame's velocity, so the velocity worked out below takes effect next
    // frame.
    MoveFixedShot(slot, S[SHOT_VEL_X][slot], S[SHOT_VEL_Y][slot]);
    const int32_t x = S[SHOT_POS_X][slot];
    const int32_t y = S[SHOT_POS_Y][slot];
    int32_t vx = S[SHOT_VEL_X][slot];
    int32_t vy = S[SHOT_VEL_Y][slot];
    if (age > GEM_FREE_FLIGHT) {
      if (target > 0) {
        if (!HoldsPlayer(target)) {
          S[SHOT_TARGET_PLAYER][slot] = 0;
        } else {
          const int32_t a = GetAngleTo(x, y, A[PLAYER_POS_X][target], A[PLAYER_POS_Y][target]);
          // The velocity eases one eighth toward 8192 each frame. From rest, heading straight
          // right, vx goes 0, 1024, 1920, 2704.
          vx = (7 * vx + CosLength(a, GEM_HOMING_SPEED)) / 8;
          vy = (7 * vy + SinLength(a, GEM_HOMING_SPEED)) / 8;
        }
      } else {
        // A gem spawned at vx 0 reaches -4096 after 16 frames.
        if (vx > GEM_DRIFT_MAX) vx -= GEM_DRIFT_STEP;
        vy = 0;
      }
    }
    S[SHOT_VEL_X][slot] = vx;
    S[SHOT_VEL_Y][slot] = vy;
    // Gems are freed only past the left edge.
    if (x < -32) {
      FreeShotObject(slot);
      return;
    }
    if (age > GEM_FREE_FLIGHT) {
      const int32_t kind = S[SHOT_GRAPHIC][slot];
      for (int32_t p : PlayerSlots) {
        if (!IsLivingPlayer(p)) continue;
        // The magnet test uses target as read at frame start. With no target and both players in
        // range, the later player in PlayerSlots wins.
        const int32_t d = GetDistanceSquared(x, y, A[PLAYER_POS_X][p], A[PLAYER_POS_Y][p]);
        // Written even into a slot the first player has just emptied.
        if (d < MagnetRadiusSquared(p) && target < 1) S[SHOT_TARGET_PLAYER][slot] = p;
        if (d < PICK_UP_RADIUS_SQ) CollectGem(slot, p, x, y, kind);
      }
      // Stops before drawing once collection has emptied the slot.
      if (S[SHOT_TYPE][slot] != OBJ_GEM) return;
    }
  }
  if (IsSkippedDrawFrame()) return;
  const int32_t kind = S[SHOT_GRAPHIC][slot];
  // GemValue 1000 draws a plain gem at 1.1 and a break gem at 1.6. The gem turns once every 96
  // frames.
  const int32_t scale = GemValue + 10000 + (kind == GEM_BREAK ? 5000 : 0);
  SetBlend(BLEND_NONE, 255);
  DrawRotaGraph(S[SHOT_POS_X][slot], S[SHOT_POS_Y][slot], scale * 0.0001, age * PI / 48,
                SpriteHandle(kind), 1);
}

void UpdateLifeUpItem(int slot) {
  const int32_t age = S[SHOT_AGE][slot];
  if (WorldRunning) {
    S[SHOT_AGE][slot] = age + 1;
    MoveFixedShot(slot, S[SHOT_VEL_X][slot], S[SHOT_VEL_Y][slot]);
    const int32_t x = S[SHOT_POS_X][slot];
    const int32_t y = S[SHOT_POS_Y][slot];
    int32_t vx = S[SHOT_VEL_X][slot];
    int32_t vy = S[SHOT_VEL_Y][slot];
    // The item reverses only when moving outward. Its left wall is at x 240, not the screen edge.
    if ((x < LIFE_UP_LEFT_WALL && vx < 0) || (x > 640 && vx > 0)) vx = -vx;
    if ((y < 0 && vy < 0) || (y > 480 && vy > 0)) vy = -vy;
    // After 1200 frames the bounced velocity is no longer stored, so the item leaves and is freed
    // outside the margins.
    if (age < LIFE_UP_BOUNCE_FRAMES) {
      S[SHOT_VEL_X][slot] = vx;
      S[SHOT_VEL_Y][slot] = vy;
    }
    if (x < -32 || x > 676 || y < -32 || y > 512) {
      FreeShotObject(slot);
      return;
    }
    if (age > GEM_FREE_FLIGHT) {
      for (int32_t p : PlayerSlots) {
        if (!IsLivingPlayer(p)) continue;
        const int32_t px = A[PLAYER_POS_X][p];
        const int32_t py = A[PLAYER_POS_Y][p];
        const int32_t d = GetDistanceSquared(x, y, px, py);
        // The velocity is replaced, not eased, even after the bounce frames.
        if (d < MagnetRadiusSquared(p)) {
          VelocityFromAngle(GetAngleTo(x, y, px, py), LIFE_UP_HOMING_SPEED, &S[SHOT_VEL_X][slot], &S[SHOT_VEL_Y][slot]);
        }
        if (d < PICK_UP_RADIUS_SQ) {
          // Otherwise the item pays 10 x 2^power, so power 3 gives 80.
          if (A[PLAYER_LIFE][p] < A[PLAYER_MAX_LIFE][p] && Difficulty <= 1) {
            if (Difficulty == 0) {
              A[PLAYER_LIFE][p] = A[PLAYER_MAX_LIFE][p];
            } else {
              A[PLAYER_LIFE][p] += 1;
            }
            SpawnTextPopup(x - 32, y - 32, TEXT_LIFE_UP);
          } else {
            const int32_t power = GetRandomInt(12);
            const int32_t bonus = 10 * (1 << power);
            AddScore(p, bonus);
            SpawnNumberPopup(x - 24, y - 64, bonus, 6, 0);
            A[PLAYER_MANA][p] = 99;
          }
          PlaySoundEffect(SOUND_LIFE_UP);
          FreeShotObject(slot);
          // The first living player in range takes the item; it is not shared like a gem.
          return;
        }
      }
    }
  }
  if (IsSkippedDrawFrame()) return;
  const int32_t x = S[SHOT_POS_X][slot];
  const int32_t y = S[SHOT_POS_Y][slot];
  SetBlend(BLEND_ADD, 255);
  DrawRotaGraph(x, y, 1.0, age * PI / 32, SpriteHandle(SPRITE_HALO), 1);
  SetBlend(BLEND_NONE, 255);
  // The pulse swings the scale between 1.0 and 1.8 every 32 frames, while the halo turns once
  // every 64.
  const int32_t pulse = static_cast<int32_t>(8 * std::sin(age * PI / 16));
  DrawRotaGraph(x, y, (pulse + 28) * 0.05, 0.0, SpriteHandle(Difficulty <= 1 ? GEM_LIFE_UP : SPRITE_LIFE_UP_HARD), 1);
}
