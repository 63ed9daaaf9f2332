// Printing text at the cursor: the fit test, control bytes, the pending line
// end at column 80, and scrolling.
#include <chrono>
#include <mutex>
#include <thread>

#include "runtime/errors.h"
#include "runtime/screen_state.h"

namespace rt {
namespace {

using detail::line_end;
using detail::screen;
using detail::screen_mutex;

constexpr auto kBellPause = std::chrono::milliseconds(250);

void clear_all(Screen& s) {
  std::fill(s.pixels.begin(), s.pixels.end(), static_cast<std::uint8_t>(s.background));
  std::fill(s.cells.begin(), s.cells.end(), 0);
  s.cursor_row = s.view_top_row;
  s.cursor_column = 1;
  s.line_end_pending = false;
}

void tab(Screen& s) {
  // Blanks up to the next tab stop (columns 9, 17, ...); past column 80 the
  // line ends instead.
  const int next_stop = ((s.cursor_column - 1) / 8 + 1) * 8 + 1;
  if (next_stop > kTextColumns) {
    while (s.cursor_column <= kTextColumns) detail::draw_cell(s, s.cursor_row, s.cursor_column++, ' ');
    line_end(s);
    return;
  }
  while (s.cursor_column < next_stop) detail::draw_cell(s, s.cursor_row, s.cursor_column++, ' ');
}

}  // namespace

void print_fit(std::string_view text) {
  if (error_pending()) return;
  {
    std::lock_guard lock(screen_mutex());
    Screen& s = screen();
    if (s.line_end_pending || s.cursor_column == 1) return;
    if (s.cursor_column - 1 + static_cast<long>(text.size()) <= kTextColumns) return;
    line_end(s);
    detail::touch(s);
  }
  detail::notify_changed();
}

void print_string(std::string_view text, bool line_end_after) {
  if (error_pending()) return;
  {
    std::unique_lock lock(screen_mutex());
    Screen& s = screen();
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<std::uint8_t>(text[i]);
      // A pending line end (column 80 filled) is performed by the next byte.
      if (s.line_end_pending) line_end(s);
      switch (byte) {
        case 7:  // bell: a short pause, no sound
          lock.unlock();
          std::this_thread::sleep_for(kBellPause);
          lock.lock();
          break;
        case 9: tab(s); break;
        case 10:
        case 13: line_end(s); break;
        case 11:  // home
          s.cursor_row = s.view_top_row;
          s.cursor_column = 1;
          break;
        case 12: clear_all(s); break;
        case 28:
          if (s.cursor_column < kTextColumns) ++s.cursor_column;
          break;
        case 29:  // left; from column 1 to the end of the row above
          if (s.cursor_column > 1) {
            --s.cursor_column;
          } else if (s.cursor_row > s.view_top_row) {
            --s.cursor_row;
            s.cursor_column = kTextColumns;
          }
          break;
        case 30:
          if (s.cursor_row > s.view_top_row) --s.cursor_row;
          break;
        case 31:
          if (s.cursor_row < s.view_bottom_row) ++s.cursor_row;
          break;
        default:
          detail::draw_cell(s, s.cursor_row, s.cursor_column, byte);
          if (s.cursor_column < kTextColumns) {
            ++s.cursor_column;
          } else {
            // Column 80 filled: the line end waits for the next print, so a
            // line that fills the bottom row does not scroll.
            s.line_end_pending = true;
          }
      }
    }
    if (line_end_after) line_end(s);
    detail::touch(s);
  }
  detail::notify_changed();
}

}  // namespace rt
