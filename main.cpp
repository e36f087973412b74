// The game's entry point. Until the title menu is in place it opens the
// window and shows a test card until the window is closed.
#include <cmath>
#include <cstdint>
#include <vector>

#include <png.h>

#include "platform/platform.h"

namespace {

// A 64x64 picture made here: a ring of colours on the transparent green,
// with an arrow so that its turning shows.
std::vector<uint8_t> MakeCardImage() {
  constexpr int N = 64;
  std::vector<uint8_t> rgb(N * N * 3);
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      uint8_t* p = &rgb[(y * N + x) * 3];
      int dx = x - N / 2, dy = y - N / 2;
      int d2 = dx * dx + dy * dy;
      bool ring = d2 < 30 * 30 && d2 > 18 * 18;
      bool arrow = dy > -3 && dy < 3 && dx >= 0 && dx < 28;
      if (ring || arrow) {
        p[0] = static_cast<uint8_t>(x * 4);
        p[1] = static_cast<uint8_t>(128 + y);
        p[2] = 255;
      } else {
        p[0] = 0; p[1] = 255; p[2] = 0;
      }
    }
  }
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, N, N, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < N; ++y) png_write_row(png, &rgb[y * N * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

int main() {
  ChangeToProgramFolder();
  ChangeWindowMode(1);
  SetScreenMode(640, 480, 32, -1);
  SetFlipWaitsForVSync(1);
  SetMainWindowTitle("ケストラヴァン");
  SetLogOutputEnabled(0);
  if (StartDxLib() != 0) {
    ShowMessageBox("だいれくとえっくすのしょきかにしっぱいしましたぁ", "ズぎゅｰン", MB_BUTTONS_OK, MB_RESULT_OK);
    return -1;
  }
  SetCursorVisible(0);
  SetDefaultFontSize(12);
  SetDefaultFontType(1);
  SetTransparentColor(0, 255, 0);
  std::vector<uint8_t> bytes = MakeCardImage();
  int picture = LoadGraphFromMemory(bytes.data(), static_cast<int>(bytes.size()));
  const uint32_t white = GetColorValue(255, 255, 255), edge = GetColorValue(63, 0, 127);
  for (int frame = 0; ProcessWindowMessages() == 0; ++frame) {
    SetBlendingMode(BLEND_NONE, 255);
    DrawRectangle(0, 0, 640, 480, GetColorValue(16, 16, 40), 1);
    const uint32_t bars[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    for (int i = 0; i < 6; ++i) DrawRectangle(40 + 90 * i, 40, 120 + 90 * i, 120, bars[i], 1);
    DrawRectangle(20, 20, 620, 460, white, 0);
    DrawCircle(160, 260, 60, GetColorValue(255, 128, 0), 1);
    DrawCircle(160, 260, 80, white, 0);
    SetBlendingMode(BLEND_ADD, 160);
    DrawCircle(200, 280, 50, GetColorValue(0, 96, 255), 1);
    SetBlendingMode(BLEND_NONE, 255);
    DrawRotaGraph(460, 260, 2.0, frame * 3.1415927410125732 / 120, picture, 1);
    DrawStringDefaultFont(40, 420, "ケストラヴァン  test card  640x480", white, edge);
    FlipScreen();
  }
  EndDxLib();
  return 0;
}
