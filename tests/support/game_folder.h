// Shared fixture of the tests that run the whole game headless: a fresh
// temporary game folder holding the generated data set, the game started in
// it as the program starts, and scripted keyboard input counted in window
// message pumps.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "tests/support/test_files.h"
#include "tools/assetgen/assetgen_core.h"
#include "tools/kvrun/headless_session.h"

namespace testgame {

// Raw keyboard bits with the default key assignment.
constexpr uint32_t RAW_DOWN = 0x1;
constexpr uint32_t RAW_UP = 0x8;
constexpr uint32_t RAW_SHOT = 0x10;   // Z
constexpr uint32_t RAW_MANA = 0x20;   // X
constexpr uint32_t RAW_BOMB = 0x40;   // C
constexpr uint32_t RAW_PAUSE = 0x1000;  // Escape
constexpr uint32_t RAW_QUIT = headless_session::QUIT_COMBINATION_KEYS;

// The pictures, sounds and music of a data set, by their paths inside it.
inline std::vector<std::string> DataFileNames() {
  std::vector<std::string> names;
  for (int i = 0; i < LOADED_IMAGE_FILES; i++) names.push_back(ImageFileNames[i]);
  for (int n = SOUND_EFFECT_FIRST; n <= SOUND_EFFECT_LAST; n++) names.push_back(SoundFileNames[n]);
  for (int t = 0; t < MUSIC_TRACKS; t++) names.push_back(MusicFileNames[t]);
  return names;
}

// The generated data set, made once per test program and removed when the
// program ends; each test copies it into a folder of its own.
inline const std::string& GeneratedSet() {
  static std::string folder;
  if (!folder.empty()) return folder;
  std::string error;
  if (assetgen::GenerateAssetsInTempFolder("kv_set_", folder, error) < 0) {
    ADD_FAILURE() << error;
    return folder;
  }
  std::atexit([] { testfiles::RemoveFolder(GeneratedSet()); });
  return folder;
}

// ---------------------------------------------------------------------------
// Scripted input. script(n) gives the keyboard's raw bits once n message
// pumps have happened since ArmInput: in a loop that pumps once per frame it
// is the input of frame n + 1 (frame 1 reads script(0)). closeAtPump > 0
// makes that pump (1 = the first after arming) report the window closing.
// ---------------------------------------------------------------------------
using InputScript = std::function<uint32_t(uint64_t pumps)>;

struct InputState {
  InputScript script;
  uint64_t pumps = 0;
  uint64_t closeAtPump = 0;
};
inline InputState Input;

inline void InputHook(uint64_t pump, void* context) {
  headless_session::FrameHook(pump, context);   // keeps the session's digests
  Input.pumps += 1;
  HeadlessSetRawInput(0, Input.script ? Input.script(Input.pumps) : 0);
  if (Input.closeAtPump != 0 && Input.pumps >= Input.closeAtPump) HeadlessRequestClose();
}

inline void ArmInput(InputScript script, uint64_t closeAtPump = 0) {
  Input.script = std::move(script);
  Input.pumps = 0;
  Input.closeAtPump = closeAtPump;
  HeadlessSetRawInput(0, Input.script ? Input.script(0) : 0);
  HeadlessSetFrameHook(InputHook, nullptr);
}

inline uint64_t PumpsSinceArm() { return Input.pumps; }

// One-frame presses: the bits at the pump counts given, nothing in between.
inline InputScript Taps(std::map<uint64_t, uint32_t> taps) {
  return [taps = std::move(taps)](uint64_t n) -> uint32_t {
    auto it = taps.find(n);
    return it == taps.end() ? 0u : it->second;
  };
}

// One press every other pump from pump `start` on: a release between presses,
// as the menus' press rule wants.
inline std::map<uint64_t, uint32_t> SpacedPresses(const std::vector<uint32_t>& keys, uint64_t start = 0) {
  std::map<uint64_t, uint32_t> taps;
  for (size_t i = 0; i < keys.size(); i++) taps[start + 2 * i] = keys[i];
  return taps;
}

// Taps that end a game by the quit combination in its frame g, the game's
// frame 1 reading the input after `base` pumps: SHOT first, the whole
// combination a frame later (so PAUSE is never newly pressed).
inline void AddQuit(std::map<uint64_t, uint32_t>& taps, uint64_t base, uint64_t g) {
  taps[base + g - 2] = RAW_SHOT;
  taps[base + g - 1] = RAW_QUIT;
}

// ---------------------------------------------------------------------------
// The fixture: the test runs inside a fresh copy of the data set, which is
// removed afterwards.
// ---------------------------------------------------------------------------
class GameFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string& set = GeneratedSet();
    ASSERT_FALSE(set.empty());
    ASSERT_TRUE(testfiles::EnterTempFolder(work_, "kv_game_"));
    folder = work_.path;
    std::filesystem::copy(set, folder, std::filesystem::copy_options::recursive);
  }

  void TearDown() override {
    StopGame();
    Input = InputState{};
    testfiles::LeaveTempFolder(work_);
  }

  // Starts the library headless (draw trace on, no renderer) and loads
  // everything as the program's start does; with virtual controllers
  // plugged in through SDL, or joypads read from injected bits, when asked.
  void StartGame(int virtualControllers = 0, int joypads = 0) {
    session = headless_session::Session{};
    session.virtualControllers = virtualControllers;
    session.joypads = joypads;
    // As in a fresh program: the loading screen's bar counts frames from 0.
    FrameCounter = 0;
    ASSERT_TRUE(headless_session::Start(session, false, true));
    started_ = true;
    ArmInput(nullptr);
  }

  void StopGame() {
    if (!started_) return;
    headless_session::Stop();
    started_ = false;
  }

  headless_session::Session session;
  std::string folder;

 private:
  testfiles::WorkFolder work_;
  bool started_ = false;
};

}  // namespace testgame
