#include "shell/file_io.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Long enough for every name the game writes ("replay/kvrpy001.rpy" and the
// like) with a suffix; longer names are refused rather than cut short.
constexpr int NAME_MAX_BYTES = 512;

bool BuildName(char* out, const char* path, const char* suffix) {
  int n = std::snprintf(out, NAME_MAX_BYTES, "%s%s", path, suffix);
  return n > 0 && n < NAME_MAX_BYTES;
}

// Flushes the folder that holds path, so that a rename in it survives a
// power cut. Best effort: the file itself is already on disk.
void SyncFolderOf(const char* path) {
  char folder[NAME_MAX_BYTES];
  if (!BuildName(folder, path, "")) return;
  char* slash = std::strrchr(folder, '/');
  if (slash == nullptr) {
    std::strcpy(folder, ".");
  } else if (slash == folder) {
    folder[1] = '\0';
  } else {
    *slash = '\0';
  }
  int fd = open(folder, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool NameTaken(const char* path) {
  struct stat info;
  return lstat(path, &info) == 0;
}

// Nothing holds the name (a name that cannot be examined counts as held).
bool NameFree(const char* path) {
  struct stat info;
  return lstat(path, &info) != 0 && errno == ENOENT;
}

// Creates the temporary file afresh: never through a link planted at its
// name, never into a file that is already there. Whatever holds the name (a
// temporary left by a crash, a link) is removed first, once; a folder stays
// and the save fails. The stream, or nullptr with errno telling why.
FILE* CreateTemporary(const char* temporary) {
  constexpr int FLAGS = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = open(temporary, FLAGS, 0666);
  if (fd < 0 && errno == EEXIST) {
    if (unlink(temporary) != 0) return nullptr;
    fd = open(temporary, FLAGS, 0666);
  }
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    const int why = errno;
    close(fd);
    unlink(temporary);
    errno = why;
  }
  return file;
}

// The first failure of a save is the one to tell: later steps may change
// errno.
struct SaveFailure {
  int why = 0;
  bool Step(bool ok) {
    if (!ok && why == 0) why = errno != 0 ? errno : EIO;
    return ok;
  }
};

// Creates the temporary afresh and writes the whole of data into it: true
// when all of it is on disk; otherwise false (failure told), with no
// temporary left.
bool WriteTemporary(const char* temporary, const void* data, int bytes, SaveFailure& failure) {
  FILE* file = CreateTemporary(temporary);
  if (!failure.Step(file != nullptr)) return false;
  errno = 0;
  bool written = failure.Step(std::fwrite(data, 1, static_cast<size_t>(bytes), file) == static_cast<size_t>(bytes));
  written = written && failure.Step(std::fflush(file) == 0);
  written = written && failure.Step(fsync(fileno(file)) == 0);
  written = failure.Step(std::fclose(file) == 0) && written;
  if (!written) std::remove(temporary);
  return written;
}

}  // namespace

bool SaveTemporaryName(const char* path, char* out, int size) {
  const int n = std::snprintf(out, static_cast<size_t>(size), "%s.%ld.tmp", path, static_cast<long>(getpid()));
  return n > 0 && n < size;
}

int WriteWholeFile(const char* path, const void* data, int bytes) {
  if (path == nullptr || bytes < 0 || (data == nullptr && bytes > 0)) return -1;
  char temporary[NAME_MAX_BYTES];
  if (!SaveTemporaryName(path, temporary, NAME_MAX_BYTES)) return -1;

  SaveFailure failure;
  if (!WriteTemporary(temporary, data, bytes, failure)) {
    errno = failure.why;
    return -1;
  }
  // Only a complete copy replaces the old file; the rename is all or nothing.
  if (!failure.Step(std::rename(temporary, path) == 0)) {
    std::remove(temporary);
    errno = failure.why;
    return -1;
  }
  SyncFolderOf(path);
  return bytes;
}

NewFileTesting NewFileSeam;

namespace {

// WriteNewFile over names given by nameOf(n, out, size), n = 1 .. count.
template <typename NameOf>
int WriteUnderFreeName(NameOf nameOf, int count, const void* data, int bytes, char* chosen, int chosenSize) {
  if (bytes < 0 || (data == nullptr && bytes > 0) || chosen == nullptr || chosenSize <= 0) {
    errno = EINVAL;
    return -1;
  }
  // The first name that nothing holds now: the temporary is named after it.
  int n = 1;
  for (; n <= count; ++n) {
    nameOf(n, chosen, static_cast<size_t>(chosenSize));
    if (NameFree(chosen)) break;
  }
  if (n > count) {
    errno = EEXIST;
    return -1;
  }
  char temporary[NAME_MAX_BYTES];
  if (!SaveTemporaryName(chosen, temporary, NAME_MAX_BYTES)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  SaveFailure failure;
  if (!WriteTemporary(temporary, data, bytes, failure)) {
    errno = failure.why;
    return -1;
  }
  // The whole file takes a name in one step that fails when the name is
  // held: a link, or on a file system without links an empty file created
  // exclusively and then replaced by the rename.
  bool linking = true;
  for (; n <= count; ++n) {
    nameOf(n, chosen, static_cast<size_t>(chosenSize));
    if (!NameFree(chosen)) continue;
    if (linking) {
      const int linked = NewFileSeam.noHardLinks ? (errno = EPERM, -1) : link(temporary, chosen);
      if (linked == 0) {
        unlink(temporary);
        SyncFolderOf(chosen);
        return bytes;
      }
      if (errno == EEXIST) continue;
      if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) {
        failure.Step(false);
        break;
      }
      linking = false;
    }
    const int claim = open(chosen, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (claim < 0) {
      if (errno == EEXIST) continue;
      failure.Step(false);
      break;
    }
    close(claim);
    if (NewFileSeam.claimed != nullptr) NewFileSeam.claimed(chosen);
    if (std::rename(temporary, chosen) == 0) {
      SyncFolderOf(chosen);
      return bytes;
    }
    failure.Step(false);
    unlink(chosen);
    break;
  }
  if (failure.why == 0) failure.why = EEXIST;   // every name was taken meanwhile
  std::remove(temporary);
  errno = failure.why;
  return -1;
}

}  // namespace

int WriteNewFile(ListedName nameOf, int count, const void* data, int bytes, char* chosen, int chosenSize) {
  if (nameOf == nullptr) {
    errno = EINVAL;
    return -1;
  }
  return WriteUnderFreeName(nameOf, count, data, bytes, chosen, chosenSize);
}

int WriteFileUnlessTaken(const char* path, const void* data, int bytes) {
  char chosen[NAME_MAX_BYTES];
  if (path == nullptr || !BuildName(chosen, path, "")) {
    errno = path == nullptr ? EINVAL : ENAMETOOLONG;
    return -1;
  }
  auto same = [path](int, char* out, size_t size) { std::snprintf(out, size, "%s", path); };
  return WriteUnderFreeName(same, 1, data, bytes, chosen, NAME_MAX_BYTES);
}

int RemoveLeftoverTemporaries(const char* folder, bool (*saved)(const char* name)) {
  if (folder == nullptr || saved == nullptr) return 0;
  // The folder itself is not entered through a link either.
  const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return 0;
  const int removed = RemoveLeftoverTemporariesAt(fd, saved);
  close(fd);
  return removed;
}

int RemoveLeftoverTemporariesAt(int folderFd, bool (*saved)(const char* name)) {
  if (folderFd < 0 || saved == nullptr) return 0;
  // The listing reads through a copy of the descriptor, closed with it.
  const int fd = fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return 0;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return 0;
  }
  rewinddir(dir);
  int removed = 0;
  const pid_t self = getpid();
  while (const dirent* entry = readdir(dir)) {
    // "<name>.<process id>.tmp", of a name the caller saves under.
    char name[NAME_MAX_BYTES];
    if (!BuildName(name, entry->d_name, "")) continue;
    const size_t length = std::strlen(name);
    constexpr size_t SUFFIX = sizeof ".tmp" - 1;
    if (length <= SUFFIX || std::strcmp(name + length - SUFFIX, ".tmp") != 0) continue;
    name[length - SUFFIX] = '\0';
    char* dot = std::strrchr(name, '.');
    if (dot == nullptr || dot == name || dot[1] == '\0' || std::strspn(dot + 1, "0123456789") != std::strlen(dot + 1) ||
        std::strlen(dot + 1) > 9)
      continue;
    const pid_t owner = static_cast<pid_t>(std::strtol(dot + 1, nullptr, 10));
    *dot = '\0';
    if (owner <= 0 || !saved(name)) continue;
    // A save of a process that still runs may be under way; one of this
    // process is not (this runs before its first save: a restart keeps the
    // process id).
    if (owner != self && (kill(owner, 0) == 0 || errno != ESRCH)) continue;
    struct stat info;
    if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(info.st_mode)) continue;
    removed += unlinkat(fd, entry->d_name, 0) == 0;   // a link is removed, never what it points to
  }
  closedir(dir);
  return removed;
}

int GetFileSizeByName(const char* path) {
  struct stat info;
  if (path == nullptr || stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(info.st_size)));
}

int MoveFileAside(const char* path, char* movedTo, int movedToSize) {
  if (path == nullptr) {
    errno = EINVAL;
    return -1;
  }
  char aside[NAME_MAX_BYTES] = "";
  auto tell = [&]() {
    if (movedTo != nullptr && movedToSize > 0) std::snprintf(movedTo, static_cast<size_t>(movedToSize), "%s", aside);
  };
  for (int n = 1; n <= 999; n++) {
    char suffix[16];
    if (n == 1) {
      std::strcpy(suffix, ".bad");
    } else {
      std::snprintf(suffix, sizeof suffix, ".bad%d", n);
    }
    if (!BuildName(aside, path, suffix)) {
      errno = ENAMETOOLONG;
      return -1;
    }
    if (NameTaken(aside)) continue;
    const bool moved = std::rename(path, aside) == 0;
    const int why = errno;
    tell();
    errno = why;
    return moved ? 0 : -1;
  }
  tell();
  errno = EEXIST;
  return -1;
}
