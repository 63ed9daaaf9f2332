// The menu screen and the choice prompt.
#include <array>
#include <string>

#include "library/korvane.h"
#include "menu/menu.h"
#include "menu/menu_state.h"
#include "runtime/errors.h"
#include "runtime/program.h"
#include "runtime/screen.h"
#include "runtime/sound.h"

namespace {

constexpr std::int16_t kTitleRecord = 89;
constexpr std::int16_t kDiscussionEntryRecord = 90;
constexpr std::int16_t kChoicePromptRecord = 91;

// Lines of the main module that error reports name.
constexpr int kLineClear = 460;
constexpr int kLineTitle = 461;
constexpr int kLineFrame = 463;
constexpr int kLineEntries = 466;
constexpr int kLinePrompt = 481;
constexpr int kLineChoice = 484;

struct MenuEntry {
  int row_offset = 0;     // below menu_row
  int column_offset = 0;  // from menu_col
  const char* text = "";
};

// Entries 2 to 12; the two-digit ones start a column further left so that
// every colon stands in column 15. Exit is yellow (markup 0xFA "14").
const std::array<MenuEntry, 11> kFixedEntries = {{
    {2, 0, "2: What is multiplication?"},
    {3, 0, "3: Polynomial multiplication"},
    {4, 0, "4: Analyzing the problem and the data"},
    {5, 0, "5: D = RT : an introduction"},
    {6, 0, "6: D = RT : problems"},
    {7, 0, "7: Work problems"},
    {8, 0, "8: Exchange of gifts"},
    {9, 0, "9: Algorithms / trial and error"},
    {10, -1, "10: Mixture problems"},
    {11, -1, "11: Manipulating units"},
    {13, -1, "\xFA" "1412: Exit"},
}};

// Menu entries 2 to 11 and the lesson programs they start ("vq" + number + ".EXE").
constexpr std::array<const char*, 10> kLessonMap = {"1", "2", "3", "4", "6", "8", "9", "10", "7", "5"};

}  // namespace

void draw_menu() {
  rt::screen_clear();
  rt::statement_check(kLineClear);
  print_centered(2, read_text_record(kDataFile, kTitleRecord), 11);
  rt::statement_check(kLineTitle);
  title_frame_left = 18;
  title_frame_top = 1;
  rt::graphics_line(static_cast<int>(8 * title_frame_left), static_cast<int>(8 * title_frame_top),
                    static_cast<int>(8 * (80 - title_frame_left)), static_cast<int>(8 * (title_frame_top + 3)), 15);
  rt::statement_check(kLineFrame);
  rt::graphics_line(static_cast<int>(8 * title_frame_left - 3), static_cast<int>(8 * title_frame_top - 2),
                    static_cast<int>(8 * (80 - title_frame_left) + 3),
                    static_cast<int>(8 * (title_frame_top + 3) + 2), 15);
  rt::statement_check(kLineFrame + 1);
  menu_row = 5;
  menu_col = 14;
  // Entry 1 moves menu_row down by any extra line it needs, and with it
  // everything below.
  print_wrapped(menu_row, menu_col, read_text_record(kDataFile, kDiscussionEntryRecord));
  rt::statement_check(kLineEntries);
  for (std::size_t i = 0; i < kFixedEntries.size(); ++i) {
    const MenuEntry& entry = kFixedEntries[i];
    float row = menu_row + static_cast<float>(entry.row_offset);
    if (entry.column_offset == 0) {
      print_wrapped(row, menu_col, entry.text);
    } else {
      const float column = menu_col + static_cast<float>(entry.column_offset);
      print_wrapped(row, column, entry.text);
    }
    rt::statement_check(kLineEntries + 1 + static_cast<int>(i));
  }
}

void ask_choice() {
  for (;;) {
    float row = menu_row + 16;
    const float column = menu_col - 1;
    print_wrapped(row, column, read_text_record(kDataFile, kChoicePromptRecord));
    rt::statement_check(kLinePrompt);
    field_limit = 2;
    read_field();
    choice_valid = -1;
    if (key_code == 1) {
      // The discussion.
    } else if (key_code >= 2 && key_code <= 11 && key_code == static_cast<float>(static_cast<int>(key_code))) {
      entry_text = kLessonMap[static_cast<std::size_t>(key_code) - 2];
    } else if (key_code == 12) {
      rt::screen_clear();
      rt::statement_check(kLineChoice);
      rt::program_end();
    } else {
      rt::beep();
      choice_valid = 0;
    }
    rt::statement_check(kLineChoice + 1);
    if (choice_valid != 0) return;
  }
}

void show_menu() {
  draw_menu();
  ask_choice();
}
