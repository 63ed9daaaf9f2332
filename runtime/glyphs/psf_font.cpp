/*
 * Reads PC console fonts: read_gzip_file inflates a whole file into memory, and parse_psf1 turns
 * those bytes into a Font. parse_psf1 checks the 4-byte header (two magic bytes, mode, glyph
 * height) and copies glyph_count * height bitmap bytes. When the mode announces a Unicode table,
 * it walks one entry per glyph to fill glyph_for_code_point. Each rejected input throws
 * std::runtime_error with the source name in front.
 */
#include "runtime/glyphs/psf_font.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>

namespace rt::psf {
namespace {

constexpr std::uint8_t psf1_magic_0 = 0x36;
constexpr std::uint8_t psf1_magic_1 = 0x04;
constexpr std::array<std::uint8_t, 4> psf2_magic = {0x72, 0xb5, 0x4a, 0x86};
constexpr std::size_t psf1_header_bytes = 4;
constexpr std::uint8_t mode_512_glyphs = 0x01;
constexpr std::uint8_t mode_has_unicode_table = 0x02;
// Bit 0x04 also announces a table whose entries may hold sequences; the
// table layout is the same, so it is read the same way.
constexpr std::uint8_t mode_has_sequences = 0x04;
constexpr std::uint16_t table_start_sequences = 0xfffe;
constexpr std::uint16_t table_end_of_glyph = 0xffff;

struct GzCloser {
    void operator()(gzFile file) const { gzclose(file); }
};

std::runtime_error font_error(const std::string& source_name, const std::string& what) {
    return std::runtime_error(source_name + ": " + what);
}

}  // namespace

std::vector<std::uint8_t> read_gzip_file(const std::string& path) {
    // GzCloser calls gzclose on every way out of this function, including the throws below.
    std::unique_ptr<gzFile_s, GzCloser> file(gzopen(path.c_str(), "rb"));
    if (!file) {
        throw std::runtime_error(path + ": cannot open");
    }
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 16384> chunk{};
    for (;;) {
        // gzread gives the count of bytes read, 0 at the end of input, or a negative value on
        // error.
        const int read_bytes = gzread(file.get(), chunk.data(), chunk.size());
        if (read_bytes < 0) {
            int zlib_error = Z_OK;
            throw std::runtime_error(path + ": " + gzerror(file.get(), &zlib_error));
        }
        if (read_bytes == 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + read_bytes);
    }
    return bytes;
}

Font parse_psf1(const std::vector<std::uint8_t>& bytes, const std::string& source_name) {
    // Tested before the PSF1 magic so that a PSF2 file gets its own message rather than "is not a
    // PSF1 font".
    if (bytes.size() >= psf2_magic.size() &&
        std::equal(psf2_magic.begin(), psf2_magic.end(), bytes.begin())) {
        throw font_error(source_name, "is a PSF2 font; only PSF1 fonts are read");
    }
    if (bytes.size() < psf1_header_bytes || bytes[0] != psf1_magic_0 ||
        bytes[1] != psf1_magic_1) {
        throw font_error(source_name, "is not a PSF1 font");
    }
    const std::uint8_t mode = bytes[2];
    // Any mode bit outside the three known ones rejects the font.
    if ((mode & ~(mode_512_glyphs | mode_has_unicode_table | mode_has_sequences)) != 0) {
        throw font_error(source_name, "has unknown PSF1 mode bits");
    }

    Font font;
    font.source_name = source_name;
    // For example mode 0x03 means 512 glyphs followed by a Unicode table.
    font.glyph_count = (mode & mode_512_glyphs) != 0 ? 512 : 256;
    font.height_px = bytes[3];
    if (font.height_px == 0) {
        throw font_error(source_name, "has glyphs of height 0");
    }
    // For 256 glyphs of height 16 this is 4096 bytes, starting right after the 4 header bytes.
    const std::size_t bitmap_bytes = static_cast<std::size_t>(font.glyph_count) * font.height_px;
    if (bytes.size() < psf1_header_bytes + bitmap_bytes) {
        throw font_error(source_name, "is truncated inside its glyph bitmaps");
    }
    const auto bitmaps_begin = bytes.begin() + psf1_header_bytes;
    font.rows.assign(bitmaps_begin, bitmaps_begin + static_cast<std::ptrdiff_t>(bitmap_bytes));

    // Without bit 0x02 or 0x04, no table is read and any bytes after the bitmaps are ignored.
    if ((mode & (mode_has_unicode_table | mode_has_sequences)) == 0) {
        return font;
    }
    // Per glyph: single code points (UCS-2, little-endian), then optionally
    // 0xFFFE followed by sequences, and 0xFFFF to close the glyph's entry.
    std::size_t pos = psf1_header_bytes + bitmap_bytes;
    for (int glyph_index = 0; glyph_index < font.glyph_count; ++glyph_index) {
        bool in_sequences = false;
        for (;;) {
            // Each glyph's entry must close with 0xFFFF inside the data. Running out before the
            // last glyph's entry closes throws.
            if (pos + 2 > bytes.size()) {
                throw font_error(source_name, "is truncated inside its Unicode table");
            }
            // Little-endian, so the bytes 0x41 0x00 give U+0041. Values above 0xFFFF cannot occur.
            const auto value = static_cast<std::uint16_t>(bytes[pos] | (bytes[pos + 1] << 8));
            pos += 2;
            if (value == table_end_of_glyph) {
                break;
            }
            if (value == table_start_sequences) {
                in_sequences = true;
                continue;
            }
            // Once 0xFFFE has been seen, values up to the closing 0xFFFF belong to sequences and
            // are skipped.
            if (!in_sequences) {
                // When two glyphs claim a code point, the first one keeps it.
                font.glyph_for_code_point.emplace(value, glyph_index);
            }
        }
    }
    return font;
}

}  // namespace rt::psf
