// The menu program's program-wide variables: zero or empty at program start,
// shared by the menu, the discussion pages and their frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr const char* kDataFile = "MIRTOVAL/vq0.DAT";

// Scratch store for one saved pixel band of a text row (640 x 14 pixels).
extern std::array<std::int16_t, 2501> band_buffer;
// The key just read; after read_field, the entry's numeric value.
extern float key_code;
// The characters entered; after a valid choice of 2 to 11, the lesson number.
extern std::string entry_text;
// Most digits read_field takes; negative also admits the letters A to Z.
extern float field_limit;
// The discussion page on the screen, 1 to 12.
extern float page_number;
// The menu title's frame, in units of 8 pixels.
extern float title_frame_left;
extern float title_frame_top;
// Row of menu entry 1 (moved down when it wraps) and column of entries 1-9.
extern float menu_row;
extern float menu_col;
// -1 while the choice being tested is valid, 0 once it is not.
extern float choice_valid;

// Back to the program-start state (for tests that run the menu repeatedly).
void reset_menu_state();
