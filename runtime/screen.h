// The emulated PC screen: plain state plus the free functions that draw on it.
//
// The program thread writes the screen through the functions below; the
// front-end reads a copy (screen_snapshot) to present it. Every function does
// nothing while a run-time error is pending, and raises error 5 ("Illegal
// function call") for arguments the screen cannot take.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 80;

enum class ScreenMode : int {
  text = 0,      // default: 80 x 25 cells of 8 x 16 pixels, 640 x 400
  ega_640x350 = 9,  // 16 colours, 80 x 25 cells of 8 x 14 pixels
};

struct Screen {
  ScreenMode mode = ScreenMode::text;
  int width_px = 640;
  int height_px = 400;
  int cell_height_px = 16;
  // One colour number (0-15) per pixel, row by row.
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(640 * 400, 0);
  // The character last printed in each text cell (0 where none), row by row;
  // what a text snapshot shows.
  std::vector<std::uint8_t> cells = std::vector<std::uint8_t>(kTextRows * kTextColumns, 0);
  // 0xRRGGBB for each colour number.
  std::array<std::uint32_t, 16> palette{};
  int foreground = 7;
  int background = 0;  // colour number of text-cell backgrounds
  int cursor_row = 1;     // 1-based
  int cursor_column = 1;  // 1-based
  bool line_end_pending = false;
  bool cursor_visible = false;
  int view_top_row = 1;  // text region that printing scrolls
  int view_bottom_row = kTextRows;
  std::string title = "Untitled";
  std::uint64_t generation = 0;  // bumped by every change
};

// The 16 standard colours, 0xRRGGBB.
const std::array<std::uint32_t, 16>& standard_palette();
// One of the 64 colours that palette entries of the 640 x 350 screen can show.
std::uint32_t ega_colour(int index_0_to_63);

// Back to the default text screen (program start; tests).
void screen_reset();
// A copy of the whole screen state, taken under the screen's lock.
Screen screen_snapshot();
// The generation counter alone, cheap to poll.
std::uint64_t screen_generation();
// The screen as 0xRRGGBB pixels through its palette.
std::vector<std::uint32_t> screen_rgb(const Screen& screen);
// The cells as 25 lines of 80 characters joined by '\n'; empty cells and
// byte 0 show as a blank, other bytes as they are.
std::string screen_text(const Screen& screen);

void screen_mode(int mode);        // 0 or 9
void screen_width(int columns);    // 80
// Foreground 0-15; on the 640 x 350 screen `background` (0-63, or -1 for not
// given) chooses the colour that palette entry 0 shows.
void screen_color(int foreground, int background = -1);
void screen_clear();
// Moves the text cursor (row 1-25, column 1-80) and cancels a pending line end.
void cursor_place(int row, int column);
void cursor_show(bool visible);
// Limits printing and scrolling to rows top to bottom and puts the cursor at
// column 1 of the top row.
void text_region(int top_row, int bottom_row);

// The fit test before a print: with no line end pending and the cursor not in
// column 1, a text that would pass column 80 starts at column 1 of the next row.
void print_fit(std::string_view text);
// Writes the bytes at the cursor in the current foreground, acting on control
// bytes; `line_end` ends the line after the text.
void print_string(std::string_view text, bool line_end = false);

// A one-pixel rectangle outline between two corners.
void graphics_line(int x1, int y1, int x2, int y2, int colour);
// Bytes a saved block of w x h pixels needs.
std::size_t pixel_block_bytes(int width_px, int height_px);
// Saves the rectangle between two corners into `buffer` (error 5 when it does
// not fit or lies off the screen).
void pixel_block_save(int x1, int y1, int x2, int y2, std::span<std::int16_t> buffer);
// Draws a saved block back with its top left at (x, y); `invert` writes every
// colour number c as 15 - c.
void pixel_block_draw(int x, int y, std::span<const std::int16_t> buffer, bool invert);
// One pixel; off the screen it is ignored; the colour keeps its low 4 bits.
void pixel_set(int x, int y, int colour);
// The same as pixel_set(x + i, y, colours[i]) for every i in turn, under one
// lock and with one change notice: for drawing many pixels fast.
void pixel_row_set(int x, int y, std::span<const std::uint8_t> colours);
// False on the text screen, where pixel_set raises error 5.
bool screen_has_pixels();

}  // namespace rt
