#pragma once

#include <array>

namespace rt::psf {

// Code point shown by each byte of code page 437 in PC text mode, including
// the graphic symbols at 0x01-0x1F and 0x7F. Byte 0x00 shows a blank cell and
// has no code point of its own: its entry is 0.
extern const std::array<char32_t, 256> cp437_code_points;

}  // namespace rt::psf
