// Files and folders for the tests: a fresh temporary folder (entered and
// left again, removed with all it holds), and whole files read or written as
// bytes or as 32-bit words in the machine's order, the way the game stores
// its records and replays.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "shell/file_io.h"

namespace testfiles {

// The temporary this process's save of path writes first.
inline std::string SaveTemporaryOf(const std::string& path) {
  char name[512];
  return SaveTemporaryName(path.c_str(), name, sizeof name) ? name : "";
}

// A fresh folder /tmp/<prefix>XXXXXX: its path, or "" when none could be made.
inline std::string MakeTempFolder(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "XXXXXX";
  return mkdtemp(pattern.data()) != nullptr ? pattern : "";
}

// Removes a folder with everything in it; nothing when the path is empty.
inline void RemoveFolder(const std::string& path) {
  if (path.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

// A folder made the working folder for a while, and the one to go back to.
struct WorkFolder {
  std::string path;
  std::string previous;
};

// Makes `path` the working folder, noting the one it came from.
inline bool EnterFolder(WorkFolder& work, const std::string& path) {
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) {
    ADD_FAILURE() << "cannot tell the working folder";
    return false;
  }
  if (chdir(path.c_str()) != 0) {
    ADD_FAILURE() << "cannot enter " << path;
    return false;
  }
  work.path = path;
  work.previous = cwd;
  return true;
}

// Goes back to the folder EnterFolder came from.
inline void ReturnFromFolder(WorkFolder& work) {
  if (work.previous.empty()) return;
  if (chdir(work.previous.c_str()) != 0) ADD_FAILURE() << "cannot return to " << work.previous;
  work.previous.clear();
}

// Makes a fresh temporary folder and enters it.
inline bool EnterTempFolder(WorkFolder& work, const std::string& prefix) {
  const std::string path = MakeTempFolder(prefix);
  if (path.empty()) {
    ADD_FAILURE() << "cannot make a temporary folder";
    return false;
  }
  if (EnterFolder(work, path)) return true;
  RemoveFolder(path);
  return false;
}

// Goes back and removes the temporary folder with all it holds.
inline void LeaveTempFolder(WorkFolder& work) {
  ReturnFromFolder(work);
  RemoveFolder(work.path);
  work.path.clear();
}

// Each test runs in a fresh temporary folder of its own, the stand-in of
// the game's folder; it is removed afterwards.
class InTempFolder : public ::testing::Test {
 protected:
  explicit InTempFolder(const char* prefix) : prefix_(prefix) {}
  void SetUp() override { ASSERT_TRUE(EnterTempFolder(work_, prefix_)); }
  void TearDown() override { LeaveTempFolder(work_); }

  WorkFolder work_;

 private:
  const char* prefix_;
};

// The whole file; empty when it is missing or unreadable.
template <typename Byte = char>
std::vector<Byte> ReadFileBytes(const std::string& path) {
  static_assert(sizeof(Byte) == 1);
  std::vector<Byte> bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  Byte buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}

// The file's whole words; a ragged end of fewer than 4 bytes is left out.
inline std::vector<int32_t> ReadFileWords(const std::string& path) {
  const std::vector<char> bytes = ReadFileBytes(path);
  std::vector<int32_t> words(bytes.size() / 4);
  if (!words.empty()) std::memcpy(words.data(), bytes.data(), words.size() * 4);
  return words;
}

// Writes the file afresh with these bytes; a test failure when it cannot.
inline bool WriteFileBytes(const std::string& path, const void* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    ADD_FAILURE() << "cannot write " << path;
    return false;
  }
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) ADD_FAILURE() << "cannot write " << path;
  return ok;
}

inline bool WriteFileBytes(const std::string& path, std::string_view text) {
  return WriteFileBytes(path, text.data(), text.size());
}

template <typename Byte>
bool WriteFileBytes(const std::string& path, const std::vector<Byte>& bytes) {
  static_assert(sizeof(Byte) == 1);
  return WriteFileBytes(path, bytes.data(), bytes.size());
}

// The length of an Ogg stream's header pages: those before the first page
// of audio, whose granule position is 0.
inline size_t OggHeaderPagesLength(const std::vector<uint8_t>& ogg) {
  size_t headers = 0;
  while (headers + 27 <= ogg.size()) {
    int64_t granule = 0;
    std::memcpy(&granule, &ogg[headers + 6], sizeof granule);
    if (granule != 0) break;
    size_t page = 27 + ogg[headers + 26];
    for (size_t i = 0; i < ogg[headers + 26]; ++i) page += ogg[headers + 27 + i];
    headers += page;
  }
  return headers;
}

// Writes the words, then `extraBytes` zero bytes (a file cut off mid-word).
inline bool WriteFileWords(const std::string& path, const std::vector<int32_t>& words, size_t extraBytes = 0) {
  std::vector<char> bytes(words.size() * 4 + extraBytes, 0);
  if (!words.empty()) std::memcpy(bytes.data(), words.data(), words.size() * 4);
  return WriteFileBytes(path, bytes);
}

// How a child process of RunInChild ended.
struct ChildEnd {
  int code = -1;     // the body's result, or -1 when the child did not exit
  int signal = 0;    // the signal that ended it (SIGALRM: still running at the deadline)
  bool Exited(int expected) const { return signal == 0 && code == expected; }
};

inline std::ostream& operator<<(std::ostream& out, const ChildEnd& end) {
  if (end.signal == SIGALRM) return out << "still running at its deadline";
  if (end.signal != 0) return out << "ended by signal " << end.signal;
  return out << "exit " << end.code;
}

// Starts body in a child process of its own, which exits with body's
// result; a watchdog alarm ends it when it still runs after `seconds`, so
// that a test of something that could hang fails in seconds instead. Fork
// before the test starts any thread of its own. The child's process id, or
// -1 (a test failure) when none could be started.
inline pid_t StartChild(unsigned seconds, const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "cannot start a child process";
    return -1;
  }
  if (child == 0) {
    alarm(seconds);
    const int code = body();
    std::fflush(nullptr);
    _exit(code);
  }
  return child;
}

// Waits for a child of StartChild to end.
inline ChildEnd WaitForChild(pid_t child) {
  int status = 0;
  ChildEnd end;
  if (child < 0) return end;
  if (waitpid(child, &status, 0) != child) {
    ADD_FAILURE() << "cannot wait for the child process";
  } else if (WIFEXITED(status)) {
    end.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
  }
  return end;
}

// Runs body in a child process under a watchdog (StartChild) to its end.
inline ChildEnd RunInChild(unsigned seconds, const std::function<int()>& body) {
  return WaitForChild(StartChild(seconds, body));
}

// Named pipes made for a test, with a watch that lets a reader go which
// waits on one of them: after a long grace the watch opens each pipe for
// writing and closes it again, over and over, so that a blocked open
// returns (the reader then sees an empty file) and the test fails on
// Blocked() instead of hanging.
class PipeWatch {
 public:
  explicit PipeWatch(std::vector<std::string> pipes) : pipes_(std::move(pipes)) {
    for (const std::string& p : pipes_) {
      std::error_code ignored;
      std::filesystem::remove(p, ignored);
      if (mkfifo(p.c_str(), 0644) != 0) ADD_FAILURE() << "cannot make the named pipe " << p;
    }
    thread_ = std::thread([this] { Watch(); });
  }
  ~PipeWatch() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  // Some reader waited on a pipe.
  bool Blocked() const { return blocked_; }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) return;
    blocked_ = true;
    while (!done_) {
      for (const std::string& p : pipes_) {
        const int fd = open(p.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
      }
      wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return done_; });
    }
  }

  std::vector<std::string> pipes_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::atomic<bool> blocked_{false};
  std::thread thread_;
};

}  // namespace testfiles
