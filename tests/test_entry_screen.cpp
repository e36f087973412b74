// The entry screen and the weapon rings driven by each player's own pad:
// joining, choosing a character and the difficulty, the quiet frames after
// a join, backing out, the ring turning toward the choice and confirming or
// backing out of a weapon, and the closing window.
#include <gtest/gtest.h>

#include <vector>

#include "battle/game_state.h"
#include "battle/players/player.h"
#include "battle/pools.h"
#include "frontend/screens.h"
#include "shell/config.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "support/game_folder.h"
#include "support/screen_input.h"

namespace {

using namespace testgame;

// Gives 0 when the player has no present slot, which is how the cases below mark a player who
// never joined; otherwise it reads the character stored in that player's actor slot.
int32_t CharacterOf(int player) {
  const int32_t slot = PresentPlayerSlot(player);
  return slot > 0 ? ActorPool.field[PLAYER_CHARACTER][slot] : 0;
}

class EntryScreen : public GameFolder {
 protected:
  // Clears both the current and the previous pad bits, so each case starts with no button held.
  void SetUp() override {
    GameFolder::SetUp();
    StartGame(0, 2);
    PadBits = PrevPadBits = 0;
  }
};

// Each row is one run of the entry screen: `keyboard` drives player 1 and `pad2` drives player 2,
// one value per frame. The remaining fields are checked once RunEntryScreen returns.
struct EntryCase {
  const char* what;
  std::vector<uint32_t> keyboard;   // player 1, frame by frame
  std::vector<uint32_t> pad2;       // player 2
  int32_t noContinueClears;
  int32_t difficulty;               // the settings word before
  bool practice;
  bool result;
  uint64_t frames;                  // frames the screen ran
  int32_t characters[2];            // afterwards (0: not joined)
  int32_t difficultyAfter;
  int32_t creditsSpent;
};

// The quiet frames that follow a join: frames 2..11 with one player, 2..6
// with two.
std::vector<uint32_t> Then(std::vector<uint32_t> frames, size_t quiet, std::vector<uint32_t> more) {
  // Example: Then({RAW_SHOT}, 10, {RAW_DOWN, 0, RAW_SHOT}) gives 14 frames: SHOT in frame 1, zeros
  // in frames 2 to 11, DOWN in 12, nothing in 13 and SHOT in 14. That matches the 14 + 29 expected
  // for the first case.
  frames.resize(frames.size() + quiet, 0);
  frames.insert(frames.end(), more.begin(), more.end());
  return frames;
}

TEST_F(EntryScreen, PlayersJoinChooseAndConfirm) {
  const EntryCase cases[] = {
      {"player 1 joins, DOWN, SHOT: the difficulty after the settings' one",
       Then({RAW_SHOT}, 10, {RAW_DOWN, 0, RAW_SHOT}), {}, 0, 1, false, true, 14 + 29, {1, 0}, 2, 1},
      {"the joining SHOT is no choice: a SHOT within the 10 quiet frames is ignored",
       Then({RAW_SHOT}, 9, {RAW_SHOT, 0, RAW_SHOT}), {}, 0, 1, false, true, 13 + 29, {1, 0}, 1, 1},
      {"two players joined wait 5 quiet frames", Then({RAW_SHOT}, 5, {RAW_SHOT}), Then({PAD_SHOT}, 0, {}), 0, 0,
       false, true, 7 + 29, {1, 2}, 0, 2},
      {"player 2 alone gets character 2", {}, Then({PAD_SHOT}, 10, {PAD_SHOT}), 0, 1, false, true, 12 + 29, {0, 2}, 1,
       1},
      {"player 1 joining while player 2 holds character 1 gets character 2", Then({}, 3, {RAW_SHOT}),
       Then({PAD_SHOT, 0, PAD_LEFT}, 12, {PAD_SHOT}), 0, 1, false, true, 16 + 29, {2, 1}, 1, 2},
      {"with two characters and both joined, neither can change", Then({RAW_SHOT, 0, RAW_RIGHT, 0, RAW_LEFT}, 8, {RAW_SHOT}),
       Then({PAD_SHOT, 0, PAD_RIGHT, 0, PAD_LEFT}, 0, {}), 0, 1, false, true, 14 + 29, {1, 2}, 1, 2},
      {"with three characters RIGHT passes the other player's one",
       Then({RAW_SHOT, 0, 0, RAW_RIGHT}, 10, {RAW_SHOT}), Then({PAD_SHOT}, 0, {}), 1, 1, false, true, 15 + 29, {3, 2},
       1, 2},
      {"three characters: four RIGHTs come round to 2", Then({RAW_SHOT, 0, RAW_RIGHT, 0, RAW_RIGHT, 0, RAW_RIGHT, 0, RAW_RIGHT}, 10, {RAW_SHOT}),
       {}, 1, 1, false, true, 20 + 29, {2, 0}, 1, 1},
      {"a settings difficulty out of range starts on the last one", Then({RAW_SHOT}, 10, {RAW_SHOT}), {}, 0, 9, false,
       true, 12 + 29, {1, 0}, 3, 1},
      {"practice spends no credit", Then({RAW_SHOT}, 10, {RAW_UP, 0, RAW_SHOT}), {}, 0, 0, true, true, 14 + 29,
       {1, 0}, 3, 0},
      {"MANA ACTION held on the pad of a player who has not joined backs out", Then({RAW_SHOT}, 3, {}),
       Then({}, 3, {PAD_MANA}), 0, 1, true, false, 4 + 29, {1, 0}, 1, 0},
  };
  // Every expected frame count is the length of the case's input plus 29. This holds for the
  // back-out case too (4 + 29). Credits start at 5 each time, so creditsSpent is read off the
  // difference.
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.what);
    Config.noContinueClears = c.noContinueClears;
    Config.difficulty = c.difficulty;
    PracticeMode = c.practice;
    CreditsLeft = 5;
    // The third argument is the pump at which the window reports closing, as the next test shows
    // with 3. A value of 500 lies past every case here.
    ArmTwoPads(Frames(c.keyboard), Frames(c.pad2), 500);
    EXPECT_EQ(RunEntryScreen(), c.result);
    EXPECT_EQ(PumpsSinceArm(), c.frames);
    EXPECT_EQ(CharacterOf(0), c.characters[0]);
    EXPECT_EQ(CharacterOf(1), c.characters[1]);
    EXPECT_EQ(Config.difficulty, c.difficultyAfter);
    EXPECT_EQ(CreditsLeft, 5 - c.creditsSpent);
    // PracticeMode survives only a confirmed practice run. The back-out case starts in practice
    // and ends with it off.
    EXPECT_EQ(PracticeMode, c.practice && c.result);
  }
}

TEST_F(EntryScreen, ClosingWindowReturnsFalseAtOnce) {
  // The SHOT in frame 1 joins player 1, but the close reported at pump 3 still ends the screen
  // with false, without the 29 further frames a confirm would have.
  ArmTwoPads(Frames({RAW_SHOT}), nullptr, 3);
  EXPECT_FALSE(RunEntryScreen());
  EXPECT_EQ(PumpsSinceArm(), 3u);
}

TEST_F(EntryScreen, AStalePlayerOfTheGameBeforeLeavesThePool) {
  // A practice game repeated comes back here with its players still in the pool.
  ResetActors();
  // Slots 4 and 5 are the ones SpawnPlayer hands out on a freshly reset pool. The expectations
  // below show the screen keeps player 1 in slot 4 and drops player 2's stale actor.
  ASSERT_EQ(SpawnPlayer(0, 2), 4);
  ASSERT_EQ(SpawnPlayer(1, 1), 5);
  ArmTwoPads(Frames(Then({RAW_SHOT}, 10, {RAW_SHOT})), nullptr, 500);
  ASSERT_TRUE(RunEntryScreen());
  EXPECT_EQ(PlayerSlots[0], 4);
  EXPECT_EQ(PlayerSlots[1], 0);
  int players = 0;
  // This counts player actors across the whole pool rather than trusting PlayerSlots, so a stale
  // actor still sitting in slot 5 would show up as 2.
  for (int slot = 0; slot < ACTOR_SLOTS; slot++) players += ActorPool.field[ACTOR_TYPE][slot] == OBJ_PLAYER;
  EXPECT_EQ(players, 1);
}

// ---------------------------------------------------------------------------
// Weapon rings
// ---------------------------------------------------------------------------

// Where the chosen item rests, at the front of the ring.
constexpr int FRONT_X = 301;
constexpr int FRONT_Y = 383;

// The centre of the chosen item's halo in each presented frame.
std::vector<std::pair<int, int>> HaloPerFrame() {
  std::vector<std::pair<int, int>> halos;
  // Only the halo is drawn as a rotated sprite at scale 0.4, so each presented frame is expected
  // to give one entry. The index into the result is the frame number minus 1.
  for (const std::vector<TraceEntry>& frame : TraceFrames()) {
    for (const TraceEntry& t : frame) {
      if (t.op == TRACE_ROTA && t.scale == 0.4) halos.push_back({t.coords[0], t.coords[1]});
    }
  }
  return halos;
}

class WeaponRing : public GameFolder {
 protected:
  // The actors and both player slots are emptied, so each case spawns only the player it tests.
  void SetUp() override {
    GameFolder::SetUp();
    StartGame(0, 2);
    ResetActors();
    PlayerSlots[0] = PlayerSlots[1] = 0;
  }
  int32_t Weapon(int player) { return ActorPool.field[PLAYER_WEAPON][PresentPlayerSlot(player)]; }
};

TEST_F(WeaponRing, ChooseConfirmOrBackOut) {
  const struct {
    const char* what;
    bool relic;
    int player;
    int32_t remembered;
    std::vector<uint32_t> keyboard;
    std::vector<uint32_t> pad2;
    bool result;
    uint64_t pumps;
    int32_t weapon;
    int32_t rememberedAfter;
  } cases[] = {
      {"SHOT held from the screen before confirms in the first frame", false, 0, 4, {RAW_SHOT}, {}, true, 30, 4, 4},
      {"RIGHT then SHOT", false, 0, 1, {RAW_RIGHT, 0, RAW_SHOT}, {}, true, 32, 2, 2},
      {"LEFT from the first wraps to the last", false, 0, 0, {RAW_LEFT, 0, RAW_SHOT}, {}, true, 32, 5, 5},
      {"backing out still takes the weapon and keeps the choice", false, 0, 2, {RAW_RIGHT, 0, RAW_MANA}, {}, false,
       32, 3, 3},
      {"SHOT and MANA ACTION together back out, the fade a step further on", false, 0, 3, {RAW_SHOT | RAW_MANA}, {},
       false, 29, 3, 3},
      {"relics are weapons 7 to 9, RIGHT from the last wraps", true, 0, 2, {RAW_RIGHT, 0, RAW_SHOT}, {}, true, 32, 7,
       0},
      {"a remembered relic out of range starts on the last", true, 0, 9, {RAW_SHOT}, {}, true, 30, 9, 2},
      {"player 2 turns and confirms on their own pad only", false, 1, 0, {RAW_RIGHT, 0, RAW_SHOT},
       {0, 0, 0, PAD_RIGHT, 0, PAD_SHOT}, true, 35, 1, 1},
  };
  // The relic ring remembers an index, with weapon = index + 7. Example: remembered 2 starts on
  // weapon 9; RIGHT wraps to 7 and stores 0. An out-of-range 9 starts on the last, weapon 9, and
  // is stored back as 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetActors();
    PlayerSlots[0] = PlayerSlots[1] = 0;
    // Character 3 is spawned for the relic ring and character 1 for the matrix ring.
    SpawnPlayer(c.player, c.relic ? 3 : 1);
    // This is a reference, so the assignment and the later check act on the Config word the chosen
    // ring reads and writes.
    int32_t& remembered = c.relic ? Config.lastRelic : Config.lastMatrix;
    remembered = c.remembered;
    // Only the difference from these counts is checked, so plays left by earlier cases do not
    // count. The pump counts follow the same rule as the entry screen: input frames plus 29, e.g.
    // 6 frames of pad2 give 35.
    const uint64_t starts = HeadlessSoundPlays(SoundHandles[13]), backs = HeadlessSoundPlays(SoundHandles[16]);
    ArmTwoPads(Frames(c.keyboard), Frames(c.pad2), 500);
    EXPECT_EQ(c.relic ? RunRelicSelect(c.player) : RunMatrixSelect(c.player), c.result);
    EXPECT_EQ(PumpsSinceArm(), c.pumps);
    EXPECT_EQ(Weapon(c.player), c.weapon);
    EXPECT_EQ(remembered, c.rememberedAfter);
    // SHOT's sound, MANA ACTION's sound: both when both were held in the
    // last frame of the case's input (SHOT is the same bit on both pads).
    const bool shot = ((c.player == 0 ? c.keyboard : c.pad2).back() & RAW_SHOT) != 0;
    EXPECT_EQ(HeadlessSoundPlays(SoundHandles[13]) - starts, shot ? 1u : 0u);
    EXPECT_EQ(HeadlessSoundPlays(SoundHandles[16]) - backs, c.result ? 0u : 1u);
  }
}

TEST_F(WeaponRing, RingTurnsTheShortWayAndReversesAtOnce) {
  const struct {
    const char* what;
    int32_t remembered;
    std::vector<uint32_t> frames;
    int settledBy;   // the frame from which the chosen item stands at the front
    int32_t weapon;
  } cases[] = {
      // 855 to 0 through 1024: 169 units at 16 a frame, from frame 2 on
      {"RIGHT from the last item", 5, {RAW_RIGHT}, 12, 0},
      // LEFT turns toward item 4; RIGHT two frames later turns straight back
      {"LEFT then RIGHT quickly", 5, {RAW_LEFT, 0, RAW_RIGHT}, 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetActors();
    SpawnPlayer(0, 1);
    Config.lastMatrix = c.remembered;
    std::vector<uint32_t> frames = c.frames;
    // The input is padded to 70 frames with SHOT in frame 71. This gives the ring time to settle
    // and produces the 71 halo entries asserted below.
    frames.resize(70, 0);
    frames.push_back(RAW_SHOT);
    // The trace is cleared so that HaloPerFrame sees only this run's frames.
    HeadlessTraceClear();
    ArmTwoPads(Frames(frames), nullptr, 500);
    ASSERT_TRUE(RunMatrixSelect(0));
    const std::vector<std::pair<int, int>> halos = HaloPerFrame();
    ASSERT_GE(halos.size(), 71u);
    // Index settledBy − 2 is the frame just before settling. In the first case, 169 units at 16 a
    // frame take frames 2 to 12: 10 moves reach only 160, so frame 11 is still off the front.
    EXPECT_NE(halos[static_cast<size_t>(c.settledBy - 2)], std::make_pair(FRONT_X, FRONT_Y));
    for (size_t f = static_cast<size_t>(c.settledBy - 1); f < 71; f++)
      EXPECT_EQ(halos[f], std::make_pair(FRONT_X, FRONT_Y)) << "frame " << f + 1;
    EXPECT_EQ(Weapon(0), c.weapon);
  }
}

TEST_F(WeaponRing, ClosingWindowKeepsTheRememberedChoice) {
  SpawnPlayer(0, 1);
  Config.lastMatrix = 2;
  // The close at pump 4 comes after RIGHT turned the ring. Unlike backing out, which stores the
  // new choice (2 became 3 above), the remembered matrix stays 2.
  ArmTwoPads(Frames({RAW_RIGHT}), nullptr, 4);
  EXPECT_FALSE(RunMatrixSelect(0));
  EXPECT_EQ(PumpsSinceArm(), 4u);
  EXPECT_EQ(Config.lastMatrix, 2);
}

}  // namespace
