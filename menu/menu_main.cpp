// The main routine: screen set-up and the menu loop.
#include "library/korvane.h"
#include "menu/menu.h"
#include "menu/menu_state.h"
#include "runtime/errors.h"
#include "runtime/program.h"
#include "runtime/screen.h"

namespace {

// Lines of the main module that error reports name.
constexpr int kLineScreenMode = 3;
constexpr int kLineScreenWidth = 4;
constexpr int kLineScreenColor = 5;
constexpr int kLineShowMenu = 8;
constexpr int kLineLessonStart = 17;

void set_up_screen() {
  rt::screen_mode(9);
  rt::statement_check(kLineScreenMode);
  rt::screen_width(80);
  rt::statement_check(kLineScreenWidth);
  rt::screen_color(15, 1);
  rt::statement_check(kLineScreenColor);
}

void menu_loop() {
  show_menu();
  rt::statement_check(kLineShowMenu);
  for (;;) {
    if (key_code == 1) {
      show_discussion();
      show_menu();
      rt::statement_check(kLineShowMenu);
      continue;
    }
    // Ends this program when the lesson program starts.
    rt::program_run("vq" + entry_text + ".EXE");
    rt::statement_check(kLineLessonStart);
    // The user answered Yes to the failed start: ask for a new choice on the
    // menu that is still on the screen.
    ask_choice();
  }
}

}  // namespace

void menu_main() {
  set_up_screen();
  menu_loop();
}
