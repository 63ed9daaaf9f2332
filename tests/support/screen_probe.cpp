/*
 * Reads the emulated screen back for tests. Characters come from the cell array, and colours come
 * from the pixel buffer under each cell, matched against the glyph the cell's character draws at
 * the screen's cell height. Every probe first checks its 1-based row and column and throws
 * std::out_of_range outside the text grid.
 */
#include "tests/support/screen_probe.h"

#include <stdexcept>

#include "runtime/glyphs.h"

namespace test {
namespace {

void check_cell(int row, int column) {
  if (row < 1 || row > rt::kTextRows || column < 1 || column > rt::kTextColumns) {
    throw std::out_of_range("text cell outside the 80 x 25 grid");
  }
}

// The one colour of the cell's pixels whose glyph bit equals `lit`.
std::optional<int> cell_colour(const rt::Screen& screen, int row, int column, bool lit) {
  check_cell(row, column);
  const int height = screen.cell_height_px;
  const std::uint8_t* glyph = rt::glyph_rows(height, cell_char(screen, row, column));
  std::optional<int> colour;
  // Each cell is 8 pixels wide, with the glyph's leftmost pixel in the top bit. With height 16,
  // row 2 column 3 covers pixels x 16 to 23, y 16 to 31.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool bit = (glyph[y] & (0x80 >> x)) != 0;
      if (bit != lit) continue;
      const int px = (column - 1) * 8 + x;
      const int py = (row - 1) * height + y;
      const int value = screen.pixels[static_cast<std::size_t>(py * screen.width_px + px)];
      if (colour && *colour != value) return std::nullopt;
      colour = value;
    }
  }
  return colour;
}

}  // namespace

std::uint8_t cell_char(const rt::Screen& screen, int row, int column) {
  check_cell(row, column);
  return screen.cells[static_cast<std::size_t>((row - 1) * rt::kTextColumns + (column - 1))];
}

std::string row_text(const rt::Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= rt::kTextColumns; ++column) {
    const std::uint8_t code = cell_char(screen, row, column);
    text += code == 0 ? ' ' : static_cast<char>(code);
  }
  return text;
}

std::string text_from(const rt::Screen& screen, int row, int column) {
  // screen_text gives 81 characters per row, the 80 cells and a line end, so the substring takes
  // columns column to 80 without the line end. For a row of blanks, find_last_not_of returns npos,
  // and npos + 1 wraps to 0, which leaves an empty text.
  std::string text = rt::screen_text(screen).substr(static_cast<std::size_t>((row - 1) * 81 + column - 1), static_cast<std::size_t>(81 - column));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::optional<int> cell_foreground(const rt::Screen& screen, int row, int column) {
  return cell_colour(screen, row, column, true);
}

std::optional<int> cell_background(const rt::Screen& screen, int row, int column) {
  return cell_colour(screen, row, column, false);
}

}  // namespace test
