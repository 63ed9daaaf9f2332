// Reading the menu's entry at the cursor, key by key.
#include <cstdlib>
#include <string>

#include "menu/menu.h"
#include "menu/menu_state.h"
#include "runtime/errors.h"
#include "runtime/keyboard.h"
#include "runtime/numbers.h"
#include "runtime/screen.h"

namespace {

constexpr int kLineDrop = 30;
constexpr int kLineClearField = 31;
constexpr int kLineKeyLoop = 35;
constexpr int kLineDone = 52;

constexpr char kCursorLeft = 29;
constexpr float kEnter = 13;
constexpr float kBackspace = 8;

void print_piece(const std::string& text) {
  rt::print_fit(text);
  rt::print_string(text);
}

}  // namespace

void read_field() {
  // Keys typed while the menu or the prompt was printed are dropped.
  while (!rt::key_poll().empty()) rt::statement_check(kLineDrop);
  rt::statement_check(kLineDrop);
  // Blank six cells and come back to one cell right of where the cursor stood.
  print_piece("      ");
  for (int i = 0; i < 5; ++i) print_piece(std::string(1, kCursorLeft));
  rt::statement_check(kLineClearField);
  entry_text.clear();
  rt::cursor_show(true);
  rt::statement_check(kLineClearField + 1);
  do {
    std::string key;
    do {
      key = rt::key_poll();
      key += '\0';
      key_code = static_cast<unsigned char>(key[0]);
      rt::statement_check(kLineKeyLoop);
    } while (key_code == 0);
    if (key_code > 96) key_code -= 32;  // small letters to capitals (and 123-255 to 91-223)
    if (key_code == kBackspace && !entry_text.empty()) {
      entry_text.pop_back();
      print_piece(std::string(1, kCursorLeft));
      print_piece(" ");
      print_piece(std::string(1, kCursorLeft));
    }
    const auto code = static_cast<char>(static_cast<int>(key_code));
    if (field_limit < 0 && key_code > 64 && key_code < 91) {
      print_piece(std::string(1, code));
      entry_text += code;
    } else if (key_code == 71) {
      entry_text += 'G';  // taken, never shown
    } else if (key_code > 47 && key_code < 58 && std::abs(field_limit) > static_cast<float>(entry_text.size())) {
      print_piece(std::string(1, code));
      entry_text += code;
    }
    rt::statement_check(kLineKeyLoop + 1);
  } while (key_code != kEnter);
  rt::cursor_show(false);
  key_code = static_cast<float>(rt::string_to_number(entry_text));
  rt::statement_check(kLineDone);
}
