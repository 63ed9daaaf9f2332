// Where the window puts the emulated screen, how it scales it, and where the
// text cursor goes.
#include "runtime/window_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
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

struct PaintCase {
  int target_w, target_h;
  std::vector<std::string> expected;
};

TEST(PaintScaled, WholeFactorsRepeatEveryPixelCentredAndBlackAround) {
  const std::vector<std::uint32_t> picture = {'A', 'B', 'C', 'D'};  // 2 x 2
  const PaintCase cases[] = {
      {6, 5, {".AABB.", ".AABB.", ".CCDD.", ".CCDD.", "......"}},  // twice
      {5, 3, {".AB..", ".CD..", "....."}},                          // once, off centre by a half
      {2, 2, {"AB", "CD"}},                                         // exactly
  };
  for (const PaintCase& c : cases) {
    // Everything starts as garbage; the column past the width must stay so.
    const int pitch = c.target_w + 1;
    std::vector<std::uint32_t> target(static_cast<std::size_t>(pitch * c.target_h), 0xDEAD);
    const rt::PictureRect rect = rt::picture_fit(c.target_w, c.target_h, 2, 2);
    rt::paint_scaled(picture, 2, 2, rect, {target.data(), c.target_w, c.target_h, pitch});
    EXPECT_EQ(target_rows(target, c.target_w, pitch), c.expected) << c.target_w << "x" << c.target_h;
    for (int y = 0; y < c.target_h; ++y) {
      EXPECT_EQ(target[static_cast<std::size_t>(y * pitch + c.target_w)], 0xDEADu) << c.target_w << "x" << c.target_h;
    }
  }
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

struct BandCase {
  int target_w, target_h;
  int top_px, height_px;  // picture rows that changed
  int band_y, band_height;
};

// A picture of the 640 x 350 screen's size whose pixels all differ.
std::vector<std::uint32_t> numbered_picture() {
  std::vector<std::uint32_t> picture(640 * 350);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint32_t>(i + 1);
  return picture;
}

TEST(PaintScaledBand, RepaintsExactlyTheRowsAFullPaintGivesThosePictureRows) {
  const BandCase cases[] = {
      {640, 350, 140, 14, 140, 14},   // the window at the screen's size
      {1280, 700, 140, 14, 280, 28},  // twice
      {1000, 500, 140, 14, 215, 14},  // once, centred
      {320, 200, 140, 14, 82, 7},     // shrunk to 320 x 175, 12 rows down
      {1920, 1080, 0, 14, 15, 42},    // three times, below a black band
  };
  const std::vector<std::uint32_t> picture = numbered_picture();
  for (const BandCase& c : cases) {
    const rt::PictureRect rect = rt::picture_fit(c.target_w, c.target_h, 640, 350);
    const rt::PictureRect band = rt::target_rows_showing(rect, 350, c.top_px, c.height_px, c.target_w, c.target_h);
    const std::string name = std::to_string(c.target_w) + "x" + std::to_string(c.target_h);
    EXPECT_EQ(describe(band), describe({0, c.band_y, c.target_w, c.band_height})) << name;

    const auto size = static_cast<std::size_t>(c.target_w) * static_cast<std::size_t>(c.target_h);
    std::vector<std::uint32_t> full(size, 0), partial(size, 0xDEAD);
    rt::paint_scaled(picture, 640, 350, rect, {full.data(), c.target_w, c.target_h, c.target_w});
    rt::paint_scaled_band(picture, 640, 350, rect, {partial.data(), c.target_w, c.target_h, c.target_w}, band);
    int rows_showing_changed_pixels = 0;
    for (int y = 0; y < c.target_h; ++y) {
      const auto row = static_cast<std::ptrdiff_t>(y) * c.target_w;
      const bool in_band = y >= band.y && y < band.y + band.height;
      bool shows_changed_row = false;
      for (int x = 0; x < c.target_w; ++x) {
        const std::uint32_t p = full[static_cast<std::size_t>(row + x)];
        const int picture_row = p == 0 ? -1 : static_cast<int>((p - 1) / 640);
        if (picture_row >= c.top_px && picture_row < c.top_px + c.height_px) shows_changed_row = true;
      }
      if (shows_changed_row) {
        ++rows_showing_changed_pixels;
        ASSERT_TRUE(in_band) << name << ": row " << y << " shows a changed row but lies outside the band";
      }
      const bool same = std::equal(full.begin() + row, full.begin() + row + c.target_w, partial.begin() + row);
      const bool untouched = std::all_of(partial.begin() + row, partial.begin() + row + c.target_w,
                                         [](std::uint32_t p) { return p == 0xDEAD; });
      ASSERT_TRUE(in_band ? same : untouched) << name << ": row " << y;
    }
    EXPECT_GT(rows_showing_changed_pixels, 0) << name;
  }
}

TEST(PicturePoint, NamesThePicturePixelThatEachWindowPixelShows) {
  // Window sizes at the screen's size, scaled up, centred and shrunk.
  const int sizes[][2] = {{640, 350}, {1280, 700}, {1000, 500}, {320, 200}, {641, 351}};
  const std::vector<std::uint32_t> picture = numbered_picture();
  for (const auto& size : sizes) {
    const int w = size[0];
    const int h = size[1];
    const rt::PictureRect rect = rt::picture_fit(w, h, 640, 350);
    std::vector<std::uint32_t> target(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    rt::paint_scaled(picture, 640, 350, rect, {target.data(), w, h, w});
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::uint32_t shown = target[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                           static_cast<std::size_t>(x)];
        const std::optional<rt::PicturePoint> point = rt::picture_point(rect, 640, 350, x, y);
        const std::uint32_t named = point ? static_cast<std::uint32_t>(point->y * 640 + point->x + 1) : 0;
        ASSERT_EQ(named, shown) << w << "x" << h << " at " << x << "," << y;
      }
    }
  }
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
