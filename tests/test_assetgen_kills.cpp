// assetgen stopped partway, the way a player stops it: Ctrl-C in a terminal
// (SIGINT to its whole process group) or SIGKILL to assetgen alone, at a
// moment seen in its folder or in /proc. Nothing of that run may live on,
// and a rerun must finish the set knowing every file it wrote as its own:
// each file listed with the digest of its bytes, none taken for the
// player's, no temporary left behind. A later build then records all six
// demonstrations anew.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "shell/graphics.h"
#include "shell/sound.h"
#include "support/game_folder.h"
#include "support/test_files.h"
#include "tools/assetgen/made_list.h"

extern char** environ;

namespace {

#ifdef KV_BUILD_DIR

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int DEMONSTRATIONS = 6;
constexpr const char* DATA_LIST = "dat/kvdata.made";
constexpr const char* DEMO_LIST = "dat/kvdemo.made";

std::string BuiltProgram() { return std::string(KV_BUILD_DIR) + "/assetgen"; }

// kvdemo01.rpy .. kvdemo06.rpy, for n from 0.
std::string DemoName(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "kvdemo%02d.rpy", n + 1);
  return name;
}

std::string ReadText(const std::string& path) {
  const std::vector<char> bytes = testfiles::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// The digest the lists hold of a file's bytes.
uint64_t DigestOf(const std::string& path) { return made_list::Digest(testfiles::ReadFileBytes<uint8_t>(path)); }

std::string Hex(uint64_t value) {
  char hex[24];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(value));
  return hex;
}

// A list as assetgen reads it: any of a name's lines makes its file ours.
made_list::MadeList ReadList(const std::string& path) {
  made_list::MadeList list;
  list.path = path;
  std::string note;
  made_list::ReadMadeList(list, note);
  EXPECT_EQ(note, "") << path;
  return list;
}

// The file is there and its bytes' digest stands on a line of its name
// (the data list names a file by its path in the set, the demonstrations'
// list by its name in dat/).
void ExpectListed(const std::string& path, const std::string& name, const std::string& listName,
                  const made_list::MadeList& list) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    ADD_FAILURE() << name << ": missing";
    return;
  }
  const uint64_t digest = DigestOf(path);
  EXPECT_TRUE(list.Lists(name, digest)) << name << " (digest " << Hex(digest) << "): not listed in " << listName;
}

// Every data file and demonstration there and listed as assetgen's, and no
// temporary of a write left in the folder, dat/ or se/.
void ExpectWholeSetListed(const std::string& folder) {
  const made_list::MadeList data = ReadList(folder + "/" + DATA_LIST);
  for (const std::string& name : testgame::DataFileNames()) ExpectListed(folder + "/" + name, name, DATA_LIST, data);
  const made_list::MadeList demos = ReadList(folder + "/" + DEMO_LIST);
  for (int n = 0; n < DEMONSTRATIONS; n++) ExpectListed(folder + "/dat/" + DemoName(n), DemoName(n), DEMO_LIST, demos);
  for (const char* sub : {"", "/dat", "/se"}) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder + sub, error)) {
      const std::string name = entry.path().filename().string();
      const bool temporary = name.ends_with(".tmp") || name.ends_with(".part");
      EXPECT_FALSE(temporary) << "temporary left behind: " << entry.path().string();
    }
    EXPECT_FALSE(error) << folder + sub << ": " << error.message();
  }
}

// --- runs of the program, each in a process group of its own -----------------------

// Starts the program with these arguments as the leader of a new process
// group (its id is the group's), its output and errors into one file, with
// `temporaryFolder` as its TMPDIR. -1 (a failure) when it could not be
// started.
pid_t StartInOwnGroup(const std::vector<std::string>& arguments, const std::string& outputPath,
                      const std::string& temporaryFolder) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string tmpdir = "TMPDIR=" + temporaryFolder;
  std::vector<char*> environment;
  for (char** e = environ; *e != nullptr; e++)
    if (std::strncmp(*e, "TMPDIR=", 7) != 0) environment.push_back(*e);
  environment.push_back(const_cast<char*>(tmpdir.c_str()));
  environment.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environment.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    ADD_FAILURE() << "cannot start " << arguments[0] << ": " << std::strerror(error);
    return -1;
  }
  return pid;
}

// Waits until no process of the group is left, reaping those that ended
// (the test program takes in the orphans of its runs, so that none lingers
// as a zombie); false when some still live at the deadline.
bool GroupGoneWithin(pid_t group, milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  for (;;) {
    while (waitpid(-group, nullptr, WNOHANG) > 0) {
    }
    if (kill(-group, 0) != 0 && errno == ESRCH) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(milliseconds(5));
  }
}

// Ends whatever is left of the group.
void EndGroup(pid_t group) {
  kill(-group, SIGKILL);
  EXPECT_TRUE(GroupGoneWithin(group, seconds(10))) << "processes of group " << group << " outlive SIGKILL";
}

// Waits for the leader's end, within the limit (then its group is ended
// and the status is nullopt).
std::optional<int> WaitForLeader(pid_t pid, milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  int status = 0;
  for (;;) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) return status;
    if (ended < 0 || Clock::now() >= deadline) {
      EndGroup(pid);
      return std::nullopt;
    }
    std::this_thread::sleep_for(milliseconds(2));
  }
}

std::string Describe(const std::optional<int>& status) {
  if (!status) return "still running at its deadline";
  if (WIFEXITED(*status)) return "exit " + std::to_string(WEXITSTATUS(*status));
  if (WIFSIGNALED(*status)) return "ended by signal " + std::to_string(WTERMSIG(*status));
  return "status " + std::to_string(*status);
}

// A whole run of a program to its end; its exit status (-1 when it did not
// exit by itself within 30 s) and what it printed.
struct ProgramRun {
  int status = -1;
  std::string output;
};

ProgramRun RunToEnd(const std::vector<std::string>& arguments, const std::string& outputPath,
                    const std::string& temporaryFolder) {
  ProgramRun run;
  const pid_t pid = StartInOwnGroup(arguments, outputPath, temporaryFolder);
  if (pid < 0) return run;
  const std::optional<int> status = WaitForLeader(pid, seconds(30));
  GroupGoneWithin(pid, seconds(10));
  if (status && WIFEXITED(*status)) run.status = WEXITSTATUS(*status);
  run.output = ReadText(outputPath);
  return run;
}

// --- the moments to stop a run at ------------------------------------------------

enum class Moment {
  WRITING_DATA,          // at least 5 of the 62 data files there, and not all yet
  RECORDING,             // the data written and assetgen with child processes, and a little after
  FIRST_DEMONSTRATION,   // the first demonstration file has appeared
};

enum class Stop {
  CTRL_C,              // SIGINT to the whole process group
  SIGKILL_ALONE,       // SIGKILL to assetgen alone
};

int DataFilesThere(const std::string& folder) {
  int there = 0;
  struct stat info;
  for (const std::string& name : testgame::DataFileNames()) there += lstat((folder + "/" + name).c_str(), &info) == 0;
  return there;
}

bool AnyDemonstrationThere(const std::string& folder) {
  struct stat info;
  for (int n = 0; n < DEMONSTRATIONS; n++)
    if (lstat((folder + "/dat/" + DemoName(n)).c_str(), &info) == 0) return true;
  return false;
}

// Some thread of the process has a child process.
bool HasChildren(pid_t pid) {
  std::error_code error;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const fs::directory_entry& task : fs::directory_iterator(tasks, error))
    if (ReadText(task.path().string() + "/children").find_first_not_of(" \n") != std::string::npos) return true;
  return false;
}

// Watches the run until its moment. False, with a failure saying so, when
// the run ended or went past the moment first (the leader is then reaped).
bool AwaitMoment(pid_t pid, const std::string& folder, Moment moment) {
  const Clock::time_point deadline = Clock::now() + seconds(40);
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ADD_FAILURE() << "the moment was missed: the run ended (" << Describe(status) << ") before it";
      GroupGoneWithin(pid, seconds(10));
      return false;
    }
    if (Clock::now() >= deadline) {
      ADD_FAILURE() << "the moment never came within 40 s";
      EndGroup(pid);
      return false;
    }
    switch (moment) {
      case Moment::WRITING_DATA: {
        const int there = DataFilesThere(folder);
        if (there < 5) break;
        if (there == 62) {
          ADD_FAILURE() << "the moment was missed: the data files were all written before 5 of them were seen";
          EndGroup(pid);
          return false;
        }
        return true;
      }
      case Moment::RECORDING:
        if (!HasChildren(pid) || DataFilesThere(folder) < 62) break;
        std::this_thread::sleep_for(milliseconds(50));
        if (waitpid(pid, &status, WNOHANG) == pid) {
          ADD_FAILURE() << "the moment was missed: the run ended (" << Describe(status) << ") while it was watched";
          GroupGoneWithin(pid, seconds(10));
          return false;
        }
        return true;
      case Moment::FIRST_DEMONSTRATION:
        if (AnyDemonstrationThere(folder)) return true;
        break;
    }
    std::this_thread::sleep_for(milliseconds(1));
  }
}

const char* MomentName(Moment m) {
  switch (m) {
    case Moment::WRITING_DATA: return "WhileWritingData";
    case Moment::RECORDING: return "WhileRecording";
    case Moment::FIRST_DEMONSTRATION: return "OnceADemonstrationIsThere";
  }
  return "";
}

void PrintTo(Moment m, std::ostream* out) { *out << MomentName(m); }
void PrintTo(Stop s, std::ostream* out) { *out << (s == Stop::CTRL_C ? "CtrlC" : "SigkillAlone"); }

// --- the tests ------------------------------------------------------------------

class AssetgenRuns : public testfiles::InTempFolder {
 protected:
  AssetgenRuns() : InTempFolder("kv_assetgen_kills_") {}
  void SetUp() override {
    InTempFolder::SetUp();
    // Processes orphaned by a kill become this program's, which reaps them;
    // a zombie left to an init that does not reap would still count as one
    // of the run's processes.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    set_ = work_.path + "/set";
    ASSERT_TRUE(fs::create_directory(set_));
    tmp_ = work_.path + "/tmp";
    ASSERT_TRUE(fs::create_directory(tmp_));
  }

  // A run to its end, with the test's own temporary folder.
  ProgramRun Run(const std::vector<std::string>& arguments, const std::string& outputName) {
    return RunToEnd(arguments, work_.path + "/" + outputName, tmp_);
  }

  // Once a run has ended, its temporary folder holds nothing but `kept`.
  void ExpectTemporaryFolderHolds(std::vector<std::string> kept) {
    std::vector<std::string> there;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(tmp_, error))
      there.push_back(entry.path().filename().string());
    std::sort(there.begin(), there.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(there, kept) << "left in the temporary folder";
  }

  // A copy of the program beside the data set, with `extra` bytes after its
  // own (a program that still runs, of another build when extra is not
  // empty).
  std::string CopyOfProgram(const std::string& name, const std::string& extra) {
    const std::string copy = work_.path + "/" + name;
    std::vector<uint8_t> bytes = testfiles::ReadFileBytes<uint8_t>(BuiltProgram());
    EXPECT_FALSE(bytes.empty()) << "cannot read " << BuiltProgram();
    bytes.insert(bytes.end(), extra.begin(), extra.end());
    EXPECT_TRUE(testfiles::WriteFileBytes(copy, bytes));
    fs::permissions(copy, fs::perms::owner_all);
    return copy;
  }

  // A new build (a copy of the program with bytes added) records all six
  // demonstrations anew and lists them with its own build.
  void ExpectNewBuildRecordsAllDemonstrations() {
    const std::string copy = CopyOfProgram("assetgen_next", "another build");
    const uint64_t build = DigestOf(copy);
    const ProgramRun run = Run({copy, "--demos", set_}, "next.out");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("up to date"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("not ours"), std::string::npos) << run.output;
    for (int n = 0; n < DEMONSTRATIONS; n++) {
      const std::string start = DemoName(n) + ": ";
      int recordings = 0;
      std::istringstream lines(run.output);
      for (std::string line; std::getline(lines, line);)
        recordings += line.starts_with(start) && line.find("frames to area") != std::string::npos;
      EXPECT_EQ(recordings, 1) << DemoName(n) << " is not recorded once by the new build:\n" << run.output;
    }
    const made_list::MadeList demos = ReadList(set_ + "/" + DEMO_LIST);
    for (int n = 0; n < DEMONSTRATIONS; n++) ExpectListed(set_ + "/dat/" + DemoName(n), DemoName(n), DEMO_LIST, demos);
    EXPECT_EQ(Hex(demos.build), Hex(build)) << "the new build is not the one listed";
    ExpectTemporaryFolderHolds({});
  }

  std::string set_, tmp_;
};

// The checks themselves, on a run nobody stopped: the build's program writes
// the whole set and lists it, leaving nothing in its temporary folder but
// what is not a stopped run's scratch of its own (a link, a running
// process's); an exact copy run from another folder is the same build, for
// which every demonstration is up to date; a copy with bytes added is
// another build.
TEST_F(AssetgenRuns, AWholeRunListsItsFilesAndACopyRunsAsTheBuilt) {
  const pid_t gone = testfiles::StartChild(5, [] { return 0; });
  ASSERT_TRUE(testfiles::WaitForChild(gone).Exited(0));
  const std::string stopped = "kv_demos." + std::to_string(gone) + ".AAAAAA";
  const std::string linked = "kv_demos." + std::to_string(gone) + ".BBBBBB";
  const std::string running = "kv_demos.1.CCCCCC";
  ASSERT_TRUE(fs::create_directories(tmp_ + "/" + stopped + "/kv_demo_DDDDDD"));
  ASSERT_TRUE(testfiles::WriteFileBytes(tmp_ + "/" + stopped + "/kv_demo_DDDDDD/kvconfig.cfg", "settings"));
  ASSERT_TRUE(fs::create_directory(work_.path + "/elsewhere"));
  ASSERT_TRUE(testfiles::WriteFileBytes(work_.path + "/elsewhere/kept", "kept"));
  fs::create_directory_symlink(work_.path + "/elsewhere", tmp_ + "/" + linked);
  ASSERT_TRUE(fs::create_directory(tmp_ + "/" + running));

  const ProgramRun first = Run({BuiltProgram(), set_}, "first.out");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(first.output.find("not ours"), std::string::npos) << first.output;
  ExpectWholeSetListed(set_);
  ExpectTemporaryFolderHolds({linked, running});
  EXPECT_EQ(ReadText(work_.path + "/elsewhere/kept"), "kept");
  fs::remove(tmp_ + "/" + linked);
  fs::remove(tmp_ + "/" + running);

  const ProgramRun same = Run({CopyOfProgram("assetgen_same", ""), "--demos", set_}, "same.out");
  EXPECT_EQ(same.status, 0) << same.output;
  EXPECT_EQ(same.output, "demonstrations: up to date\n");

  ExpectNewBuildRecordsAllDemonstrations();
}

class AssetgenStopped : public AssetgenRuns, public ::testing::WithParamInterface<std::tuple<Moment, Stop>> {};

// Stopped at its moment, no process of the run outlives it by more than
// about 2 s; a rerun then completes the set as its own, with nothing of
// either run left in the temporary folder, and a new build records every
// demonstration.
TEST_P(AssetgenStopped, ARerunKnowsEveryFileItWrote) {
  const auto [moment, stop] = GetParam();
  const pid_t pid = StartInOwnGroup({BuiltProgram(), set_}, work_.path + "/stopped.out", tmp_);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(AwaitMoment(pid, set_, moment));
  const int data = DataFilesThere(set_);
  // The recordings run in scratch folders made in the run's TMPDIR.
  if (moment != Moment::WRITING_DATA) {
    EXPECT_FALSE(fs::is_empty(tmp_)) << "no scratch in the temporary folder";
  }
  ASSERT_EQ(stop == Stop::CTRL_C ? kill(-pid, SIGINT) : kill(pid, SIGKILL), 0);
  const std::optional<int> status = WaitForLeader(pid, seconds(10));
  ASSERT_TRUE(status) << "assetgen still runs 10 s after the kill";
  ASSERT_FALSE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
      << "the moment was missed: the run finished before the kill took";
  if (!GroupGoneWithin(pid, milliseconds(2000))) {
    ADD_FAILURE() << "processes of the stopped run still live 2 s after it ended";
    EndGroup(pid);
  }
  SCOPED_TRACE(std::string("stopped with ") + std::to_string(data) + " data files there; it printed:\n" +
               ReadText(work_.path + "/stopped.out"));

  const ProgramRun rerun = Run({BuiltProgram(), set_}, "rerun.out");
  EXPECT_EQ(rerun.status, 0) << rerun.output;
  EXPECT_EQ(rerun.output.find("not ours"), std::string::npos) << rerun.output;
  ExpectWholeSetListed(set_);
  ExpectTemporaryFolderHolds({});   // the stopped run's scratch gone too

  ExpectNewBuildRecordsAllDemonstrations();
}

INSTANTIATE_TEST_SUITE_P(EachMomentEachWay, AssetgenStopped,
                         ::testing::Combine(::testing::Values(Moment::WRITING_DATA, Moment::RECORDING,
                                                              Moment::FIRST_DEMONSTRATION),
                                            ::testing::Values(Stop::CTRL_C, Stop::SIGKILL_ALONE)),
                         [](const ::testing::TestParamInfo<std::tuple<Moment, Stop>>& info) {
                           return ::testing::PrintToString(std::get<0>(info.param)) + "_" +
                                  ::testing::PrintToString(std::get<1>(info.param));
                         });

#endif

}  // namespace
