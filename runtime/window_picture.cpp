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
  return static_cast<int>((2LL * i + 1) * source_size / (2LL * target_size));
}

}  // namespace

PictureRect picture_fit(int window_w, int window_h, int picture_w, int picture_h) {
  if (window_w <= 0 || window_h <= 0 || picture_w <= 0 || picture_h <= 0) return {};
  PictureRect rect;
  const int factor = std::min(window_w / picture_w, window_h / picture_h);
  if (factor >= 1) {
    // Whole factors keep every emulated pixel the same size: glyphs stay crisp.
    rect.width = picture_w * factor;
    rect.height = picture_h * factor;
  } else if (static_cast<long long>(window_w) * picture_h <=
             static_cast<long long>(window_h) * picture_w) {
    // The window is narrower than the picture's aspect: width decides.
    rect.width = window_w;
    rect.height = std::max(1, static_cast<int>(static_cast<long long>(picture_h) * window_w / picture_w));
  } else {
    rect.height = window_h;
    rect.width = std::max(1, static_cast<int>(static_cast<long long>(picture_w) * window_h / picture_h));
  }
  rect.x = (window_w - rect.width) / 2;
  rect.y = (window_h - rect.height) / 2;
  return rect;
}

void draw_text_cursor(const Screen& screen, std::vector<std::uint32_t>& rgb) {
  const int row = std::clamp(screen.cursor_row, 1, kTextRows);
  const int column = std::clamp(screen.cursor_column, 1, kTextColumns);
  const int x0 = (column - 1) * kCellWidthPx;
  const int cell_bottom = row * screen.cell_height_px - 1;
  const std::uint32_t colour = screen.palette[static_cast<std::size_t>(screen.foreground & 15)];
  for (int y = cell_bottom - kCursorRows; y < cell_bottom; ++y) {
    if (y < 0 || y >= screen.height_px || x0 + kCellWidthPx > screen.width_px) continue;
    const auto start = static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width_px) +
                       static_cast<std::size_t>(x0);
    if (start + kCellWidthPx > rgb.size()) continue;
    std::fill_n(rgb.begin() + static_cast<std::ptrdiff_t>(start), kCellWidthPx, colour);
  }
}

void paint_scaled(std::span<const std::uint32_t> picture, int picture_w, int picture_h,
                  PictureRect rect, PixelTarget target) {
  const bool picture_ok = picture_w > 0 && picture_h > 0 && rect.width > 0 && rect.height > 0 &&
                          picture.size() >= static_cast<std::size_t>(picture_w) * static_cast<std::size_t>(picture_h);
  // Source column of every target column of the rectangle, computed once.
  std::vector<int> source_x(static_cast<std::size_t>(std::max(rect.width, 0)));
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
