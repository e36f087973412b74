#include "battle/players/player.h"

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/game_state.h"
#include "battle/object_dispatch.h"
#include "battle/players/bomb_effects.h"
#include "battle/players/bombs.h"
#include "battle/players/familiars.h"
#include "battle/players/mana_actions.h"
#include "battle/players/player_shots.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/random.h"
#include "shell/replay.h"
#include "shell/sound.h"

int32_t ActivityCounter[2] = {};

namespace {

auto& A = ActorPool.field;

// Mana is held to the gauge's 0..99 on every player frame: gems add to it
// without a bound and the player's frame brings it back. (Held only when the
// heat raises it, the gauge would run past 99 with the gems.)
constexpr int32_t MANA_MAX = 99;
constexpr int32_t MANA_HEAT = 30;             // DestructionHeat above this refills mana
constexpr int32_t MANA_HEAT_INTERVAL = 32;
// Frames per point of the bomb gauge, by weapon 0..6.
constexpr int32_t BOMB_GAUGE_INTERVALS[7] = {9, 13, 50, 9, 13, 14, 15};
constexpr int32_t BOMB_GAUGE_FULL = 100;
constexpr int32_t BOMB_GAUGE_WEAPON1_MAX = 200;
constexpr int32_t SPEED_BY_CHARACTER[4] = {0, 6, 4, 8};
constexpr int32_t SLOW_MOVE_DELAY = 15;       // frames held before slowing
constexpr int32_t SLOW_MOVE_MIN_SPEED = 2;
constexpr int32_t COUNTER_BOMB_INVULNERABLE = 300;
constexpr int32_t AUTO_BOMB_INVULNERABLE = 200;
constexpr int32_t BOMB_INVULNERABLE = 360;
constexpr int32_t BOMB_SLOW_MOTION = 16;
constexpr int32_t FIELD_LEFT = 4, FIELD_RIGHT = 632, FIELD_TOP = 4, FIELD_BOTTOM = 472;
constexpr int32_t GONE_RIGHT = 681;           // left at the area exit
constexpr int32_t GONE_BELOW = 561;           // fallen off after the last life
constexpr int32_t CONTINUE_OFFER_END = 540;
constexpr int32_t CONTINUE_REFUSED = 600;
constexpr int32_t CONTINUES_MAX = 9;
constexpr int32_t CANCEL_MODE_BOMB = 0;
constexpr int32_t CANCEL_MODE_AUTO_BOMB = 3;
constexpr int32_t SPRITE_HIT_SPARK = 1080;

bool FamiliarExists() {
  for (int s = 0; s < ACTOR_SLOTS; ++s)
    if (A[ACTOR_TYPE][s] == OBJ_FAMILIAR) return true;
  return false;
}

// A hit: the countdown of frames in which a counter bomb can answer it; at
// its end an auto bomb, or the life is lost.
void RunHitCountdown(PlayerWork& w, int32_t h, int32_t threshold) {
  const int slot = w.slot;
  ActivityCounter[w.playerNo] -= 10;
  if (IsPressed(BTN_BOMB) && w.gauge > threshold && h > PhaseLevel && w.character < 3) {
    ActivityCounter[w.playerNo] += h * 10;
    AutoBombCount += 1;
    AddPhaseLevel(+2);
    if (w.weapon != 2) SpawnBulletCancel(w.x, w.y, CANCEL_MODE_BOMB, slot);
    SpawnBombObject(w.x, w.y, w.facing, slot, 1);
    SlowMotion = BOMB_SLOW_MOTION;
    A[PLAYER_INVULNERABLE][slot] = COUNTER_BOMB_INVULNERABLE;
    PlaySoundEffect(w.weapon == 4 ? 10 : 19);
    A[PLAYER_HIT_COUNTDOWN][slot] = 0;
    // For this frame only: the stored knock-back resumes on the next.
    w.vx = 0;
    w.vy = 0;
    w.gauge -= 1;
    return;
  }
  A[PLAYER_HIT_COUNTDOWN][slot] -= 1;
  const int32_t speed = 1024 + GetRandomInt(1024);
  const int32_t angle = GetRandomInt(1023);
  SpawnSpark(w.x, w.y, angle, speed, SPRITE_HIT_SPARK, 32);
  if (w.age % 4 == 0) PlaySoundEffect(4);
  if (h != 1) return;
  if (NoAutoBomb < 1 && w.gauge > threshold && w.character < 3) {
    AutoBombCount += 1;
    SpawnBulletCancel(w.x, w.y, CANCEL_MODE_AUTO_BOMB, slot);
    SlowMotion = BOMB_SLOW_MOTION;
    A[PLAYER_INVULNERABLE][slot] = AUTO_BOMB_INVULNERABLE;
    PlaySoundEffect(19);
    w.vx = 0;
    w.vy = 0;
    w.gauge -= 1;
  } else {
    A[PLAYER_LIFE][slot] -= 1;
    MissCount += 1;
  }
}

// Movement, firing, the mana action, bombs and turning.
void RunControl(PlayerWork& w) {
  const int slot = w.slot;
  int32_t speed = SPEED_BY_CHARACTER[w.character >= 1 && w.character <= 3 ? w.character : 1];
  if (IsHeld(BTN_SLOW_MOVE)) {
    const int32_t held = A[PLAYER_SLOW_HOLD][slot];
    A[PLAYER_SLOW_HOLD][slot] = held + 1;
    if (held + 1 > SLOW_MOVE_DELAY) {
      speed -= (held - 14) / 5;
      if (speed < SLOW_MOVE_MIN_SPEED) speed = SLOW_MOVE_MIN_SPEED;
    }
  } else {
    A[PLAYER_SLOW_HOLD][slot] = 0;
  }
  struct Direction { int32_t button, dx, dy; };
  static constexpr Direction DIRECTIONS[4] = {{BTN_DOWN, 0, 1}, {BTN_UP, 0, -1}, {BTN_RIGHT, 1, 0}, {BTN_LEFT, -1, 0}};
  for (const Direction& d : DIRECTIONS) {
    if (!IsHeld(d.button)) continue;
    w.x += d.dx * speed;
    w.y += d.dy * speed;
    ActivityCounter[w.playerNo] += 1;
    if (d.dy != 0) w.tiltY = 2 * d.dy;
    if (d.dx != 0) w.tiltX = 2 * d.dx;
  }
  FirePlayerWeapon(w);
  RunManaAction(w);
  if (IsPressed(BTN_BOMB) && w.gauge >= BOMB_GAUGE_FULL && AreaPhase < 5 && w.character < 3) {
    BombCount += 1;
    SpawnBombObject(w.x, w.y, w.facing, slot, 0);
    AddPhaseLevel(-1);
    if (w.weapon == 2) {
      PlaySoundEffect(12);
    } else {
      SpawnBulletCancel(w.x, w.y, CANCEL_MODE_BOMB, slot);
      A[PLAYER_INVULNERABLE][slot] = BOMB_INVULNERABLE;
      PlaySoundEffect(7);
    }
  }
  if (IsPressed(BTN_FLIP_TURN) && AreaPhase < 5) {
    if (w.character == 3) {
      DodgeTurn(w);
    } else {
      w.facing = 1 - w.facing;
      if (w.manaCooldown < 3) w.manaCooldown = 3;
      PlaySoundEffect(8);
    }
  }
}

// The player below the screen: a continue while the countdown runs.
void RunContinue(PlayerWork& w) {
  const int32_t playerNo = w.playerNo;
  if (CreditsLeft < 1 || GameMode != GAME_MODE_NORMAL || PracticeMode || Difficulty > 2 || ReplayPlayback) {
    ContinueCountdown[playerNo] = CONTINUE_REFUSED;
    return;
  }
  if (ContinueCountdown[playerNo] >= CONTINUE_OFFER_END) return;
  if (IsPressed(BTN_SHOT)) {
    // A full actor pool leaves the press unanswered: the old player stays
    // and a later press may find a slot.
    const int fresh = SpawnPlayer(playerNo, w.character);
    if (fresh < 0) return;
    PlaySoundEffect(16);
    A[PLAYER_WEAPON][fresh] = w.weapon;
    FreeActor(w.slot);
    if (ContinuesUsed < CONTINUES_MAX) ContinuesUsed += 1;
    CreditsLeft -= 1;
    ContinueCountdown[playerNo] = 0;
    if (Difficulty >= 0 && Difficulty < HISCORE_DIFFICULTIES) Hiscore.totalCredits[Difficulty] += 1;
  } else if (IsPressed(BTN_MANA_ACTION)) {
    for (int i = 0; i < 60; ++i) {
      ContinueCountdown[playerNo] += 1;
      if (ContinueCountdown[playerNo] % 60 == 59) break;
    }
  }
}

// The fields a fresh player starts with; every field not named keeps what
// the slot held (zero for a slot just handed out).
void WriteNewPlayer(int playerNo, int character, int slot, int32_t lives) {
  A[PLAYER_TYPE][slot] = OBJ_PLAYER;
  A[PLAYER_POS_X][slot] = -64;
  A[PLAYER_POS_Y][slot] = 120 + 120 * playerNo;
  A[PLAYER_VEL_X][slot] = 12;
  A[PLAYER_LIFE][slot] = lives;
  A[PLAYER_MAX_LIFE][slot] = lives;
  A[PLAYER_MANA][slot] = 99;
  A[PLAYER_BOMB_GAUGE][slot] = character < 3 ? 100 : 0;
  A[PLAYER_INVULNERABLE][slot] = 120;
  A[PLAYER_WEAPON][slot] = 0;
  A[PLAYER_CHARACTER][slot] = character;
  A[PLAYER_PLAYER_NO][slot] = playerNo;
  A[PLAYER_SERIAL][slot] = slot + PLAYER_SERIAL_BASE;
  PlayerSlots[playerNo] = slot;
}

}  // namespace

bool IsPressed(int32_t button) { return (PadBits & button) != 0 && (PrevPadBits & button) == 0; }
bool IsHeld(int32_t button) { return (PadBits & button) != 0; }

int SpawnPlayer(int playerNo, int character) {
  if (playerNo < 0 || playerNo > 1) return -1;
  const int slot = AllocActor();
  if (slot < 0) return -1;
  for (int k = 0; k < POOL_FIELDS; ++k) A[k][slot] = 0;
  // The lives the game plays with (StartLives of a normal game), also when
  // the settings word lies outside 1..5.
  WriteNewPlayer(playerNo, character, slot, ClampedDefaultLives());
  return slot;
}

int RespawnPlayerInSlot(int playerNo, int character, int slot) {
  if (playerNo < 0 || playerNo > 1 || slot <= 0 || slot >= ACTOR_SLOTS) return -1;
  WriteNewPlayer(playerNo, character, slot, StartLives);
  return slot;
}

void UpdatePlayer(int slot) {
  PlayerWork w{};
  w.slot = slot;
  w.playerNo = A[PLAYER_PLAYER_NO][slot] < 1 ? 0 : 1;
  w.character = A[PLAYER_CHARACTER][slot];
  w.weapon = A[PLAYER_WEAPON][slot];
  w.x = A[PLAYER_POS_X][slot];
  w.y = A[PLAYER_POS_Y][slot];
  w.vx = A[PLAYER_VEL_X][slot];
  w.vy = A[PLAYER_VEL_Y][slot];
  w.gunSide = A[PLAYER_GUN_SIDE][slot];
  w.charge = A[PLAYER_CHARGE][slot];
  w.mana = A[PLAYER_MANA][slot];
  w.gauge = A[PLAYER_BOMB_GAUGE][slot];
  w.manaCooldown = A[PLAYER_MANA_COOLDOWN][slot];
  w.facing = A[PLAYER_FACING][slot];
  w.shotCooldownAtStart = A[PLAYER_SHOT_COOLDOWN][slot];
  w.invulnerableAtStart = A[PLAYER_INVULNERABLE][slot];
  const int32_t lifeAtStart = A[PLAYER_LIFE][slot];
  const int32_t hitCountdownAtStart = A[PLAYER_HIT_COUNTDOWN][slot];
  w.age = A[PLAYER_AGE][slot];
  A[PLAYER_AGE][slot] = w.age + 1;
  const int32_t threshold = w.character == 2 ? 34 : 69;

  // Character 3's familiar, in normal games only; one at a time for both
  // players, and none for a player with no life left (the familiar leaves a
  // fallen owner, and the other player's frame calls it back).
  if (w.character == 3 && lifeAtStart > 0 && GameMode == GAME_MODE_NORMAL && !FamiliarExists()) {
    SpawnFamiliar(slot, w.weapon - 6);
  }

  PadBits = GetPlayerInput(w.playerNo);
  PrevPadBits = A[PLAYER_PREV_PAD][slot];
  A[PLAYER_PREV_PAD][slot] = PadBits;

  if (A[PLAYER_COMBO_TIMER][slot] > 0) {
    A[PLAYER_COMBO_TIMER][slot] -= 1;
    if (w.character == 2 && w.age % 2 == 0) A[PLAYER_COMBO_TIMER][slot] -= 1;
    if (A[PLAYER_COMBO_TIMER][slot] <= 0) {
      A[PLAYER_COMBO][slot] = 0;
      A[PLAYER_COMBO_TIMER][slot] = 0;
    }
  }

  if (AreaPhase > 4 && (AreaNumber == 5 || PracticeRules() || GameMode != GAME_MODE_NORMAL)) w.vx = 8;

  if (w.x >= GONE_RIGHT) return;
  if (w.y >= GONE_BELOW) {
    RunContinue(w);
    return;
  }

  if (DestructionHeat > MANA_HEAT && w.age % MANA_HEAT_INTERVAL == 0) w.mana += 1;
  if (w.mana > MANA_MAX) w.mana = MANA_MAX;

  if (w.invulnerableAtStart > 0) A[PLAYER_INVULNERABLE][slot] -= 1;

  if (w.weapon >= 0 && w.weapon <= 6 && GameMode != GAME_MODE_CHALLENGE && GameMode != GAME_MODE_ETERNAL_BABEL) {
    if (w.age % BOMB_GAUGE_INTERVALS[w.weapon] == 0 &&
        (w.gauge < BOMB_GAUGE_FULL || (w.weapon == 1 && w.gauge < BOMB_GAUGE_WEAPON1_MAX))) {
      w.gauge += 1;
    }
  } else {
    w.gauge = 0;
  }

  if (hitCountdownAtStart > 0) RunHitCountdown(w, hitCountdownAtStart, threshold);

  if (w.manaCooldown > 0) {
    if (w.mana > 0) w.mana -= 1;
    w.manaCooldown -= 1;
  }

  if (lifeAtStart < 1) w.vy += 1;

  if (w.vx == 0 && w.vy == 0 && ImpactPause < 1 && A[PLAYER_LIFE][slot] > 0) {
    RunControl(w);
  } else {
    w.x += w.vx;
    w.y += w.vy;
    if (w.age % 4 == 0) {
      w.vx = TowardZero(w.vx);
      w.vy = TowardZero(w.vy);
    }
    A[PLAYER_VEL_X][slot] = w.vx;
    A[PLAYER_VEL_Y][slot] = w.vy;
  }

  if (w.shotCooldownAtStart > 0) A[PLAYER_SHOT_COOLDOWN][slot] -= 1;

  if (w.x < FIELD_LEFT) w.x = FIELD_LEFT;
  const bool keptIn = (!PracticeRules() && GameMode == GAME_MODE_NORMAL)
                          ? AreaNumber < 6 && (AreaPhase < 5 || AreaNumber != 5)
                          : AreaPhase < 5;
  if (keptIn && w.x > FIELD_RIGHT) w.x = FIELD_RIGHT;
  if (w.y < FIELD_TOP) {
    w.y = FIELD_TOP;
    w.tiltY = 1;
  }
  if (lifeAtStart > 0 && w.y > FIELD_BOTTOM) {
    w.y = FIELD_BOTTOM;
    w.tiltY = 1;
  }

  A[PLAYER_POS_X][slot] = w.x;
  A[PLAYER_POS_Y][slot] = w.y;
  A[PLAYER_MANA][slot] = w.mana;
  A[PLAYER_MANA_COOLDOWN][slot] = w.manaCooldown;
  A[PLAYER_BOMB_GAUGE][slot] = w.gauge;
  A[PLAYER_CHARGE][slot] = w.charge;
  A[PLAYER_GUN_SIDE][slot] = w.gunSide;
  if (AreaTimer < -120) w.facing = 0;
  A[PLAYER_FACING][slot] = w.facing;

  if (!IsSkippedDrawFrame()) DrawPlayer(w);
}
