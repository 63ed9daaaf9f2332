// print_wrapped: a text cut at blanks into lines that end by column 80, every
// line after the first indented by two columns, with colour and quote markup.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "library/korvane.h"
#include "library/library_check.h"
#include "library/text_markup.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/screen.h"

namespace {

// Lines of the unit that error reports name for the steps.
constexpr int kLineSetUp = 296;
constexpr int kLineMeasure = 297;
constexpr int kLineCutTest = 298;
constexpr int kLineBreakPosition = 299;
constexpr int kLineWindow = 300;
constexpr int kLineBlankSearch = 301;
constexpr int kLineCutLine = 302;
constexpr int kLinePlaceFirst = 303;
constexpr int kLinePlaceContinuation = 305;
constexpr int kLinePrintLine = 307;
constexpr int kLineRowDown = 308;
constexpr int kLineRest = 309;
constexpr int kLinePlaceLastAsFirst = 328;
constexpr int kLinePlaceLastAsContinuation = 331;
constexpr int kLinePrintLast = 333;
constexpr int kLineFindMarkup = 338;
constexpr int kLineReadMarkup = 341;

constexpr std::int16_t kFirstMargin = 80;
constexpr std::int16_t kContinuationMargin = 78;
constexpr float kContinuationIndent = 2.0f;

// The byte at 1-based `position`; outside the text there is none (0), which
// is never a blank.
char byte_at(std::string_view text, int position) {
  if (position < 1 || static_cast<std::size_t>(position) > text.size()) return 0;
  return text[static_cast<std::size_t>(position) - 1];
}

// The first `count` bytes (all for a count past the end, none below 1).
std::string_view first_bytes(std::string_view text, int count) {
  if (count < 1) return {};
  return text.substr(0, std::min(text.size(), static_cast<std::size_t>(count)));
}

// The bytes from 1-based `position` on (none past the end).
std::string_view bytes_from(std::string_view text, int position) {
  if (position < 1) position = 1;
  if (static_cast<std::size_t>(position) > text.size()) return {};
  return text.substr(static_cast<std::size_t>(position) - 1);
}

std::string_view without_leading_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// Prints a line piece by piece: each colour markup ends a piece and sets the
// colour of the next. Every piece goes out, even an empty one, so that each
// sets (and checks) the colour.
void print_line_with_markup(std::string line, std::int16_t& current_colour) {
  for (;;) {
    const std::size_t markup = line.find(kColorMarkupByte);
    check(kLineFindMarkup);
    if (markup == std::string::npos) break;
    print_colored(line.substr(0, markup), current_colour);
    current_colour = color_markup_value(std::string_view(line).substr(markup + 1));
    line = std::string(bytes_from(line, static_cast<int>(markup) + 1 + kColorMarkupBytes));
    check(kLineReadMarkup);
  }
  print_colored(line, current_colour);
}

struct Cut {
  std::string line;
  std::string rest;
};

// Cuts the next line off `remaining` at `break_position` (1-based, as a
// single-precision value), going back to the last blank at or before it; the
// blank is dropped. A word longer than the line (no blank to go back to) is
// broken at the break position itself, dropping nothing, and every line takes
// at least one byte, so the cutting always ends. Such a break never splits a
// colour markup: one that it would split goes whole with the line, which its
// bytes do not widen on the screen, so that its value and colour stay intact.
Cut cut_line(const std::string& remaining, float break_position) {
  const float widest = break_position;
  // Each step lowers the position by one; the bound only matters where a
  // single-precision step would no longer change it (texts of millions of
  // bytes).
  for (std::size_t steps = 0; steps <= remaining.size() + 1; ++steps) {
    const int position = rt::round_half_even(break_position);
    if (position < 1) break;
    if (byte_at(remaining, position) == ' ') {
      check(kLineBlankSearch);
      return {std::string(first_bytes(remaining, position - 1)), std::string(bytes_from(remaining, position + 1))};
    }
    break_position -= 1.0f;
  }
  check(kLineBlankSearch);
  const int position = std::max(rt::round_half_even(widest), 2);
  const std::size_t length = whole_markup_length(remaining, first_bytes(remaining, position - 1).size());
  return {remaining.substr(0, length), remaining.substr(length)};
}

}  // namespace

void print_wrapped(float& row, const float& column, const std::string& text) {
  if (rt::error_pending()) return;
  std::int16_t current_colour = kLibraryForeground;
  std::string remaining = replace_quote_markup(text);
  check(kLineSetUp);
  int visible = visible_length(remaining);
  bool first_line = true;
  std::int16_t margin = kFirstMargin;
  check(kLineMeasure);

  for (;;) {
    // Past column 80 a line has no width at all; the cutting then stops once
    // nothing is left, so that it ends.
    const bool cut = static_cast<float>(visible) > static_cast<float>(margin) - column + 1.0f && !remaining.empty();
    check(kLineCutTest);
    if (!cut) break;

    float break_position = static_cast<float>(margin) - column + 2.0f;
    margin = kContinuationMargin;
    check(kLineBreakPosition);
    // Markups in the window are not shown, so the window widens by their bytes.
    const int window_bytes = rt::round_half_even(break_position);
    break_position += static_cast<float>(kColorMarkupBytes * count_color_markups(first_bytes(remaining, window_bytes)));
    check(kLineWindow);

    Cut piece = cut_line(remaining, break_position);
    check(kLineCutLine);

    if (first_line) {
      rt::cursor_place(rt::round_half_even(row), rt::round_half_even(column));
      check(kLinePlaceFirst);
    } else {
      rt::cursor_place(rt::round_half_even(row), rt::round_half_even(column + kContinuationIndent));
      check(kLinePlaceContinuation);
    }
    first_line = false;
    print_line_with_markup(std::move(piece.line), current_colour);
    check(kLinePrintLine);
    row = row + 1.0f;
    check(kLineRowDown);

    remaining = std::string(without_leading_blanks(piece.rest));
    visible = visible_length(remaining);
    check(kLineRest);
  }

  std::string line;
  if (first_line) {
    rt::cursor_place(rt::round_half_even(row), rt::round_half_even(column));
    check(kLinePlaceLastAsFirst);
    line = remaining;  // an unbroken text keeps its leading blanks
  } else {
    rt::cursor_place(rt::round_half_even(row), rt::round_half_even(column + kContinuationIndent));
    check(kLinePlaceLastAsContinuation);
    line = std::string(without_leading_blanks(remaining));
  }
  print_line_with_markup(std::move(line), current_colour);
  check(kLinePrintLast);
}
