/*
 * Places the emulated screen's picture in a window of any size, maps window pixels back to picture
 * pixels, draws the text cursor into the screen's pixels, and paints the picture nearest-neighbour
 * into a 32-bit target. picture_fit chooses the rectangle that the painting functions and
 * picture_point then take. Both paint_scaled and picture_point pick source pixels through
 * source_index, so a click maps to exactly the pixel painted under it. target_rows_showing and
 * paint_scaled_band repaint only the target rows that show changed picture rows, putting each row
 * where a full paint would. Every painted pixel has its top byte cleared.
 */
#include "runtime/window_picture.h"

#include <algorithm>
#include <cstddef>

namespace rt {

namespace {

constexpr int kCellWidthPx = 8;
constexpr int kCursorRows = 2;

// The source pixel whose span holds the centre of target pixel `i`, when
// `source_size` pixels are spread over `target_size`: with whole factors each
// source pixel repeats exactly; when shrinking, the picks lie evenly.
int source_index(int i, int target_size, int source_size) {
  // The products are taken in long long so that they cannot overflow. For i below target_size the
  // result stays below source_size. Doubling 2 pixels to 4 gives 0, 0, 1, 1. Shrinking 4 to 2
  // gives 1 and 3.
  return static_cast<int>((2LL * i + 1) * source_size / (2LL * target_size));
}

}  // namespace

PictureRect picture_fit(int window_w, int window_h, int picture_w, int picture_h) {
  if (window_w <= 0 || window_h <= 0 || picture_w <= 0 || picture_h <= 0) return {};
  PictureRect rect;
  // For a 1280x800 window and a 640x350 picture the factor is min(2, 2) = 2, giving 1280x700 at y
  // = 50. A factor of 0 means the window is smaller than the picture in some direction.
  const int factor = std::min(window_w / picture_w, window_h / picture_h);
  if (factor >= 1) {
    // Whole factors keep every emulated pixel the same size: glyphs stay crisp.
    rect.width = picture_w * factor;
    rect.height = picture_h * factor;
  } else if (static_cast<long long>(window_w) * picture_h <=
             static_cast<long long>(window_h) * picture_w) {
    // The window is narrower than the picture's aspect: width decides.
    rect.width = window_w;
    // For a 600x400 window and a 640x350 picture: 600*350 <= 400*640, so the width is 600 and the
    // height is 350*600/640 = 328, never less than 1.
    rect.height = std::max(1, static_cast<int>(static_cast<long long>(picture_h) * window_w / picture_w));
  } else {
    rect.height = window_h;
    rect.width = std::max(1, static_cast<int>(static_cast<long long>(picture_w) * window_h / picture_h));
  }
  // An odd leftover puts the extra pixel on the right or bottom.
  rect.x = (window_w - rect.width) / 2;
  rect.y = (window_h - rect.height) / 2;
  return rect;
}

std::optional<PicturePoint> picture_point(PictureRect rect, int picture_w, int picture_h, int x, int y) {
  const int rect_x = x - rect.x;
  const int rect_y = y - rect.y;
  // The test is half-open, so the rectangle's last row and column count as inside and its right
  // and bottom edges do not.
  if (rect_x < 0 || rect_y < 0 || rect_x >= rect.width || rect_y >= rect.height) return std::nullopt;
  return PicturePoint{source_index(rect_x, rect.width, picture_w), source_index(rect_y, rect.height, picture_h)};
}

PictureRect cursor_cell(const Screen& screen) {
  // Out-of-range cursor positions are clamped into the text grid, so the cell always lies on the
  // screen's text area.
  const int row = std::clamp(screen.cursor_row, 1, kTextRows);
  const int column = std::clamp(screen.cursor_column, 1, kTextColumns);
  return {(column - 1) * kCellWidthPx, (row - 1) * screen.cell_height_px, kCellWidthPx, screen.cell_height_px};
}

void draw_text_cursor(const Screen& screen, std::vector<std::uint32_t>& rgb) {
  const PictureRect cell = cursor_cell(screen);
  const int x0 = cell.x;
  const int cell_bottom = cell.y + cell.height - 1;
  const std::uint32_t colour = screen.palette[static_cast<std::size_t>(screen.foreground & 15)];
  // For a 14-pixel cell in row 1, cell_bottom is 13 and rows 11 and 12 are drawn; the bottom row
  // is left alone.
  for (int y = cell_bottom - kCursorRows; y < cell_bottom; ++y) {
    // Rows off the screen are skipped, as is a cell that would run past the right edge.
    if (y < 0 || y >= screen.height_px || x0 + kCellWidthPx > screen.width_px) continue;
    const auto start = static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width_px) +
                       static_cast<std::size_t>(x0);
    // A buffer shorter than the screen's dimensions say is never written past its end.
    if (start + kCellWidthPx > rgb.size()) continue;
    std::fill_n(rgb.begin() + static_cast<std::ptrdiff_t>(start), kCellWidthPx, colour);
  }
}

namespace {

// The common case of a window at the screen's size: whole rows at a time.
void paint_unscaled(std::span<const std::uint32_t> picture, int picture_w, int picture_h, PictureRect rect,
                    PixelTarget target) {
  // Reached only when the rectangle is exactly the picture's size. Rows above and below the
  // picture are painted black.
  for (int y = 0; y < target.height; ++y) {
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch_px;
    const int rect_y = y - rect.y;
    if (rect_y < 0 || rect_y >= picture_h) {
      std::fill_n(row, target.width, 0u);
      continue;
    }
    const std::uint32_t* source_row = picture.data() + static_cast<std::ptrdiff_t>(rect_y) * picture_w;
    // Horizontal clipping keeps the copied span inside the target even when the rectangle sticks
    // out on either side.
    const int left = std::clamp(rect.x, 0, target.width);
    const int right = std::clamp(rect.x + picture_w, left, target.width);
    std::fill(row, row + left, 0u);
    std::transform(source_row + (left - rect.x), source_row + (right - rect.x), row + left,
                   [](std::uint32_t p) { return p & 0xFFFFFFu; });
    std::fill(row + right, row + target.width, 0u);
  }
}

}  // namespace

void paint_scaled(std::span<const std::uint32_t> picture, int picture_w, int picture_h,
                  PictureRect rect, PixelTarget target) {
  // When any size is invalid or the picture holds too few pixels, the whole target is painted
  // black instead.
  const bool picture_ok = picture_w > 0 && picture_h > 0 && rect.width > 0 && rect.height > 0 &&
                          picture.size() >= static_cast<std::size_t>(picture_w) * static_cast<std::size_t>(picture_h);
  if (picture_ok && rect.width == picture_w && rect.height == picture_h) {
    paint_unscaled(picture, picture_w, picture_h, rect, target);
    return;
  }
  // Source column of every target column of the rectangle, computed once.
  std::vector<int> source_x(static_cast<std::size_t>(std::max(rect.width, 0)));
  // The column map depends only on the width, so it is built once and shared by every row.
  for (int i = 0; i < rect.width; ++i) source_x[static_cast<std::size_t>(i)] = source_index(i, rect.width, picture_w);
  for (int y = 0; y < target.height; ++y) {
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch_px;
    const int rect_y = y - rect.y;
    if (!picture_ok || rect_y < 0 || rect_y >= rect.height) {
      std::fill_n(row, target.width, 0u);
      continue;
    }
    const int source_y = source_index(rect_y, rect.height, picture_h);
    const std::uint32_t* source_row = picture.data() + static_cast<std::ptrdiff_t>(source_y) * picture_w;
    for (int x = 0; x < target.width; ++x) {
      const int rect_x = x - rect.x;
      row[x] = (rect_x < 0 || rect_x >= rect.width)
                   ? 0u
                   : (source_row[source_x[static_cast<std::size_t>(rect_x)]] & 0xFFFFFFu);
    }
  }
}

}  // namespace rt

namespace rt {

PictureRect target_rows_showing(PictureRect rect, int picture_h, int top_px, int height_px, int target_w,
                                int target_h) {
  if (picture_h <= 0 || rect.height <= 0) return {};
  // Row t of the rectangle shows picture row (2t + 1) * picture_h / (2 * rect.height);
  // widened to whole rows on both sides, which only repaints a row more.
  const long long first = static_cast<long long>(top_px) * rect.height / picture_h;
  // The first row is rounded down and the end is rounded up. For picture_h 350, rect.height 700
  // and picture rows 14 to 27, this gives target rows 28 to 55 before rect.y is added.
  const long long end = (static_cast<long long>(top_px + height_px) * rect.height + picture_h - 1) / picture_h;
  const int y0 = std::clamp(static_cast<int>(first) + rect.y, 0, target_h);
  // Clamping the end to y0 keeps the band's height from going negative.
  const int y1 = std::clamp(static_cast<int>(end) + rect.y, y0, target_h);
  return {0, y0, target_w, y1 - y0};
}

void paint_scaled_band(std::span<const std::uint32_t> picture, int picture_w, int picture_h, PictureRect rect,
                       PixelTarget target, PictureRect band) {
  // The band is clamped to the target, and a view of just those rows is handed to paint_scaled,
  // which keeps the full width and pitch and blackens whatever in the band lies outside the
  // rectangle.
  const int y0 = std::clamp(band.y, 0, target.height);
  const int y1 = std::clamp(band.y + band.height, y0, target.height);
  PixelTarget rows = target;
  rows.pixels = target.pixels + static_cast<std::ptrdiff_t>(y0) * target.pitch_px;
  rows.height = y1 - y0;
  rect.y -= y0;  // the same picture rows land on the same target rows
  paint_scaled(picture, picture_w, picture_h, rect, rows);
}

}  // namespace rt
