#pragma once

#include <cstdint>

namespace rt {

// Pixel rows of the PC text-mode glyph for `code` (code page 437), as drawn
// in a cell 8 pixels wide and `cell_height_px` high: one byte per row, top row
// first, leftmost pixel in the most significant bit. Cell heights 14 and 16
// exist; any other height is a programming error and aborts.
// The returned pointer addresses static data valid for the program's life.
const std::uint8_t* glyph_rows(int cell_height_px, std::uint8_t code);

}  // namespace rt
