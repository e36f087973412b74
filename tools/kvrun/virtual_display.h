// A virtual X server (Xvfb) of a run's own, with no window manager, for what
// must open a real window where there may be no display: it picks its own
// display number and is stopped (by its process id) with the object.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace kvrun {

struct VirtualDisplay {
  pid_t pid = -1;
  std::string name;   // ":N" once started

  // Whether Xvfb is on the PATH.
  static bool Installed() {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
      size_t end = dirs.find(':', start);
      if (end == std::string::npos) end = dirs.size();
      if (access((dirs.substr(start, end - start) + "/Xvfb").c_str(), X_OK) == 0) return true;
      start = end + 1;
    }
    return false;
  }

  // Starts the server with a width x height desktop; false when it did not
  // take connections within 10 s.
  bool Start(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid < 0) {
      close(fds[0]);
      close(fds[1]);
      return false;
    }
    if (pid == 0) {
      close(fds[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      if (quiet >= 0) {
        dup2(quiet, 1);
        dup2(quiet, 2);
      }
      const std::string fd = std::to_string(fds[1]);
      const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      const int ready = poll(&p, 1, 100);
      if (ready < 0) break;
      if (ready == 0) continue;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty()) return false;
    name = ":" + number;
    return true;
  }

  void Stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }

  ~VirtualDisplay() { Stop(); }
};

}  // namespace kvrun
