// The headless runner: the whole game without a window or a person, on the
// virtual clock, with scripted input. Our determinism check and our speed
// benchmark.
//
//   kvrun [options]
//     --data DIR           the game's folder (its data files, settings, records); default: current folder
//     --trace-only         no renderer: every draw goes to the draw trace only
//     --frames N           ask the window to close after N frames (window-message pumps)
//     --key F:BITS         from frame F on, the keyboard's raw bits are BITS (hex or decimal); repeatable
//     --quit-at F          from frame F on, hold Z, and a frame later the quit combination (Z, X, C, Escape)
//     --new-game C:W[,C:W] start a new game straight away: player characters 1..3 and weapons 0..9
//     --practice           the new game is a practice game
//     --area A             the area of the new game (1..5)
//     --save FILE          after a new game, write its replay stream to FILE
//     --play FILE          play a replay file straight into a game
//     --screenshot F:FILE  write the frame presented last before frame F's message pump to FILE (PNG)
//     --digests FILE       write the digests to FILE
//     --expect FILE        compare the digests with FILE; exit 3 when they differ
//     --stress-scene       run the enemy stress scene (tools/stress_scene.h) for --frames frames
//                          (default 600) in place of a game: a digest every 60 frames
//   With no --new-game and no --play the program runs from its title menu.
//
// Prints one digest line per area phase and one at the end (the game state
// and the draw trace), the digest of the level data the game was built with
// (a data change is told from a code change), then the frames per second reached.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "battle/script_ops.h"
#include "tools/headless_session.h"
#include "tools/stress_scene.h"

namespace hs = headless_session;

namespace {

[[noreturn]] void Usage(const char* message) {
  std::fprintf(stderr, "kvrun: %s (see the top of tools/kvrun.cpp)\n", message);
  std::exit(2);
}

uint32_t ParseNumber(const char* text) { return static_cast<uint32_t>(std::strtoul(text, nullptr, 0)); }

bool ParsePlayers(const char* text, PresetPlayer players[2]) {
  players[0] = players[1] = PresetPlayer{0, 0};
  int p = 0;
  std::string all(text);
  std::stringstream parts(all);
  std::string part;
  while (std::getline(parts, part, ',')) {
    if (p > 1) return false;
    int character = 0, weapon = 0;
    if (std::sscanf(part.c_str(), "%d:%d", &character, &weapon) < 1) return false;
    if (character < 0 || character > 3 || weapon < 0 || weapon > 9) return false;
    players[p++] = PresetPlayer{character, weapon};
  }
  return p > 0;
}

std::string ReadText(const char* path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every line, frame numbers included, must match.
bool SameDigests(const std::string& a, const std::string& b) { return a == b; }

}  // namespace

int main(int argc, char** argv) {
  const char* dataDir = nullptr;
  bool render = true;
  uint64_t frames = 0;
  PresetPlayer players[2] = {};
  bool newGame = false, practice = false, stress = false;
  int area = 1;
  const char *savePath = nullptr, *playPath = nullptr, *digestPath = nullptr, *expectPath = nullptr;
  hs::Session session;

  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) Usage("a value is missing");
      return argv[++i];
    };
    if (!std::strcmp(a, "--data")) dataDir = value();
    else if (!std::strcmp(a, "--trace-only")) render = false;
    else if (!std::strcmp(a, "--frames")) frames = ParseNumber(value());
    else if (!std::strcmp(a, "--key")) {
      const char* v = value();
      const char* colon = std::strchr(v, ':');
      if (!colon) Usage("--key takes FRAME:BITS");
      session.script.push_back({ParseNumber(v), 0, ParseNumber(colon + 1)});
    } else if (!std::strcmp(a, "--quit-at")) {
      // SHOT first, the rest a frame later: pressed all at once from
      // nothing, PAUSE would count as newly pressed and hold the game.
      uint64_t at = ParseNumber(value());
      session.script.push_back({at, 0, 0x10});
      session.script.push_back({at + 1, 0, hs::QUIT_COMBINATION_KEYS});
    } else if (!std::strcmp(a, "--new-game")) {
      if (!ParsePlayers(value(), players)) Usage("--new-game takes C:W[,C:W]");
      newGame = true;
    } else if (!std::strcmp(a, "--practice")) practice = true;
    else if (!std::strcmp(a, "--area")) area = static_cast<int>(ParseNumber(value()));
    else if (!std::strcmp(a, "--save")) savePath = value();
    else if (!std::strcmp(a, "--play")) playPath = value();
    else if (!std::strcmp(a, "--screenshot")) {
      const char* v = value();
      const char* colon = std::strchr(v, ':');
      if (!colon) Usage("--screenshot takes FRAME:FILE");
      session.screenshotAtPump = ParseNumber(v);
      session.screenshotPath = colon + 1;
    } else if (!std::strcmp(a, "--digests")) digestPath = value();
    else if (!std::strcmp(a, "--expect")) expectPath = value();
    else if (!std::strcmp(a, "--stress-scene")) stress = true;
    else Usage("unknown option");
  }
  if (newGame && playPath) Usage("--new-game and --play exclude each other");
  if (stress && (newGame || playPath)) Usage("--stress-scene runs no game");
  if (stress && frames == 0) frames = 600;
  if (area < 1 || area > 5) Usage("--area takes 1..5");
  // The script is applied in frame order.
  std::stable_sort(session.script.begin(), session.script.end(),
                   [](const hs::InputStep& x, const hs::InputStep& y) { return x.fromPump < y.fromPump; });
  session.stopAtPump = frames;

  // Paths given on the command line stay valid after the change of folder.
  std::string save = savePath ? savePath : "", play = playPath ? playPath : "";
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd)) {
    if (!session.screenshotPath.empty() && session.screenshotPath[0] != '/')
      session.screenshotPath = std::string(cwd) + "/" + session.screenshotPath;
    if (savePath && savePath[0] != '/') save = std::string(cwd) + "/" + savePath;
    if (playPath && playPath[0] != '/') play = std::string(cwd) + "/" + playPath;
  }
  if (dataDir && chdir(dataDir) != 0) Usage("cannot enter the --data folder");

  if (!hs::Start(session, render, true)) {
    std::fprintf(stderr, "kvrun: the game could not start\n");
    return 1;
  }
  auto begin = std::chrono::steady_clock::now();
  uint64_t framesBefore = GameFrames;
  int status = 0;
  if (stress) {
    stress_scene::Start(1);
    for (uint64_t f = 1; f <= frames; ++f) {
      stress_scene::Frame();
      GameFrames += 1;
      if (f % 60 == 0) {
        const stress_scene::Counts c = stress_scene::Count();
        char what[96];
        std::snprintf(what, sizeof what, "stress frame %llu: %d bullets, %d lasers", static_cast<unsigned long long>(f),
                      c.bullets, c.lasers);
        hs::RecordDigest(what, f, hs::GameStateDigest());
      }
      if (ProcessWindowMessages() == -1) break;
      FlipScreen();
    }
  } else if (newGame) {
    hs::RecordGame(session, players, area, practice);
    if (!save.empty() && !hs::SaveStream(save.c_str())) {
      std::fprintf(stderr, "kvrun: could not write %s\n", save.c_str());
      status = 1;
    }
  } else if (playPath) {
    int words = LoadReplayFile(play.c_str(), false);
    bool mission = false;
    if (words < 0) {
      words = LoadReplayFile(play.c_str(), true);
      mission = words >= 0;
    }
    if (words < 0) {
      std::fprintf(stderr, "kvrun: %s refused: %s\n", play.c_str(), ReplayLoadError);
      status = 1;
    } else {
      hs::PlayStream(session, mission);
    }
  } else {
    RunTitleLoop();
    hs::RecordDigest("end", 0, hs::GameStateDigest());
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  uint64_t gameFrames = static_cast<uint64_t>(GameFrames) - framesBefore;
  hs::Stop();

  std::string digests = hs::FormatDigests(session);
  std::fputs(digests.c_str(), stdout);
  std::printf("level data %016llx\n", static_cast<unsigned long long>(LevelDataDigest));
  if (seconds > 0 && gameFrames > 0) {
    std::printf("game frames %llu in %.3f s: %.0f frames per second\n", static_cast<unsigned long long>(gameFrames),
                seconds, gameFrames / seconds);
  }
  if (digestPath) {
    std::ofstream out(digestPath);
    out << digests;
  }
  if (expectPath && status == 0) {
    std::string expected = ReadText(expectPath);
    if (!SameDigests(expected, digests)) {
      std::fprintf(stderr, "kvrun: digests differ from %s\nexpected:\n%s", expectPath, expected.c_str());
      status = 3;
    }
  }
  return status;
}
