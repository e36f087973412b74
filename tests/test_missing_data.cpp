// The one line the start writes to standard error once it has loaded, when
// data files are missing, too large or damaged: which files, and how to make
// the stand-in set. Nothing with the whole set; the start goes on either way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "program/missing_data.h"
#include "shell/graphics.h"
#include "shell/sound.h"
#include "shell/sprite_rects.h"
#include "support/game_folder.h"
#include "support/test_files.h"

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
    StartGame();
    const std::string said = testing::internal::GetCapturedStderr();
    // Asked again once the start is over, it says the same.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReportMissingDataFiles(), c.missing);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), said);
    StopGame();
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

// Ways to spoil a data file of the stand-in set for the tests below.
void Remove(const char* path) { std::filesystem::remove(path); }

// As many zeros as the file had bytes.
void Zeros(const char* path) {
  const std::vector<char> zeros(std::filesystem::file_size(path), 0);
  testfiles::WriteFileBytes(path, zeros);
}

// A picture whose header is whole (the PNG signature once unmasked, the
// IHDR chunk) but whose first IDAT chunk's data is overwritten.
void CorruptPictureData(const char* path) {
  std::vector<char> bytes = testfiles::ReadFileBytes(path);
  const std::string text(bytes.begin(), bytes.end());
  const size_t idat = text.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  ASSERT_GT(idat, 33u);   // after the signature and IHDR
  for (size_t i = idat + 4; i < idat + 4 + 64 && i + 4 < bytes.size(); i++) bytes[i] = 0x5A;
  testfiles::WriteFileBytes(path, bytes);
}

// Bytes that are no sound, of the file's size.
void Garbage(const char* path) {
  std::vector<char> bytes(std::filesystem::file_size(path));
  uint32_t x = 12345;
  for (char& b : bytes) {
    x = x * 1103515245u + 12345u;
    b = static_cast<char>(x >> 24);
  }
  testfiles::WriteFileBytes(path, bytes);
}

// One byte more than a sound or music file may have (sparse: no disk used).
void TooLargeSound(const char* path) { ASSERT_EQ(truncate(path, off_t(MAX_SOUND_FILE_BYTES) + 1), 0); }

// The Ogg stream's header pages, then zeros to the file's size.
void OggHeaderThenZeros(const char* path) {
  const std::vector<uint8_t> ogg = testfiles::ReadFileBytes<uint8_t>(path);
  const size_t headers = testfiles::OggHeaderPagesLength(ogg);
  ASSERT_GT(headers, 0u);
  ASSERT_LT(headers, ogg.size());
  std::vector<uint8_t> spoiled(ogg.size(), 0);
  std::memcpy(spoiled.data(), ogg.data(), headers);
  testfiles::WriteFileBytes(path, spoiled);
}

// A data file that is there within the size limits but cannot be used (a
// picture of zeros, one whose header is whole but whose data is not, a
// sound file of garbage, music of an Ogg header and zeros) is named on the
// same line as a missing or too large one, " (damaged)", and counted; the
// game goes on without it and loads the files around it as ever.
TEST_F(MissingData, DamagedFilesAreNamedBesideMissingAndTooLargeOnes) {
  struct Spoiled {
    const char* path;
    void (*spoil)(const char* path);
    const char* named;      // as the line names it
    int32_t (*handle)();    // what the loader got for it
  };
  const Spoiled files[] = {
      {"dat/kv11p.dat", Remove, "dat/kv11p.dat", [] { return ImageFileHandle(3); }},
      {"dat/kv12p.dat", Zeros, "dat/kv12p.dat (damaged)", [] { return ImageFileHandle(8); }},
      {"dat/kv13p.dat", CorruptPictureData, "dat/kv13p.dat (damaged)", [] { return ImageFileHandle(9); }},
      {"se/se5.wav", Garbage, "se/se5.wav (damaged)", [] { return SoundHandles[5]; }},
      {"kvbgm3.ogg", TooLargeSound, "kvbgm3.ogg (too large)", [] { return MusicHandles[3]; }},
      {"kvbgm4.ogg", OggHeaderThenZeros, "kvbgm4.ogg (damaged)", [] { return MusicHandles[4]; }},
  };
  std::string names;
  for (const Spoiled& f : files) {
    f.spoil(f.path);
    names += (names.empty() ? "" : ", ") + std::string(f.named);
  }
  const std::string here = std::filesystem::current_path().string();
  testing::internal::CaptureStderr();
  StartGame();
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(LineCount(said), 1) << said;
  EXPECT_NE(said.find("kestravan: 6 data files missing, too large or damaged in " + here + " (" + names +
                      "); the game goes on without them."),
            std::string::npos)
      << said;
  for (const Spoiled& f : files) EXPECT_EQ(f.handle(), -1) << f.path;
  EXPECT_GT(ImageFileHandle(10), 0);
  EXPECT_GT(SoundHandles[6], 0);
  EXPECT_GT(MusicHandles[5], 0);
  StopGame();

  // Damaged files alone are said to be so.
  std::filesystem::copy(GeneratedSet(), folder,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  Garbage("se/se5.wav");
  testing::internal::CaptureStderr();
  StartGame();
  said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("kestravan: 1 data file missing or damaged in " + here +
                      " (se/se5.wav (damaged)); the game goes on without them."),
            std::string::npos)
      << said;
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
