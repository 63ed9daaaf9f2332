// Where the window puts the emulated screen, how it scales it, and where the
// text cursor goes.
#include "runtime/window_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct FitCase {
  int window_w, window_h, picture_w, picture_h;
  int x, y, width, height;
};

std::string describe(const rt::PictureRect& r) {
  return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
         std::to_string(r.y);
}

TEST(PictureFit, LargestWholeFactorCentredElseShrunkWithAspectKept) {
  const FitCase cases[] = {
      {640, 350, 640, 350, 0, 0, 640, 350},      // exactly the screen
      {1280, 700, 640, 350, 0, 0, 1280, 700},    // twice
      {1920, 1080, 640, 350, 0, 15, 1920, 1050},  // three times, bands above and below
      {1279, 699, 640, 350, 319, 174, 640, 350},  // just short of twice: once, centred
      {1366, 768, 640, 400, 363, 184, 640, 400},  // height allows only once
      {320, 200, 640, 350, 0, 12, 320, 175},      // smaller, width decides
      {640, 200, 640, 350, 137, 0, 365, 200},     // smaller, height decides
      {1, 1, 640, 350, 0, 0, 1, 1},               // never empty for a real window
      {0, 350, 640, 350, 0, 0, 0, 0},             // minimised
  };
  for (const FitCase& c : cases) {
    const rt::PictureRect r = rt::picture_fit(c.window_w, c.window_h, c.picture_w, c.picture_h);
    const rt::PictureRect expected{c.x, c.y, c.width, c.height};
    EXPECT_EQ(describe(r), describe(expected))
        << "window " << c.window_w << "x" << c.window_h << ", picture " << c.picture_w << "x" << c.picture_h;
  }
}

// A target of letters: each pixel value is a character code, 0 shows as '.'.
std::vector<std::string> target_rows(const std::vector<std::uint32_t>& pixels, int width, int pitch) {
  std::vector<std::string> rows;
  for (std::size_t start = 0; start < pixels.size(); start += static_cast<std::size_t>(pitch)) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[start + static_cast<std::size_t>(x)];
      row += p == 0 ? '.' : p == 0xDEAD ? '#' : static_cast<char>(p);
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(PaintScaled, WholeFactorRepeatsEveryPixelAndBlacksTheRest) {
  const std::vector<std::uint32_t> picture = {'A', 'B', 'C', 'D'};  // 2 x 2
  constexpr int kWidth = 6, kHeight = 5, kPitch = 7;
  // Everything starts as garbage; the column past the width must stay so.
  std::vector<std::uint32_t> target(kPitch * kHeight, 0xDEAD);
  const rt::PictureRect rect = rt::picture_fit(kWidth, kHeight, 2, 2);
  rt::paint_scaled(picture, 2, 2, rect, {target.data(), kWidth, kHeight, kPitch});
  const std::vector<std::string> expected = {
      ".AABB.",
      ".AABB.",
      ".CCDD.",
      ".CCDD.",
      "......",
  };
  EXPECT_EQ(target_rows(target, kWidth, kPitch), expected);
  for (int y = 0; y < kHeight; ++y) EXPECT_EQ(target[static_cast<std::size_t>(y * kPitch + kWidth)], 0xDEADu);
}

TEST(PaintScaled, ShrinkingPicksPixelsEvenlyAndDropsTheTopByte) {
  const std::vector<std::uint32_t> picture = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};  // 4 x 2
  std::vector<std::uint32_t> target(2, 0xDEAD);
  rt::paint_scaled(picture, 4, 2, {0, 0, 2, 1}, {target.data(), 2, 1, 2});
  // The centres of the two halves fall in B and D, on the second row: F, H.
  EXPECT_EQ(target_rows(target, 2, 2), std::vector<std::string>{"FH"});

  const std::vector<std::uint32_t> with_alpha = {0xFF123456};
  std::vector<std::uint32_t> one(1, 0);
  rt::paint_scaled(with_alpha, 1, 1, {0, 0, 1, 1}, {one.data(), 1, 1, 1});
  EXPECT_EQ(one[0], 0x123456u);
}

struct CursorCase {
  int cell_height_px, height_px, row, column;
  int first_y, x;  // the two underline rows are first_y and first_y + 1
};

TEST(DrawTextCursor, UnderlinesTheCursorCellInTheForegroundColour) {
  const CursorCase cases[] = {
      {14, 350, 11, 1, 151, 0},    // 640 x 350 screen
      {16, 400, 1, 1, 13, 0},      // default text screen, top left
      {16, 400, 25, 80, 397, 632},  // default text screen, bottom right
  };
  for (const CursorCase& c : cases) {
    rt::Screen screen;
    screen.cell_height_px = c.cell_height_px;
    screen.height_px = c.height_px;
    screen.palette = rt::standard_palette();
    screen.foreground = 14;
    screen.cursor_row = c.row;
    screen.cursor_column = c.column;
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(640 * c.height_px), 0);
    rt::draw_text_cursor(screen, rgb);
    int lit = 0;
    for (int y = 0; y < c.height_px; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool in_underline = (y == c.first_y || y == c.first_y + 1) && x >= c.x && x < c.x + 8;
        const std::uint32_t p = rgb[static_cast<std::size_t>(y * 640 + x)];
        if (p != 0) ++lit;
        if (in_underline) {
          ASSERT_EQ(p, 0xFFFF55u) << "row " << c.row << " column " << c.column << " at " << x << "," << y;
        }
      }
    }
    EXPECT_EQ(lit, 16) << "row " << c.row << " column " << c.column;
  }
}

}  // namespace
