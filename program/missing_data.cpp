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
  char names[512] = "";
  int length = 0;
};

// Only a readable regular file counts: the loaders open nothing else.
bool Present(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, R_OK) == 0;
}

void Look(MissingFiles& missing, const char* path) {
  if (Present(path)) return;
  if (missing.count < NAMED_FILES) {
    const int room = static_cast<int>(sizeof missing.names) - missing.length;
    const int n = std::snprintf(missing.names + missing.length, room, "%s%s", missing.count > 0 ? ", " : "", path);
    if (n > 0 && n < room) missing.length += n;
  }
  missing.count += 1;
}

}  // namespace

int ReportMissingDataFiles() {
  MissingFiles missing;
  for (int image = 0; image < LOADED_IMAGE_FILES; image++) Look(missing, ImageFileNames[image]);
  for (int n = SOUND_EFFECT_FIRST; n <= SOUND_EFFECT_LAST; n++) Look(missing, SoundFileNames[n]);
  for (int t = 0; t < MUSIC_TRACKS; t++) Look(missing, MusicFileNames[t]);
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
               "kestravan: %d data file%s missing in %s (%s%s); the game goes on without them. "
               "To make the stand-in set: %s %s%s\n",
               missing.count, missing.count == 1 ? "" : "s", folder, missing.names, more,
               generator[0] != '\0' ? generator : GENERATOR, folder,
               generator[0] != '\0' ? "" : " (the stand-in generator, built beside the game)");
  return missing.count;
}
