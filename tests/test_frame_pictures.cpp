// The pictures of a recorded game do not depend on how the library sends its
// draws to the renderer: the busiest frames of area 4's last phase (the RUEN
// chain at DEMONIC, the playtests' good player) and a frame of each phase
// before it, played back with every draw blended as its blend mode says and
// then the quick way, are the same pixel for pixel.
//
// Each run is a process of its own: the recording (draw trace only) names the
// frames, each playback draws only those and keeps their pixels in a file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "battle/game_state.h"
#include "shell/config.h"
#include "shell/replay.h"
#include "support/game_folder.h"
#include "tools/playtest/playtest_player.h"

namespace {

namespace hs = headless_session;
using testgame::GameFolder;

constexpr int PIXELS = 640 * 480;
constexpr int BUSIEST = 8;        // frames with the most draws ...
constexpr uint64_t APART = 90;    // ... at least this many frames apart

playtest_player::GoodPlayer Player;

void PlayerHook(uint64_t pump, void* context) {
  hs::FrameHook(pump, context);
  HeadlessSetRawInput(hs::PlayerDevice(0), playtest_player::GoodInput(Player));
}

// Runs work in a child process; its exit status (-1 when it did not exit).
int InChild(const std::function<int()>& work) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) _exit(work());   // never the test program's exit handlers
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Records the practice game of area 4 to the end of its fourth phase into
// game.rpy and writes the frames to compare into frames.txt.
int Record() {
  hs::Session session;
  session.keepFrames = false;
  session.joypads = hs::SESSION_JOYPADS;
  if (!hs::Start(session, false, true)) return 10;
  HeadlessSetFrameHook(PlayerHook, nullptr);
  Config.difficulty = 3;
  Config.storyDemoOff = 1;
  Player = {};
  std::vector<std::pair<int, uint64_t>> draws;   // (draws, frame) of phase 4
  std::set<uint64_t> frames;
  int32_t phase = 0;
  session.onFrame = [&](const hs::FrameDigest& d) {
    if (AreaPhase != phase) {
      phase = AreaPhase;
      frames.insert(d.frame + 120);   // each phase's picture, once it is under way
    }
    if (AreaPhase == 4) draws.push_back({HeadlessTraceCount(), d.frame});
    HeadlessTraceClear();
    if (AreaPhase > 4) HeadlessRequestClose();
  };
  const PresetPlayer players[2] = {{1, 0}, {0, 0}};
  hs::RecordGame(session, players, 4, true);
  const bool saved = hs::SaveStream("game.rpy", false);
  const uint64_t last = session.frameCount;
  hs::Stop();
  if (!saved || phase < 4) return 11;
  std::sort(draws.rbegin(), draws.rend());
  int taken = 0;
  std::vector<uint64_t> busiest;
  for (const auto& [count, frame] : draws) {
    if (taken == BUSIEST) break;
    const bool near = std::any_of(busiest.begin(), busiest.end(), [frame = frame](uint64_t f) {
      return (f > frame ? f - frame : frame - f) < APART;
    });
    if (near) continue;
    busiest.push_back(frame);
    ++taken;
  }
  frames.insert(busiest.begin(), busiest.end());
  FILE* out = std::fopen("frames.txt", "w");
  if (!out) return 12;
  for (uint64_t f : frames)
    if (f < last) std::fprintf(out, "%llu\n", static_cast<unsigned long long>(f));
  return std::fclose(out) == 0 ? 0 : 12;
}

std::vector<uint64_t> ReadFrames() {
  std::vector<uint64_t> frames;
  FILE* in = std::fopen("frames.txt", "r");
  unsigned long long f;
  while (in && std::fscanf(in, "%llu", &f) == 1) frames.push_back(f);
  if (in) std::fclose(in);
  return frames;
}

// Plays game.rpy back drawing only the frames named, and writes each one's
// state and draw digests and its pixels to `path`.
int PlayBack(const char* path, bool blendEveryDraw) {
  const std::vector<uint64_t> frames = ReadFrames();
  if (frames.empty()) return 20;
  hs::Session session;
  session.keepFrames = false;
  session.keepTraceEntries = false;
  session.keepPresentedFrames = true;
  session.joypads = hs::SESSION_JOYPADS;
  if (!hs::Start(session, true, true)) return 21;
  if (LoadReplayFile("game.rpy", false) < 0) return 22;
  FILE* out = std::fopen(path, "wb");
  if (!out) return 23;
  HeadlessSetBlendEveryDraw(blendEveryDraw);
  auto drawn = [&frames](uint64_t f) { return std::binary_search(frames.begin(), frames.end(), f); };
  HeadlessSetRendering(drawn(1));
  std::vector<uint32_t> pixels(PIXELS);
  bool ok = true;
  session.onFrame = [&](const hs::FrameDigest& d) {
    if (drawn(d.frame)) {
      for (int i = 0; i < PIXELS; ++i) pixels[i] = static_cast<uint32_t>(HeadlessReadPixel(i % 640, i / 640));
      const uint64_t digests[3] = {d.frame, d.state, d.trace};
      ok = ok && std::fwrite(digests, sizeof digests, 1, out) == 1 &&
           std::fwrite(pixels.data(), sizeof(uint32_t), PIXELS, out) == static_cast<size_t>(PIXELS);
    }
    HeadlessSetRendering(drawn(d.frame + 1));
    if (d.frame >= frames.back()) HeadlessRequestClose();
  };
  hs::PlayStream(session);
  hs::Stop();
  return std::fclose(out) == 0 && ok ? 0 : 24;
}

struct Shot {
  uint64_t frame = 0, state = 0, trace = 0;
  std::vector<uint32_t> pixels;
};

std::vector<Shot> ReadShots(const char* path) {
  std::vector<Shot> shots;
  FILE* in = std::fopen(path, "rb");
  for (;;) {
    Shot s;
    uint64_t digests[3];
    s.pixels.resize(PIXELS);
    if (!in || std::fread(digests, sizeof digests, 1, in) != 1 ||
        std::fread(s.pixels.data(), sizeof(uint32_t), PIXELS, in) != static_cast<size_t>(PIXELS)) {
      break;
    }
    s.frame = digests[0];
    s.state = digests[1];
    s.trace = digests[2];
    shots.push_back(std::move(s));
  }
  if (in) std::fclose(in);
  return shots;
}

class FramePictures : public GameFolder {};

TEST_F(FramePictures, BusyFramesAreTheSameHoweverTheDrawsAreSent) {
  ASSERT_EQ(InChild(Record), 0);
  const std::vector<uint64_t> frames = ReadFrames();
  ASSERT_GE(frames.size(), static_cast<size_t>(BUSIEST + 3));
  ASSERT_EQ(InChild([] { return PlayBack("blended.bin", true); }), 0);
  ASSERT_EQ(InChild([] { return PlayBack("quick.bin", false); }), 0);
  const std::vector<Shot> blended = ReadShots("blended.bin"), quick = ReadShots("quick.bin");
  ASSERT_EQ(blended.size(), frames.size());
  ASSERT_EQ(quick.size(), frames.size());
  for (size_t k = 0; k < frames.size(); ++k) {
    const Shot& a = blended[k];
    const Shot& b = quick[k];
    SCOPED_TRACE("game frame " + std::to_string(a.frame));
    // The same frame of the same game ...
    ASSERT_EQ(a.frame, frames[k]);
    ASSERT_EQ(b.frame, frames[k]);
    EXPECT_EQ(a.state, b.state);
    EXPECT_EQ(a.trace, b.trace);
    // ... with something on it ...
    EXPECT_GT(std::set<uint32_t>(a.pixels.begin(), a.pixels.end()).size(), 16u);
    // ... drawn alike.
    int differing = 0, first = -1;
    for (int i = 0; i < PIXELS; ++i) {
      if (a.pixels[i] == b.pixels[i]) continue;
      if (first < 0) first = i;
      ++differing;
    }
    EXPECT_EQ(differing, 0) << "first at " << first % 640 << "," << first / 640;
  }
}

}  // namespace
