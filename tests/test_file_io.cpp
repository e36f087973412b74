#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/config.h"
#include "shell/file_io.h"
#include "shell/graphics.h"
#include "shell/hiscore.h"
#include "shell/replay.h"
#include "shell/sound.h"
#include "support/game_folder.h"
#include "support/test_files.h"

namespace {

using testfiles::ReadFileBytes;
using testfiles::WriteFileBytes;

bool Exists(const char* path) { return std::filesystem::exists(path); }

// Each test runs in a fresh folder of its own, the game's folder stand-in.
class FileIoTest : public testfiles::InTempFolder {
 protected:
  FileIoTest() : InTempFolder("kvfileio") {}
};

TEST_F(FileIoTest, WritesWholeContentAndReplacesOldFile) {
  WriteFileBytes("data.bin", std::string(1000, 'x'));
  const char fresh[] = "new content";
  EXPECT_EQ(WriteWholeFile("data.bin", fresh, 11), 11);
  std::vector<char> got = ReadFileBytes("data.bin");
  EXPECT_EQ(std::string(got.begin(), got.end()), "new content");  // the longer old file is gone entirely
  EXPECT_FALSE(Exists(testfiles::SaveTemporaryOf("data.bin").c_str()));

  EXPECT_EQ(WriteWholeFile("empty.bin", nullptr, 0), 0);
  EXPECT_TRUE(Exists("empty.bin"));
  EXPECT_EQ(GetFileSizeByName("empty.bin"), 0);
}

TEST_F(FileIoTest, WritesIntoSubfolderAndReplacesReadOnlyFile) {
  std::filesystem::create_directory("replay");
  EXPECT_EQ(WriteWholeFile("replay/kvrpy001.rpy", "abcd", 4), 4);
  EXPECT_EQ(GetFileSizeByName("replay/kvrpy001.rpy"), 4);
  // A read-only old file is still replaced.
  chmod("replay/kvrpy001.rpy", 0444);
  EXPECT_EQ(WriteWholeFile("replay/kvrpy001.rpy", "efghij", 6), 6);
  EXPECT_EQ(GetFileSizeByName("replay/kvrpy001.rpy"), 6);
}

TEST_F(FileIoTest, RefusedArgumentsWriteNothing) {
  EXPECT_EQ(WriteWholeFile("a.bin", "x", -1), -1);
  EXPECT_EQ(WriteWholeFile("a.bin", nullptr, 4), -1);
  EXPECT_EQ(WriteWholeFile(nullptr, "x", 1), -1);
  EXPECT_FALSE(Exists("a.bin"));
}

// Every way a write can fail returns -1 and leaves the old file whole, with
// no temporary file left behind.
TEST_F(FileIoTest, FailedWriteKeepsOldFile) {
  const std::string old = "the player's old records";
  const std::string big(64 * 1024, 'n');

  // The folder does not exist.
  EXPECT_EQ(WriteWholeFile("missing/kvhiscore.dat", big.data(), 100), -1);
  EXPECT_FALSE(Exists("missing"));

  // The target is a folder: nothing can be renamed over it.
  std::filesystem::create_directory("folder");
  WriteFileBytes("folder/inside", old);
  EXPECT_EQ(WriteWholeFile("folder", big.data(), 100), -1);
  EXPECT_TRUE(std::filesystem::is_directory("folder"));
  EXPECT_EQ(ReadFileBytes("folder/inside").size(), old.size());
  EXPECT_FALSE(Exists(testfiles::SaveTemporaryOf("folder").c_str()));

  // The temporary cannot be created.
  WriteFileBytes("blocked.dat", old);
  std::filesystem::create_directory(testfiles::SaveTemporaryOf("blocked.dat"));
  EXPECT_EQ(WriteWholeFile("blocked.dat", big.data(), 100), -1);
  std::vector<char> kept = ReadFileBytes("blocked.dat");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), old);

  // The disk fills up in the middle of the write (a file-size limit makes
  // the writes fail part way).
  WriteFileBytes("full.dat", old);
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  void (*previousHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int result = WriteWholeFile("full.dat", big.data(), static_cast<int>(big.size()));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(result, -1);
  kept = ReadFileBytes("full.dat");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), old);
  EXPECT_FALSE(Exists(testfiles::SaveTemporaryOf("full.dat").c_str()));
}

TEST_F(FileIoTest, ReadOnlyFolderRefusesWrite) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  std::filesystem::create_directory("locked");
  WriteFileBytes("locked/kvconfig.cfg", "old");
  chmod("locked", 0555);
  EXPECT_EQ(WriteWholeFile("locked/kvconfig.cfg", "newer", 5), -1);
  chmod("locked", 0755);
  EXPECT_EQ(ReadFileBytes("locked/kvconfig.cfg").size(), 3u);
}

// Whatever holds the temporary's name beforehand is replaced, never written
// through: a link planted there, pointing at a file or at nothing, and a
// temporary a crash left behind.
TEST_F(FileIoTest, TheTemporaryIsCreatedAfreshNeverThroughALink) {
  const struct {
    const char* what;
    const char* linkTo;   // nullptr: a plain file at the temporary's name
  } cases[] = {
      {"a link to another file", "victim.txt"},
      {"a link to nothing yet", "created-through-the-link.txt"},
      {"a temporary left by a crash", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes("victim.txt", "someone else's file");
    WriteFileBytes("kvconfig.cfg", "old settings");
    if (c.linkTo) {
      ASSERT_EQ(symlink(c.linkTo, testfiles::SaveTemporaryOf("kvconfig.cfg").c_str()), 0);
    } else {
      WriteFileBytes(testfiles::SaveTemporaryOf("kvconfig.cfg"), "half a save");
    }
    EXPECT_EQ(WriteWholeFile("kvconfig.cfg", "new settings", 12), 12);
    std::vector<char> got = ReadFileBytes("kvconfig.cfg");
    EXPECT_EQ(std::string(got.begin(), got.end()), "new settings");
    got = ReadFileBytes("victim.txt");
    EXPECT_EQ(std::string(got.begin(), got.end()), "someone else's file");
    EXPECT_FALSE(Exists("created-through-the-link.txt"));
    EXPECT_FALSE(std::filesystem::is_symlink("kvconfig.cfg"));
    const std::string temporary = testfiles::SaveTemporaryOf("kvconfig.cfg");
    EXPECT_FALSE(Exists(temporary.c_str()) || std::filesystem::is_symlink(temporary));
  }
}

// A new file takes a name only where nothing holds it: a file, a link
// (dangling too) or a pipe at the name is left as it is, the write fails
// with EEXIST and no temporary is left; on a file system without hard links
// as well.
TEST_F(FileIoTest, ANewFileNeverTakesAHeldName) {
  enum Held { NOTHING, FILE, LINK, DANGLING_LINK, PIPE };
  for (const bool hardLinks : {true, false})
  for (const Held held : {NOTHING, FILE, LINK, DANGLING_LINK, PIPE}) {
    SCOPED_TRACE(testing::Message() << held << (hardLinks ? "" : " without hard links"));
    NewFileSeam.noHardLinks = !hardLinks;
    std::filesystem::remove("kv01p.dat");
    std::filesystem::remove("nothing-yet.txt");
    WriteFileBytes("victim.txt", "someone else's file");
    if (held == FILE) WriteFileBytes("kv01p.dat", "a player's own");
    if (held == LINK) {
      ASSERT_EQ(symlink("victim.txt", "kv01p.dat"), 0);
    }
    if (held == DANGLING_LINK) {
      ASSERT_EQ(symlink("nothing-yet.txt", "kv01p.dat"), 0);
    }
    if (held == PIPE) {
      ASSERT_EQ(mkfifo("kv01p.dat", 0644), 0);
    }
    errno = 0;
    const int written = WriteFileUnlessTaken("kv01p.dat", "stand-in", 8);
    if (held == NOTHING) {
      EXPECT_EQ(written, 8);
      const std::vector<char> got = ReadFileBytes("kv01p.dat");
      EXPECT_EQ(std::string(got.begin(), got.end()), "stand-in");
    } else {
      EXPECT_EQ(written, -1);
      EXPECT_EQ(errno, EEXIST);
    }
    if (held == FILE) {
      const std::vector<char> got = ReadFileBytes("kv01p.dat");
      EXPECT_EQ(std::string(got.begin(), got.end()), "a player's own");
    }
    EXPECT_EQ(std::filesystem::is_symlink("kv01p.dat"), held == LINK || held == DANGLING_LINK);
    EXPECT_EQ(std::filesystem::is_fifo(std::filesystem::symlink_status("kv01p.dat")), held == PIPE);
    const std::vector<char> victim = ReadFileBytes("victim.txt");
    EXPECT_EQ(std::string(victim.begin(), victim.end()), "someone else's file");
    EXPECT_FALSE(Exists("nothing-yet.txt"));
    EXPECT_FALSE(Exists(testfiles::SaveTemporaryOf("kv01p.dat").c_str()));
  }
  NewFileSeam = {};
}

// Opening for reading takes regular files only; a named pipe is refused at
// once (a blocking open would wait for a writer for ever).
TEST_F(FileIoTest, OpenRegularFileRefusesAllButFiles) {
  WriteFileBytes("file.bin", "abc");
  std::filesystem::create_directory("folder");
  ASSERT_EQ(symlink("file.bin", "link.bin"), 0);
  testfiles::PipeWatch pipe({"pipe.rpy"});
  const struct {
    const char* path;
    int error;   // 0: opens
  } cases[] = {{"file.bin", 0}, {"link.bin", 0}, {"nothing.bin", ENOENT}, {"folder", EISDIR}, {"pipe.rpy", ENODEV}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    errno = 0;
    std::FILE* f = OpenRegularFile(c.path);
    EXPECT_EQ(f != nullptr, c.error == 0);
    if (f == nullptr) {
      EXPECT_EQ(errno, c.error);
      continue;
    }
    char bytes[4] = {};
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, f), 3u);
    std::fclose(f);
  }
  EXPECT_FALSE(pipe.Blocked());
}

// Every loader of a file a player can place refuses a named pipe at its
// name without waiting: the settings and the records keep it aside and
// start afresh, replays, pictures, sounds and music are not loaded.
class FileLoaders : public testgame::GameFolder {};

TEST_F(FileLoaders, NamedPipesAreRefusedWithoutWaiting) {
  StartGame();
  std::filesystem::create_directories("replay");
  testfiles::PipeWatch pipes({"kvconfig.cfg", "kvhiscore.dat", "replay/kvrpy001.rpy", ImageFileNames[0],
                              "picture.png", SoundFileNames[1], MusicFileNames[0]});
  EXPECT_EQ(LoadConfig(), CONFIG_FILE_BYTES);
  EXPECT_EQ(LoadHiscore(), HISCORE_FILE_BYTES);
  EXPECT_EQ(LoadReplayFile("replay/kvrpy001.rpy", false), -1);
  EXPECT_EQ(LoadMaskedPng(0), -1);
  EXPECT_EQ(LoadGraphFile("picture.png"), -1);
  EXPECT_EQ(LoadSoundFile(SoundFileNames[1]), -1);
  SetSoundLoadMode(SOUND_LOAD_STREAM);
  EXPECT_EQ(LoadSoundFile(MusicFileNames[0]), -1);
  SetSoundLoadMode(SOUND_LOAD_MEMORY);
  EXPECT_FALSE(pipes.Blocked());
  for (const char* kept : {"kvconfig.cfg", "kvhiscore.dat"}) {
    SCOPED_TRACE(kept);
    EXPECT_TRUE(std::filesystem::is_fifo(std::string(kept) + ".bad"));
    EXPECT_TRUE(std::filesystem::is_regular_file(kept));
  }
}

TEST_F(FileIoTest, FileSizeOnlyForFiles) {
  WriteFileBytes("sized", std::string(1234, 'a'));
  std::filesystem::create_directory("dir");
  EXPECT_EQ(GetFileSizeByName("sized"), 1234);
  EXPECT_EQ(GetFileSizeByName("nothing"), -1);
  EXPECT_EQ(GetFileSizeByName("dir"), -1);
  EXPECT_EQ(GetFileSizeByName(nullptr), -1);
}

TEST_F(FileIoTest, MoveAsideNeverOverwritesEarlierCopies) {
  WriteFileBytes("kvhiscore.dat", "first");
  EXPECT_EQ(MoveFileAside("kvhiscore.dat"), 0);
  WriteFileBytes("kvhiscore.dat", "second");
  EXPECT_EQ(MoveFileAside("kvhiscore.dat"), 0);
  EXPECT_FALSE(Exists("kvhiscore.dat"));
  EXPECT_EQ(ReadFileBytes("kvhiscore.dat.bad").size(), 5u);
  EXPECT_EQ(ReadFileBytes("kvhiscore.dat.bad2").size(), 6u);
  EXPECT_EQ(MoveFileAside("kvhiscore.dat"), -1);  // nothing to move
}

}  // namespace

namespace {

// Two programs saving one file in one folder at once (two games started
// side by side): every save succeeds and the file always holds one whole
// save, never a mix or half of one.
TEST_F(FileIoTest, TwoProgramsSavingOneFileNeverSpoilEachOther) {
  const std::string mine(4096, 'a'), theirs(4096, 'b');
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    int failures = 0;
    for (int i = 0; i < 300; ++i) failures += WriteWholeFile("kvhiscore.dat", theirs.data(), 4096) != 4096;
    _exit(failures == 0 ? 0 : 1);
  }
  int failures = 0, mixed = 0;
  for (int i = 0; i < 300; ++i) {
    failures += WriteWholeFile("kvhiscore.dat", mine.data(), 4096) != 4096;
    const std::vector<char> got = ReadFileBytes("kvhiscore.dat");
    const std::string text(got.begin(), got.end());
    mixed += text != mine && text != theirs;
  }
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program's saves failed";
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(mixed, 0);
}

}  // namespace
