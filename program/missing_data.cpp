#include "program/missing_data.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "shell/graphics.h"
#include "shell/sound.h"

namespace {

// The line names this many files, then how many more.
constexpr int NAMED_FILES = 6;
constexpr const char* GENERATOR = "assetgen";

struct MissingFiles {
  int count = 0;
  int tooLarge = 0;
  char names[512] = "";
  int length = 0;
};

enum class Found { USABLE, MISSING, TOO_LARGE };

// Only a readable regular file counts: the loaders open nothing else, and
// refuse one larger than `largest` bytes without reading it.
Found Look(const char* path, int64_t largest) {
  struct stat info;
  if (stat(path, &info) != 0 || !S_ISREG(info.st_mode) || access(path, R_OK) != 0) return Found::MISSING;
  return info.st_size > largest ? Found::TOO_LARGE : Found::USABLE;
}

void Look(MissingFiles& missing, const char* path, int64_t largest) {
  const Found found = Look(path, largest);
  if (found == Found::USABLE) return;
  if (missing.count < NAMED_FILES) {
    const int room = static_cast<int>(sizeof missing.names) - missing.length;
    const int n = std::snprintf(missing.names + missing.length, room, "%s%s%s", missing.count > 0 ? ", " : "", path,
                                found == Found::TOO_LARGE ? " (too large)" : "");
    if (n > 0 && n < room) missing.length += n;
  }
  missing.count += 1;
  missing.tooLarge += found == Found::TOO_LARGE;
}

}  // namespace

int ReportMissingDataFiles() {
  MissingFiles missing;
  for (int image = 0; image < LOADED_IMAGE_FILES; image++) Look(missing, ImageFileNames[image], MAX_IMAGE_FILE_BYTES);
  for (int n = SOUND_EFFECT_FIRST; n <= SOUND_EFFECT_LAST; n++)
    Look(missing, SoundFileNames[n], MAX_SOUND_FILE_BYTES);
  for (int t = 0; t < MUSIC_TRACKS; t++) Look(missing, MusicFileNames[t], MAX_SOUND_FILE_BYTES);
  if (missing.count == 0) return 0;

  char folder[4096];
  if (getcwd(folder, sizeof folder) == nullptr) std::snprintf(folder, sizeof folder, ".");
  char more[32] = "";
  if (missing.count > NAMED_FILES) std::snprintf(more, sizeof more, " and %d more", missing.count - NAMED_FILES);
  // The generator is built beside the game: its real path when it is there.
  char generator[4096 + 16] = "";
  char programFolder[4096];
  if (GetProgramFolder(programFolder, sizeof programFolder)) {
    std::snprintf(generator, sizeof generator, "%s/%s", std::strcmp(programFolder, "/") == 0 ? "" : programFolder,
                  GENERATOR);
    if (access(generator, X_OK) != 0) generator[0] = '\0';
  }
  std::fprintf(stderr,
               "kestravan: %d data file%s missing%s in %s (%s%s); the game goes on without them. "
               "To make the missing ones with stand-ins (files already there are kept): %s %s%s\n",
               missing.count, missing.count == 1 ? "" : "s", missing.tooLarge > 0 ? " or too large" : "", folder,
               missing.names, more,
               generator[0] != '\0' ? generator : GENERATOR, folder,
               generator[0] != '\0' ? "" : " (the stand-in generator, built beside the game)");
  return missing.count;
}
