// The stand-in asset set: the generator's files, and the whole set loaded
// headless the way the game loads it at start-up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/bitmap_font.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/loading_screen.h"
#include "shell/sound.h"
#include "shell/sprite_rects.h"
#include "support/game_folder.h"
#include "support/test_files.h"
#include "tools/assetgen/assetgen_core.h"
#include "tools/assetgen/made_list.h"
#include "tools/kvrun/headless_loading.h"

namespace {

using testfiles::ReadFileBytes;

uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

std::string Folder;

// The generated set lives as long as the test program.
class RemoveFolder : public ::testing::Environment {
 public:
  void TearDown() override { testfiles::RemoveFolder(Folder); }
};
const auto* const kRemoveFolder = ::testing::AddGlobalTestEnvironment(new RemoveFolder);

class AssetSet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!Folder.empty()) return;
    std::string error;
    ASSERT_EQ(assetgen::GenerateAssetsInTempFolder("kv_assets_", Folder, error), 62) << error;
  }
};

TEST_F(AssetSet, EveryFileWithItsFormat) {
  for (int i = 0; i < LOADED_IMAGE_FILES; i++) {
    std::vector<uint8_t> b = ReadFileBytes<uint8_t>(Folder + "/" + ImageFileNames[i]);
    ASSERT_GT(b.size(), 33u) << ImageFileNames[i];
    // masked signature, then the rest of a PNG: its header chunk gives the size
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 8),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x0D, 0x0A, 0x1A, 0x0A}));
    EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "IHDR");
    const uint32_t w = BigEndian(b, 16), h = BigEndian(b, 20);
    if (i < SHEET_IMAGES) {
      EXPECT_EQ(w, 1024u) << ImageFileNames[i];
      EXPECT_EQ(h, 1024u) << ImageFileNames[i];
    } else {
      EXPECT_EQ(w, 640u) << ImageFileNames[i];
      EXPECT_EQ(h, 480u) << ImageFileNames[i];
    }
  }
  for (int n = SOUND_EFFECT_FIRST; n <= SOUND_EFFECT_LAST; n++) {
    std::vector<uint8_t> b = ReadFileBytes<uint8_t>(Folder + "/" + SoundFileNames[n]);
    ASSERT_GT(b.size(), 44u) << SoundFileNames[n];
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), n == 33 ? "OggS" : "RIFF") << SoundFileNames[n];
  }
  for (int t = 0; t < MUSIC_TRACKS; t++) {
    std::vector<uint8_t> b = ReadFileBytes<uint8_t>(Folder + "/" + MusicFileNames[t]);
    ASSERT_GT(b.size(), 4u) << MusicFileNames[t];
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "OggS");
  }
  // the files never loaded are not written
  EXPECT_TRUE(ReadFileBytes<uint8_t>(Folder + "/" + ImageFileNames[17]).empty());
  EXPECT_TRUE(ReadFileBytes<uint8_t>(Folder + "/" + SoundFileNames[0]).empty());
}

TEST_F(AssetSet, SecondRunWritesTheSameBytes) {
  std::string again, error;
  ASSERT_EQ(assetgen::GenerateAssetsInTempFolder("kv_assets_", again, error), 62) << error;
  for (const std::string& name : testgame::DataFileNames()) EXPECT_EQ(ReadFileBytes<uint8_t>(Folder + "/" + name), ReadFileBytes<uint8_t>(again + "/" + name)) << name;
  testfiles::RemoveFolder(again);
}

// A folder holding data files of a player's own and missing others (one
// music file gone, as a player found): assetgen makes the missing ones and
// leaves every file already there byte for byte, whoever wrote it. With
// remake it also makes anew the files it wrote there itself and nobody
// changed since (here those of an earlier assetgen, listed with the bytes it
// wrote then), and still nothing else.
TEST_F(AssetSet, FilesAlreadyThereAreKeptAndTheMissingOnesMade) {
  enum Kind {
    OWN,        // the player's own, never listed
    MISSING,    // not there
    CHANGED,    // assetgen's stand-in, changed since: its line no longer matches
    EARLIER,    // an earlier assetgen's, as it wrote it
    LINKED,     // a link to a copy of the stand-in elsewhere, though listed
  };
  const struct {
    const char* name;
    Kind kind;
  } rows[] = {
      {"dat/kv01p.dat", OWN},   {"kvbgm0.ogg", OWN},      {"dat/kv12p.dat", OWN},
      {"kvbgm3.ogg", MISSING},  {"dat/kv02p.dat", MISSING},   // a sheet: drawn with the others, written alone
      {"se/se2.wav", MISSING},  {"se/se5.wav", CHANGED},  {"dat/kv13p.dat", EARLIER},
      {"se/se33.ogg", EARLIER}, {"se/se7.wav", LINKED},
  };
  // The bytes of a file put there in place of the stand-in.
  constexpr const char* PUT_THERE[] = {"own ", "", "changed ", "earlier ", ""};
  auto isRow = [&](const std::string& name) {
    for (const auto& row : rows)
      if (name == row.name) return true;
    return false;
  };
  const auto standIn = [&](const std::string& name) { return ReadFileBytes<uint8_t>(Folder + "/" + name); };
  const auto bytesOf = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };

  for (const bool remake : {false, true}) {
    SCOPED_TRACE(remake ? "remake" : "missing ones only");
    const std::string work = testfiles::MakeTempFolder("kv_assets_own_");
    ASSERT_FALSE(work.empty());
    std::filesystem::copy(Folder, work + "/set", std::filesystem::copy_options::recursive);
    const std::string set = work + "/set";
    made_list::MadeList list;
    list.path = set + "/" + assetgen::DATA_MADE_LIST;
    list.what = "pictures, sounds and music";
    std::string note, error;
    made_list::ReadMadeList(list, note);
    ASSERT_EQ(list.files.size(), 62u);
    int own = 0, missing = 0, earlier = 0;
    for (const auto& row : rows) {
      const std::string path = set + "/" + row.name;
      std::filesystem::remove(path);
      const std::string text = PUT_THERE[row.kind] + std::string(row.name);
      switch (row.kind) {
        case OWN: ASSERT_TRUE(testfiles::WriteFileBytes(path, text)); break;
        case MISSING: break;
        case CHANGED: ASSERT_TRUE(testfiles::WriteFileBytes(path, text)); break;
        case EARLIER:
          ASSERT_TRUE(testfiles::WriteFileBytes(path, text));
          list.Settle(row.name, made_list::Digest(bytesOf(text)));
          break;
        case LINKED:
          ASSERT_TRUE(testfiles::WriteFileBytes(work + "/linked", standIn(row.name)));
          std::filesystem::create_symlink(work + "/linked", path);
          break;
      }
      own += row.kind == OWN || row.kind == CHANGED || row.kind == LINKED;
      missing += row.kind == MISSING;
      earlier += row.kind == EARLIER;
    }
    ASSERT_TRUE(made_list::WriteMadeList(list, error)) << error;

    assetgen::Generated done;
    ASSERT_TRUE(assetgen::GenerateAssets(set, remake, done, error)) << error;
    const int untouched = 62 - static_cast<int>(std::size(rows));
    EXPECT_EQ(done.written, missing + (remake ? earlier + untouched : 0));
    EXPECT_EQ(done.remade, remake ? earlier + untouched : 0);
    EXPECT_EQ(done.kept, 62 - done.written);
    for (const auto& row : rows) {
      SCOPED_TRACE(row.name);
      const std::vector<uint8_t> now = ReadFileBytes<uint8_t>(set + "/" + row.name);
      switch (row.kind) {
        case OWN:
        case CHANGED: EXPECT_EQ(now, bytesOf(PUT_THERE[row.kind] + std::string(row.name))); break;
        case MISSING: EXPECT_EQ(now, standIn(row.name)); break;
        case EARLIER: EXPECT_EQ(now, remake ? standIn(row.name) : bytesOf(PUT_THERE[row.kind] + std::string(row.name))); break;
        case LINKED:
          EXPECT_TRUE(std::filesystem::is_symlink(set + "/" + row.name));
          EXPECT_EQ(now, standIn(row.name));
          break;
      }
    }
    for (const std::string& name : testgame::DataFileNames()) {
      if (isRow(name)) continue;
      EXPECT_EQ(ReadFileBytes<uint8_t>(set + "/" + name), standIn(name)) << name;
    }
    // What it wrote is listed as written; nothing is left half-written.
    made_list::ReadMadeList(list, note);
    for (const auto& row : rows) {
      if (row.kind != MISSING && !(remake && row.kind == EARLIER)) continue;
      EXPECT_EQ(list.files[row.name], std::vector<uint64_t>{made_list::Digest(standIn(row.name))}) << row.name;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(set))
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();

    // Once every file is there, another run writes nothing.
    ASSERT_TRUE(assetgen::GenerateAssets(set, false, done, error)) << error;
    EXPECT_EQ(done.written, 0);
    EXPECT_EQ(done.kept, 62);
    testfiles::RemoveFolder(work);
  }
}

// A run stopped once it has claimed a missing file's name on a file system
// without hard links, before the file fills it, leaves the claim (an empty
// file): the next run finishes that file as its own and lists it. An empty
// file that a player put at a name is still kept.
TEST_F(AssetSet, AFileWhoseNameWasClaimedByAStoppedRunIsFinished) {
  constexpr int STOPPED = 42;
  const std::string work = testfiles::MakeTempFolder("kv_assets_claim_");
  ASSERT_FALSE(work.empty());
  const std::string set = work + "/set";
  std::filesystem::copy(Folder, set, std::filesystem::copy_options::recursive);
  std::filesystem::remove(set + "/se/se2.wav");
  ASSERT_TRUE(testfiles::WriteFileBytes(set + "/se/se3.wav", ""));   // the player's

  const testfiles::ChildEnd stopped = testfiles::RunInChild(60, [&] {
    NewFileSeam.noHardLinks = true;
    NewFileSeam.claimed = [](const char*) { _exit(STOPPED); };
    assetgen::Generated done;
    std::string error;
    assetgen::GenerateAssets(set, false, done, error);
    return 1;
  });
  ASSERT_TRUE(stopped.Exited(STOPPED)) << stopped;
  ASSERT_EQ(ReadFileBytes<uint8_t>(set + "/se/se2.wav").size(), 0u);   // the claim, there and empty

  assetgen::Generated done;
  std::string error, note;
  ASSERT_TRUE(assetgen::GenerateAssets(set, false, done, error)) << error;
  EXPECT_EQ(done.written, 1);
  EXPECT_EQ(done.kept, 61);
  const std::vector<uint8_t> standIn = ReadFileBytes<uint8_t>(Folder + "/se/se2.wav");
  EXPECT_EQ(ReadFileBytes<uint8_t>(set + "/se/se2.wav"), standIn);
  EXPECT_EQ(ReadFileBytes<uint8_t>(set + "/se/se3.wav").size(), 0u);
  made_list::MadeList list;
  list.path = set + "/" + assetgen::DATA_MADE_LIST;
  made_list::ReadMadeList(list, note);
  EXPECT_EQ(list.files["se/se2.wav"], std::vector<uint64_t>{made_list::Digest(standIn)});
  for (const auto& entry : std::filesystem::recursive_directory_iterator(set))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  testfiles::RemoveFolder(work);
}

#ifdef KV_BUILD_DIR
// What assetgen finds in a player's folder where its own files go: links,
// named pipes, a folder in place of a list, a file in place of a folder, a
// disk that fills, the folders themselves reached through links. It writes
// nothing outside the folder and through nothing it did not make, never
// waits on a pipe, and a write that fails ends it with exit 1 naming the
// file, with the list whole as it was and the file not there. A stopped
// run's temporaries go, wherever it writes. Each case runs the program on a
// copy of a whole set (demonstrations included) missing one file, with a
// file outside the folder that links point at.
TEST_F(AssetSet, WritesOnlyItsOwnFilesWhateverHoldsTheirNames) {
  const std::string work = testfiles::MakeTempFolder("kv_assets_hostile_");
  ASSERT_FALSE(work.empty());
  const std::string program = std::string(KV_BUILD_DIR) + "/assetgen";
  const std::string base = work + "/base";
  std::filesystem::copy(Folder, base, std::filesystem::copy_options::recursive);
  ASSERT_EQ(std::system(("timeout 60 " + program + " " + base + " > /dev/null").c_str()), 0);
  const std::string outside = work + "/outside";
  // A process id that no longer runs, for a temporary left by a stopped run.
  const pid_t gone = testfiles::StartChild(5, [] { return 0; });
  ASSERT_TRUE(testfiles::WaitForChild(gone).Exited(0));

  enum Plant { NOTHING, LINK, PIPE, FOLDER, PLAIN };
  const struct Case {
    const char* what;
    const char* missing;     // the file taken out of the set
    const char* planted;     // where something is put, or nullptr
    Plant plant;
    const char* options;     // before the folder on the command line
    int limitKiB;            // no file can be written past this size (0: no limit)
    int status;              // the exit status required
    const char* said;        // required on standard error ("" nothing)
    bool made;               // the missing file is made
    bool stays;              // what was planted is still there as it was (a list's name is written anew)
    const char* linked = nullptr;      // "." (the set itself), "dat" or "se": a folder elsewhere, linked there
    const char* leftovers = nullptr;   // a stopped run's temporaries planted (# its process), each to go
  } cases[] = {
      {"a link at the data list", "dat/kv02p.dat", "dat/kvdata.made", LINK, "", 0, 0, "not a plain file", true, false},
      {"a pipe at the data list", "dat/kv02p.dat", "dat/kvdata.made", PIPE, "", 0, 0, "not a plain file", true, false},
      {"a folder at the data list", "dat/kv02p.dat", "dat/kvdata.made", FOLDER, "", 0, 1, "cannot write", false, true},
      {"a link at a temporary's name", "dat/kv02p.dat", "dat/kv02p.dat.part", LINK, "", 0, 0, "", true, true},
      {"a link left at a stopped run's temporary", "se/se5.wav", "se/se5.wav.#.tmp", LINK, "", 0, 0, "", true, false},
      {"a pipe at a temporary's name", "dat/kv03p.dat", "dat/kv03p.dat.part", PIPE, "", 0, 0, "", true, true},
      {"a link at the demonstrations' list", "dat/kvdemo02.rpy", "dat/kvdemo.made", LINK, "--demos", 0, 0,
       "not a plain file", true, false},
      {"a pipe at the demonstrations' list", "dat/kvdemo02.rpy", "dat/kvdemo.made", PIPE, "--demos", 0, 0,
       "not a plain file", true, false},
      {"a pipe at a demonstration's name", "dat/kvdemo03.rpy", "dat/kvdemo03.rpy", PIPE, "--demos", 0, 0, "", false, true},
      {"the data list cannot be written", "dat/kv01p.dat", nullptr, NOTHING, "", 1, 1, "cannot write #/dat/kvdata.made",
       false, false},
      {"a data file cannot be written", "dat/kv01p.dat", nullptr, NOTHING, "", 4, 1, "cannot write #/dat/kv01p.dat",
       false, false},
      {"a demonstration cannot be written", "dat/kvdemo01.rpy", nullptr, NOTHING, "--demos", 40, 1,
       "cannot write #/dat/kvdemo01.rpy", false, false},
      {"a plain file in place of dat", "dat/kvdemo01.rpy", "dat", PLAIN, "--demos", 0, 1, "#/dat is not a folder",
       false, true},
      {"the set reached through a link", "kvbgm3.ogg", nullptr, NOTHING, "", 0, 0, "", true, false, ".",
       "kvbgm0.ogg.#.tmp dat/kv01p.dat.#.tmp se/se1.wav.#.tmp"},
      {"dat reached through a link", "dat/kv02p.dat", nullptr, NOTHING, "", 0, 0, "", true, false, "dat",
       "dat/kv01p.dat.#.tmp dat/kvdata.made.#.tmp dat/kvdemo01.rpy.#.tmp dat/kvdemo.made.#.tmp"},
      {"se reached through a link", "se/se2.wav", nullptr, NOTHING, "", 0, 0, "", true, false, "se",
       "se/se1.wav.#.tmp"},
  };
  const auto replace = [](std::string text, const std::string& with) {
    const size_t at = text.find('#');
    return at == std::string::npos ? text : text.replace(at, 1, with);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string set = work + "/set", elsewhere = work + "/elsewhere";
    testfiles::RemoveFolder(set);
    testfiles::RemoveFolder(elsewhere);
    std::filesystem::copy(base, set, std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
    if (c.linked != nullptr) {
      const std::string linked = std::string(c.linked) == "." ? set : set + "/" + c.linked;
      std::filesystem::rename(linked, elsewhere);
      std::filesystem::create_directory_symlink(elsewhere, linked);
    }
    std::vector<std::string> leftovers;
    std::istringstream names(c.leftovers != nullptr ? c.leftovers : "");
    for (std::string name; names >> name;) {
      leftovers.push_back(set + "/" + replace(name, std::to_string(gone)));
      ASSERT_TRUE(testfiles::WriteFileBytes(leftovers.back(), "cut short"));
    }
    ASSERT_TRUE(testfiles::WriteFileBytes(outside, "outside"));
    const bool demo = std::string(c.missing).find("kvdemo") != std::string::npos;
    const std::string listPath = set + (demo ? "/dat/kvdemo.made" : "/dat/kvdata.made");
    const std::vector<uint8_t> listBefore = ReadFileBytes<uint8_t>(listPath);
    const std::vector<uint8_t> standIn = ReadFileBytes<uint8_t>(base + "/" + c.missing);
    std::filesystem::remove(set + "/" + c.missing);
    const std::string planted = c.planted ? set + "/" + replace(c.planted, std::to_string(gone)) : "";
    if (c.plant != NOTHING) std::filesystem::remove_all(planted);
    if (c.plant == PLAIN) {
      ASSERT_TRUE(testfiles::WriteFileBytes(planted, "a file"));
    }
    if (c.plant == LINK) std::filesystem::create_symlink(outside, planted);
    if (c.plant == PIPE) {
      ASSERT_EQ(mkfifo(planted.c_str(), 0644), 0);
    }
    if (c.plant == FOLDER) std::filesystem::create_directory(planted);

    // ulimit -f counts KiB; SIGXFSZ ignored, a write past it fails (EFBIG).
    const std::string limit = c.limitKiB > 0 ? "trap '' XFSZ; ulimit -f " + std::to_string(c.limitKiB) + "; " : "";
    const std::string command = "timeout 30 bash -c \"" + limit + "exec " + program + " " + c.options + " " + set +
                                "\" > " + work + "/out 2> " + work + "/err < /dev/null";
    const int status = std::system(command.c_str());
    const std::vector<char> err = ReadFileBytes<char>(work + "/err");
    const std::string said(err.begin(), err.end());
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << said;   // 124: it waited on a pipe until stopped
    if (*c.said) {
      EXPECT_NE(said.find(replace(c.said, set)), std::string::npos) << said;
    } else {
      EXPECT_EQ(said, "");
    }

    EXPECT_EQ(ReadFileBytes<char>(outside), (std::vector<char>{'o', 'u', 't', 's', 'i', 'd', 'e'}));
    if (c.plant != NOTHING) {
      const auto kind = std::filesystem::symlink_status(planted).type();
      const auto plantedKind = c.plant == LINK     ? std::filesystem::file_type::symlink
                               : c.plant == PIPE   ? std::filesystem::file_type::fifo
                               : c.plant == FOLDER ? std::filesystem::file_type::directory
                                                   : std::filesystem::file_type::regular;
      EXPECT_EQ(kind == plantedKind, c.stays) << planted;
    }
    const std::string made = set + "/" + c.missing;
    if (c.made) {
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(made)));
      EXPECT_EQ(ReadFileBytes<uint8_t>(made), standIn);
      // Listed by its bytes, in a list that is a plain file of its own.
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(listPath)));
      made_list::MadeList list;
      list.path = listPath;
      std::string note;
      made_list::ReadMadeList(list, note);
      const std::string name = demo ? std::string(c.missing).substr(4) : c.missing;
      EXPECT_TRUE(list.Lists(name, made_list::Digest(standIn))) << name;
    } else if (c.planted == nullptr || made != planted) {
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(made)));
    }
    if (c.limitKiB > 0) {
      EXPECT_EQ(ReadFileBytes<uint8_t>(listPath), listBefore);
    }
    // "not ours" only for something at a demonstration's name.
    const std::vector<char> outBytes = ReadFileBytes<char>(work + "/out");
    std::istringstream lines(std::string(outBytes.begin(), outBytes.end()));
    bool notOursSaid = false;
    for (std::string line; std::getline(lines, line);) {
      const size_t at = line.find(": not ours");
      if (at == std::string::npos) continue;
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(set + "/dat/" + line.substr(0, at)))) << line;
      notOursSaid |= made == planted && line.starts_with("kvdemo03.rpy: not ours");
    }
    EXPECT_EQ(notOursSaid, made == planted);
    // Nothing half-written is left, nor a stopped run's temporary.
    for (const std::string& leftover : leftovers)
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(leftover))) << leftover;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             set, std::filesystem::directory_options::follow_directory_symlink))
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
  testfiles::RemoveFolder(work);
}
#endif

// Music loops are periodic: the step from the last sample back to the first
// is no bigger than the steps inside the loop, so the seam does not click.
TEST(MusicLoop, SeamIsNoBiggerThanAnyStepInside) {
  for (int t = 0; t < MUSIC_TRACKS; t++) {
    std::vector<int16_t> pcm = assetgen::SynthesizeTrack(t);
    ASSERT_GT(pcm.size(), 1000u);
    int largest = 0;
    for (size_t i = 1; i < pcm.size(); i++) largest = std::max(largest, std::abs(pcm[i] - pcm[i - 1]));
    EXPECT_LE(std::abs(pcm.front() - pcm.back()), largest) << "track " << t;
    EXPECT_GT(largest, 1000) << "track " << t << " is not silent";
  }
}

// The whole set loaded as start-up loads it, headless.
class LoadedSet : public AssetSet {
 protected:
  static void SetUpTestSuite() {
    AssetSet::SetUpTestSuite();
    ASSERT_TRUE(testfiles::EnterFolder(Work, Folder));
    HeadlessOptions options;
    options.trace = true;
    HeadlessStart(options);
    ASSERT_EQ(StartDxLib(), 0);
    headless_loading::BeginLoading();
    LoadGraphics();
    FramesAfterImages = FrameCounter;
    StepAfterImages = LoadingStep;
    LoadSoundEffects();
    LoadMusic();
  }
  static void TearDownTestSuite() {
    EndDxLib();
    testfiles::ReturnFromFolder(Work);
  }
  static inline testfiles::WorkFolder Work;
  static inline int FramesAfterImages = 0;
  static inline int StepAfterImages = 0;
};

TEST_F(LoadedSet, EveryCellIsCutWithItsSize) {
  for (int k = 0; k < SHEET_IMAGES; k++) EXPECT_GT(SheetHandles[k], 0) << "sheet " << k;
  struct Table {
    const SpriteRect* rows;
    int count, first;
  };
  for (const Table& t : {Table{SpriteRectsA, SPRITE_RECTS_A_ROWS, SPRITE_RECTS_A_FIRST},
                         Table{SpriteRectsB, SPRITE_RECTS_B_ROWS, SPRITE_RECTS_B_FIRST},
                         Table{SpriteRectsC, SPRITE_RECTS_C_ROWS, SPRITE_RECTS_C_FIRST},
                         Table{SpriteRectsD, SPRITE_RECTS_D_ROWS, SPRITE_RECTS_D_FIRST}}) {
    for (int i = 0; i < t.count; i++) {
      if (t.rows[i].w == 0) continue;
      int w = -1, h = -1;
      EXPECT_EQ(GetGraphSize(GraphHandles[t.first + i], &w, &h), 0) << "sprite " << t.first + i;
      EXPECT_EQ(w, t.rows[i].w) << "sprite " << t.first + i;
      EXPECT_EQ(h, t.rows[i].h) << "sprite " << t.first + i;
    }
    EXPECT_EQ(GraphHandles[t.first + t.count], 0) << "past the table of " << t.first;
  }
  for (int id : {0, 79, 768, 1023, 3584, 3647, 4060, 4065, 4070, 4095}) EXPECT_GT(GraphHandles[id], 0) << id;
  for (int k = 0; k < PICTURE_COUNT; k++) {
    int w = 0, h = 0;
    GetGraphSize(GraphHandles[PICTURE_FIRST + k], &w, &h);
    EXPECT_EQ(w * 1000 + h, 640480) << "picture " << PICTURE_FIRST + k;
  }
  EXPECT_EQ(GraphHandles[4076], 0);
  EXPECT_EQ(GraphHandles[4090], 0);
}

// Every table row is cut from its own sheet at its own place: table C from
// image 1, or from image 2 at y - 1024.
TEST_F(LoadedSet, EveryTableCellIsCutFromItsSheet) {
  struct Table {
    const char* name;
    const SpriteRect* rows;
    int count, first, firstSheet;
  };
  for (const Table& t : {Table{"A", SpriteRectsA, SPRITE_RECTS_A_ROWS, SPRITE_RECTS_A_FIRST, 0},
                         Table{"B", SpriteRectsB, SPRITE_RECTS_B_ROWS, SPRITE_RECTS_B_FIRST, 0},
                         Table{"C", SpriteRectsC, SPRITE_RECTS_C_ROWS, SPRITE_RECTS_C_FIRST, 1},
                         Table{"D", SpriteRectsD, SPRITE_RECTS_D_ROWS, SPRITE_RECTS_D_FIRST, 3}}) {
    SCOPED_TRACE(t.name);
    for (int i = 0; i < t.count; i++) {
      const SpriteRect& r = t.rows[i];
      if (r.w == 0) continue;
      int sheetImage = -1, image = -2, x = -1, y = -1;
      ASSERT_EQ(HeadlessGraphOrigin(SheetHandles[t.firstSheet + r.y / SHEET_SIZE], &sheetImage, nullptr, nullptr), 0);
      ASSERT_EQ(HeadlessGraphOrigin(GraphHandles[t.first + i], &image, &x, &y), 0) << "row " << i;
      EXPECT_EQ(image, sheetImage) << "row " << i;
      EXPECT_EQ(x, r.x) << "row " << i;
      EXPECT_EQ(y, r.y % SHEET_SIZE) << "row " << i;
    }
  }
}

TEST_F(LoadedSet, FilesOnDiskStayMasked) {
  for (int i = 0; i < LOADED_IMAGE_FILES; i++) {
    std::vector<uint8_t> b = ReadFileBytes<uint8_t>(ImageFileNames[i]);
    ASSERT_GE(b.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 4), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
  }
}

TEST_F(LoadedSet, LoadingScreenProgress) {
  // 17 image files, then one tick every 8 of the 551 counted steps
  EXPECT_EQ(FramesAfterImages, 17 + 551 / 8);
  EXPECT_EQ(StepAfterImages, 2);
  EXPECT_EQ(LoadingStep, 3);
  for (int n = SOUND_EFFECT_FIRST; n <= SOUND_EFFECT_LAST; n++) EXPECT_GT(SoundHandles[n], 0) << n;
  for (int t = 0; t < MUSIC_TRACKS; t++) EXPECT_GT(MusicHandles[t], 0) << t;
  EXPECT_EQ(CurrentTrack, NO_TRACK_LOADED);

  // The last start-up frame shows all six lines, the newest at y 450.
  LoadingStep += 1;
  HeadlessTraceClear();
  DrawLoadingScreen();
  std::vector<int> lineYs;
  const TraceEntry* e = HeadlessTraceEntries();
  for (int i = 0; i < HeadlessTraceCount(); i++)
    if (e[i].op == TRACE_STRING) lineYs.push_back(e[i].coords[1]);
  EXPECT_EQ(lineYs, (std::vector<int>{380, 394, 408, 422, 436, 450}));
  EXPECT_EQ(e[1].op, TRACE_GRAPH);  // the loading picture over the black
  EXPECT_EQ(e[1].handle, GraphHandles[SPRITE_LOADING_PICTURE]);
}

// The status panel's portrait box shows whose panel it is by her face, not
// by a number that would read as the player's.
TEST_F(LoadedSet, PanelsShowTheCharactersFace) {
  for (int sprite : {80, 130, 163}) {   // characters 1, 2, 3
    SCOPED_TRACE(sprite);
    int w = 0, h = 0;
    ASSERT_EQ(GetGraphSize(GraphHandles[sprite], &w, &h), 0);
    DrawRectangle(0, 0, 640, 480, GetColorValue(0, 0, 0), 1);
    DrawGraph(0, 0, GraphHandles[sprite], 1);
    FlipScreen();
    int skin = 0;
    for (int y = 3; y < h - 3; y++)
      for (int x = 3; x < 27; x++) {
        const int64_t px = HeadlessReadPixel(x, y);
        const int r = static_cast<int>((px >> 16) & 0xFF), g = static_cast<int>((px >> 8) & 0xFF),
                  b = static_cast<int>(px & 0xFF);
        skin += std::abs(r - 255) <= 2 && std::abs(g - 218) <= 2 && std::abs(b - 188) <= 2;
      }
    EXPECT_GT(skin, 20);
  }
}

// A test card of sprites and a line of text, checked by eye once; the draw
// trace digest keeps it from changing unnoticed.
TEST_F(LoadedSet, TestCard) {
  HeadlessTraceClear();
  SetDrawBrightness(255, 255, 255);
  DrawRectangle(0, 0, 640, 480, GetColorValue(16, 8, 32), 1);
  const int sprites[] = {1024, 1096, 1124, 2096, 2150, 2243, 92, 93, 98, 2052};
  for (int i = 0; i < 10; i++) DrawGraph(8 + 62 * i, 16, GraphHandles[sprites[i]], 1);
  for (int k = 0; k < 32; k++) DrawGraph(8 + 19 * k, 190, GraphHandles[768 + 4 * k], 1);
  DrawGraph(0, 240, GraphHandles[2048], 1);
  DrawText(16, 392, "KESTRAVAN STAND-IN 0123456789");
  DrawNumber(16, 420, -2024, 6);
  DrawWavyText(200, 420, "Loaded!");
  FlipScreen();
  const std::string shot = Folder + "/test_card.png";
  EXPECT_EQ(HeadlessSaveScreenshot(shot.c_str()), 0);
  EXPECT_EQ(HeadlessTraceDigest(), 5226278697748370829ull) << std::hex << HeadlessTraceDigest();
  // the glyph of 'K' shows white near its middle; a bullet's white core shows
  const int64_t k = HeadlessReadPixel(16 + 5, 392 + 8);
  EXPECT_GT(k & 0xFF, 0x80) << std::hex << k;
  const int64_t core = HeadlessReadPixel(8 + 16, 190 + 16);
  EXPECT_EQ(core, 0xFFFFFF) << std::hex << core;
}

}  // namespace
