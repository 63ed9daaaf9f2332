// print_colored: one piece of text at the cursor in a colour.
#include <cstdint>
#include <string>

#include "library/korvane.h"
#include "library/library_check.h"
#include "runtime/errors.h"
#include "runtime/screen.h"

namespace {

// Lines of the unit that error reports name for the steps.
constexpr int kLineColour = 17;
constexpr int kLinePrint = 18;
constexpr int kLineColourBack = 19;

}  // namespace

void print_colored(const std::string& text, const std::int16_t& colour) {
  if (rt::error_pending()) return;
  rt::screen_color(colour);
  check(kLineColour);
  rt::print_fit(text);
  rt::print_string(text);
  check(kLinePrint);
  rt::screen_color(kLibraryForeground);
  check(kLineColourBack);
}
