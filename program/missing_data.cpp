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
  int damaged = 0;
  char names[512] = "";
  int length = 0;
};

enum class Found { USABLE, MISSING, TOO_LARGE, DAMAGED };

// Only a readable regular file counts: the loaders open nothing else, and
// refuse one larger than `largest` bytes without reading it. One that is
// there, within the limit, whose load gave no handle cannot be used: its
// contents are damaged (not a picture or a sound the loaders can read).
Found Look(const char* path, int64_t largest, int32_t handle) {
  struct stat info;
  if (stat(path, &info) != 0 || !S_ISREG(info.st_mode) || access(path, R_OK) != 0) return Found::MISSING;
  if (info.st_size > largest) return Found::TOO_LARGE;
  return handle > 0 ? Found::USABLE : Found::DAMAGED;
}

void Look(MissingFiles& missing, const char* path, int64_t largest, int32_t handle) {
  const Found found = Look(path, largest, handle);
  if (found == Found::USABLE) return;
  if (missing.count < NAMED_FILES) {
    const int room = static_cast<int>(sizeof missing.names) - missing.length;
    const char* why = found == Found::TOO_LARGE ? " (too large)" : found == Found::DAMAGED ? " (damaged)" : "";
    const int n = std::snprintf(missing.names + missing.length, room, "%s%s%s", missing.count > 0 ? ", " : "", path,
                                why);
    if (n > 0 && n < room) missing.length += n;
  }
  missing.count += 1;
  missing.tooLarge += found == Found::TOO_LARGE;
  missing.damaged += found == Found::DAMAGED;
}

// What the files named are besides missing: " or too large", " or damaged",
// ", too large or damaged", or nothing.
const char* OtherKinds(const MissingFiles& missing) {
  if (missing.tooLarge > 0 && missing.damaged > 0) return ", too large or damaged";
  if (missing.tooLarge > 0) return " or too large";
  return missing.damaged > 0 ? " or damaged" : "";
}

}  // namespace

int ReportMissingDataFiles() {
  MissingFiles missing;
  for (int image = 0; image < LOADED_IMAGE_FILES; image++)
    Look(missing, ImageFileNames[image], MAX_IMAGE_FILE_BYTES, ImageFileHandle(image));
  for (int n = SOUND_EFFECT_FIRST; n <= SOUND_EFFECT_LAST; n++)
    Look(missing, SoundFileNames[n], MAX_SOUND_FILE_BYTES, SoundHandles[n]);
  for (int t = 0; t < MUSIC_TRACKS; t++) Look(missing, MusicFileNames[t], MAX_SOUND_FILE_BYTES, MusicHandles[t]);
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
               missing.count, missing.count == 1 ? "" : "s", OtherKinds(missing), folder,
               missing.names, more,
               generator[0] != '\0' ? generator : GENERATOR, folder,
               generator[0] != '\0' ? "" : " (the stand-in generator, built beside the game)");
  return missing.count;
}
