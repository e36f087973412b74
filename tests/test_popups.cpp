// Popups and particles: lives, fades, growth, motion and random draws, read
// through the draw trace frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/angles.h"
#include "battle/area/background.h"
#include "battle/object_dispatch.h"
#include "battle/popups.h"
#include "shell/menu_texts.h"
#include "support/battle_fixture.h"

namespace {

using battletest::Drawn;
using battletest::DrawnCell;

// One frame of an object: its update, with the trace of that frame only.
struct Frame {
  // True while the slot's type field is still nonzero after this frame's update.
  bool alive;
  // Draw calls recorded during this frame's update only.
  std::vector<TraceEntry> drawn;
};
// The trace is cleared before each update, so frames[k] holds what update k + 1 drew and whether
// the object outlived it.
template <typename Update, typename Alive>
std::vector<Frame> RunFrames(int frames, Update update, Alive alive) {
  std::vector<Frame> out;
  for (int i = 0; i < frames; ++i) {
    HeadlessTraceClear();
    update();
    out.push_back({alive(), Drawn()});
  }
  return out;
}

class Popups : public battletest::BattleTest {
 protected:
  // Gravity and draw brightness are globals that tests here change, so they are put back for the
  // next test.
  void TearDown() override {
    Gravity = 0;
    SetDrawBrightness(255, 255, 255);
  }
};

// Each of the first 64 updates draws at alpha 255 - 4 x age and then moves the popup up a pixel,
// e.g. age 63 draws at 3; the 65th update frees it without drawing.
TEST_F(Popups, TextPopupRisesAndFadesOverSixtyFourFrames) {
  const int slot = SpawnTextPopup(100, 200, TEXT_LIFE_UP);
  ASSERT_GE(slot, 4);
  auto frames = RunFrames(66, [&] { UpdateTextPopup(slot); }, [&] { return PopupPool.field[0][slot] != 0; });
  for (int age = 0; age < 64; ++age) {
    SCOPED_TRACE(age);
    ASSERT_FALSE(frames[age].drawn.empty());
    const TraceEntry& first = frames[age].drawn.front();
    EXPECT_EQ(first.blendMode, BLEND_ALPHA);
    EXPECT_EQ(first.blendStrength, 255 - 4 * age);
    EXPECT_EQ(first.coords[0], 100);
    EXPECT_EQ(first.coords[1], 200 - age);  // drawn where it was before this frame's step
  }
  EXPECT_EQ(frames[63].drawn.front().blendStrength, 3);
  EXPECT_TRUE(frames[64].drawn.empty());
  EXPECT_FALSE(frames[64].alive);
}

TEST_F(Popups, NumberPopupFadeAndHighlightedDigits) {
  const int slot = SpawnNumberPopup(300, 100, 25, 5, 1);
  ASSERT_GE(slot, 4);
  auto frames = RunFrames(33, [&] { UpdateNumberPopup(slot); }, [&] { return PopupPool.field[0][slot] != 0; });
  // Alpha falls 4 a frame for ages 0 to 8 and 8 a frame from age 9, e.g. age 9 gives 255 - 72 =
  // 183.
  const int wantAlpha[] = {255, 251, 247, 243, 239, 235, 231, 227, 223, 183};
  for (int age = 0; age < 32; ++age) {
    SCOPED_TRACE(age);
    ASSERT_EQ(frames[age].drawn.size(), 3u);
    // Past the table the 8-per-frame rule holds alone, e.g. age 31 gives 255 - 248 = 7.
    const int want = age < 10 ? wantAlpha[age] : 255 - 8 * age;
    for (const TraceEntry& e : frames[age].drawn) {
      // With this spawn every digit cell is tinted 255, 0, 127.
      EXPECT_EQ(e.blendStrength, want);
      EXPECT_EQ(e.brightR, 255);
      EXPECT_EQ(e.brightG, 0);
      EXPECT_EQ(e.brightB, 127);
    }
  }
  EXPECT_EQ(frames[31].drawn.front().blendStrength, 7);
  EXPECT_FALSE(frames[32].alive);
  // The digit cell 0 follows the number: 0 at the right, then 5, then 2.
  const auto& cells = frames[0].drawn;
  EXPECT_EQ(cells[0].handle, 0);
  // Cells step 12 pixels left from x 352, which is 52 right of the spawn x.
  EXPECT_EQ(cells[0].coords[0], 352);
  EXPECT_EQ(cells[1].handle, 5);
  EXPECT_EQ(cells[1].coords[0], 340);
  EXPECT_EQ(cells[2].handle, 2);
  EXPECT_EQ(cells[2].coords[0], 328);
  // Brightness is set back afterwards.
  HeadlessTraceClear();
  // A text popup drawn next must show full green, so the number popup's tint does not carry into
  // later draws.
  SpawnTextPopup(0, 0, TEXT_LIFE_UP);
  UpdateTextPopup(PopupCursor);
  ASSERT_FALSE(Drawn().empty());
  EXPECT_EQ(Drawn().front().brightG, 255);
}

TEST_F(Popups, SpritePopupWaitsThenGrowsAndFades) {
  // The last spawn argument is a wait: nothing is drawn for 10 updates, then the popup grows and
  // fades by the rule below until it is freed on the 76th update.
  const int slot = SpawnSpritePopup(50, 60, 300, 10);
  ASSERT_GE(slot, 4);
  auto frames = RunFrames(76, [&] { UpdateSpritePopup(slot); }, [&] { return PopupPool.field[0][slot] != 0; });
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(frames[i].drawn.empty()) << i;
  // Age a (frame a + 10): alpha min(8a, 255) - 16 (a - 48) past 48, scale
  // trunc(alpha x 100 / 255) hundredths, y 60 - a.
  for (int a = 0; a <= 64; ++a) {
    SCOPED_TRACE(a);
    const auto& d = frames[a + 10].drawn;
    ASSERT_EQ(d.size(), 1u);
    int alpha = std::min(8 * a, 255);
    if (a > 48) alpha -= 16 * (a - 48);
    // At age 64 alpha is 255 - 256 = -1, drawn as 0 and, by integer division, at scale 0.
    EXPECT_EQ(d[0].blendStrength, std::max(alpha, 0));
    EXPECT_EQ(d[0].scale, (alpha * 100 / 255) * 0.01);
    EXPECT_EQ(d[0].coords[1], 60 - a);
    EXPECT_EQ(d[0].handle, 300);
  }
  // Frame 42 is age 32, the first where 8 x 32 = 256 clamps to 255, so the scale is exactly 1.
  EXPECT_EQ(frames[42].drawn[0].scale, 1.0);
  EXPECT_TRUE(frames[75].drawn.empty());
  EXPECT_FALSE(frames[75].alive);
}

TEST_F(Popups, SparkDrawsOneOrThreeNumbersAFrameAndLivesSixteen) {
  // A spark lives 16 updates and is freed on the 17th; every update, the freeing one too, takes
  // one random draw when still and three when moving, and the sprite handle advances one every two
  // frames from 1080 to 1087.
  for (int speed : {0, 2048}) {
    SCOPED_TRACE(speed);
    // Run again so the second speed starts from fresh pools.
    SetUp();
    const int slot = SpawnSpark(320, 240, 0, speed, 1080, 32);
    ASSERT_GE(slot, 4);
    SeedRandom(7);
    auto frames = RunFrames(17, [&] { UpdateSpark(slot); }, [&] { return ShotPool.field[0][slot] != 0; });
    EXPECT_EQ(battletest::DrawsSinceSeed(7), (speed == 0 ? 1 : 3) * 17);
    for (int age = 0; age < 16; ++age) {
      ASSERT_EQ(frames[age].drawn.size(), 1u) << age;
      EXPECT_EQ(frames[age].drawn[0].handle, 1080 + age / 2);
      EXPECT_EQ(frames[age].drawn[0].scale, 3.2);
      EXPECT_EQ(frames[age].drawn[0].blendMode, BLEND_ADD);
    }
    EXPECT_FALSE(frames[16].alive);
    // A still spark takes a single draw and no jitter, so its x stays at 320.
    if (speed == 0) {
      for (const Frame& f : frames) {
        for (const TraceEntry& e : f.drawn) EXPECT_EQ(e.coords[0], 320);
      }
    }
  }
}

TEST_F(Popups, SparkJitterAndRotationFollowTheDrawOrder) {
  // Reseeding with the same value and making the same three draws rebuilds what UpdateSpark used:
  // a rotation from 0 to 1024, then x and y jitter of -2 to 2 pixels, added after the 1024-unit
  // fixed-point step along angle 0.
  const int slot = SpawnSpark(100, 100, 0, 1024, 1080, 32);
  SeedRandom(3);
  UpdateSpark(slot);
  SeedRandom(3);
  const int32_t r = GetRandomInt(1024);
  const int32_t jx = GetRandomInt(5) - 2;
  const int32_t jy = GetRandomInt(5) - 2;
  EXPECT_EQ(ShotPool.field[SHOT_FIX_X][slot], 100 * 256 + 1024 + jx * 256);
  EXPECT_EQ(ShotPool.field[SHOT_FIX_Y][slot], 100 * 256 + jy * 256);
  ASSERT_EQ(HeadlessTraceCount(), 1);
  // The rotation draw r maps to r x PI / 1024 radians.
  EXPECT_EQ(HeadlessTraceEntries()[0].angle, r * PI / 1024);
}

TEST_F(Popups, FadeParticleGrowsAndFadesInItsSecondHalf) {
  // Ages 0 to 7 draw at full alpha and scale 2.0; from age 8, k = age - 7 takes 24 off alpha and
  // adds a tenth to scale each frame, so age 15 gives 63 and 2.8, and the 17th update frees it.
  const int slot = SpawnFadeParticle(200, 200, 256, 512, 1064, 20);
  const int32_t vy = ShotPool.field[SHOT_VEL_Y][slot];
  EXPECT_EQ(vy, 511);  // sin of a quarter turn falls just short of 1
  auto frames = RunFrames(17, [&] { UpdateFadeParticle(slot); }, [&] { return ShotPool.field[0][slot] != 0; });
  for (int age = 0; age < 16; ++age) {
    SCOPED_TRACE(age);
    ASSERT_EQ(frames[age].drawn.size(), 1u);
    const TraceEntry& e = frames[age].drawn[0];
    const int k = age > 7 ? age - 7 : 0;
    EXPECT_EQ(e.blendStrength, 255 - 24 * k);
    EXPECT_EQ(e.scale, (20 + k) * 0.1);
    EXPECT_EQ(e.angle, AngleToRadians(256));
    EXPECT_EQ(e.coords[1], (200 * 256 + vy * (age + 1)) / 256);  // moved before it is drawn
  }
  EXPECT_EQ(frames[15].drawn[0].blendStrength, 63);
  EXPECT_EQ(frames[15].drawn[0].scale, 28 * 0.1);  // grown by 8 tenths
  EXPECT_FALSE(frames[16].alive);
  // The blend cache ends at full strength, so a particle's fade does not carry into the next draw.
  EXPECT_EQ(BlendValueCache, 255);  // additive at full strength afterwards
}

TEST_F(Popups, SpinSpritesStepBeforeDrawing) {
  // Scale and angle step before the draw, so the first frame already shows 2.1 and 16 angle units;
  // alpha falls 8 a frame and the 33rd update frees the sprite, while the sub variant blends
  // subtractively.
  for (bool sub : {false, true}) {
    SCOPED_TRACE(sub);
    SetUp();
    const int slot = sub ? SpawnSpinSpriteSub(100, 100, 0, 0, 98, 200, 10, 16)
                         : SpawnSpinSprite(100, 100, 0, 0, 98, 200, 10, 16);
    auto frames = RunFrames(33, [&] { (sub ? UpdateSpinSpriteSub : UpdateSpinSprite)(slot); },
                            [&] { return ShotPool.field[0][slot] != 0; });
    for (int age = 0; age < 32; ++age) {
      ASSERT_EQ(frames[age].drawn.size(), 1u);
      const TraceEntry& e = frames[age].drawn[0];
      EXPECT_EQ(e.scale, (200 + 10 * (age + 1)) * 0.01);
      EXPECT_EQ(e.angle, AngleToRadians(16 * (age + 1)));
      EXPECT_EQ(e.blendMode, sub ? BLEND_SUB : BLEND_ADD);
      EXPECT_EQ(e.blendStrength, 255 - 8 * age);
    }
    EXPECT_EQ(frames[0].drawn[0].scale, 210 * 0.01);
    EXPECT_FALSE(frames[32].alive);
  }
}

TEST_F(Popups, ShellCasingFallsWithGravityUntilOffTheField) {
  struct Case { int gravity, side, vx; };
  // Side 0 throws left and side 1 right at the given speed; each update moves by the velocity held
  // before it, then adds 64 x Gravity to it, and the update that moves the casing off screen frees
  // it. With zero gravity it still leaves by rising.
  for (const Case c : {Case{1, 0, -512}, Case{-1, 1, 512}, Case{0, 1, 512}}) {
    SCOPED_TRACE(c.gravity);
    SetUp();
    Gravity = c.gravity;
    SeedRandom(5);
    const int slot = SpawnShellCasing(320, 240, c.side, 512, 1072, 10);
    SeedRandom(5);
    // GetRandomInt is inclusive, so vy0 lies from -768 to -512 in fixed-point units.
    const int32_t vy0 = GetRandomInt(256) - 768;
    EXPECT_EQ(ShotPool.field[SHOT_VEL_X][slot], c.vx);
    EXPECT_EQ(ShotPool.field[SHOT_VEL_Y][slot], vy0);
    EXPECT_EQ(ShotPool.field[SHOT_SPEED][slot], 512);
    int32_t fx = 320 * 256, fy = 240 * 256;
    int frames = 0;
    while (frames < 1000) {
      fx += c.vx;
      // The position step uses the velocity from before this frame's gravity step.
      fy += vy0 + 64 * c.gravity * frames;
      UpdateShellCasing(slot);
      frames += 1;
      const bool gone = ShotPool.field[0][slot] == 0;
      EXPECT_EQ(gone, IsOffScreen(fx / 256, fy / 256)) << frames;
      if (gone) break;
      EXPECT_EQ(ShotPool.field[SHOT_FIX_Y][slot], fy);
      EXPECT_EQ(ShotPool.field[SHOT_VEL_Y][slot], vy0 + 64 * c.gravity * frames);
    }
    // Every case must leave the field within 1000 frames.
    EXPECT_LT(frames, 1000);
  }
}

TEST_F(Popups, DriftSignWaitsForTheWorldAndSinksAfterTimeOver) {
  // Alpha climbs 16 a frame to 255 while the sign drifts 4 pixels left a frame and settles from 31
  // pixels low; once AreaTimer passes the 2400 set here, alpha falls 16 for each frame past it.
  SetClock(-199, 2400);
  const int slot = SpawnDriftSign(640, 200, 7);
  ASSERT_GE(slot, 4);
  EXPECT_EQ(SceneryPool.field[SCENERY_SCALE][slot], 7);
  // Fades in as it drifts, drawn at its x before the step, sunk by (255 - alpha) / 8.
  for (int age = 0; age < 20; ++age) {
    HeadlessTraceClear();
    UpdateDriftSign(slot);
    auto d = DrawnCell(SPRITE_DRIFT_SIGN);
    ASSERT_EQ(d.size(), 1u);
    const int alpha = std::min(16 * age, 255);
    EXPECT_EQ(d[0].blendStrength, alpha);
    EXPECT_EQ(d[0].coords[0], 640 - 4 * age);
    // Age 0 draws at y 200 + 255 / 8 = 231; from age 16 alpha is 255 and y is 200.
    EXPECT_EQ(d[0].coords[1], 200 + (255 - alpha) / 8);
  }
  // A stopped world: neither moved nor aged, still drawn.
  WorldRunning = false;
  HeadlessTraceClear();
  UpdateDriftSign(slot);
  UpdateDriftSign(slot);
  EXPECT_EQ(SceneryPool.field[SCENERY_AGE][slot], 20);
  EXPECT_EQ(DrawnCell(SPRITE_DRIFT_SIGN).size(), 2u);
  // Three frames past time over: 255 - 48, and gone once alpha drops below 0.
  WorldRunning = true;
  AreaTimer = 2403;
  HeadlessTraceClear();
  UpdateDriftSign(slot);
  ASSERT_EQ(DrawnCell(SPRITE_DRIFT_SIGN).size(), 1u);
  EXPECT_EQ(DrawnCell(SPRITE_DRIFT_SIGN)[0].blendStrength, 207);
  // 48 / 8 puts the sign 6 pixels low.
  EXPECT_EQ(DrawnCell(SPRITE_DRIFT_SIGN)[0].coords[1], 200 + 48 / 8);
  // Sixteen frames past gives 255 - 256 = -1, so the sign is freed without a draw.
  AreaTimer = 2416;
  HeadlessTraceClear();
  UpdateDriftSign(slot);
  EXPECT_EQ(SceneryPool.field[0][slot], 0);
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(Popups, SkippedFramesDrawNothingButSparksStillDraw) {
  // With Config.frameRate 1 the odd frame after AdvanceFrameCounter is skipped: nothing reaches
  // the trace, yet the spark still ages and takes its one random draw, and the text popup still
  // rises a pixel.
  Config.frameRate = 1;
  FrameCounter = 0;
  AdvanceFrameCounter();  // frame 1: odd, skipped
  ASSERT_EQ(OddFrame, 1);
  const int spark = SpawnSpark(100, 100, 0, 0, 1080, 32);
  const int text = SpawnTextPopup(10, 10, TEXT_LIFE_UP);
  SeedRandom(9);
  HeadlessTraceClear();
  UpdateSpark(spark);
  UpdateTextPopup(text);
  EXPECT_EQ(HeadlessTraceCount(), 0);
  EXPECT_EQ(battletest::DrawsSinceSeed(9), 1);
  EXPECT_EQ(ShotPool.field[SHOT_AGE][spark], 1);
  EXPECT_EQ(PopupPool.field[POPUP_POS_Y][text], 9);
}

TEST_F(Popups, FullPoolsSpawnNothing) {
  // Sparks, shell casings and spin sprites come from the shot pool and number popups from the
  // popup pool; with both filled to their tops, each spawn returns -1.
  for (int slot = 4; slot <= SHOT_TOP; ++slot) ShotPool.field[0][slot] = OBJ_SPARK;
  for (int slot = 4; slot <= POPUP_TOP; ++slot) PopupPool.field[0][slot] = OBJ_TEXT_POPUP;
  EXPECT_EQ(SpawnSpark(0, 0, 0, 0, 1080, 32), -1);
  EXPECT_EQ(SpawnShellCasing(0, 0, 0, 0, 1072, 10), -1);
  EXPECT_EQ(SpawnSpinSpriteSub(0, 0, 0, 0, 98, 100, 0, 0), -1);
  EXPECT_EQ(SpawnNumberPopup(0, 0, 1, 5, 0), -1);
}

}  // namespace
