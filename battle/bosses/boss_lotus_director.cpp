/*
 * Runs the last boss's director, type 623, and the lotus bits that the forms spawn. On its first
 * update the director starts the last track and clears its counters: ACTOR_REL_X stays 0 until the
 * first form is out, ACTOR_REL_Y holds the form's slot, and ACTOR_STATE counts the forms sent
 * after the first. On each later update it tends the living form, or sends the next one once the
 * form is gone or out of time, or after the fourth brings the hidden boss if HiddenBossEarned
 * allows, or hands over to the ending. Bits act by the mode in their ACTOR_STATE; ring and orb
 * bits vanish once their parent is no longer a blossom or a vale.
 */
#include "battle/bosses/boss_lotus_director.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/area/scenery.h"
#include "battle/bosses/boss_forms.h"
#include "battle/contacts.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/random.h"
#include "shell/replay.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t FIRST_FORM = 619;       // then 620, 621, 622
constexpr int32_t HIDDEN_BOSS = 626;
constexpr int32_t WATCHER = 611;
constexpr int32_t FIRST_FORM_X = 480;
constexpr int32_t FIRST_FORM_Y = 240;
// Compared with ACTOR_STATE: 3 means the fourth form has been sent, 4 the hidden boss.
constexpr int32_t FOURTH_FORM_SENT = 3;   // the director's count of forms sent after the first
constexpr int32_t HIDDEN_BOSS_SENT = 4;
constexpr int32_t CLOCK_HOLD_UNTIL = 14400;   // the director's age
constexpr int32_t FORM_CANCEL_AGE = 56;
constexpr int32_t FORM_ENTRY_SPARKLE = 32;
constexpr int32_t FORM_SHIELDED = 240;
// OR-ed into Config.breakFlags as an unsigned value.
constexpr int32_t HIDDEN_BOSS_UNLOCK = 0x400000;   // bit 22 of the settings' break flags

constexpr int32_t LAST_TRACK = 8;
constexpr int32_t LAST_BOSS_PHASE = 4;
constexpr int32_t EMBLEM = 3080;
constexpr int32_t BUBBLE = 811;
constexpr int32_t BUBBLE_PETALS = 828;    // + 0..3
constexpr int32_t BUBBLE_FROM_Y = 512;

constexpr int32_t BLOSSOM = 620;          // the parents of mode-1 and mode-3 bits
constexpr int32_t VALE = 621;
constexpr int32_t BIT_SPRITE = 2259;
constexpr int32_t BIT_SPIRAL_SPRITE = 2260;
constexpr int32_t ENTRY_FLASH = 3077;
constexpr int32_t SLOW_MOTION_CORE = 230;

constexpr int SOUND_SHOT = 20;
constexpr int SOUND_ARRIVAL = 34;

// The character of the player a PlayerSlots entry holds (0 without one).
int32_t CharacterIn(int32_t slot) { return HoldsPlayer(slot) ? A[PLAYER_CHARACTER][slot] : 0; }

// --- the director -------------------------------------------------------------------

// While the form lives the director rides on it, shields it during its first
// 240 updates, cancels the field's bullets at its age 56, and holds the area
// clock while the players' weapons keep hitting it.
void TendForm(EnemyWork& w, int32_t form) {
  w.x = A[ACTOR_POS_X][form];
  w.y = A[ACTOR_POS_Y][form];
  // Only while the form's hit flash is above 19, the director is younger than 14400 updates and
  // time is not over; the clock is never taken below 0.
  if (A[ACTOR_HIT_FLASH][form] > 19 && w.age0 < CLOCK_HOLD_UNTIL && BeforeTimeOver()) {
    if (int32_t* clock = AreaClockField(); clock && *clock > 0) *clock -= 1;
  }
  const int32_t age = A[ACTOR_AGE][form];
  if (age == FORM_CANCEL_AGE) BossFormBurst(w.x, w.y);
  // Every 4 updates in the form's first 32, an emblem appears at a random place and angle.
  if (age < FORM_ENTRY_SPARKLE && age % 4 == 0) {
    const int32_t t = GetRandomInt(32);
    const int32_t s = GetRandomInt(20);
    const int32_t a = GetRandomInt(1024);
    const int32_t py = GetRandomInt(480);
    const int32_t px = GetRandomInt(640);
    SpawnSpinSprite(px, py, a, 0, EMBLEM, 30 + s, 5, t - 16);
  }
  // Reset to full on every update before age 240, so no damage sticks until then.
  if (age < FORM_SHIELDED) A[ACTOR_HP][form] = A[ACTOR_MAX_HP][form];
}

void ChooseEnding(int slot) {
  // The slot is retyped to 611, so it is no longer the director; credits are cleared and the game
  // is marked cleared with the picture chosen now.
  A[ACTOR_TYPE][slot] = WATCHER;
  CreditsLeft = 0;
  EndingPicture = ChooseEndingPicture();
  GameCleared = true;
}

// Bubbles rise from below the screen under the form; more of them from the
// fourth form on.
void RiseBubbles(int slot, int32_t x) {
  {
    // One plain bubble rises on every update at a random speed of -4 or less.
    const int32_t v = -4 - GetRandomInt(4);
    const int32_t bx = x - 40 + GetRandomInt(160);
    SpawnBubble(bx, BUBBLE_FROM_Y, 0, v, BUBBLE);
  }
  // From three forms sent after the first, that is from the fourth form on, three petal bubbles
  // come too on each update.
  if (A[ACTOR_STATE][slot] <= 2) return;
  for (int i = 0; i < 3; ++i) {
    const int32_t graphic = BUBBLE_PETALS + GetRandomInt(3);
    const int32_t v = -4 - GetRandomInt(4);
    const int32_t bx = x - 40 + GetRandomInt(160);
    SpawnBubble(bx, BUBBLE_FROM_Y, 0, v, graphic);
  }
}

StepResult StepLotusDirector(int slot, EnemyWork& w) {
  int32_t& formType = A[ACTOR_REL_X][slot];
  int32_t& sent = A[ACTOR_STATE][slot];
  // On the first update the last track plays at the configured music volume, the counters are
  // cleared and the area phase is set to 4.
  if (w.age0 == 0) {
    FadeTrack = LAST_TRACK;
    PlayMusic(LAST_TRACK);
    SetSoundVolume(MusicVolume, MusicHandles[LAST_TRACK]);
    formType = 0;
    A[ACTOR_REL_Y][slot] = 0;
    sent = 0;
    AreaPhase = LAST_BOSS_PHASE;
  }
  // Sent again on each update while ACTOR_REL_X is still 0.
  if (formType == 0) SendBossForm(slot, FIRST_FORM, FIRST_FORM_X, FIRST_FORM_Y);

  bool alive = BossFormAlive(slot);
  // A form out of time is removed here, and the branches below send the next one on this same
  // update.
  if (alive && BossFormOutOfTime()) {
    RemoveBossForm(slot);   // no death, no score: the next form follows at once
    alive = false;
  }
  // The director's position is read from the pool rather than from the EnemyWork that TendForm
  // moves, and is where the next form is sent.
  const int32_t x0 = A[ACTOR_POS_X][slot];
  const int32_t y0 = A[ACTOR_POS_Y][slot];
  if (alive) {
    TendForm(w, A[ACTOR_REL_Y][slot]);
  } else if (formType == 0) {
    // the first form waits for room in the pool
  } else if (sent < FOURTH_FORM_SENT) {
    // Repeated on each update until it succeeds; only a successful send plays the arrival sound.
    if (SendNextBossForm(slot, x0, y0)) PlaySoundEffect(SOUND_ARRIVAL);
  } else if (sent == FOURTH_FORM_SENT && HiddenBossEarned()) {
    // Nothing of the hidden boss's arrival happens before it is there.
    if (SendBossForm(slot, HIDDEN_BOSS, x0, y0)) {
      // sent moves to 4 only once the hidden boss is in the pool, so a failed send is tried again
      // on the next update; during replay playback the unlock flag is left alone.
      sent = HIDDEN_BOSS_SENT;
      CreditsLeft = 0;
      PlaySoundEffect(SOUND_ARRIVAL);
      if (!ReplayPlayback) Config.breakFlags = static_cast<int32_t>(static_cast<uint32_t>(Config.breakFlags) | HIDDEN_BOSS_UNLOCK);
    }
  } else {
    // Reached when the fourth form is gone without the hidden boss earned, or when the hidden boss
    // is gone.
    ChooseEnding(slot);
  }
  // w.x is the form's x while it lives, since TendForm copies it.
  RiseBubbles(slot, w.x);
  return STEP_CONTINUE;
}

// --- the lotus bits -------------------------------------------------------------------

bool ParentIs(int slot, int32_t type) {
  const int32_t parent = A[ACTOR_PARENT][slot];
  // Slot 0 and values out of range never count as a parent.
  return parent > 0 && parent < ACTOR_SLOTS && A[ACTOR_TYPE][parent] == type;
}

StepResult Vanish(int slot) {
  FreeActor(slot);
  // Keeps the enemy count in step with the freed slot; the bit's step returns at once with
  // STEP_END_UPDATE.
  EnemyCount -= 1;
  return STEP_END_UPDATE;
}

int32_t TurnEightTimesToward(int32_t h, int32_t target) {
  // Eight TurnToward steps per update, so it turns eight times as fast as one step would.
  for (int i = 0; i < 8; ++i) h = TurnToward(h, target);
  return h;
}

void MoveAlong(EnemyWork& w, int32_t h, int32_t speed) {
  w.vx = CosLength(h, speed);
  w.vy = SinLength(h, speed);
}

StepResult StepLotusBit(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  // Hidden bits do nothing until the blossom's delay has counted up past 0.
  if (age < 0) return STEP_END_UPDATE;   // waits hidden where it was made
  const int32_t lvl = w.spawnLevel;
  int32_t h = A[ACTOR_HEADING][slot];
  switch (A[ACTOR_STATE][slot]) {
    case LOTUS_BIT_RING:
      if (!ParentIs(slot, BLOSSOM)) return Vanish(slot);
      // Ring bits set no velocity here; after age 31 they turn toward the target player and fire
      // every 32 - lvl updates, and not at all once lvl reaches 32.
      if (age > 31) {
        h = TurnEightTimesToward(h, AimAtTargetPlayer(w.x, w.y));
        const int32_t period = 32 - lvl;
        if (period > 0 && age % period == 0) {
          const int32_t a = AimAtTargetPlayer(w.x, w.y);
          const int32_t pairs = A[ACTOR_ANIM][slot];
          // A single aimed bullet until the blossom has launched twice; then 2 * pairs bullets 80
          // apart, e.g. four after four launches.
          if (pairs < 1) SpawnEnemyBullet(w.x, w.y, a, 512 + 32 * lvl, 780, 0, slot);
          else FireBulletFan(w.x, w.y, a, 512 + 32 * lvl, 780, 0, 2 * pairs, 80, slot);
          PlaySoundEffect(SOUND_SHOT);
        }
      }
      break;
    case LOTUS_BIT_LAUNCHED:
      // For 40 updates it keeps turning toward the target and, above level 5, shoots every fourth
      // update at speed 512 + lvl * age, rising as it goes; after that it flies straight.
      if (age < 40) {
        h = TurnEightTimesToward(h, AimAtTargetPlayer(w.x, w.y));
        if (lvl > 5 && age % 4 == 3) {
          SpawnEnemyBullet(w.x, w.y, AimAtTargetPlayer(w.x, w.y), 512 + lvl * age, 844, 0, slot);
          PlaySoundEffect(SOUND_SHOT);
        }
      }
      // The speed climbs 1 every 3 updates to 8 at age 24.
      MoveAlong(w, h, std::min(age / 3, 8));
      break;
    case LOTUS_BIT_ORB:
      if (!ParentIs(slot, VALE)) return Vanish(slot);
      // Still for the first 32 - lvl updates of each 64, then out along its heading at 6: at lvl
      // 10 it is still for 22 updates and moving for 42.
      if (age % 64 > 31 - lvl) {
        MoveAlong(w, h, 6);
        if (lvl > 5 && age % 64 == 32) {
          // Above level 5, at the start of each move, a full ring of 8 or 12 bullets with the
          // first one aimed.
          const int32_t m = lvl > 10 ? 12 : 8;
          FireBulletFan(w.x, w.y, AimAtTargetPlayer(w.x, w.y), 512 + 32 * lvl, 844, 0, m, 1024 / m, slot);
        }
      } else {
        w.vx = w.vy = 0;
      }
      break;
    case LOTUS_BIT_SPIRAL: {
      // The heading turns k per update for the first 128 updates and the speed reaches 4 at age
      // 32; at lvl 9, k is 4 and it fires a four-bullet ring at 528 every 28 updates.
      const int32_t k = lvl / 3 + 1;
      if (age < 128) h += k;
      MoveAlong(w, h, std::min(age / 8, 4));
      if (age % (32 - k) == 0) {
        const bool top = lvl > 20;
        const int32_t m = top ? 8 : 4;
        FireBulletFan(w.x, w.y, 23 * age, (top ? 768 : 384) + 16 * lvl, 844, 0, m, 1024 / m, slot);
        PlaySoundEffect(SOUND_SHOT);
      }
      break;
    }
    default:
      break;
  }
  // Writes back the heading turned above; the vanish paths return before this.
  A[ACTOR_HEADING][slot] = h;
  return STEP_CONTINUE;
}

// An entry flash, then the orb bobbing at its heading (mode-3 orbs point up),
// with a core that shows in slow motion and time stops.
void DrawLotusBit(int slot, int32_t x, int32_t y) {
  const int32_t age = A[ACTOR_AGE][slot];
  // Age 0 or below is the hidden wait, drawn as nothing.
  if (age <= 0) return;
  const int32_t mode = A[ACTOR_STATE][slot];
  const int32_t t = std::min(4 * age, 100);
  // The flash shrinks and fades over the first 25 updates while the orb grows to full size;
  // launched bits skip it, since launching resets their age to 0.
  if (4 * age <= 100 && mode != LOTUS_BIT_LAUNCHED) {
    SetBlend(BLEND_ADD, 200 - 2 * t);
    DrawRotaGraph(x, y, (100 - t) / 100.0, age * PI / 32, SpriteHandle(ENTRY_FLASH), 1);
  }
  SetBlend(BLEND_NONE, 255);
  y += static_cast<int32_t>(std::sin(age * PI / 64) * 16);
  const int32_t sprite = mode == LOTUS_BIT_SPIRAL ? BIT_SPIRAL_SPRITE : BIT_SPRITE;
  // Orbs always draw at 768; the other bits show their heading.
  const int32_t turn = mode == LOTUS_BIT_ORB ? 768 : A[ACTOR_HEADING][slot];
  DrawRotaGraph(x, y, t / 100.0, turn * PI / 512, SpriteHandle(sprite), 1);
  // The core's opacity grows 24 per unit of SlowMotion and 4 per unit of TimeStop; at 0 it is not
  // drawn.
  const int32_t d = 24 * SlowMotion + 4 * TimeStop;
  if (d > 0) {
    SetBlend(BLEND_ALPHA, d);
    DrawRotaGraph(x, y, 1.0, 0.0, SpriteHandle(SLOW_MOTION_CORE), 1);
  }
}

constexpr EnemyKind KINDS[] = {
    {623, StepLotusDirector, nullptr, nullptr},
    {LOTUS_BIT, StepLotusBit, DrawLotusBit, nullptr},   // its death wave is the engine's death case
};

}  // namespace

bool HiddenBossEarned() {
  // The sum is taken in 64 bits; e.g. PhaseLevel 12 and BreakCount 9 pass (21 > 20) if no continue
  // was used.
  return static_cast<int64_t>(BreakCount) + PhaseLevel > 20 && PhaseLevel > 10 && ContinuesUsed < 1;
}

int32_t ChooseEndingPicture() {
  // Two players: picture 1 when their characters add up to 3, else 0. One player: 2 for character
  // 3, 1 for characters 1 or 2, 0 otherwise; empty slots read as character 0.
  int32_t n = 0;
  for (const int32_t slot : PlayerSlots) n += HoldsPlayer(slot) ? 1 : 0;
  const int32_t c0 = CharacterIn(PlayerSlots[0]);
  const int32_t c1 = CharacterIn(PlayerSlots[1]);
  if (n == 2) return c0 + c1 == 3 ? 1 : 0;
  int32_t picture = 0;
  if (c0 == 3 || c1 == 3) picture = 2;
  if (c0 == 1 || c0 == 2 || c1 == 1 || c1 == 2) picture = 1;   // wins over 2
  return picture;
}

const EnemyFamily LotusDirector{"last boss director and lotus bits", KINDS, static_cast<int>(std::size(KINDS))};
