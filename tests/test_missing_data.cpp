// The one line the start writes to standard error when data files are
// missing: which files, and how to make the stand-in set. Nothing with the
// whole set; the start goes on either way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "program/missing_data.h"
#include "shell/graphics.h"
#include "shell/sound.h"
#include "shell/sprite_rects.h"
#include "support/game_folder.h"

namespace {

using namespace testgame;

class MissingData : public GameFolder {};

int LineCount(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

TEST_F(MissingData, OneLineNamesWhatIsMissing) {
  struct Case {
    const char* what;
    std::vector<const char*> removed;   // "dat", "se" or files
    int missing;
    std::string names;
  };
  const Case cases[] = {
      {"whole set", {}, 0, ""},
      {"two files", {"se/se33.ogg", "kvbgm9.ogg"}, 2, "(se/se33.ogg, kvbgm9.ogg)"},
      {"one picture", {"dat/kv24p.dat"}, 1, "(dat/kv24p.dat)"},
      {"no pictures or sounds", {"dat", "se"}, 52,
       "(dat/kv01p.dat, dat/kv02p.dat, dat/kv03p.dat, dat/kv11p.dat, dat/kv20p.dat, dat/kv21p.dat and 46 more)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::copy(GeneratedSet(), folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    for (const char* path : c.removed) std::filesystem::remove_all(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReportMissingDataFiles(), c.missing);
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.missing == 0) {
      EXPECT_EQ(said, "");
      continue;
    }
    const std::string here = std::filesystem::current_path().string();
    const std::string count = std::to_string(c.missing) + (c.missing == 1 ? " data file" : " data files");
    // The generator beside this test program is the build's own.
    EXPECT_EQ(said, "kestravan: " + count + " missing in " + here + " " + c.names +
                        "; the game goes on without them. To make the missing ones with stand-ins (files already there "
                        "are kept): " + std::string(KV_BUILD_DIR) +
                        "/assetgen " + here + "\n");
  }
}

// A picture larger than any the game could use (a stand-in one padded with
// zeros, which a decoder would never read) is refused before it is read,
// and named on the line; one of exactly the largest size is still taken.
// So are sounds and music larger than their loader takes.
TEST_F(MissingData, FilesTooLargeAreNamedAndNotLoaded) {
  const int tooLarge = PICTURE_FIRST, largest = PICTURE_FIRST + 1;   // story pictures 1 and 2
  ASSERT_EQ(truncate(ImageFileNames[8], off_t(MAX_IMAGE_FILE_BYTES) + 1), 0);
  ASSERT_EQ(truncate(ImageFileNames[9], off_t(MAX_IMAGE_FILE_BYTES)), 0);
  ASSERT_EQ(truncate(MusicFileNames[3], off_t(MAX_SOUND_FILE_BYTES) + 1), 0);
  testing::internal::CaptureStderr();
  StartGame();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(LineCount(said), 1) << said;
  EXPECT_NE(said.find("kestravan: 2 data files missing or too large in " + std::filesystem::current_path().string() +
                      " (dat/kv12p.dat (too large), kvbgm3.ogg (too large)); the game goes on without them."),
            std::string::npos)
      << said;
  EXPECT_EQ(GraphHandles[tooLarge], -1);
  EXPECT_GT(GraphHandles[largest], 0);
  EXPECT_EQ(MusicHandles[3], -1);
  EXPECT_GT(MusicHandles[2], 0);
}

TEST_F(MissingData, StartSaysItOnceAndGoesOn) {
  std::filesystem::remove("kvbgm3.ogg");
  testing::internal::CaptureStderr();
  StartGame();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(LineCount(said), 1) << said;
  EXPECT_NE(said.find("kestravan: 1 data file missing in "), std::string::npos) << said;
  EXPECT_NE(said.find("(kvbgm3.ogg)"), std::string::npos) << said;
}

}  // namespace
