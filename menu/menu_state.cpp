/*
 * Defines the menu program's shared variables, zero or empty at start; reset_menu_state returns
 * every one of them to that start state.
 */
#include "menu/menu_state.h"

std::array<std::int16_t, 2501> band_buffer{};
float key_code = 0;
std::string entry_text;
float field_limit = 0;
float page_number = 0;
float title_frame_left = 0;
float title_frame_top = 0;
float menu_row = 0;
float menu_col = 0;
float choice_valid = 0;

void reset_menu_state() {
  band_buffer.fill(0);
  key_code = 0;
  entry_text.clear();
  field_limit = 0;
  page_number = 0;
  title_frame_left = 0;
  title_frame_top = 0;
  menu_row = 0;
  menu_col = 0;
  choice_valid = 0;
}
