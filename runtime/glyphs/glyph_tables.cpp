/*
 * Builds the 256 code page 437 glyphs of one cell height from parsed PSF1 fonts, as one flat
 * vector with height_px rows per byte. One path looks up each byte's code point in a single font's
 * Unicode table. The other copies a code page 865 font's first 256 glyphs and replaces the
 * cp865_differing_bytes entries with glyphs from a second font of the same height. Both paths
 * share copy_glyph_by_code_point, which throws at the first code point the font lacks.
 */
#include "runtime/glyphs/glyph_tables.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "runtime/glyphs/cp437_code_points.h"

namespace rt::psf {
namespace {

constexpr int code_count = 256;

std::string hex_byte(int code) {
    char text[8] = {};
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

std::string hex_code_point(char32_t code_point) {
    char text[16] = {};
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code_point));
    return text;
}

// Copies the glyph showing byte `code` (per code page 437) into `out`.
void copy_glyph_by_code_point(const Font& font, int code, std::vector<std::uint8_t>& out) {
    // Byte 0x00 maps to 0, which is no real code point, so the callers never pass it.
    const char32_t code_point = cp437_code_points[code];
    const auto found = font.glyph_for_code_point.find(code_point);
    if (found == font.glyph_for_code_point.end()) {
        throw std::runtime_error(font.source_name + ": no glyph for code page 437 byte " +
                                 hex_byte(code) + " (" + hex_code_point(code_point) + ")");
    }
    const std::uint8_t* rows = font.glyph(found->second);
    // Writes slot code * height_px of out. Both callers size out as 256 glyphs of this font's
    // height, for example byte 0x41 at height 16 lands at rows 1040 to 1055.
    std::copy(rows, rows + font.height_px, out.begin() + code * font.height_px);
}

}  // namespace

std::vector<std::uint8_t> cp437_glyphs_by_code_point(const Font& font) {
    if (font.glyph_for_code_point.empty()) {
        throw std::runtime_error(font.source_name +
                                 ": no Unicode table to find code page 437 glyphs by");
    }
    // Zero-filled, so byte 0x00, which is never copied, stays a blank cell. At height 16 this is
    // 4096 bytes.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(code_count) * font.height_px, 0);
    // Byte 0x00 stays blank: it has no code point to look up.
    for (int code = 1; code < code_count; ++code) {
        copy_glyph_by_code_point(font, code, out);
    }
    return out;
}

std::vector<std::uint8_t> cp865_glyphs_patched_to_cp437(const Font& cp865_font,
                                                         const Font& unicode_font) {
    // The copy below takes the first 256 glyphs of rows, so a 256- or 512-glyph font both pass.
    if (cp865_font.glyph_count < code_count) {
        throw std::runtime_error(cp865_font.source_name + ": fewer than 256 glyphs");
    }
    // Equal heights are needed because the patched glyphs are written into slots sized by the 865
    // font's height.
    if (unicode_font.height_px != cp865_font.height_px) {
        throw std::runtime_error(cp865_font.source_name + " is " +
                                 std::to_string(cp865_font.height_px) + " px high but " +
                                 unicode_font.source_name + " is " +
                                 std::to_string(unicode_font.height_px) + " px");
    }
    std::vector<std::uint8_t> out(cp865_font.rows.begin(),
                                  cp865_font.rows.begin() + code_count * cp865_font.height_px);
    for (const std::uint8_t code : cp865_differing_bytes) {
        copy_glyph_by_code_point(unicode_font, code, out);
    }
    return out;
}

}  // namespace rt::psf
