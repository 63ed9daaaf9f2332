#pragma once

// Reading PC console fonts (PSF version 1) for the build-time glyph converter.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rt::psf {

// A PSF1 font: every glyph is 8 pixels wide, one byte per pixel row.
struct Font {
    // Where the font came from, for error messages.
    std::string source_name;
    int glyph_count = 0;
    int height_px = 0;
    // glyph_count * height_px bytes, glyph after glyph.
    std::vector<std::uint8_t> rows;
    // Code point -> glyph index, from the font's Unicode table. Empty when the
    // font has none. Multi-code-point sequences are left out: a cell shows one
    // code point.
    std::map<char32_t, int> glyph_for_code_point;

    const std::uint8_t* glyph(int index) const { return rows.data() + index * height_px; }
};

// Whole decompressed contents of a gzip file (a plain file reads as itself).
// Throws std::runtime_error naming the path on failure.
std::vector<std::uint8_t> read_gzip_file(const std::string& path);

// Throws std::runtime_error, naming `source_name`, for anything that is not a
// complete PSF1 font (a PSF2 font is named as such in the message).
Font parse_psf1(const std::vector<std::uint8_t>& bytes, const std::string& source_name);

}  // namespace rt::psf
