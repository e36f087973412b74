// The stand-in asset set: every image, sound and music file the game loads,
// with the game's own names, formats and sheet geometry. Shared by the
// assetgen program and the tests that need a set on disk.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "shell/file_io.h"
#include "shell/graphics.h"
#include "shell/sound.h"
#include "shell/sprite_rects.h"
#include "tools/assetgen/assetgen_sound.h"
#include "tools/assetgen/assetgen_screens.h"
#include "tools/assetgen/assetgen_sprites.h"
#include "tools/assetgen/made_list.h"

namespace assetgen {

// The portraits, title and menu backgrounds, bars, flashes and area pictures.
inline void DrawFixedCell(Canvas& c, Fonts& f, const FixedCell& cell) {
  const int x = cell.x, y = cell.y, w = cell.w, h = cell.h;
  char name[48];
  if (DrawLotusFixedCell(c, f, cell)) return;
  switch (cell.id) {
    case 4070:
    case 4071:
    case 4072: {
      static const char* const kNames[3] = {"SYLKE", "QUISTARA", "RUEN"};
      const int character = cell.id - 4069;
      SetClip(c, x, y, w, h);
      GradientRect(c, x, y, w, h, Scale(CharacterColour(character), 60), Rgb{10, 0, 20});
      players::Portrait(c, x + 16, y + 120, w - 32, 240, character, 0);
      TextInBox(c, f, x, y + h - 80, w, 40, kNames[character - 1], 28, kWhite, 2, kOutline);
      ResetClip(c);
      break;
    }
    case 4082:
      SetClip(c, x, y, w, h);
      FillRect(c, x, y, w, h, Rgb{20, 8, 40});
      Ring(c, x + w / 2.0, y + 56.0, 30, 38, Rgb{160, 100, 255});
      Star(c, x + w / 2.0, y + 56.0, 6, 28, 6, 0, Rgb{255, 220, 255});
      TextInBox(c, f, x, y + 100, w, 36, "NOW LOADING", 22, kWhite, 2, Rgb{96, 0, 160});
      ResetClip(c);
      break;
    case 4083:   // the beam rush's flash
      SetClip(c, x, y, w, h);
      bombs::DrawRushFlash(c, x, y, w, h);
      ResetClip(c);
      break;
    case 4084:   // a bomb beam
      SetClip(c, x, y, w, h);
      bombs::DrawBombBeam(c, x, y, w, h);
      ResetClip(c);
      break;
    case 4092:   // character 2's sweep
      SetClip(c, x, y, w, h);
      bombs::DrawSweep(c, x, y, w, h);
      ResetClip(c);
      break;
    case 4085:
    case 4086:
    case 4087:
    case 4088:
    case 4089:
      SetClip(c, x, y, w, h);
      GradientRect(c, x, y, w, h, Rgb{60, 20, 120}, Rgb{0, 0, 0});
      std::snprintf(name, sizeof name, "AREA %d", cell.id - 4084);
      TextInBox(c, f, x, y, w, h, name, 40, kWhite, 3, Rgb{200, 40, 120});
      ResetClip(c);
      break;
    case 4080:
      SetClip(c, x, y, w, h);
      FillCircle(c, x + w / 2.0, y + h / 2.0, w / 2.0, kBlack);
      for (int k = 0; k < 6; k++)
        Ring(c, x + w / 2.0, y + h / 2.0, w * (0.15 + 0.06 * k), w * (0.16 + 0.06 * k), Hue(static_cast<uint32_t>(k)));
      Ring(c, x + w / 2.0, y + h / 2.0, w * 0.47, w * 0.5, Rgb{200, 160, 255});
      ResetClip(c);
      break;
    case 4081:
      DrawCircuitPanel(c, x, y, w, h);
      break;
    case 4094:
      SetClip(c, x, y, w, h);
      for (int i = 0; i < w; i++)
        FillRect(c, x + i, y, 1, h, Mix(Rgb{255, 255, 255}, Rgb{80, 40, 200}, i * 256 / w));
      ResetClip(c);
      break;
    case 4093:
      DrawMenuBackdrop(c, x, y, w, h);
      break;
    case 4095:
      DrawTitleScene(c, x, y, w, h);
      break;
    default:  // named pictures
      std::snprintf(name, sizeof name, "%s %d",
                    cell.id == 4095 ? "TITLE" : (cell.id == 4093 ? "MENU" : "PANEL"), cell.id);
      DrawPicture(c, f, x, y, w, h, name, static_cast<uint32_t>(cell.id));
      break;
  }
}

// The list of the data files assetgen wrote into a folder (made_list.h).
constexpr const char* DATA_MADE_LIST = "dat/kvdata.made";

// What GenerateAssets did with the data files.
struct Generated {
  int written = 0;   // files written: the missing ones, and with remake those rewritten
  int remade = 0;    // of those, files it had written there before
  int kept = 0;      // files already there, left as they are
  std::string notes; // lines to tell (a list it could not read)
};

// What becomes of one data file.
enum class Fate { KEEP, MAKE, REMAKE };

// A file not there is made, and so is the empty claim of a run stopped
// before its file landed (made_list::CLAIM_DIGEST). One there, of whatever
// kind (a link, a folder, an empty file), is kept; with remake, a plain file
// whose bytes are those assetgen wrote there (a line of the list) is made
// anew.
inline Fate FateOf(const std::string& folder, const std::string& name, bool remake, const made_list::MadeList& list) {
  const std::string path = folder + "/" + name;
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return errno == ENOENT ? Fate::MAKE : Fate::KEEP;
  if (S_ISREG(info.st_mode) && info.st_size == 0 && list.Lists(name, made_list::CLAIM_DIGEST)) return Fate::MAKE;
  if (!remake || !S_ISREG(info.st_mode)) return Fate::KEEP;
  uint64_t digest = 0;
  return made_list::DigestOfFile(path, digest) == made_list::Found::FILE && list.Lists(name, digest) ? Fate::REMAKE
                                                                                                    : Fate::KEEP;
}

// Whether name (without its folder) is that of a data file or of their list:
// a temporary named after one is assetgen's.
inline bool IsDataFileName(const char* name) {
  auto same = [name](const char* path) {
    const char* slash = std::strrchr(path, '/');
    return std::strcmp(slash != nullptr ? slash + 1 : path, name) == 0;
  };
  if (same(DATA_MADE_LIST)) return true;
  for (int image = 0; image < LOADED_IMAGE_FILES; image++)
    if (same(ImageFileNames[image])) return true;
  for (int n = SOUND_EFFECT_FIRST; n <= SOUND_EFFECT_LAST; n++)
    if (same(SoundFileNames[n])) return true;
  for (int t = 0; t < MUSIC_TRACKS; t++)
    if (same(MusicFileNames[t])) return true;
  return false;
}

namespace detail {

inline bool WriteSet(const std::string& folder, bool remake, made_list::MadeList& list, Generated& done,
                     std::string& error) {
  auto save = [&](const std::string& name, Fate fate, std::vector<uint8_t> bytes, bool masked) {
    if (bytes.empty()) {
      error = "cannot encode " + name;
      return false;
    }
    // The game's image files carry FF FF FF FF in place of the PNG signature.
    if (masked)
      for (int i = 0; i < 4; i++) bytes[static_cast<size_t>(i)] = IMAGE_MASK_BYTES[i];
    switch (made_list::LandFile(folder, name, bytes, list, error)) {
      case made_list::Landed::FAILED: return false;
      case made_list::Landed::TAKEN: done.kept++; return true;   // someone's file came there meanwhile
      case made_list::Landed::WRITTEN: break;
    }
    done.written++;
    done.remade += fate == Fate::REMAKE;
    return true;
  };
  auto fateOf = [&](const std::string& name) {
    const Fate fate = FateOf(folder, name, remake, list);
    done.kept += fate == Fate::KEEP;
    return fate;
  };

  Fate imageFate[LOADED_IMAGE_FILES];
  bool anySheet = false, anyPicture = false;
  for (int image = 0; image < LOADED_IMAGE_FILES; image++) {
    imageFate[image] = fateOf(ImageFileNames[image]);
    if (imageFate[image] == Fate::KEEP) continue;
    if (image < SHEET_IMAGES) anySheet = true;
    else anyPicture = true;
  }
  Fonts fonts;
  if (anySheet || anyPicture) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
      error = std::string("font library: ") + TTF_GetError();
      return false;
    }
    if (FontOfSize(fonts, 12) == nullptr) {
      error = std::string("cannot open ") + kFontPath;
      return false;
    }
  }

  // --- the eight sheets, drawn together (a table's cells span them) ---
  if (anySheet) {
    std::vector<Canvas> sheets(SHEET_IMAGES);
    for (Canvas& sheet : sheets) InitCanvas(sheet, SHEET_SIZE, SHEET_SIZE, kKey);
    for (int k = 0; k < FONT_CELLS; k++) DrawFontCell(sheets[0], fonts, k);
    for (int k = 0; k < GRID_CELLS; k++) DrawBulletCell(sheets[0], k);
    DrawTable(sheets.data(), fonts, SpriteRectsA, SPRITE_RECTS_A_FIRST, 0, false);
    DrawTable(sheets.data(), fonts, SpriteRectsB, SPRITE_RECTS_B_FIRST, 0, false);
    DrawTable(sheets.data(), fonts, SpriteRectsC, SPRITE_RECTS_C_FIRST, 1, true);
    DrawTable(sheets.data(), fonts, SpriteRectsD, SPRITE_RECTS_D_FIRST, 3, false);
    // The strip sets, each drawn whole: they join into panoramas. Sheet 7's
    // six strips share their pixels with the first deep bands: the fortress
    // front at the top of the tower.
    DrawDuskSky(sheets[5], 0, 512, 64 * STRIP_COUNT, 512);
    DrawWreckHull(sheets[6], 0, 0, 64 * STRIP_COUNT, 512);
    DrawDeep(sheets[6], 0, 512, 64 * STRIP_COUNT, 512);
    DrawTower(sheets[7], 0, 0, 384, 64 * STRIP_COUNT);
    for (const FixedCell& cell : FixedCells) DrawFixedCell(sheets[static_cast<size_t>(cell.sheet)], fonts, cell);
    for (int image = 0; image < SHEET_IMAGES; image++)
      if (imageFate[image] != Fate::KEEP &&
          !save(ImageFileNames[image], imageFate[image], EncodePng(sheets[static_cast<size_t>(image)]), true)) {
        CloseFonts(fonts);
        return false;
      }
  }

  // --- the nine whole pictures ---
  for (int k = 0; k < PICTURE_COUNT; k++) {
    const Fate fate = imageFate[SHEET_IMAGES + k];
    if (fate == Fate::KEEP) continue;
    Canvas picture;
    InitCanvas(picture, PICTURE_WIDTH, PICTURE_HEIGHT, kBlack);
    std::string name = ImageFileNames[SHEET_IMAGES + k];
    name = "PICTURE " + std::to_string(PICTURE_FIRST + k) + " " + name.substr(4, 5);
    const int ending = PICTURE_FIRST + k - ENDING_PICTURE_BASE;   // the ending pictures 1 and 2
    if (ending == 1 || ending == 2) {
      DrawEndingPicture(picture, ending);
    } else {
      DrawPicture(picture, fonts, 0, 0, PICTURE_WIDTH, PICTURE_HEIGHT, name.c_str(), static_cast<uint32_t>(40 + k * 3));
    }
    if (!save(ImageFileNames[SHEET_IMAGES + k], fate, EncodePng(picture), true)) {
      CloseFonts(fonts);
      return false;
    }
  }
  CloseFonts(fonts);

  // --- sounds and music ---
  for (int n = SOUND_EFFECT_FIRST; n <= SOUND_EFFECT_LAST; n++) {
    const std::string name = SoundFileNames[n];
    const Fate fate = fateOf(name);
    if (fate == Fate::KEEP) continue;
    std::vector<int16_t> pcm = SynthesizeEffect(n);
    const bool ogg = name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") == 0;
    if (!save(name, fate, ogg ? EncodeOgg(pcm, 0x4B560000 + n, 0.4f) : EncodeWav(pcm), false)) return false;
  }
  for (int t = 0; t < MUSIC_TRACKS; t++) {
    const Fate fate = fateOf(MusicFileNames[t]);
    if (fate == Fate::KEEP) continue;
    if (!save(MusicFileNames[t], fate, EncodeOgg(SynthesizeTrack(t), 0x4B564D00 + t, 0.1f), false)) return false;
  }
  return true;
}

}  // namespace detail

// Writes into folder (which must exist) the data files that are not there;
// every file already there is left as it is, whoever wrote it. With remake,
// also writes anew those that assetgen wrote there before (DATA_MADE_LIST
// lists them) and that still hold the bytes it wrote. Each file is listed
// before it lands (made_list::LandFile). False (with a message in error)
// when something failed; `done` tells what was done up to there.
inline bool GenerateAssets(const std::string& folder, bool remake, Generated& done, std::string& error) {
  done = Generated{};
  if (!made_list::MakeFolder(folder + "/dat", error) || !made_list::MakeFolder(folder + "/se", error)) return false;
  for (const char* inside : {"", "/dat", "/se"}) made_list::RemoveLeftovers(folder + inside, IsDataFileName);
  made_list::MadeList list;
  list.path = folder + "/" + DATA_MADE_LIST;
  list.what = "pictures, sounds and music";
  made_list::ReadMadeList(list, done.notes);
  const bool ok = detail::WriteSet(folder, remake, list, done, error);
  // Only the last file's old lines are still there to drop.
  if (ok && done.written > 0 && !made_list::WriteMadeList(list, error)) return false;
  return ok;
}

// Writes the data files missing from folder (which must exist). Returns the
// number of files written (into a folder without any: the whole set), or -1
// (with a message in error) when something failed.
inline int GenerateAssets(const std::string& folder, std::string& error) {
  Generated done;
  return GenerateAssets(folder, false, done, error) ? done.written : -1;
}

// Writes the whole set into a fresh folder /tmp/<prefix>XXXXXX, whose path it
// leaves in folder. Returns the number of files written, or -1 (with a
// message in error, and no folder left behind).
inline int GenerateAssetsInTempFolder(const std::string& prefix, std::string& folder, std::string& error) {
  std::string pattern = "/tmp/" + prefix + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a temporary folder";
    return -1;
  }
  const int written = GenerateAssets(pattern, error);
  if (written < 0) {
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return -1;
  }
  folder = pattern;
  return written;
}

}  // namespace assetgen
