// Whole-file reading and writing for the game's own files.
#pragma once

#include <cstddef>

// Writes bytes from data as the whole content of path, safely: a temporary
// file beside the target (SaveTemporaryName) is created afresh (never
// through a link at that name), written, checked, flushed to disk and
// renamed over the target. Returns bytes, or -1 (the old file is then left
// whole) with errno telling why.
int WriteWholeFile(const char* path, const void* data, int bytes);
// Forms name n (1 .. count) of a numbered series into out.
using ListedName = void (*)(int n, char* out, size_t size);
// Writes bytes from data as a new file at the first name of the series
// nameOf(1) .. nameOf(count) that nothing holds, never replacing a file: the
// whole file is written to a temporary (named after the first free name, as
// WriteWholeFile names its own), flushed to disk, and then given the name
// in one step that fails when the name is held, so that a name another
// program takes meanwhile is passed over for the next one. Returns bytes
// with the name in chosen, or -1 with errno telling why (EEXIST: every name
// is taken) and nothing left behind.
int WriteNewFile(ListedName nameOf, int count, const void* data, int bytes, char* chosen, int chosenSize);
// Writes bytes from data as a new file at path, as WriteNewFile does for a
// series of one name: never replacing whatever holds path, even when it
// comes there while the file is written. Returns bytes, or -1 with errno
// telling why (EEXIST: the name is held) and nothing left behind.
int WriteFileUnlessTaken(const char* path, const void* data, int bytes);
// For tests of WriteNewFile and WriteFileUnlessTaken: a file system without
// hard links, where a new file's name is first claimed by an empty file that
// the whole file then replaces, and a call made once that claim is there.
struct NewFileTesting {
  bool noHardLinks = false;
  void (*claimed)(const char* path) = nullptr;
};
extern NewFileTesting NewFileSeam;
// The temporary a save of path by this process writes first,
// "<path>.<process id>.tmp": each process has its own, so two games saving
// into one folder at once never write into or rename each other's. False
// when the name does not fit in size bytes.
bool SaveTemporaryName(const char* path, char* out, int size);
// Removes from folder the temporaries that saves cut short left behind (a
// game killed while it saved): "<name>.<process id>.tmp", named by
// SaveTemporaryName after a name for which saved(name) is true, of a
// process that no longer runs or of this one (called before this process
// saves anything). Neither the folder nor an entry is followed when it is a
// link: a link at such a name is removed itself. Returns how many went.
int RemoveLeftoverTemporaries(const char* folder, bool (*saved)(const char* name));
// The same in the folder open at folderFd (left open), for a caller that
// reaches its folder through the links it follows; entries are still never
// followed.
int RemoveLeftoverTemporariesAt(int folderFd, bool (*saved)(const char* name));
// The file's size in bytes (low 32 bits), or -1 when it cannot be examined.
int GetFileSizeByName(const char* path);
// Moves a damaged file out of the way without destroying anything: renames
// path to "<path>.bad", or "<path>.bad2" .. "<path>.bad999" when that name is
// taken. 0, or -1 with errno telling why it could not be moved (EEXIST when
// every name is taken). movedTo, when given, receives the name it now has
// (or the last one tried).
int MoveFileAside(const char* path, char* movedTo = nullptr, int movedToSize = 0);
