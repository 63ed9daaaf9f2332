/*
 * Holds the one emulated screen and the calls the program thread makes on it: choosing the mode,
 * colours, clearing, placing the cursor and limiting the text region. Most of these calls return
 * at once while an error is pending, change the shared Screen under screen_mutex, and bump its
 * generation through touch. Where they tell the front end, they call notify_changed only after
 * releasing the lock. draw_cell, fill_row and line_end are primitives that run with the lock
 * already held and keep pixels and cells in step. Readers copy the state with screen_snapshot and
 * turn it into colours or text with screen_rgb and screen_text.
 */
#include <algorithm>
#include <mutex>

#include "runtime/errors.h"
#include "runtime/front_end.h"
#include "runtime/glyphs.h"
#include "runtime/screen_state.h"

namespace rt {
namespace detail {

Screen& screen() {
  // The lambda runs once, on first use; it fills the palette because a default Screen has an
  // all-zero palette.
  static Screen s = [] {
    Screen fresh;
    fresh.palette = standard_palette();
    return fresh;
  }();
  return s;
}

std::mutex& screen_mutex() {
  static std::mutex m;
  return m;
}

void touch(Screen& s) { ++s.generation; }

void notify_changed() {
  if (FrontEnd* fe = front_end()) fe->screen_changed();
}

void draw_cell(Screen& s, int row, int column, std::uint8_t code) {
  const std::uint8_t* rows = glyph_rows(s.cell_height_px, code);
  // Cells are 8 pixels wide and rows and columns are 1-based: in text mode, row 2 column 3 starts
  // at x0 = 16, y0 = 16.
  const int x0 = (column - 1) * 8;
  const int y0 = (row - 1) * s.cell_height_px;
  const auto fg = static_cast<std::uint8_t>(s.foreground);
  const auto bg = static_cast<std::uint8_t>(s.background);
  for (int dy = 0; dy < s.cell_height_px; ++dy) {
    std::uint8_t* out = &s.pixels[static_cast<std::size_t>((y0 + dy) * s.width_px + x0)];
    // Bit 7 of each glyph row is the leftmost pixel, since dx = 0 tests 0x80.
    for (int dx = 0; dx < 8; ++dx) out[dx] = (rows[dy] & (0x80 >> dx)) ? fg : bg;
  }
  s.cells[static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1))] = code;
}

void fill_row(Screen& s, int row, std::uint8_t colour) {
  // A text row covers cell_height_px pixel lines of width_px pixels each, so row 1 starts at pixel
  // 0.
  const auto first = static_cast<std::size_t>((row - 1) * s.cell_height_px * s.width_px);
  std::fill_n(s.pixels.begin() + static_cast<std::ptrdiff_t>(first), s.cell_height_px * s.width_px, colour);
  std::fill_n(s.cells.begin() + (row - 1) * kTextColumns, kTextColumns, 0);
}

void line_end(Screen& s) {
  s.cursor_column = 1;
  s.line_end_pending = false;
  // The cursor only moves down while it is above the region's bottom row; otherwise the region
  // scrolls and the cursor stays on that row.
  if (s.cursor_row < s.view_bottom_row) {
    ++s.cursor_row;
    return;
  }
  // Scroll the text region up by one row.
  const int row_px = s.cell_height_px * s.width_px;
  const auto top = static_cast<std::ptrdiff_t>((s.view_top_row - 1) * row_px);
  const auto bottom = static_cast<std::ptrdiff_t>(s.view_bottom_row * row_px);
  // This moves rows top+1 to bottom up by one row. The destination starts ahead of the source,
  // which std::copy permits for overlapping ranges. For the full 25-row text region, row_px is
  // 10240 and 24 rows move.
  std::copy(s.pixels.begin() + top + row_px, s.pixels.begin() + bottom, s.pixels.begin() + top);
  const auto cell_top = static_cast<std::ptrdiff_t>((s.view_top_row - 1) * kTextColumns);
  const auto cell_bottom = static_cast<std::ptrdiff_t>(s.view_bottom_row * kTextColumns);
  std::copy(s.cells.begin() + cell_top + kTextColumns, s.cells.begin() + cell_bottom, s.cells.begin() + cell_top);
  // The freed bottom row gets the background colour and empty cells.
  fill_row(s, s.view_bottom_row, static_cast<std::uint8_t>(s.background));
}

}  // namespace detail

namespace {

using detail::notify_changed;
using detail::screen;
using detail::screen_mutex;
using detail::touch;

void set_geometry(Screen& s, ScreenMode mode) {
  s.mode = mode;
  s.width_px = 640;
  // Both modes give 25 text rows: 400 / 16 and 350 / 14.
  s.height_px = mode == ScreenMode::text ? 400 : 350;
  s.cell_height_px = mode == ScreenMode::text ? 16 : 14;
  s.pixels.assign(static_cast<std::size_t>(s.width_px * s.height_px), 0);
  s.cells.assign(kTextRows * kTextColumns, 0);
  // This also undoes any change screen_color made to palette entry 0.
  s.palette = standard_palette();
  s.foreground = mode == ScreenMode::text ? 7 : 15;
  s.background = 0;
  s.cursor_row = 1;
  s.cursor_column = 1;
  s.line_end_pending = false;
  s.cursor_visible = false;
  s.view_top_row = 1;
  s.view_bottom_row = kTextRows;
  touch(s);
}

}  // namespace

const std::array<std::uint32_t, 16>& standard_palette() {
  static const std::array<std::uint32_t, 16> colours = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return colours;
}

std::uint32_t ega_colour(int index) {
  // Six bits rgbRGB: the high bits add a third of full intensity, the low
  // bits two thirds.
  auto channel = [index](int low_bit, int high_bit) -> std::uint32_t {
    // For index 5 (binary 000101), bits 0 and 2 are set, so blue and red are 0xAA and the result
    // is 0xAA00AA.
    return ((index >> low_bit) & 1) * 0xAA + ((index >> high_bit) & 1) * 0x55;
  };
  return (channel(2, 5) << 16) | (channel(1, 4) << 8) | channel(0, 3);
}

void screen_reset() {
  {
    std::lock_guard lock(screen_mutex());
    Screen& s = screen();
    set_geometry(s, ScreenMode::text);
    s.title = "Untitled";
  }
  notify_changed();
}

Screen screen_snapshot() {
  std::lock_guard lock(screen_mutex());
  // The copy is taken while the lock is held, so a reader never sees a half-made change.
  return screen();
}

std::uint64_t screen_generation() {
  std::lock_guard lock(screen_mutex());
  return screen().generation;
}

std::vector<std::uint32_t> screen_rgb(const Screen& s) {
  std::vector<std::uint32_t> rgb(s.pixels.size());
  std::transform(s.pixels.begin(), s.pixels.end(), rgb.begin(),
                 [&s](std::uint8_t c) { return s.palette[c & 15]; });
  return rgb;
}

std::string screen_text(const Screen& s) {
  std::string text;
  text.reserve(kTextRows * (kTextColumns + 1));
  for (int row = 0; row < kTextRows; ++row) {
    if (row > 0) text += '\n';
    for (int column = 0; column < kTextColumns; ++column) {
      const std::uint8_t c = s.cells[static_cast<std::size_t>(row * kTextColumns + column)];
      text += c == 0 ? ' ' : static_cast<char>(c);
    }
  }
  return text;
}

void screen_mode(int mode) {
  if (error_pending()) return;
  // The cast to ScreenMode below relies on this check.
  if (mode != 0 && mode != 9) {
    raise_error(kIllegalFunctionCall);
    return;
  }
  {
    std::lock_guard lock(screen_mutex());
    set_geometry(screen(), static_cast<ScreenMode>(mode));
  }
  notify_changed();
}

void screen_width(int columns) {
  if (error_pending()) return;
  // Only 80 is accepted, and nothing changes either way.
  if (columns != kTextColumns) raise_error(kIllegalFunctionCall);
}

void screen_color(int foreground, int background) {
  if (error_pending()) return;
  std::lock_guard lock(screen_mutex());
  Screen& s = screen();
  // A background of -1 means none was given.
  const int background_limit = s.mode == ScreenMode::text ? 15 : 63;
  if (foreground < 0 || foreground > 15 || background < -1 || background > background_limit) {
    raise_error(kIllegalFunctionCall);
    return;
  }
  s.foreground = foreground;
  if (background >= 0) {
    if (s.mode == ScreenMode::text) {
      // Only later drawing and clearing use this colour number, so the visible screen does not
      // change here and there is no touch.
      s.background = background;
    } else {
      // Text backgrounds keep colour number 0; entry 0 shows the chosen colour.
      s.palette[0] = ega_colour(background);
      touch(s);
    }
  }
}

void screen_clear() {
  if (error_pending()) return;
  {
    std::lock_guard lock(screen_mutex());
    Screen& s = screen();
    std::fill(s.pixels.begin(), s.pixels.end(), static_cast<std::uint8_t>(s.background));
    std::fill(s.cells.begin(), s.cells.end(), 0);
    // The cursor goes to the top of the text region, not to row 1.
    s.cursor_row = s.view_top_row;
    s.cursor_column = 1;
    s.line_end_pending = false;
    touch(s);
  }
  notify_changed();
}

void cursor_place(int row, int column) {
  if (error_pending()) return;
  {
    std::lock_guard lock(screen_mutex());
    Screen& s = screen();
    // Rows must lie inside the current text region, not just within 1 to 25.
    if (row < s.view_top_row || row > s.view_bottom_row || column < 1 || column > kTextColumns) {
      raise_error(kIllegalFunctionCall);
      return;
    }
    s.cursor_row = row;
    s.cursor_column = column;
    s.line_end_pending = false;
    touch(s);
  }
  notify_changed();
}

void cursor_show(bool visible) {
  if (error_pending()) return;
  {
    std::lock_guard lock(screen_mutex());
    screen().cursor_visible = visible;
    touch(screen());
  }
  notify_changed();
}

}  // namespace rt

namespace rt {

void text_region(int top_row, int bottom_row) {
  if (error_pending()) return;
  // Both rows are 1-based and inclusive, so a region can be a single row.
  if (top_row < 1 || bottom_row > kTextRows || top_row > bottom_row) {
    raise_error(kIllegalFunctionCall);
    return;
  }
  {
    std::lock_guard lock(detail::screen_mutex());
    Screen& s = detail::screen();
    s.view_top_row = top_row;
    s.view_bottom_row = bottom_row;
    s.cursor_row = top_row;
    s.cursor_column = 1;
    s.line_end_pending = false;
    detail::touch(s);
  }
  detail::notify_changed();
}

}  // namespace rt
