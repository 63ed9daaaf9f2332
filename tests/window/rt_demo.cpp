// A small program on the runtime for the real-window tests and benchmarks:
// sets up the 640 x 350 screen, draws coloured code page 437 text in a
// double-line frame, then echoes every key typed until the window is closed.
//
// Keys: character keys echo as themselves, control characters as ^X, Enter
// starts a new line, extended keys echo as <scan code>. F1 shows or hides the
// text cursor, F2 makes an illegal call (the error box), F3 starts a new copy
// of this program (which ends this one), F4 beeps and then shows "(beep)",
// F6 fills all 25 rows and makes an illegal call right after, in one step;
// F7 waits 300 ms (long after the key's release) and then shows "(late)";
// F9 starts a step that never ends (no statement check comes again).
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "runtime/errors.h"
#include "runtime/keyboard.h"
#include "runtime/program.h"
#include "runtime/screen.h"
#include "runtime/sound.h"

namespace {

constexpr std::uint8_t kFrameTopLeft = 0xC9, kFrameTopRight = 0xBB, kFrameBottomLeft = 0xC8,
                       kFrameBottomRight = 0xBC, kFrameHorizontal = 0xCD, kFrameVertical = 0xBA;
constexpr int kFrameLeft = 11;
constexpr int kFrameWidth = 60;

std::string frame_line(std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
  std::string line(kFrameWidth, static_cast<char>(fill));
  line.front() = static_cast<char>(left);
  line.back() = static_cast<char>(right);
  return line;
}

void print_at(int row, int column, int colour, const std::string& text) {
  rt::cursor_place(row, column);
  rt::screen_color(colour);
  rt::print_string(text);
}

void draw_title_screen() {
  rt::screen_mode(9);
  rt::screen_width(80);
  rt::screen_color(15, 1);
  rt::screen_clear();
  print_at(2, kFrameLeft, 15, frame_line(kFrameTopLeft, kFrameHorizontal, kFrameTopRight));
  for (int row = 3; row <= 6; ++row) {
    print_at(row, kFrameLeft, 15, frame_line(kFrameVertical, ' ', kFrameVertical));
  }
  print_at(7, kFrameLeft, 15, frame_line(kFrameBottomLeft, kFrameHorizontal, kFrameBottomRight));
  print_at(3, 33, 14, "Runtime window demo");
  // Smileys and card suits, shades and blocks, accented letters, Greek.
  print_at(4, 14, 11, "\x01\x02\x03\x04\x05\x06 \xB0\xB1\xB2\xDB \x82\x81\xA4\x87\x94 \xAB\xAC \xE0\xE1\xE3\xE4\xEA \xF8\xFB\xF1");
  // Every colour number as a pair of solid blocks (colour 0 shows dark blue).
  rt::cursor_place(5, 14);
  for (int colour = 0; colour <= 15; ++colour) {
    rt::screen_color(colour);
    rt::print_string("\xDB\xDB");
  }
  print_at(6, 14, 12, "Single lines: \xDA\xC4\xC2\xC4\xBF \xC3\xC4\xC5\xC4\xB4 \xC0\xC4\xC1\xC4\xD9");
  print_at(9, 1, 10, "Type keys; close the window to end.");
  print_at(11, 1, 15, "");
}

void echo_key(const std::string& key) {
  const auto first = static_cast<std::uint8_t>(key[0]);
  if (first == 0 && key.size() > 1) {
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about
    // "literal" + std::string.
    std::string text = "<";
    text += std::to_string(static_cast<std::uint8_t>(key[1]));
    text += '>';
    rt::print_string(text);
  } else if (first == 13) {
    rt::print_string("", true);
  } else if (first < 32) {
    rt::print_string(std::string{'^', static_cast<char>('@' + first)});
  } else {
    rt::print_string(key);
  }
}

// Every row numbered, to its last column, in a colour that shows on the
// dark blue background (2 to 15).
void fill_every_row() {
  for (int row = 1; row <= rt::kTextRows; ++row) {
    std::string text = "Row ";
    text += std::to_string(row);
    text += ' ';
    text.resize(rt::kTextColumns, static_cast<char>('A' + row - 1));
    // The last column of the last row would leave a line end pending, not
    // scroll; printing up to it keeps every row in place.
    print_at(row, 1, 2 + row % 14, text);
  }
}

void act_on_key(const std::string& key, bool& cursor_shown) {
  if (key.size() == 2 && key[0] == 0) {
    switch (static_cast<std::uint8_t>(key[1])) {
      case rt::scan::kF1:
        cursor_shown = !cursor_shown;
        rt::cursor_show(cursor_shown);
        return;
      case rt::scan::kF2:
        rt::screen_color(99);  // illegal: error 5
        return;
      case rt::scan::kF3:
        rt::program_run(rt::program_name());
        return;
      case rt::scan::kF4:
        rt::beep();
        rt::print_string("(beep)");
        return;
      case rt::scan::kF6:
        fill_every_row();
        rt::screen_color(99);  // illegal: error 5
        return;
      case rt::scan::kF7:
        // Drawn with no input coming: only the program's own wake-up can show it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        rt::print_string("(late)");
        return;
      case rt::scan::kF9:
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
      default:
        break;
    }
  }
  echo_key(key);
}

void demo_main() {
  draw_title_screen();
  rt::statement_check(1);
  bool cursor_shown = false;
  for (;;) {
    const std::string key = rt::key_poll();
    if (!key.empty()) act_on_key(key, cursor_shown);
    rt::statement_check(2);
  }
}

}  // namespace

int main(int argc, char** argv) { return rt::run_program(argc, argv, demo_main); }
