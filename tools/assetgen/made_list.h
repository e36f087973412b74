// The lists assetgen keeps beside the files it made (the demonstrations in
// dat/kvdemo.made, the pictures, sounds and music in dat/kvdata.made): a
// digest of each file as written. A file whose bytes match no line of its
// name was put there or changed by someone else, and is never overwritten.
//
// assetgen writes into the player's folder, so it handles what it finds
// there as the game handles its own files: it reads only plain files (never
// through a link, never waiting on a named pipe), writes every file through
// a temporary of its own renamed into place once whole and checked, and
// lists a file before the file lands, so that whenever it is stopped every
// file it wrote is still known as its own.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shell/file_io.h"

namespace made_list {

constexpr uint64_t DIGEST_START = 1469598103934665603ull;

// A 64-bit digest of bytes, carried on from `h`: FNV-1a's steps from a start
// of its own (every list ever written holds digests made from this start).
inline uint64_t Digest(const uint8_t* bytes, size_t size, uint64_t h = DIGEST_START) {
  for (size_t i = 0; i < size; i++) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}
inline uint64_t Digest(const std::vector<uint8_t>& bytes) { return Digest(bytes.data(), bytes.size()); }

// The digest of no bytes. On a file system without hard links a new file's
// name is first claimed by an empty file, which the whole file then replaces
// (WriteFileUnlessTaken): a run stopped in between leaves that claim, which
// the list names while the file lands. No file assetgen writes is empty, so
// an empty file listed so is a claim cut short, and the next run finishes it.
constexpr uint64_t CLAIM_DIGEST = DIGEST_START;

// What is at a name that assetgen reads.
enum class Found {
  FILE,        // a plain file, read
  NOTHING,     // nothing at the name
  NOT_PLAIN,   // a link, a named pipe, a folder or a device: never read
  UNREADABLE,  // a plain file that could not be read whole (too large included)
};

// Opens path for reading only when it is a plain file itself: a link is not
// followed and a named pipe is not waited on.
inline int OpenPlainFile(const std::string& path, Found& found) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    found = errno == ENOENT ? Found::NOTHING : (errno == ELOOP ? Found::NOT_PLAIN : Found::UNREADABLE);
    return -1;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    found = Found::NOT_PLAIN;
    close(fd);
    return -1;
  }
  found = Found::FILE;
  return fd;
}

// Reads the plain file at path whole, up to `limit` bytes; its bytes go to
// `sink(data, size)` piece by piece.
template <typename Sink>
Found ReadPlainFile(const std::string& path, size_t limit, Sink sink) {
  Found found;
  const int fd = OpenPlainFile(path, found);
  if (fd < 0) return found;
  uint8_t buffer[65536];
  size_t total = 0;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (total += static_cast<size_t>(n)) > limit) {
      found = Found::UNREADABLE;
      break;
    }
    if (n == 0) break;
    sink(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return found;
}

// The largest file assetgen ever wrote: larger ones are not its own.
constexpr size_t OWN_FILE_LIMIT = size_t{512} << 20;

// The digest of the plain file at path, read in pieces.
inline Found DigestOfFile(const std::string& path, uint64_t& digest) {
  digest = DIGEST_START;
  return ReadPlainFile(path, OWN_FILE_LIMIT,
                       [&](const uint8_t* data, size_t size) { digest = Digest(data, size, digest); });
}

inline Found ReadBytes(const std::string& path, std::vector<uint8_t>& bytes, size_t limit = OWN_FILE_LIMIT) {
  bytes.clear();
  return ReadPlainFile(path, limit,
                       [&](const uint8_t* data, size_t size) { bytes.insert(bytes.end(), data, data + size); });
}

// A list: the build that made the files (a digest of the program's own
// file; the demonstrations' list alone keeps it) and the digests each name's
// file may have as assetgen wrote it. A name has more than one only while
// its file is being replaced: the old bytes and the new are both its own.
struct MadeList {
  std::string path;            // where the list is kept
  const char* what = "";       // the files it lists, for its heading
  bool withBuild = false;      // whether it keeps the build's line
  uint64_t build = 0;
  std::map<std::string, std::vector<uint64_t>> files;

  bool Lists(const std::string& name, uint64_t digest) const {
    const auto line = files.find(name);
    return line != files.end() && std::find(line->second.begin(), line->second.end(), digest) != line->second.end();
  }
  void Add(const std::string& name, uint64_t digest) {
    if (!Lists(name, digest)) files[name].push_back(digest);
  }
  // The name's file is now this one alone.
  void Settle(const std::string& name, uint64_t digest) { files[name] = {digest}; }
  void Forget(const std::string& name) { files.erase(name); }
};

// The largest list read: a list of assetgen's is a few kilobytes.
constexpr size_t LIST_LIMIT = size_t{1} << 20;

// Reads the list at path into `list` (empty when there is none). A list that
// is not a plain file, or cannot be read, lists nothing: `note` then says so.
inline void ReadMadeList(MadeList& list, std::string& note) {
  list.build = 0;
  list.files.clear();
  note.clear();
  std::vector<uint8_t> bytes;
  const Found found = ReadBytes(list.path, bytes, LIST_LIMIT);
  if (found == Found::NOT_PLAIN || found == Found::UNREADABLE) {
    note = list.path + (found == Found::NOT_PLAIN ? ": not a plain file" : ": cannot be read") +
           ", so not read: the files it would list are taken for someone else's";
    return;
  }
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, hex;
    if (!(words >> name >> hex) || name[0] == '#') continue;
    const uint64_t value = std::strtoull(hex.c_str(), nullptr, 16);
    if (name == "build") list.build = value;
    else list.Add(name, value);
  }
}

// Writes the list through a temporary of its own renamed over whatever holds
// its name (a link or a pipe is replaced, never written through). False
// with a message in error.
inline bool WriteMadeList(const MadeList& list, std::string& error) {
  std::string text = std::string("# The ") + list.what + " assetgen made here: " +
                     (list.withBuild ? "the build that made them and each file's digest.\n" : "each file's digest.\n") +
                     "# A file whose digest differs is someone else's and is never overwritten.\n";
  char hex[32];
  if (list.withBuild) {
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(list.build));
    text += std::string("build ") + hex + "\n";
  }
  for (const auto& [name, digests] : list.files)
    for (uint64_t digest : digests) {
      std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
      text += name + " " + hex + "\n";
    }
  if (WriteWholeFile(list.path.c_str(), text.data(), static_cast<int>(text.size())) < 0) {
    error = "cannot write " + list.path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// Makes the folder at path unless it is there (through a link too). False
// with a message in error when it cannot, or when something else holds the
// name.
inline bool MakeFolder(const std::string& path, std::string& error) {
  struct stat info;
  if (mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
    return true;
  error = errno == EEXIST ? path + " is not a folder" : "cannot make " + path + ": " + std::strerror(errno);
  return false;
}

// Removes the temporaries a stopped run of assetgen left in the folder at
// path (RemoveLeftoverTemporaries), reaching it through links as assetgen
// writes through them.
inline void RemoveLeftovers(const std::string& path, bool (*ours)(const char* name)) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  RemoveLeftoverTemporariesAt(fd, ours);
  close(fd);
}

// What became of a file assetgen meant to write.
enum class Landed { WRITTEN, TAKEN, FAILED };

// Puts `bytes` at folder/name as a file of assetgen's own: where nothing is
// at the name, or where the file there is one it wrote (a line of the list)
// and is replaced. The list names the new bytes before they land, beside the
// old ones (for a new file, beside its claim), and is written, so that a
// stop at any moment leaves the file known as assetgen's; once the file has
// landed only the new bytes are its own (written with the list's next
// write). TAKEN when the name holds
// something else by then, which is left as it is; FAILED with a message in
// error when the list or the file could not be written (nothing of the file
// is then left, and the list is written back as it was where it can be).
inline Landed LandFile(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes,
                       MadeList& list, std::string& error) {
  const std::string path = folder + "/" + name;
  uint64_t there = 0;
  const Found found = DigestOfFile(path, there);
  if (found != Found::NOTHING && !(found == Found::FILE && list.Lists(name, there))) return Landed::TAKEN;
  const uint64_t digest = Digest(bytes);
  const std::vector<uint64_t> before = list.files.count(name) ? list.files[name] : std::vector<uint64_t>{};
  if (found == Found::NOTHING) {
    list.Forget(name);   // a line of a file gone since
    list.Add(name, CLAIM_DIGEST);
  }
  list.Add(name, digest);
  if (!WriteMadeList(list, error)) return Landed::FAILED;
  const int size = static_cast<int>(bytes.size());
  const int written = found == Found::NOTHING ? WriteFileUnlessTaken(path.c_str(), bytes.data(), size)
                                              : WriteWholeFile(path.c_str(), bytes.data(), size);
  if (written < 0) {
    const int why = errno;
    // Nothing of the new file is there: the name's lines go back to what
    // they were.
    if (before.empty()) list.Forget(name);
    else list.files[name] = before;
    if (found == Found::NOTHING && why == EEXIST) return Landed::TAKEN;
    error = "cannot write " + path + ": " + std::strerror(why);
    std::string ignored;   // best effort: the lines added are harmless where this fails too
    WriteMadeList(list, ignored);
    return Landed::FAILED;
  }
  list.Settle(name, digest);
  return Landed::WRITTEN;
}

}  // namespace made_list
