// Writes the stand-in data set into a folder, with the title's demonstrations
// recorded by the skilled player (tools/kvrun/demo_recorder.h). `assetgen
// --help` prints its use (USAGE below).
//
// A file already in the folder is never overwritten, unless it is one that
// assetgen wrote there itself and nobody changed since (tools/assetgen/made_list.h):
// a missing data file is made, and only --remake makes its own ones anew.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/assetgen/assetgen_core.h"
#include "tools/kvrun/demo_recorder.h"

namespace {

constexpr char USAGE[] = R"(assetgen: the stand-in data set and the title's demonstrations

  assetgen FOLDER           the pictures, sounds and music missing from FOLDER (a folder that
                            exists), then the demonstrations
  assetgen --remake FOLDER  the same, and the pictures, sounds and music it wrote there before
                            made anew (those still as it wrote them)
  assetgen --demos FOLDER   the demonstrations alone, when this build did not make them
                            (the build runs this after every link of the game)
  assetgen --help           this text
A file already in FOLDER is kept as it is, whoever wrote it. Only its own files, as it wrote
them, are written anew: the pictures, sounds and music with --remake (FOLDER/dat/kvdata.made
lists them), the demonstrations whenever this build did not make them (FOLDER/dat/kvdemo.made).
Exit status: 0 written; 1 a file could not be written or a demonstration not recorded; 2 the
command line is refused.
)";

[[noreturn]] void Usage(const std::string& message) {
  std::fprintf(stderr, "assetgen: %s (assetgen --help tells its use)\n", message.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  bool demosOnly = false, remake = false;
  const char* folderArg = nullptr;
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    if (!std::strcmp(a, "--help")) {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (!std::strcmp(a, "--demos")) {
      demosOnly = true;
    } else if (!std::strcmp(a, "--remake")) {
      remake = true;
    } else if (a[0] == '-') {
      Usage(std::string("unknown option ") + a);
    } else if (folderArg) {
      Usage(std::string("one folder only, not also ") + a);
    } else {
      folderArg = a;
    }
  }
  if (!folderArg) Usage("give the folder to write into");
  if (demosOnly && remake) Usage("--remake goes with the data files, not with --demos");
  // The folder is the player's: assetgen writes into it, but never makes it.
  const std::string folder = folderArg;
  struct stat info;
  if (stat(folderArg, &info) != 0) Usage(folder + ": " + (errno == ENOENT ? "no such folder" : std::strerror(errno)));
  if (!S_ISDIR(info.st_mode)) Usage(folder + ": not a folder");
  std::string error;
  if (!demosOnly) {
    assetgen::Generated done;
    const bool ok = assetgen::GenerateAssets(folder, remake, done, error);
    if (!done.notes.empty()) std::fprintf(stderr, "assetgen: %s\n", done.notes.c_str());
    std::printf("assetgen: %d data file%s written to %s", done.written, done.written == 1 ? "" : "s", folder.c_str());
    if (remake) std::printf(" (%d of them made anew)", done.remade);
    std::printf("; %d already there kept as %s\n", done.kept, done.kept == 1 ? "it is" : "they are");
    if (!ok) {
      std::fprintf(stderr, "assetgen: %s\n", error.c_str());
      return 1;
    }
  }
  std::string report, notes;
  const bool made = demo_recorder::MakeDemos(folder, report, notes, error);
  if (!notes.empty()) std::fprintf(stderr, "assetgen: %s\n", notes.c_str());
  std::fputs(report.c_str(), stdout);
  if (!made) {
    std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
