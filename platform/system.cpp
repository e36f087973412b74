// Operating-system services: message boxes, the quit message, restarting
// the program and finding its folder.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include <SDL2/SDL.h>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

// The running executable's path; false when it cannot be read.
bool ProgramPath(char* out, size_t size) {
  ssize_t n = readlink("/proc/self/exe", out, size - 1);
  if (n <= 0 || static_cast<size_t>(n) >= size - 1) return false;
  out[n] = '\0';
  return true;
}

}  // namespace

int ShowMessageBox(const char* utf8Text, const char* utf8Caption, int buttons, int headlessAnswer) {
  if (Headless.on) {
    const int told = Headless.options.questionAnswer;
    return buttons == MB_BUTTONS_YES_NO_CANCEL && told != 0 ? told : headlessAnswer;
  }
  SDL_MessageBoxButtonData ok[1] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, MB_RESULT_OK, "OK"},
  };
  SDL_MessageBoxButtonData yesNoCancel[3] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, MB_RESULT_YES, "はい"},
      {0, MB_RESULT_NO, "いいえ"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, MB_RESULT_CANCEL, "キャンセル"},
  };
  const bool three = buttons == MB_BUTTONS_YES_NO_CANCEL;
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  box.window = Lib.window;
  box.title = utf8Caption ? utf8Caption : "";
  box.message = utf8Text ? utf8Text : "";
  box.numbuttons = three ? 3 : 1;
  box.buttons = three ? yesNoCancel : ok;
  int pressed = -1;
  // Works before the library starts too (the first-run question).
  if (SDL_ShowMessageBox(&box, &pressed) != 0) return headlessAnswer;
  if (pressed < 0) return three ? MB_RESULT_CANCEL : MB_RESULT_OK;  // closed without a choice
  return pressed;
}

void ShowErrorMessage(const char* utf8Text, const char* utf8Caption) {
  std::fprintf(stderr, "%s: %s\n", utf8Caption ? utf8Caption : "", utf8Text ? utf8Text : "");
  std::fflush(stderr);
  ShowMessageBox(utf8Text, utf8Caption, MB_BUTTONS_OK, MB_RESULT_OK);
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

int RestartProgram() {
  char path[PATH_MAX];
  if (!ProgramPath(path, sizeof path)) return -1;
  fflush(nullptr);
  char* argv[2] = {path, nullptr};
  execv("/proc/self/exe", argv);
  return -1;
}

int ChangeToProgramFolder() {
  char path[PATH_MAX];
  if (!ProgramPath(path, sizeof path)) return -1;
  char* slash = strrchr(path, '/');
  if (!slash) return -1;
  if (slash == path) slash[1] = '\0';
  else *slash = '\0';
  return chdir(path) == 0 ? 0 : -1;
}
