#include "battle/area/area_watchers.h"

#include <algorithm>
#include <iterator>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/game_state.h"
#include "battle/players/bomb_effects.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "shell/random.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t WATCH_FROM_AGE = 60;     // no end before the boss had a second
constexpr int32_t BURSTS = 60;             // a second of bursts
constexpr int32_t TIME_OVER_DELAY = 60;    // frames left on the clock after the end
constexpr int32_t TIME_BONUS_MAX = 100;

// The game's last boss: its watcher also darkens the music and the screen.
bool IsLastBossPhase() { return AreaNumber == 5 && AreaPhase > 3; }

// The phase is over: cancel every bullet, pay for the time left (not in the
// first phases of area 5) and let the time run out 60 frames from now.
void EndPhase() {
  SpawnBulletCancel(320, 240, 1, 0);
  const bool hasController = AreaControllerSlot >= 0 && AreaControllerSlot < ACTOR_SLOTS;
  if (hasController && !(AreaNumber == 5 && AreaPhase <= 3)) {
    const int32_t limit = AreaTimeLimit();
    int32_t& clock = A[CTRL_AREA_CLOCK][AreaControllerSlot];
    TimeBonus = std::clamp((limit - clock) / 30, 1, TIME_BONUS_MAX);
    clock = limit - TIME_OVER_DELAY;
  }
  SlowWaitFlag = true;
}

// One burst, n pixels out along the diagonal through the watcher (both
// offsets take the cosine). Every draw is made whether the pools have room or not.
void Burst(int slot, int32_t x, int32_t y, int32_t age0) {
  int32_t& n = A[ACTOR_HEADING][slot];
  const int32_t a = GetRandomInt(1024);
  const int32_t off = CosWobble(n, a, 1024);
  const int32_t bx = x + off;
  const int32_t by = y + off;
  for (int i = 0; i < 8; ++i) {
    const int32_t speed = 1024 + GetRandomInt(1024);
    const int32_t angle = a + GetRandomInt(256);
    SpawnSpark(bx, by, angle, speed, 1046, 48);
  }
  SpawnHarmlessBurst(bx, by, 8);
  if (age0 % 8 == 0) {
    PlaySoundEffect(21);
    ScreenShake = 8;
  }
  n += 1;
  if (IsLastBossPhase()) {
    FadeOutMusic(150);
    ScreenFlash += 6;
    if (age0 % 8 == 4) {
      const int32_t turn = GetRandomInt(32) - 16;
      const int32_t scale = 30 + GetRandomInt(20);
      const int32_t angle = GetRandomInt(1024);
      SpawnSpinSprite(bx, by, angle, 0, 3080, scale, 5, turn);
      PlaySoundEffect(age0 / 8 % 2 == 0 ? 22 : 19);
    }
  }
  if (n > BURSTS) {
    A[ACTOR_HP][slot] = 0;   // dies on its next update, scoreless
    SlowWaitFlag = false;
    AddPhaseLevel(+1);
    if (IsLastBossPhase()) PlaySoundEffect(35);
  }
}

constexpr EnemyKind KINDS[] = {
    {534, WatchForAreaEnd, nullptr, nullptr},
    {569, WatchForAreaEnd, nullptr, nullptr},
    {588, WatchForAreaEnd, nullptr, nullptr},
    {611, WatchForAreaEnd, nullptr, nullptr},
};

}  // namespace

const EnemyFamily AreaWatchers{"area-end watchers", KINDS, static_cast<int>(std::size(KINDS))};

StepResult WatchForAreaEnd(int slot, EnemyWork& w) {
  if (A[ACTOR_HEADING][slot] < 1 && AreaClockNow() < AreaTimeLimit() && w.age0 > WATCH_FROM_AGE &&
      EnemyCount < 2) {
    A[ACTOR_HEADING][slot] = 1;
    EndPhase();
  }
  if (A[ACTOR_HEADING][slot] > 0) Burst(slot, w.x, w.y, w.age0);
  return STEP_CONTINUE;
}
