// A discussion page's inverted header and footer bands, and the wait for the
// key after each paragraph.
#include <algorithm>
#include <string>

#include "library/korvane.h"
#include "menu/menu.h"
#include "menu/menu_state.h"
#include "runtime/errors.h"
#include "runtime/keyboard.h"
#include "runtime/numbers.h"
#include "runtime/screen.h"

namespace {

constexpr std::int16_t kHeaderRecord = 92;
constexpr std::int16_t kFooterRecord = 93;
constexpr char kEscape = 27;

// Saves a text row's 640 x 14 pixel band and draws it back inverted: the
// background turns bright white and white letters dark blue.
void invert_band(int top_y, int line) {
  rt::pixel_block_save(0, top_y, 639, top_y + 13, band_buffer);
  rt::statement_check(line);
  rt::pixel_block_draw(0, top_y, band_buffer, true);
  rt::statement_check(line + 1);
}

std::string upper_case(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  return text;
}

}  // namespace

void draw_page_frame() {
  rt::screen_clear();
  rt::statement_check(441);
  print_centered(1, read_text_record(kDataFile, kHeaderRecord), 15);
  rt::statement_check(443);
  invert_band(0, 444);
  float row = 25;
  const float column = 1;
  print_wrapped(row, column, read_text_record(kDataFile, kFooterRecord) + rt::single_to_text(page_number));
  rt::statement_check(446);
  invert_band(336, 447);
  rt::statement_check(449);
}

PageKeyEnd page_key_wait() {
  rt::statement_check(387);
  for (;;) {
    // Keys typed while the page or paragraph was printed are dropped.
    while (!rt::key_poll().empty()) rt::statement_check(388);
    rt::statement_check(388);
    do {
      entry_text = rt::key_poll();
      rt::statement_check(390);
    } while (entry_text.empty());
    const std::string key = upper_case(entry_text);
    if (key == "N" || key == "P") {
      page_number += key == "N" ? 1 : -1;
      rt::statement_check(396);
      if (page_number == 0) {
        page_number = 1;  // P on page 1: wait again
        continue;
      }
      if (page_number == 13) {
        page_number = 12;  // N on page 12: wait again
        continue;
      }
      return PageKeyEnd::page_move;
    }
    if (entry_text == std::string(1, kEscape)) return PageKeyEnd::back_to_menu;
    return PageKeyEnd::next_step;
  }
}
