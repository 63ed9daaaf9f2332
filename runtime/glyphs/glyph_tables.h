#pragma once

// Assembling the 256 code page 437 glyphs of one cell height from PSF1 fonts.

#include <cstdint>
#include <vector>

#include "runtime/glyphs/psf_font.h"

namespace rt::psf {

// Bytes where code page 865 shows another character than 437 (ø, Ø, ¤ in
// place of ¢, ¥, »).
inline constexpr std::uint8_t cp865_differing_bytes[] = {0x9B, 0x9D, 0xAF};

// 256 * font.height_px rows: each byte's glyph found through the font's
// Unicode table; byte 0x00 is blank. Throws std::runtime_error naming the
// first byte whose code point the font lacks.
std::vector<std::uint8_t> cp437_glyphs_by_code_point(const Font& font);

// 256 * height rows: glyph i of a font laid out in code page 865 order for
// byte i, except the bytes in cp865_differing_bytes, taken by code point from
// `unicode_font`. Throws std::runtime_error when the heights differ, a font is
// too small, or `unicode_font` lacks one of those code points (naming the byte).
std::vector<std::uint8_t> cp865_glyphs_patched_to_cp437(const Font& cp865_font,
                                                         const Font& unicode_font);

}  // namespace rt::psf
