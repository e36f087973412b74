// Operating-system services: message boxes, the quit message, restarting
// the program, finding its folder and how the heap gives memory back.
#include <errno.h>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include <SDL2/SDL.h>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

int FolderClaim = -1;   // the open folder holding the lock, or -1

// The process showing a box from this thread, or 0. SDL shows a box from a
// child process of its own (drawn there on X11, or a dialog program run
// there), and this thread waits in SDL for the answer.
thread_local pid_t BoxShownBy = 0;

// In every child process forked from the game (SDL's box, a helper): the
// folder's lock stays with the game alone, and goes when the game's own
// process ends, whatever became of its children. A child forked to show a
// box goes with the game too, killed when the thread waiting for its answer
// ends (a program it runs keeps that): nobody could take the answer.
void InForkedChild() {
  if (FolderClaim >= 0) {
    close(FolderClaim);   // the child's copy only: the lock stays with the game
    FolderClaim = -1;
  }
  if (BoxShownBy != 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != BoxShownBy) _exit(1);   // the game ended before the signal was asked for
  }
}

// Installed once, before the first lock or box.
void WatchForks() {
  static const bool watched = pthread_atfork(nullptr, nullptr, InForkedChild) == 0;
  (void)watched;
}

// The running executable's path; false when it cannot be read.
bool ProgramPath(char* out, size_t size) {
  ssize_t n = readlink("/proc/self/exe", out, size - 1);
  if (n <= 0 || static_cast<size_t>(n) >= size - 1) return false;
  out[n] = '\0';
  return true;
}

// Shows a modal box: the button pressed (-1 when it was closed without
// one), or false when no box can be shown (no display). Works before the
// library starts too (the first-run question).
bool PresentBox(const char* utf8Text, const char* utf8Caption, int buttons, int& pressed) {
  SDL_MessageBoxButtonData ok[1] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, MB_RESULT_OK, "OK"},
  };
  SDL_MessageBoxButtonData yesNoCancel[3] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, MB_RESULT_YES, "Yes"},
      {0, MB_RESULT_NO, "No"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, MB_RESULT_CANCEL, "Cancel"},
  };
  const bool three = buttons == MB_BUTTONS_YES_NO_CANCEL;
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  box.window = Lib.window;
  box.title = utf8Caption ? utf8Caption : "";
  box.message = utf8Text ? utf8Text : "";
  box.numbuttons = three ? 3 : 1;
  box.buttons = three ? yesNoCancel : ok;
  pressed = -1;
  if (!SomeDisplayThere()) return false;
  WatchForks();
  BoxShownBy = getpid();
  const bool shown = SDL_ShowMessageBox(&box, &pressed) == 0;
  BoxShownBy = 0;
  return shown;
}

void SayOnStandardError(const char* utf8Text, const char* utf8Caption) {
  std::fprintf(stderr, "%s: %s\n", utf8Caption ? utf8Caption : "", utf8Text ? utf8Text : "");
  std::fflush(stderr);
}

}  // namespace

int ShowMessageBox(const char* utf8Text, const char* utf8Caption, int buttons, int headlessAnswer) {
  if (Headless.on) {
    const int told = Headless.options.questionAnswer;
    return buttons == MB_BUTTONS_YES_NO_CANCEL && told != 0 ? told : headlessAnswer;
  }
  const bool three = buttons == MB_BUTTONS_YES_NO_CANCEL;
  int pressed = -1;
  if (!PresentBox(utf8Text, utf8Caption, buttons, pressed)) {
    // A message for the player that no box can show goes to standard error;
    // a question nobody saw has no answer.
    if (!three) SayOnStandardError(utf8Text, utf8Caption);
    return MB_RESULT_NOT_SHOWN;
  }
  if (pressed < 0) return three ? MB_RESULT_CANCEL : MB_RESULT_OK;  // closed without a choice
  return pressed;
}

void ShowErrorMessage(const char* utf8Text, const char* utf8Caption) {
  SayOnStandardError(utf8Text, utf8Caption);
  int pressed = -1;
  if (!Headless.on) PresentBox(utf8Text, utf8Caption, MB_BUTTONS_OK, pressed);
}

void KeepFreedHeapTop() {
  // The GL driver frees and allocates again around every change of draw
  // state. By default the C library hands the freed top of the heap back to
  // the system at once and takes it again a moment later, page faults and
  // copies in every frame; up to 128 MiB of it is kept instead. Set once,
  // before anything of the library allocates.
  static const bool kept = mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024) == 1;
  (void)kept;
}

void PostQuitMessage(int) { Lib.closing = true; }

std::FILE* OpenRegularFile(const char* path) {
  if (path == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  // Without O_NONBLOCK, opening a named pipe waits for a writer for ever.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  int why = 0;
  if (fstat(fd, &info) != 0) {
    why = errno;
  } else if (S_ISDIR(info.st_mode)) {
    why = EISDIR;
  } else if (!S_ISREG(info.st_mode)) {
    why = ENODEV;
  } else {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) why = errno;
  }
  std::FILE* file = why == 0 ? fdopen(fd, "rb") : nullptr;
  if (file == nullptr) {
    if (why == 0) why = errno;
    close(fd);
    errno = why;
  }
  return file;
}

int ClaimWorkingFolder() {
  ReleaseWorkingFolder();
  WatchForks();
  // Closed by a restart's exec, which so lets the lock go for the new start.
  const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    close(fd);
    return why == EWOULDBLOCK ? 0 : -1;
  }
  FolderClaim = fd;
  return 1;
}

void ReleaseWorkingFolder() {
  if (FolderClaim < 0) return;
  close(FolderClaim);   // the lock goes with it
  FolderClaim = -1;
}

int RestartProgram() {
  char path[PATH_MAX];
  if (!ProgramPath(path, sizeof path)) return -1;
  fflush(nullptr);
  char* argv[2] = {path, nullptr};
  execv("/proc/self/exe", argv);
  return -1;
}

bool GetProgramFolder(char* out, size_t size) {
  if (out == nullptr || size < 2 || !ProgramPath(out, size)) return false;
  char* slash = strrchr(out, '/');
  if (!slash) return false;
  if (slash == out) slash[1] = '\0';
  else *slash = '\0';
  return true;
}

int ChangeToProgramFolder() {
  char path[PATH_MAX];
  if (!GetProgramFolder(path, sizeof path)) return -1;
  return chdir(path) == 0 ? 0 : -1;
}
