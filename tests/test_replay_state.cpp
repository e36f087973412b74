// The replay state registry: every mutable global of shell/, battle/,
// frontend/ and program/ is a row or named as not replay state (read from the built libraries' data
// symbols), every compared row reaches the digest, and the dump names pool
// slots by field.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "battle/pools.h"
#include "battle/replay_state.h"
#include "shell/random.h"

namespace {

// The libraries whose globals must be in the registry.
const char* const CHECKED_LIBRARIES[] = {"shell", "battle", "frontend", "program"};

struct DataSymbol {
  std::string name;   // demangled
  std::string file;   // "battle/game_state.cpp"
};

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  size_t b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The source of an object file of the library `folder`: the archive names
// only the file, which may sit in a room of the folder (battle/enemies/...).
std::string SourceOf(const std::string& folder, const std::string& file) {
  namespace fs = std::filesystem;
  const fs::path top = fs::path(KV_SOURCE_DIR) / folder;
  std::error_code error;
  if (!fs::exists(top / file, error))
    for (const fs::directory_entry& room : fs::directory_iterator(top, error))
      if (room.is_directory() && fs::exists(room.path() / file, error))
        return folder + "/" + room.path().filename().string() + "/" + file;
  return folder + "/" + file;
}

// The writable data symbols in `nm -A -C -f sysv --defined-only` output of
// the library `folder`: objects in .data or .bss (not the read-only
// relocated data), without the compiler's own.
std::vector<DataSymbol> WritableSymbols(const std::string& nmOutput, const std::string& folder) {
  std::vector<DataSymbol> symbols;
  size_t start = 0;
  while (start < nmOutput.size()) {
    size_t end = nmOutput.find('\n', start);
    if (end == std::string::npos) end = nmOutput.size();
    const std::string line = nmOutput.substr(start, end - start);
    start = end + 1;
    std::vector<std::string> columns;
    size_t from = 0;
    for (size_t bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1)
      columns.push_back(line.substr(from, bar - from));
    columns.push_back(line.substr(from));
    if (columns.size() < 7) continue;
    const std::string section = Trim(columns[6]);
    const bool writable = (section.rfind(".data", 0) == 0 || section.rfind(".bss", 0) == 0 ||
                           section.rfind(".tdata", 0) == 0 || section.rfind(".tbss", 0) == 0) &&
                          section.rfind(".data.rel.ro", 0) != 0;
    if (!writable || Trim(columns[3]).find("OBJECT") == std::string::npos) continue;
    // "libbattle.a:game_state.cpp.o:Name" (the name may hold colons).
    const std::string head = columns[0];
    const size_t first = head.find(':');
    const size_t second = first == std::string::npos ? std::string::npos : head.find(':', first + 1);
    if (second == std::string::npos) continue;
    std::string object = head.substr(first + 1, second - first - 1);
    if (object.size() > 2 && object.compare(object.size() - 2, 2, ".o") == 0) object.resize(object.size() - 2);
    const std::string name = Trim(head.substr(second + 1));
    if (name.rfind("guard variable for ", 0) == 0 || name.rfind("DW.ref.", 0) == 0) continue;
    symbols.push_back({name, SourceOf(folder, object)});
  }
  return symbols;
}

// The variable a row names: "Config" of "Config.frameRate".
std::string RowRoot(const char* name) { return std::string(name, std::strcspn(name, ".[")); }

// The symbols that neither a row nor an entry of NotReplayStateGlobals
// holds, each as a message that says where it goes.
std::vector<std::string> Unregistered(const std::vector<DataSymbol>& symbols) {
  std::set<std::string> roots;
  for (int i = 0; i < ReplayStateRowCount; i++) roots.insert(RowRoot(ReplayStateRows[i].name));
  std::vector<std::string> faults;
  for (const DataSymbol& s : symbols) {
    if (roots.count(s.name)) continue;
    bool allowed = false;
    for (int i = 0; i < NotReplayStateCount; i++)
      allowed |= s.name == NotReplayStateGlobals[i].symbol && s.file == NotReplayStateGlobals[i].file;
    if (allowed) continue;
    const bool fileLocal = s.name.find("::") != std::string::npos;
    // The battle cannot name what the layers above it define.
    if (s.file.rfind("frontend/", 0) == 0 || s.file.rfind("program/", 0) == 0) {
      faults.push_back(s.file + " defines the mutable global `" + s.name +
                       "`, which the replay state registry does not hold: when a game reads it, move it into the "
                       "battle's state (battle/game_state.cpp) and add its STATE_ROW to ReplayStateRows in "
                       "battle/replay_state.cpp; otherwise add an entry with the reason to NotReplayStateGlobals "
                       "there.");
      continue;
    }
    faults.push_back(s.file + " defines the mutable global `" + s.name +
                     "`, which the replay state registry does not hold: " +
                     (fileLocal ? std::string("make it a named global and add its STATE_ROW")
                                : "add STATE_ROW(" + s.name + ")") +
                     " to ReplayStateRows in battle/replay_state.cpp (STATE_NOTE when a replay need not reproduce "
                     "it), or, when it is not game state, an entry with the reason to NotReplayStateGlobals there.");
  }
  return faults;
}

std::string RunNm(const std::string& library) {
  const std::string command = "nm -A -C -f sysv --defined-only '" + library + "' 2>/dev/null";
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

TEST(ReplayState, CheckNamesAnUnregisteredGlobalAndWhereItGoes) {
  const std::string nm =
      "libbattle.a:enemies.cpp.o:NewGlobal      |0000000000000000|   B  |            OBJECT|0000000000000004|     |.bss\n"
      "libbattle.a:enemies.cpp.o:(anonymous namespace)::Hidden|0000000000000008|   b  |            OBJECT|"
      "0000000000000004|     |.bss\n"
      "libbattle.a:enemies.cpp.o:ReadOnlyTable  |0000000000000000|   d  |            OBJECT|0000000000000010|     "
      "|.data.rel.ro.local\n"
      "libbattle.a:enemies.cpp.o:guard variable for Foo()::x|0000000000000010|   b  |            OBJECT|"
      "0000000000000008|     |.bss\n"
      "libbattle.a:pools.cpp.o:ActorPool      |0000000000000000|   B  |            OBJECT|0000000000004000|     |.bss\n"
      "libbattle.a:object_dispatch.cpp.o:UpdateTable|0000000000000000|   B  |            OBJECT|0000000000008000|"
      "     |.bss\n";
  std::vector<DataSymbol> symbols = WritableSymbols(nm, "battle");
  ASSERT_EQ(symbols.size(), 4u);
  const std::string frontendNm =
      "libfrontend.a:title_menu.cpp.o:NewMenuState   |0000000000000000|   B  |            OBJECT|0000000000000004|"
      "     |.bss\n"
      "libfrontend.a:title_menu.cpp.o:LastTitleChoice|0000000000000004|   B  |            OBJECT|0000000000000004|"
      "     |.bss\n";
  for (const DataSymbol& s : WritableSymbols(frontendNm, "frontend")) symbols.push_back(s);
  ASSERT_EQ(symbols.size(), 6u);
  const std::vector<std::string> faults = Unregistered(symbols);
  ASSERT_EQ(faults.size(), 3u);
  EXPECT_NE(faults[0].find("battle/enemies.cpp defines the mutable global `NewGlobal`"), std::string::npos);
  EXPECT_NE(faults[0].find("STATE_ROW(NewGlobal)"), std::string::npos);
  EXPECT_NE(faults[1].find("`(anonymous namespace)::Hidden`"), std::string::npos);
  EXPECT_NE(faults[1].find("make it a named global"), std::string::npos);
  // A screen's global: moved down when a game reads it, else an entry.
  EXPECT_NE(faults[2].find("frontend/title_menu.cpp defines the mutable global `NewMenuState`"), std::string::npos);
  EXPECT_NE(faults[2].find("move it into the battle's state"), std::string::npos);
  EXPECT_EQ(faults[2].find("STATE_ROW(NewMenuState)"), std::string::npos);
}

#ifdef KV_BUILD_DIR
TEST(ReplayState, EveryMutableGlobalOfTheGameIsRegistered) {
  std::vector<DataSymbol> all;
  for (const char* library : CHECKED_LIBRARIES) {
    const std::string path = std::string(KV_BUILD_DIR) + "/lib" + library + ".a";
    const std::string nm = RunNm(path);
    ASSERT_FALSE(nm.empty()) << "no symbols read from " << path << " (is nm installed?)";
    const std::vector<DataSymbol> symbols = WritableSymbols(nm, library);
    all.insert(all.end(), symbols.begin(), symbols.end());
  }
  ASSERT_GT(all.size(), 20u);
  for (const std::string& fault : Unregistered(all)) ADD_FAILURE() << fault;
  // An entry for a global that no longer exists is removed with it.
  for (int i = 0; i < NotReplayStateCount; i++) {
    bool found = false;
    for (const DataSymbol& s : all) found |= s.name == NotReplayStateGlobals[i].symbol && s.file == NotReplayStateGlobals[i].file;
    EXPECT_TRUE(found) << NotReplayStateGlobals[i].file << " no longer defines `" << NotReplayStateGlobals[i].symbol
                       << "`: remove its entry from NotReplayStateGlobals";
  }
}
#endif

// Changing the last element of every compared row, or a free slot's stale
// word in a pool, changes the digest; a noted row does not.
TEST(ReplayState, EveryComparedRowReachesTheDigest) {
  const uint64_t before = ReplayStateDigest();
  for (int i = 0; i < ReplayStateRowCount; i++) {
    const StateRow& row = ReplayStateRows[i];
    SCOPED_TRACE(row.name);
    uint8_t* bytes = static_cast<uint8_t*>(const_cast<void*>(row.at));
    size_t at = 0;
    if (row.type >= STATE_ACTOR_POOL) {
      at = (static_cast<size_t>(POOL_FIELDS - 1) * row.count + row.count - 1) * 4;   // last field, last slot
    } else {
      at = static_cast<size_t>(row.count - 1) * (row.type == STATE_BOOL ? 1 : 4);
    }
    const uint8_t saved = bytes[at];
    bytes[at] = row.type == STATE_BOOL ? !saved : static_cast<uint8_t>(saved ^ 0x40);
    const uint64_t changed = ReplayStateDigest();
    bytes[at] = saved;
    if (row.noted) {
      EXPECT_EQ(changed, before);
    } else {
      EXPECT_NE(changed, before);
    }
  }
  EXPECT_EQ(ReplayStateDigest(), before);
}

// Story pictures show only while recording: the area controller's picture
// is noted, the same field of any other object is compared.
TEST(ReplayState, TheControllersStoryPictureIsNoted) {
  ResetActors();
  ActorPool.field[CTRL_TYPE][6] = OBJ_AREA_CONTROLLER;
  ActorPool.field[ACTOR_TYPE][7] = 520;
  const uint64_t before = ReplayStateDigest();
  ActorPool.field[CTRL_STORY_PICTURE][6] = 4003;
  EXPECT_EQ(ReplayStateDigest(), before);
  ActorPool.field[ACTOR_LAST_HITTER][7] = 5;
  EXPECT_NE(ReplayStateDigest(), before);
  const std::string dump = DumpReplayState();
  EXPECT_NE(dump.find("\n~ActorPool[6].CTRL_STORY_PICTURE = 4003\n"), std::string::npos);
  EXPECT_NE(dump.find("\nActorPool[7].ACTOR_LAST_HITTER = 5\n"), std::string::npos);
  ResetActors();
}

TEST(ReplayState, DumpNamesPoolSlotsByFieldAndTheGeneratorByWord) {
  ResetActors();
  ActorPool.field[PLAYER_TYPE][5] = OBJ_PLAYER;
  ActorPool.field[PLAYER_POS_X][5] = 320;
  ActorPool.field[CTRL_TYPE][6] = OBJ_AREA_CONTROLLER;
  ActorPool.field[CTRL_AREA_CLOCK][6] = -200;
  ActorPool.field[ACTOR_HP][9] = 7;   // a stale word of a free slot
  SeedRandom(4357);
  const std::string dump = DumpReplayState();
  for (const char* line :
       {"ActorPool[5].PLAYER_POS_X = 320\n", "ActorPool[5].PLAYER_SCORE = 0\n", "ActorPool[6].CTRL_AREA_CLOCK = -200\n",
        "ActorPool[9].ACTOR_HP = 7\n", "RandomGenerator.readPosition = 0\n", "RandomGenerator.seeded = 1\n",
        "~ReplayPlayback = 0\n"}) {
    EXPECT_NE(dump.find(line), std::string::npos) << line;
  }
  EXPECT_NE(dump.find("RandomGenerator.state[623] = "), std::string::npos);
  EXPECT_EQ(dump.find("ActorPool[10]."), std::string::npos);   // an empty free slot prints nothing
  EXPECT_EQ(PoolFieldName(STATE_ACTOR_POOL, 600, ACTOR_REL_X), "ACTOR_REL_X/ACTOR_FIX_X");
  EXPECT_EQ(PoolFieldName(STATE_SHOT_POOL, OBJ_GEM, 26), "field 26");
  ResetActors();
}

}  // namespace
