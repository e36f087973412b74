// Playtests the areas without a person: a game played by the scripted
// skilled player (tools/playtest/playtest_player.h) or by random input, on the
// headless library and its virtual clock. Prints one line per area phase:
// enemies spawned and shot down, the most bullets and enemies alive at
// once, frames of the scripted part with no enemy left, the break quota
// reached or not, lives lost, bombs and the frames the phase took; then one
// line per boss, ending in how it ended; the bonus puzzle's blocks; and a
// closing line for the whole game. A benchmark-like tool: it reports, it
// never fails on what it sees.
//
// `playtest --help` prints its options (USAGE below).
//
// Area phases 4 and 5 are listed too (the boss phase and the story), then one
// line per boss (and per wreck form of area 3's third phase): the phase
// clock at its spawn and whether another was alive then, the frames from its
// spawn to its end and from the first frame it could be hit, the most
// bullets, the lives lost while it lived, its hit points left, and how it
// ended, in one word as the line's last: killed, timeout or left.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "battle/angles.h"
#include "battle/area/bonus_puzzle.h"
#include "battle/enemies/enemy_types.h"
#include "tools/kvrun/arguments.h"
#include "tools/kvrun/headless_session.h"
#include "tools/playtest/playtest_player.h"

namespace hs = headless_session;
namespace ta = tool_arguments;

namespace {

constexpr char USAGE[] = R"(playtest: a game played by the scripted skilled player (or by random input), headless

  playtest [options]
  --data DIR          the game's folder (its data files); default: current folder
  --input random|good the player (default good); random is the runner's seeded
                      random input (both players' pads, pauses included)
  --difficulty D      0..3 (default 1)
  --fps 60|30         the FRAME RATE setting (default 60)
  --seed N            the random input's seed, 1 or more (default 1)
  --player C:W        character 1..3 and weapon 0..9 (default 1:0)
  --practice A        a practice game of area A, 1..5 (default: a new game from area 1)
  --last-area A       a new game ends (the player quits) as area A + 1 begins
                      (1..5, default 3; 5 plays the whole game to its end)
  --types             after each phase line, its enemies by type: spawned, shot
                      down, gone off screen, still there at its end, and the
                      average frames each lived
  --timeline          after each phase line, its scripted part in steps of 200
                      frames: shootable enemies and bullets alive on average
  --babel C           an eternal babel game with character C (0..2) instead
  --mission N:C       demonic-challenge mission N (one the challenge offers: 0..47
                      but 5 and 13) with character C (0..2) instead
  --shots DIR         keep the busiest frame of each phase (most bullets and
                      enemies alive) as DIR/area<A>-phase<P>.png, and of each
                      boss fight as DIR/boss-<type>.png, with DIR/boss-<type>-open.png
                      60 frames after the boss could first be hit
  --shot-at F         with --shots, also keep game frame F (1 or more) as
                      DIR/frame-<F>.png (may be given several times)
  --save DIR          keep the game's replay as DIR/<game>.rpy and its digests as
                      DIR/<game>.txt (<game> names the mode, area, difficulty, frame
                      rate and player); the runner plays it back and checks it:
                        kvrun --data DATA --play DIR/<game>.rpy --expect DIR/<game>.txt
  --help              this text
--shots and --save take folders that exist and can be written (a relative path is
taken from where playtest was started, not from --data).
Exit status: 0 played; 1 the game could not start, or a picture or the replay could
not be written; 2 the command line is refused.
)";

auto& A = ActorPool.field;
auto& B = BulletPool.field;
auto& S = ShotPool.field;

struct PhaseStats {
  int area = 0, phase = 0;
  uint64_t firstFrame = 0, lastFrame = 0;
  int spawned = 0, shotDown = 0;
  int peakBullets = 0, peakEnemies = 0;
  int peakClock = 0;              // the phase clock at the most bullets
  int timelineEnemies[12] = {}, timelineBullets[12] = {};   // sums over 200 frames of the clock
  int emptyFrames = 0;            // scripted part (0 <= clock < limit) with no enemy to shoot
  int breaksAtStart = 0, missesAtStart = 0, bombsAtStart = 0;
  bool breakReached = false;
  int livesLost = 0, bombs = 0;
  int busiest = -1;
  int quotaAtStart = 0, quotaLeft = 0;    // break gems still wanted
  int levelAtStart = 0, levelAtEnd = 0;   // PhaseLevel
  int gemSupply = 0;                      // gems the phase's kills dropped
  int hits = 0;                           // hits taken (a bomb may have saved the life)
  // A boss chain's end: the first frame its director watched for the
  // area's end (type 611), the clock then, whether the watcher ended the
  // phase (it pays a time bonus) and the fewest enemies counted meanwhile.
  int32_t chainForm = 0;     // the last form of a chain seen (602..610)
  uint64_t watchFrame = 0;
  int32_t watchClock = 0;
  bool watcherEnded = false;
  int countWhileWatching = 0;
  struct TypeTally { int spawned = 0, shotDown = 0, died = 0, gone = 0, frames = 0; };
  std::map<int32_t, TypeTally> types;
};

// An enemy followed from its spawn to its end.
struct Tracked {
  int32_t type;
  size_t phase;
  uint64_t firstFrame, lastFrame;
  int32_t hp, lastHitter;
  bool seen;
};

// An area boss (or the bonus puzzle's host) followed through its fight.
struct BossFight {
  int32_t type = 0, serial = 0;
  int area = 0, phase = 0;
  uint64_t firstFrame = 0, hittableFrame = 0, lastFrame = 0;
  bool hittable = false, ended = false;
  bool timeOver = false;          // its time had run out by its last frame (the area-5 directors
                                  // take their forms away ten frames before it does)
  bool shotDown = false;          // a player's kill was booked in the frame it went
  int32_t hp = 0, lastHitter = 0, maxHp = 0;
  int peakBullets = 0;
  int missesAtStart = 0, bombsAtStart = 0, livesLost = 0, bombs = 0;
  int busiest = -1;
  int32_t spawnClock = 0;   // the phase clock at its first frame
  int othersAtSpawn = 0;    // bosses (or wreck forms) alive beside it then
};

constexpr int32_t BOSS_TYPES[] = {535, 540, 565, 568, 586, 589,
                                   592, 593, 594, 595, 596, 597,               // area 4
                                   602, 603, 604, 605, 606, 607, 608, 609, 610,
                                   616, 617, 618, 619, 620, 621, 622, 626};   // area 5

// The four forms that carry the wreck of area 3's third phase, each meant to
// hold it alone.
constexpr int32_t WRECK_FORMS[] = {579, 581, 582, 583};

bool IsBossType(int32_t type) {
  for (int32_t b : BOSS_TYPES)
    if (b == type) return true;
  for (int32_t b : WRECK_FORMS)
    if (b == type) return true;
  return false;
}

// The wreck forms are listed beside the bosses, not counted among them.
bool IsWreckForm(int32_t type) {
  for (int32_t b : WRECK_FORMS)
    if (b == type) return true;
  return false;
}

// How a boss fight ended, in one word: "killed" (the players destroyed it;
// the puzzle host falls to the blocks they destroy, neige to its neigebits), "timeout" (its time ran
// out while it was there) or "left" (it went another way: culled, or taken
// along by another enemy's end); "on" while it is still there.
const char* BossEnd(const BossFight& b) {
  if (!b.ended) return b.timeOver ? "timeout" : "on";
  const bool byPlayer = b.lastHitter > 0 && b.lastHitter < ACTOR_SLOTS &&
                        (b.lastHitter == PlayerSlots[0] || b.lastHitter == PlayerSlots[1]);
  // neige is the sum of its neigebits, which also go when they drift off after the time over.
  const bool fallsWithItsParts = b.type == OBJ_PUZZLE_HOST || (b.type == 597 && !b.timeOver);
  if ((b.hp < 1 || b.shotDown) && (byPlayer || fallsWithItsParts)) return "killed";
  return b.timeOver ? "timeout" : "left";
}

struct Options {
  bool goodPlayer = true;
  bool types = false, timeline = false;
  int lastArea = 3;
  std::string shotsDir;
  std::vector<uint64_t> shotFrames;   // --shot-at: game frames kept as pictures
  std::string saveDir;
};

// The bonus puzzle: the blocks destroyed (shot, bombed or burst in lines)
// and those of them that burst in lines.
struct Puzzle {
  bool seen = false;
  int32_t blocks = 0;
  std::map<int32_t, bool> bursting;   // by serial: blocks seen bursting
};

struct Run {
  Options options;
  bool inGame = false;
  playtest_player::GoodPlayer player;
  std::vector<PhaseStats> phases;
  std::map<int32_t, Tracked> enemies;   // by serial
  std::vector<BossFight> bosses;
  Puzzle puzzle;
  int32_t prevHitCountdown = 0;
  int32_t shootDowns = 0;
  int32_t missesAtStart = 0, bombsAtStart = 0;
  bool quitting = false;                // the last area is over: the player quits
  // --save: every frame's digests and the state of the first.
  std::vector<hs::FrameDigest> frames;
  std::string firstDump;
  int picturesLost = 0;                 // --shots: pictures that could not be written
};
Run* Current = nullptr;

// Writes the frame presented last as a picture; one that cannot be written
// is counted, and the run says so at its end.
void KeepPicture(Run& run, const char* path) {
  if (HeadlessSaveScreenshot(path) != 0) run.picturesLost += 1;
}

int LiveHarmfulBullets() {
  int n = 0;
  for (int b = 0; b < BULLET_SLOTS; ++b) n += B[BULLET_TYPE][b] == OBJ_ENEMY_BULLET && B[BULLET_HIT_RADIUS][b] > 0;
  return n;
}

// Enemies on the field that a shot can hit (the missiles left aside).
int ShootableEnemies() {
  int n = 0;
  for (int s = 0; s < ACTOR_SLOTS; ++s) {
    const int32_t type = A[ACTOR_TYPE][s];
    n += IsEnemyTypeCode(type) && type != OBJ_ENEMY_MISSILE && A[ACTOR_HIT_RADIUS][s] > 0 &&
         !IsOffScreen(A[ACTOR_POS_X][s], A[ACTOR_POS_Y][s]);
  }
  return n;
}


// --- the phases ----------------------------------------------------------------------

// Every enemy by serial: new ones counted in their phase, ended ones booked
// as shot down (hit points gone, the last hit a player's), died otherwise, or
// gone (culled or vanished with hit points left).
void TrackEnemies(Run& run, uint64_t frame) {
  for (auto& [serial, e] : run.enemies) e.seen = false;
  for (int s = 0; s < ACTOR_SLOTS; ++s) {
    const int32_t type = A[ACTOR_TYPE][s];
    if (!IsEnemyTypeCode(type)) continue;
    const int32_t serial = A[ACTOR_SERIAL][s];
    auto it = run.enemies.find(serial);
    if (it == run.enemies.end() || it->second.type != type) {
      it = run.enemies.insert_or_assign(serial, Tracked{type, run.phases.size() - 1, frame, frame, 0, 0, true}).first;
      run.phases.back().types[type].spawned += 1;
    }
    Tracked& e = it->second;
    e.seen = true;
    e.lastFrame = frame;
    e.hp = A[ACTOR_HP][s];
    e.lastHitter = A[ACTOR_LAST_HITTER][s];
  }
  for (auto it = run.enemies.begin(); it != run.enemies.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    const Tracked& e = it->second;
    PhaseStats::TypeTally& t = run.phases[e.phase].types[e.type];
    const bool byPlayer = e.lastHitter > 0 && e.lastHitter < ACTOR_SLOTS && e.lastHitter == PlayerSlots[0];
    if (e.hp < 1) (byPlayer ? t.shotDown : t.died) += 1;
    else t.gone += 1;
    t.frames += static_cast<int>(e.lastFrame - e.firstFrame + 1);
    it = run.enemies.erase(it);
  }
}

// The bosses alive: their first frame, the first frame a shot could hit them,
// the most bullets and the lives lost while they live, and how they ended.
void TrackBosses(Run& run, uint64_t frame, int bullets) {
  // A kill that the damage and the death sequence make in one frame (a hit
  // dealt in the actor pass before the enemy's own update) never shows its
  // hit points below 1: the players' kill count tells it.
  const bool killBooked = ShootDowns > run.shootDowns;
  run.shootDowns = ShootDowns;
  for (BossFight& b : run.bosses)
    if (!b.ended) {
      b.ended = true;   // set back below while the boss is still there
      b.shotDown = killBooked;
    }
  for (int s = 0; s < ACTOR_SLOTS; ++s) {
    const int32_t type = A[ACTOR_TYPE][s];
    if (!IsBossType(type)) continue;
    const int32_t serial = A[ACTOR_SERIAL][s];
    BossFight* b = nullptr;
    for (BossFight& f : run.bosses)
      if (f.serial == serial && f.type == type && f.lastFrame + 1 >= frame) b = &f;
    if (!b) {
      BossFight f;
      f.type = type;
      f.serial = serial;
      f.area = AreaNumber;
      f.phase = AreaPhase;
      f.firstFrame = frame;
      f.missesAtStart = MissCount;
      f.bombsAtStart = BombCount + AutoBombCount;
      f.spawnClock = AreaTimer;
      for (int o = 0; o < ACTOR_SLOTS; ++o) f.othersAtSpawn += o != s && IsBossType(A[ACTOR_TYPE][o]);
      run.bosses.push_back(f);
      b = &run.bosses.back();
    }
    b->ended = false;
    b->shotDown = false;
    b->lastFrame = frame;
    b->timeOver = AreaTimer >= AreaTimeLimit() - (b->area == 5 ? 11 : 0);
    b->hp = A[ACTOR_HP][s];
    b->maxHp = A[ACTOR_MAX_HP][s];
    b->lastHitter = A[ACTOR_LAST_HITTER][s];
    // neige itself is never hit, but its neigebits can be from their spawn on.
    if (!b->hittable && (A[ACTOR_HIT_RADIUS][s] > 0 || type == 597)) {
      b->hittable = true;
      b->hittableFrame = frame;
    }
    b->peakBullets = std::max(b->peakBullets, bullets);
    b->livesLost = MissCount - b->missesAtStart;
    b->bombs = BombCount + AutoBombCount - b->bombsAtStart;
    if (!run.options.shotsDir.empty() && b->hittable && frame == b->hittableFrame + 60) {
      char path[512];
      std::snprintf(path, sizeof path, "%s/boss-%d-open.png", run.options.shotsDir.c_str(), type);
      KeepPicture(run, path);
    }
    const int busy = bullets + 4 * EnemyCount;
    if (!run.options.shotsDir.empty() && b->hittable && busy > b->busiest + b->busiest / 10) {
      b->busiest = busy;
      char path[512];
      std::snprintf(path, sizeof path, "%s/boss-%d.png", run.options.shotsDir.c_str(), type);
      KeepPicture(run, path);
    }
  }
}

void OpenPhase(Run& run, uint64_t frame) {
  PhaseStats p;
  p.area = AreaNumber;
  p.phase = AreaPhase;
  p.firstFrame = frame;
  p.breaksAtStart = BreakCount;
  p.missesAtStart = MissCount;
  p.bombsAtStart = BombCount + AutoBombCount;
  p.quotaAtStart = p.quotaLeft = AreaControllerSlot > 0 ? A[CTRL_BREAK_QUOTA][AreaControllerSlot] : 0;
  p.levelAtStart = PhaseLevel;
  run.phases.push_back(p);
}

void WatchPhase(Run& run, uint64_t frame) {
  // The areas to play are over: the player quits (the game books its end and
  // the replay its end record, as a person's quit would).
  if (AreaNumber > run.options.lastArea) {
    if (!run.quitting && hs::Current) {
      run.quitting = true;
      hs::Current->quitAtFrame = frame + 3;
    }
    return;
  }
  if (run.phases.empty() || run.phases.back().area != AreaNumber || run.phases.back().phase != AreaPhase)
    OpenPhase(run, frame);
  PhaseStats& p = run.phases.back();
  p.lastFrame = frame;
  p.spawned = std::max(p.spawned, AreaSpawns);
  p.shotDown = std::max(p.shotDown, AreaShootDowns);
  const int bullets = LiveHarmfulBullets();
  if (bullets > p.peakBullets) {
    p.peakBullets = bullets;
    p.peakClock = AreaTimer;
  }
  p.peakEnemies = std::max(p.peakEnemies, EnemyCount);
  const int shootable = ShootableEnemies();
  if (AreaTimer >= 0 && AreaTimer < AreaTimeLimit() && shootable < 1) p.emptyFrames += 1;
  if (AreaTimer >= 0 && AreaTimer < 2400) {
    p.timelineEnemies[AreaTimer / 200] += shootable;
    p.timelineBullets[AreaTimer / 200] += bullets;
  }
  p.breakReached = BreakCount > p.breaksAtStart;
  p.livesLost = MissCount - p.missesAtStart;
  p.bombs = BombCount + AutoBombCount - p.bombsAtStart;
  if (AreaControllerSlot > 0 && A[CTRL_TYPE][AreaControllerSlot] == OBJ_AREA_CONTROLLER)
    p.quotaLeft = A[CTRL_BREAK_QUOTA][AreaControllerSlot];
  p.levelAtEnd = PhaseLevel;
  // Kills by a player: each drops its size class in break gems.
  for (int g = 0; g < SHOT_SLOTS; ++g)
    if (S[SHOT_TYPE][g] == OBJ_GEM && S[SHOT_AGE][g] == 1 && S[SHOT_GRAPHIC][g] == 92) p.gemSupply += 1;
  if (const int32_t me = playtest_player::PlayerSlotOf(0)) {
    const int32_t h = A[PLAYER_HIT_COUNTDOWN][me];
    if (h > 0 && run.prevHitCountdown < 1) p.hits += 1;
    run.prevHitCountdown = h;
  }
  bool watching = false;
  for (int s = 0; s < ACTOR_SLOTS; ++s) {
    const int32_t type = A[ACTOR_TYPE][s];
    watching |= type == 611;
    if (type >= 602 && type <= 610) p.chainForm = type;
  }
  if (watching && p.watchFrame == 0) {
    p.watchFrame = frame;
    p.watchClock = AreaTimer;
    p.countWhileWatching = EnemyCount;
  }
  if (p.watchFrame) {
    if (watching) p.countWhileWatching = std::min(p.countWhileWatching, EnemyCount);
    p.watcherEnded |= TimeBonus > 0;
  }
  TrackEnemies(run, frame);
  TrackBosses(run, frame, bullets);
  bool host = false;
  for (int s = 0; s < ACTOR_SLOTS; ++s)
    if (A[ACTOR_TYPE][s] == OBJ_PUZZLE_HOST) {
      host = run.puzzle.seen = true;
      run.puzzle.blocks = PuzzleKills;
    }
  // Blocks bursting while the host lives burst in lines (the host's own end
  // bursts the whole field).
  for (int s = 0; s < ACTOR_SLOTS && host; ++s)
    if (A[ACTOR_TYPE][s] == OBJ_PUZZLE_BLOCK && A[ACTOR_STATE][s] > 0) run.puzzle.bursting[A[ACTOR_SERIAL][s]] = true;
  for (uint64_t f : run.options.shotFrames)
    if (f == frame && !run.options.shotsDir.empty()) {
      char path[512];
      std::snprintf(path, sizeof path, "%s/frame-%llu.png", run.options.shotsDir.c_str(), static_cast<unsigned long long>(f));
      KeepPicture(run, path);
    }
  const int busy = bullets + 4 * EnemyCount;
  if (!run.options.shotsDir.empty() && AreaPhase <= 3 && busy > p.busiest + p.busiest / 10) {
    p.busiest = busy;
    char path[512];
    std::snprintf(path, sizeof path, "%s/area%d-phase%d.png", run.options.shotsDir.c_str(), AreaNumber, AreaPhase);
    KeepPicture(run, path);
  }
}

// At every pump: the runner's own input first (its random input, or the
// quit once the areas to play are over), then the skilled player's keys for
// the coming frame.
void Hook(uint64_t pump, void* context) {
  hs::FrameHook(pump, context);
  Run* run = Current;
  if (!run || !run->inGame || !run->options.goodPlayer || run->quitting) return;
  HeadlessSetRawInput(hs::PlayerDevice(0), playtest_player::GoodInput(run->player));
}

[[noreturn]] void Usage(const std::string& message) {
  std::fprintf(stderr, "playtest: %s (playtest --help lists the options)\n", message.c_str());
  std::exit(2);
}

// A value its option does not take: named with what the option takes.
[[noreturn]] void Refuse(const char* option, const char* value, const char* takes) {
  Usage(std::string(option) + " takes " + takes + ", not \"" + value + "\"");
}

const char* const DIFFICULTY_NAMES[4] = {"NOVICE", "STANDARD", "ADVANCED", "DEMONIC"};

// How the game was started, as the runner's options say it.
struct GameChoice {
  hs::GameStart start;
  int difficulty = 1, fps = 60;
  uint64_t seed = 0;   // random input: its seed; 0: the skilled player
};

std::string BaseName(const GameChoice& g) {
  char name[128];
  const PresetPlayer& p = g.start.players[0];
  switch (g.start.mode) {
    case hs::GameStart::PRACTICE:
      std::snprintf(name, sizeof name, "practice%d", g.start.area);
      break;
    case hs::GameStart::MISSION:
      std::snprintf(name, sizeof name, "mission%d", g.start.mission);
      break;
    case hs::GameStart::ETERNAL_BABEL:
      std::snprintf(name, sizeof name, "babel");
      break;
    default:
      std::snprintf(name, sizeof name, "new-game");
      break;
  }
  std::string base = name;
  if (g.start.mode == hs::GameStart::MISSION || g.start.mode == hs::GameStart::ETERNAL_BABEL)
    std::snprintf(name, sizeof name, "-d%d-%dfps-c%d", g.difficulty, g.fps, g.start.character);
  else
    std::snprintf(name, sizeof name, "-d%d-%dfps-%d-%d", g.difficulty, g.fps, p.character, p.weapon);
  base += name;
  if (g.seed) base += "-random" + std::to_string(g.seed);
  return base;
}

// The runner's options that start the same game with the same settings and
// live input (the stream holds the rest), for the digests' run line.
std::string RunLine(const std::string& dataDir, const GameChoice& g, uint64_t quitAt) {
  std::string line = "run --data " + dataDir;
  line += " --difficulty " + std::to_string(g.difficulty) + " --fps " + std::to_string(g.fps) + " --no-story";
  const PresetPlayer& p = g.start.players[0];
  switch (g.start.mode) {
    case hs::GameStart::MISSION:
      line += " --mission " + std::to_string(g.start.mission) + ":" + std::to_string(g.start.character);
      break;
    case hs::GameStart::ETERNAL_BABEL:
      line += " --eternal-babel " + std::to_string(g.start.character);
      break;
    default:
      line += " --new-game " + std::to_string(p.character) + ":" + std::to_string(p.weapon);
      if (g.start.mode == hs::GameStart::PRACTICE) line += " --practice";
      line += " --area " + std::to_string(g.start.area);
      break;
  }
  if (g.seed) line += " --random-input " + std::to_string(g.seed);
  if (quitAt) line += " --quit-at " + std::to_string(quitAt);
  return line + "\n";
}

// Writes the replay and the digests file the runner checks it against.
bool SaveGame(const Run& run, const std::string& dataDir, const GameChoice& g, const hs::Session& session) {
  const std::string base = run.options.saveDir + "/" + BaseName(g);
  if (!hs::SaveStream((base + ".rpy").c_str(), session.ended)) return false;
  std::ofstream out(base + ".txt");
  if (!out) return false;
  out << "# kvrun digests: one line per game frame (state, draw trace, stream consumed)\n"
      << RunLine(dataDir, g, run.quitting ? session.quitAtFrame : 0);
  for (const hs::FrameDigest& d : run.frames) {
    out << hs::FormatFrame(d);
    if (d.frame == 1) {
      size_t start = 0;
      while (start < run.firstDump.size()) {
        size_t end = run.firstDump.find('\n', start);
        if (end == std::string::npos) end = run.firstDump.size();
        out << "dump " << run.firstDump.substr(start, end - start) << "\n";
        start = end + 1;
      }
    }
  }
  out << "end " << session.last.frame << (session.ended ? " ended" : " closed") << "\n";
  return static_cast<bool>(out);
}

void PrintPhases(const Run& run) {
  std::printf("%-6s %7s %5s %9s %7s %5s %6s %11s %5s %5s %5s %6s %6s\n", "phase", "spawned", "shot", "bullets",
              "enemies", "empty", "gems", "quota", "hits", "lives", "bombs", "level", "frames");
  std::printf("       (bullets: the most alive at once, and at which clock; gems: break gems the kills dropped)\n");
  for (const PhaseStats& p : run.phases) {
    const uint64_t frames = p.lastFrame - p.firstFrame + 1;
    char quota[32];
    std::snprintf(quota, sizeof quota, "%s %d/%d", p.breakReached ? "BREAK" : "left", p.quotaLeft, p.quotaAtStart);
    char level[16];
    std::snprintf(level, sizeof level, "%d-%d", p.levelAtStart, p.levelAtEnd);
    char bullets[24];
    std::snprintf(bullets, sizeof bullets, "%d@%d", p.peakBullets, p.peakClock);
    std::printf("%d/%d    %7d %5d %9s %7d %5d %6d %11s %5d %5d %5d %6s %6llu\n", p.area, p.phase, p.spawned, p.shotDown,
                bullets, p.peakEnemies, p.emptyFrames, p.gemSupply, quota, p.hits, p.livesLost, p.bombs, level,
                static_cast<unsigned long long>(frames));
    if (p.chainForm && !p.watchFrame)
      std::printf("         the phase ended with the chain's %d (%s) on the field\n", p.chainForm,
                  BossNames[p.chainForm - OBJ_ENEMY_FIRST]);
    if (p.watchFrame) {
      // A KAREN that leaves by its age stays counted: the watcher, which
      // waits for the director to be the only enemy counted, cannot end the phase.
      const auto karen = p.types.find(614);
      const int karensGone = karen == p.types.end() ? 0 : karen->second.gone;
      if (p.watcherEnded)
        std::printf("         the chain's last form gone at clock %d: the watcher ended the phase\n", p.watchClock);
      else
        std::printf("         the chain's last form gone at clock %d: the phase waited out its clock (%llu frames), "
                    "%d enemies still counted, %d KAREN gone by its age\n",
                    p.watchClock, static_cast<unsigned long long>(p.lastFrame - p.watchFrame + 1),
                    p.countWhileWatching, karensGone);
    }
    if (run.options.timeline && p.phase <= 4) {
      std::printf("         enemies");
      for (int k = 0; k < 12; ++k) std::printf(" %4.1f", p.timelineEnemies[k] / 200.0);
      std::printf("\n         bullets");
      for (int k = 0; k < 12; ++k) std::printf(" %4d", p.timelineBullets[k] / 200);
      std::printf("\n");
    }
    if (!run.options.types) continue;
    for (const auto& [type, t] : p.types) {
      const int ended = t.shotDown + t.died + t.gone;
      std::printf("         %d: spawned %d, shot down %d, died %d, gone %d, left %d, lived %d frames\n", type, t.spawned,
                  t.shotDown, t.died, t.gone, t.spawned - ended, ended ? t.frames / ended : 0);
    }
  }
}

void PrintBosses(const Run& run) {
  if (!run.bosses.empty())
    std::printf("boss   (frames: from its spawn to its end, from the first frame it could be hit; bullets: the most "
                "alive at once; then how it ended)\n");
  for (const BossFight& b : run.bosses) {
    const unsigned long long frames = b.lastFrame - b.firstFrame + 1;
    const unsigned long long fight = b.hittable ? b.lastFrame - b.hittableFrame + 1 : 0;
    char met[32];
    if (b.othersAtSpawn == 0) {
      std::snprintf(met, sizeof met, "alone");
    } else {
      std::snprintf(met, sizeof met, "with %d more", b.othersAtSpawn);
    }
    const char* name = BossNames[b.type - OBJ_ENEMY_FIRST];
    std::printf("%d/%d %d %-21s at clock %5d %-11s frames %6llu, hittable for %6llu; bullets %4d; lives lost %d, "
                "bombs %d; hp left %d of %d; %s\n",
                b.area, b.phase, b.type, name[0] ? name : "(puzzle host)", b.spawnClock, met, frames, fight,
                b.peakBullets, b.livesLost, b.bombs, b.hp, b.maxHp, BossEnd(b));
  }
  if (run.puzzle.seen)
    std::printf("puzzle blocks %d, %zu of them burst in lines\n", run.puzzle.blocks, run.puzzle.bursting.size());
}

// The closing line: the game in one line for a script, ending in how it
// ended: quit (the areas to play were over), cleared (the ending reached),
// over, or closed.
void PrintGame(const Run& run, const GameChoice& g, const hs::Session& session) {
  int killed = 0, areas = 0, lastArea = 0;
  size_t bosses = 0;
  for (const BossFight& b : run.bosses) {
    if (IsWreckForm(b.type)) continue;
    bosses += 1;
    killed += !std::strcmp(BossEnd(b), "killed");
  }
  for (const PhaseStats& p : run.phases)
    if (p.area != lastArea) {
      lastArea = p.area;
      areas += 1;
    }
  const char* mode = g.start.mode == hs::GameStart::PRACTICE ? "practice"
                     : g.start.mode == hs::GameStart::MISSION ? "mission"
                     : g.start.mode == hs::GameStart::ETERNAL_BABEL ? "babel"
                                                                    : "new-game";
  char puzzle[48] = "-";
  if (run.puzzle.seen)
    std::snprintf(puzzle, sizeof puzzle, "%d (%zu in lines)", run.puzzle.blocks, run.puzzle.bursting.size());
  char who[32];
  if (g.start.mode == hs::GameStart::MISSION || g.start.mode == hs::GameStart::ETERNAL_BABEL)
    std::snprintf(who, sizeof who, "character %d", g.start.character);
  else
    std::snprintf(who, sizeof who, "player %d:%d", g.start.players[0].character, g.start.players[0].weapon);
  std::printf("game %s %s %dfps %s: areas %d, phases %zu, bosses killed %d/%zu, lives lost %d, bombs %d, "
              "puzzle blocks %s, frames %llu, %s\n",
              mode, DIFFICULTY_NAMES[g.difficulty], g.fps, who, areas,
              run.phases.size(), killed, bosses, MissCount - run.missesAtStart,
              BombCount + AutoBombCount - run.bombsAtStart, puzzle, static_cast<unsigned long long>(session.last.frame),
              run.quitting ? "quit" : !session.ended ? "closed" : GameCleared ? "cleared" : "over");
}

std::string AbsolutePath(const char* path) {
  if (!path || !*path) path = ".";
  char resolved[4096];
  return realpath(path, resolved) ? std::string(resolved) : std::string(path);
}

// The folder an option names, as an absolute path (a relative one is taken
// from where the playtest was started, before it enters --data), once a
// file could be made in it; a folder that cannot be written ends the run
// before the game.
std::string WritableFolder(const char* option, const char* path) {
  char resolved[4096];
  std::string why;
  if (!realpath(path, resolved)) {
    why = std::strerror(errno);
  } else {
    std::string probe = std::string(resolved) + "/.playtest_XXXXXX";
    const int fd = mkstemp(probe.data());
    if (fd < 0) {
      why = std::strerror(errno);
    } else {
      close(fd);
      unlink(probe.c_str());
      return resolved;
    }
  }
  std::fprintf(stderr, "playtest: %s %s: cannot write there: %s\n", option, path, why.c_str());
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  const char* dataDir = nullptr;
  const char* shotsDir = nullptr;
  const char* saveDir = nullptr;
  int practiceArea = 0, babelCharacter = -1, mission = -1, missionCharacter = 0;
  uint64_t seed = 1;
  GameChoice game;
  PresetPlayer players[2] = {{1, 0}, {0, 0}};
  Run run;
  bool lastAreaGiven = false, seedGiven = false;
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) Usage(std::string(a) + " needs a value");
      return argv[++i];
    };
    if (!std::strcmp(a, "--help")) {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (!std::strcmp(a, "--data")) dataDir = value();
    else if (!std::strcmp(a, "--input")) {
      const char* v = value();
      if (!std::strcmp(v, "random")) run.options.goodPlayer = false;
      else if (!std::strcmp(v, "good")) run.options.goodPlayer = true;
      else Refuse(a, v, "random or good");
    } else if (!std::strcmp(a, "--difficulty")) {
      const char* v = value();
      if (!ta::ReadNumber(v, 0, 3, game.difficulty)) Refuse(a, v, "0..3");
    } else if (!std::strcmp(a, "--fps")) {
      const char* v = value();
      if (!ta::ReadNumber(v, 30, 60, game.fps) || (game.fps != 60 && game.fps != 30)) Refuse(a, v, "60 or 30");
    } else if (!std::strcmp(a, "--seed")) {
      const char* v = value();
      if (!ta::ReadNumber(v, 1, UINT64_MAX, seed)) Refuse(a, v, "a seed of 1 or more");
      seedGiven = true;
    } else if (!std::strcmp(a, "--player")) {
      const char* v = value();
      if (!ta::ReadPair(v, 1, 3, 0, 9, players[0].character, players[0].weapon))
        Refuse(a, v, "C:W, a character 1..3 and a weapon 0..9");
    } else if (!std::strcmp(a, "--practice")) {
      const char* v = value();
      if (!ta::ReadNumber(v, 1, 5, practiceArea)) Refuse(a, v, "an area 1..5");
    } else if (!std::strcmp(a, "--last-area")) {
      const char* v = value();
      if (!ta::ReadNumber(v, 1, 5, run.options.lastArea)) Refuse(a, v, "an area 1..5");
      lastAreaGiven = true;
    } else if (!std::strcmp(a, "--babel")) {
      const char* v = value();
      if (!ta::ReadNumber(v, 0, 2, babelCharacter)) Refuse(a, v, "a character 0..2");
    } else if (!std::strcmp(a, "--mission")) {
      const char* v = value();
      if (!ta::ReadPair(v, 0, 47, 0, 2, mission, missionCharacter) || !IsMissionNumber(mission))
        Refuse(a, v, "N:C, a mission the challenge offers (0..47 but 5 and 13) and a character 0..2");
    } else if (!std::strcmp(a, "--shots")) shotsDir = value();
    else if (!std::strcmp(a, "--shot-at")) {
      const char* v = value();
      uint64_t frame = 0;
      if (!ta::ReadNumber(v, 1, UINT64_MAX, frame)) Refuse(a, v, "a game frame of 1 or more");
      run.options.shotFrames.push_back(frame);
    } else if (!std::strcmp(a, "--types")) run.options.types = true;
    else if (!std::strcmp(a, "--timeline")) run.options.timeline = true;
    else if (!std::strcmp(a, "--save")) saveDir = value();
    else Usage(std::string("unknown option ") + a);
  }
  if ((practiceArea > 0) + (babelCharacter >= 0) + (mission >= 0) > 1)
    Usage("one game at a time: --practice, --babel and --mission exclude each other");
  if (lastAreaGiven && (practiceArea > 0 || babelCharacter >= 0 || mission >= 0))
    Usage("--last-area goes with a new game");
  if (seedGiven && run.options.goodPlayer) Usage("--seed goes with --input random");
  if (!run.options.shotFrames.empty() && !shotsDir) Usage("--shot-at goes with --shots");
  const std::string dataPath = AbsolutePath(dataDir);
  if (shotsDir) run.options.shotsDir = WritableFolder("--shots", shotsDir);
  if (saveDir) run.options.saveDir = WritableFolder("--save", saveDir);
  if (dataDir && chdir(dataDir) != 0) {
    std::fprintf(stderr, "playtest: cannot enter the --data folder %s: %s\n", dataDir, std::strerror(errno));
    return 2;
  }

  const bool practice = practiceArea > 0;
  if (practice) run.options.lastArea = practiceArea;
  if (babelCharacter >= 0 || mission >= 0) {
    run.options.lastArea = 99;   // these modes are one area that ends the game
    game.start.mode = mission >= 0 ? hs::GameStart::MISSION : hs::GameStart::ETERNAL_BABEL;
    game.start.mission = mission;
    game.start.character = mission >= 0 ? missionCharacter : babelCharacter;
  } else {
    game.start.mode = practice ? hs::GameStart::PRACTICE : hs::GameStart::NORMAL;
    game.start.players[0] = players[0];
    game.start.players[1] = players[1];
    game.start.area = practice ? practiceArea : 1;
  }
  if (!run.options.goodPlayer) game.seed = seed;

  hs::Session session;
  session.keepFrames = false;
  session.keepTraceEntries = false;
  session.joypads = hs::SESSION_JOYPADS;   // as the runner, which checks the replays
  session.random.seed = game.seed;
  const bool saving = !run.options.saveDir.empty();
  session.onFrame = [&run, saving](const hs::FrameDigest& d) {
    WatchPhase(run, d.frame);
    if (!saving) return;
    run.frames.push_back(d);
    if (d.frame == 1) run.firstDump = DumpReplayState();
  };
  if (!run.options.shotsDir.empty()) session.screenshotAtPump = ~0ull;   // keep the presented frames
  if (!hs::Start(session, !run.options.shotsDir.empty(), true)) {
    std::fprintf(stderr, "playtest: the start failed\n");
    return 1;
  }
  Current = &run;
  HeadlessSetFrameHook(Hook, nullptr);
  // The settings of the game (the runner's --difficulty, --fps and --no-story
  // set the same when it plays the replay back).
  Config.difficulty = game.difficulty;
  Config.frameRate = game.fps == 30 ? 1 : 0;
  Config.storyDemoOff = 1;
  run.missesAtStart = MissCount;
  run.bombsAtStart = BombCount + AutoBombCount;
  run.inGame = true;
  hs::RecordGameAs(session, game.start);
  run.inGame = false;
  int status = 0;
  if (saving && !SaveGame(run, dataPath, game, session)) {
    std::fprintf(stderr, "playtest: could not write into %s\n", run.options.saveDir.c_str());
    status = 1;
  }
  hs::Stop();

  PrintPhases(run);
  PrintBosses(run);
  PrintGame(run, game, session);
  if (run.picturesLost > 0) {
    std::fprintf(stderr, "playtest: %d pictures could not be written into %s\n", run.picturesLost,
                 run.options.shotsDir.c_str());
    status = 1;
  }
  return status;
}
