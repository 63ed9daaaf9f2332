// print_centered: one text centred on a row in a colour, markup bytes as
// they stand.
#include <string>

#include "library/korvane.h"
#include "library/library_check.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/screen.h"

namespace {

// Lines of the unit that error reports name for the steps.
constexpr int kLineColumn = 7;
constexpr int kLinePlace = 8;
constexpr int kLineColour = 9;
constexpr int kLinePrint = 10;
constexpr int kLineColourBack = 11;

}  // namespace

void print_centered(const float& row, const std::string& text, const float& colour) {
  if (rt::error_pending()) return;
  // A text of 80 bytes or more gives column 0 or less, which the placement
  // refuses (error 5).
  const float column = 40.0f - static_cast<float>(text.size() / 2);
  check(kLineColumn);
  rt::cursor_place(rt::round_half_even(row), rt::round_half_even(column));
  check(kLinePlace);
  rt::screen_color(rt::round_half_even(colour));
  check(kLineColour);
  rt::print_fit(text);
  rt::print_string(text);
  check(kLinePrint);
  rt::screen_color(kLibraryForeground);
  check(kLineColourBack);
}
