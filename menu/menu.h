// The menu program's routines.
#pragma once

// The main routine: sets up the screen and runs the menu until a lesson
// program starts or the user chooses Exit.
void menu_main();

// The menu screen and the choice; returns with a choice of 1 to 11 in
// key_code (and for 2 to 11 the lesson number in entry_text).
void show_menu();
void draw_menu();
void ask_choice();
// One entry at the cursor: up to |field_limit| digits, Enter ends it.
void read_field();

// The twelve discussion pages; returns when the user leaves for the menu.
void show_discussion();
// The header and footer bands of a page.
void draw_page_frame();

enum class PageKeyEnd {
  next_step,     // the page goes on
  page_move,     // to the start of page page_number
  back_to_menu,  // Esc
};
// Waits for the key after a paragraph.
PageKeyEnd page_key_wait();
