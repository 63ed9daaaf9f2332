// Looking at the emulated screen in tests: the characters of a text row and
// the colours that a text cell shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/screen.h"

namespace test {

// The character last printed in text cell (row, column), both 1-based (0
// where nothing was printed).
std::uint8_t cell_char(const rt::Screen& screen, int row, int column);

// The 80 characters of text row `row` as screen_text shows them (empty cells
// as blanks).
std::string row_text(const rt::Screen& screen, int row);

// The text of row `row` from column `column` on, trailing blanks removed.
std::string text_from(const rt::Screen& screen, int row, int column);

// The colour number of the pixels that the cell's glyph lights: the colour
// the character was printed in. nullopt when its glyph lights no pixel (a
// blank, an empty cell) or when the lit pixels do not share one colour.
std::optional<int> cell_foreground(const rt::Screen& screen, int row, int column);

// The colour number of the pixels that the cell's glyph leaves unlit; nullopt
// when they do not share one colour (or the glyph lights every pixel).
std::optional<int> cell_background(const rt::Screen& screen, int row, int column);

}  // namespace test
