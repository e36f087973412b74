// Whole-file reading and writing for the game's own files.
#pragma once

// Writes bytes from data as the whole content of path, safely: a temporary
// file "<path>.tmp" beside the target is created afresh (never through a
// link at that name), written, checked, flushed to disk and renamed over
// the target. Returns bytes, or -1 (the old file is then left whole) with
// errno telling why.
int WriteWholeFile(const char* path, const void* data, int bytes);
// The file's size in bytes (low 32 bits), or -1 when it cannot be examined.
int GetFileSizeByName(const char* path);
// Moves a damaged file out of the way without destroying anything: renames
// path to "<path>.bad", or "<path>.bad2" .. "<path>.bad999" when that name is
// taken. 0, or -1 with errno telling why it could not be moved (EEXIST when
// every name is taken). movedTo, when given, receives the name it now has
// (or the last one tried).
int MoveFileAside(const char* path, char* movedTo = nullptr, int movedToSize = 0);
