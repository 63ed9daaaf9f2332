#pragma once

// Glyph bitmaps generated at build time by psf_to_cpp; private to rt_glyphs.

#include <array>
#include <cstdint>

namespace rt::glyph_data {

inline constexpr int glyph_count = 256;

// Row-major: glyph `code` occupies rows [code * height, (code + 1) * height).
extern const std::array<std::uint8_t, glyph_count * 14> rows_8x14;
extern const std::array<std::uint8_t, glyph_count * 16> rows_8x16;

}  // namespace rt::glyph_data
