#include "battle/bosses/boss_chain.h"

#include <cstdint>
#include <iterator>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/bosses/boss_forms.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/pools.h"
#include "shell/config.h"
#include "shell/replay.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

// The director's own fields.
constexpr int FORM_TYPE = ACTOR_REL_X;    // the form sent last, recorded before it is spawned
constexpr int FORM_SLOT = ACTOR_REL_Y;    // its slot, or NO_FORM when the spawn found no room
constexpr int FORMS_AFTER_FIRST = ACTOR_STATE;
constexpr int32_t NO_FORM = -1;

constexpr int32_t WATCHER = 611;
constexpr int32_t FIRST_FORM_OF_CHAIN[4] = {0, 602, 605, 608};   // RUEN, SYLKE, QUISTARA
constexpr int32_t FORMS = 3;
constexpr int32_t FIRST_X = 480, FIRST_Y = 512;   // below the screen: the first form rises
constexpr int32_t CHAIN_QUOTA_FROM = 18;          // quota index and flag bit: 18, 19, 20
constexpr int32_t CHARACTER_THREE = 3;
constexpr int32_t WEAPON_FOR_QUISTARA = 8;

constexpr int SOUND_NEXT_FORM = 12;

// 1: RUEN, 2: SYLKE, 3: QUISTARA. Alone (or alone alive), a character 3 in
// either player slot, living or not, decides; a pair of characters 1 and 3
// meets QUISTARA, 2 and 3 SYLKE, any other pair RUEN.
int32_t PickChain() {
  int32_t chain = 1;
  if (CountLivingPlayers() < 2) {
    for (int32_t p : PlayerSlots)
      if (HoldsPlayer(p) && A[PLAYER_CHARACTER][p] == CHARACTER_THREE)
        chain = A[PLAYER_WEAPON][p] == WEAPON_FOR_QUISTARA ? 3 : 2;
    return chain;
  }
  const int32_t c1 = A[PLAYER_CHARACTER][PlayerSlots[0]];
  const int32_t c2 = A[PLAYER_CHARACTER][PlayerSlots[1]];
  if ((c1 == 1 && c2 == 3) || (c1 == 3 && c2 == 1)) chain = 3;
  if ((c1 == 2 && c2 == 3) || (c1 == 3 && c2 == 2)) chain = 2;
  return chain;
}

// The form's type is recorded before it is sent, so that a spawn that finds
// no room still moves the chain on to the next form.
void SendForm(int slot, int32_t type, int32_t x, int32_t y) {
  A[FORM_TYPE][slot] = type;
  A[FORM_SLOT][slot] = NO_FORM;
  SendBossForm(slot, type, x, y);   // the form's offsets are its arms' recoil counters
}

void StartChain(int slot) {
  const int32_t first = FIRST_FORM_OF_CHAIN[PickChain()];
  SendForm(slot, first, FIRST_X, FIRST_Y);
  A[FORMS_AFTER_FIRST][slot] = 0;
  const int32_t q = (first - 602) / 3 + CHAIN_QUOTA_FROM;
  const int32_t ctrl = AreaControllerSlot;
  if (ctrl > 0 && ctrl < ACTOR_SLOTS && A[CTRL_TYPE][ctrl] == OBJ_AREA_CONTROLLER) {
    A[CTRL_BREAK_QUOTA][ctrl] = BreakQuotaOf(q);
    A[CTRL_QUOTA_BIT][ctrl] = q;
  }
}

StepResult StepDirector(int slot, EnemyWork& w) {
  if (w.age0 == 0) {
    StartChain(slot);
    return STEP_CONTINUE;
  }
  const int32_t type = A[FORM_TYPE][slot];
  if (BossFormAlive(slot)) {
    const int32_t form = A[FORM_SLOT][slot];
    w.x = A[ACTOR_POS_X][form];   // it rides on its form
    w.y = A[ACTOR_POS_Y][form];
    return STEP_CONTINUE;
  }
  // Once the time is over the chain is over: no further form, no bit. The
  // director drifts off and is culled as every enemy is then.
  if (!BeforeTimeOver()) return STEP_CONTINUE;
  // The form is gone (shot down, culled or removed): the next one comes
  // where the director last was, that is where the form last was.
  if (A[FORMS_AFTER_FIRST][slot] < FORMS - 1) {
    A[FORMS_AFTER_FIRST][slot] += 1;
    SendForm(slot, type + 1, A[ACTOR_POS_X][slot], A[ACTOR_POS_Y][slot]);
    PlaySoundEffect(SOUND_NEXT_FORM);
    return STEP_CONTINUE;
  }
  // The third form is gone: from the next update on it watches for the area's
  // end. The rival was beaten only when that form came at all.
  A[ACTOR_TYPE][slot] = WATCHER;
  const bool fought = A[FORM_SLOT][slot] != NO_FORM;
  const int32_t bit = (type - 602) / 3 + CHAIN_QUOTA_FROM;
  if (fought && !ReplayPlayback && bit >= 0 && bit < 32)
    Config.breakFlags = static_cast<int32_t>(static_cast<uint32_t>(Config.breakFlags) | (1u << bit));
  return STEP_CONTINUE;
}

constexpr EnemyKind KINDS[] = {
    {601, StepDirector, nullptr, nullptr},
};

}  // namespace

const EnemyFamily BossChainDirector{"boss-chain director", KINDS, static_cast<int>(std::size(KINDS))};
