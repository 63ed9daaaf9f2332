/*
 * Checks the per-character pixel rows that rt::glyph_rows returns for 14- and 16-pixel cells.
 * Parameterised tests pin the shapes of blanks, blocks, lines and printable characters at both
 * heights, and a death test covers unsupported heights. A fixture loads the gzip-compressed PSF1
 * fonts and compares each table byte for byte against the glyphs it should match.
 */
#include "runtime/glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "runtime/glyphs/cp437_code_points.h"
#include "runtime/glyphs/glyph_tables.h"
#include "runtime/glyphs/psf_font.h"

namespace {

using Rows = std::vector<std::uint8_t>;

// Copies one byte per pixel row, cell_height_px rows from the returned pointer, so results can be
// compared with EXPECT_EQ and printed on failure.
Rows rows_of(int cell_height_px, std::uint8_t code) {
    const std::uint8_t* rows = rt::glyph_rows(cell_height_px, code);
    return Rows(rows, rows + cell_height_px);
}

// A cell whose rows all hold the same byte, e.g. filled(14, 0xFF) is fourteen 0xFF rows.
Rows filled(int cell_height_px, std::uint8_t row) { return Rows(cell_height_px, row); }

bool is_blank(const Rows& rows) {
    return std::all_of(rows.begin(), rows.end(), [](std::uint8_t row) { return row == 0; });
}

class GlyphsAtHeight : public testing::TestWithParam<int> {};

// The name generator makes the instances read as height_14 and height_16 in test output.
INSTANTIATE_TEST_SUITE_P(CellHeights, GlyphsAtHeight, testing::Values(14, 16),
                         [](const testing::TestParamInfo<int>& info) {
                             return "height_" + std::to_string(info.param);
                         });

TEST_P(GlyphsAtHeight, BlankCodesHaveNoPixels) {
    for (const std::uint8_t code : {0x00, 0x20, 0xFF}) {
        EXPECT_TRUE(is_blank(rows_of(GetParam(), code))) << "code " << int{code};
    }
}

TEST_P(GlyphsAtHeight, FullBlockLightsEveryPixel) {
    EXPECT_EQ(rows_of(GetParam(), 0xDB), filled(GetParam(), 0xFF));
}

// Each row must be either all set or all clear, with exactly two set rows and one clear row
// between them, e.g. rows 6 and 8.
TEST_P(GlyphsAtHeight, DoubleHorizontalLineIsTwoFullRowsOneApart) {
    const Rows rows = rows_of(GetParam(), 0xCD);
    std::vector<int> full_rows;
    for (int row = 0; row < GetParam(); ++row) {
        if (rows[row] == 0xFF) {
            full_rows.push_back(row);
        } else {
            EXPECT_EQ(rows[row], 0) << "row " << row;
        }
    }
    ASSERT_EQ(full_rows.size(), 2u);
    EXPECT_EQ(full_rows[1] - full_rows[0], 2);
}

// A non-zero first row that repeats in every row means the pattern reaches the top and bottom
// edges.
TEST_P(GlyphsAtHeight, VerticalLinesRunUnbrokenThroughTheCell) {
    // │ and ║ must join the cells above and below into one line.
    for (const std::uint8_t code : {0xB3, 0xBA}) {
        const Rows rows = rows_of(GetParam(), code);
        EXPECT_NE(rows[0], 0) << "code " << int{code};
        EXPECT_EQ(rows, filled(GetParam(), rows[0])) << "code " << int{code};
    }
}

// Per row, the lower and upper halves must together light all eight pixels with no pixel shared by
// both. The two side halves must be 0xF0 and 0x0F in every row.
TEST_P(GlyphsAtHeight, HalfBlocksSplitTheCellBetweenThem) {
    const Rows lower = rows_of(GetParam(), 0xDC);
    const Rows upper = rows_of(GetParam(), 0xDF);
    EXPECT_FALSE(is_blank(lower));
    EXPECT_FALSE(is_blank(upper));
    for (int row = 0; row < GetParam(); ++row) {
        EXPECT_EQ(lower[row] | upper[row], 0xFF) << "row " << row;
        EXPECT_EQ(lower[row] & upper[row], 0) << "row " << row;
    }
    EXPECT_EQ(rows_of(GetParam(), 0xDD), filled(GetParam(), 0xF0));
    EXPECT_EQ(rows_of(GetParam(), 0xDE), filled(GetParam(), 0x0F));
}

TEST_P(GlyphsAtHeight, PrintableAsciiGlyphsAreAllDifferent) {
    // Kept as strings: GCC 12 at -O3 warns falsely (-Wstringop-overread) on
    // comparing vectors of bytes in a std::set.
    std::set<std::string> seen;
    // This covers 94 codes, and a failed insert means two codes share the same rows.
    for (int code = 0x21; code <= 0x7E; ++code) {
        const Rows rows = rows_of(GetParam(), static_cast<std::uint8_t>(code));
        EXPECT_FALSE(is_blank(rows)) << "code " << code;
        EXPECT_TRUE(seen.insert(std::string(rows.begin(), rows.end())).second)
            << "code " << code << " repeats another glyph";
    }
    EXPECT_NE(rows_of(GetParam(), 'A'), rows_of(GetParam(), 'B'));
}

TEST_P(GlyphsAtHeight, PcGraphicSymbolsAreDrawn) {
    // 0x01-0x1F and 0x7F show symbols in text mode, not control-code blanks.
    for (int code = 0x01; code <= 0x1F; ++code) {
        EXPECT_FALSE(is_blank(rows_of(GetParam(), static_cast<std::uint8_t>(code))))
            << "code " << code;
    }
    EXPECT_FALSE(is_blank(rows_of(GetParam(), 0x7F)));
}

// Only 14 and 16 are valid heights; 15 and 17 check that neighbouring values also abort with a
// message containing "cell height".
TEST(GlyphRowsDeathTest, UnsupportedCellHeightAborts) {
    for (const int height_px : {0, 8, 15, 17}) {
        EXPECT_DEATH(rt::glyph_rows(height_px, 'A'), "cell height") << height_px;
    }
}

// The build-time tables against the fonts they came from.
class GlyphsFromFonts : public testing::Test {
protected:
    static rt::psf::Font load(const char* path) {
        return rt::psf::parse_psf1(rt::psf::read_gzip_file(path), path);
    }
    // Each TEST_F gets a new fixture, so every test reads and parses these files again.
    rt::psf::Font cp437_16_ = load(RT_FONT_CP437_8X16);
    rt::psf::Font cp865_14_ = load(RT_FONT_CP865_8X14);
    rt::psf::Font unicode_14_ = load(RT_FONT_UNICODE_8X14);
};

// Bytes outside cp865_differing_bytes must match the cp865 font exactly. The rest must differ from
// it and instead equal the Unicode font's glyph for the byte's CP437 code point.
TEST_F(GlyphsFromFonts, EightByFourteenKeepsCp865GlyphsExceptWhere437Differs) {
    const std::set<int> differing(std::begin(rt::psf::cp865_differing_bytes),
                                  std::end(rt::psf::cp865_differing_bytes));
    for (int code = 0; code < 256; ++code) {
        const Rows ours = rows_of(14, static_cast<std::uint8_t>(code));
        const std::uint8_t* cp865_glyph = cp865_14_.glyph(code);
        const Rows cp865(cp865_glyph, cp865_glyph + 14);
        if (differing.count(code) == 0) {
            EXPECT_EQ(ours, cp865) << "code " << code;
            continue;
        }
        // e.g. ¢ at 0x9B, where the cp865 font has ø.
        EXPECT_NE(ours, cp865) << "code " << code;
        // at() throws if the Unicode font has no glyph for that code point, which fails the test.
        const int index = unicode_14_.glyph_for_code_point.at(rt::psf::cp437_code_points[code]);
        EXPECT_EQ(ours, Rows(unicode_14_.glyph(index), unicode_14_.glyph(index) + 14))
            << "code " << code;
    }
}

TEST_F(GlyphsFromFonts, EightBySixteenTakesEachByteByItsCodePoint) {
    // Code 0 is skipped here; its blankness is checked by BlankCodesHaveNoPixels.
    for (int code = 1; code < 256; ++code) {
        const int index = cp437_16_.glyph_for_code_point.at(rt::psf::cp437_code_points[code]);
        EXPECT_EQ(rows_of(16, static_cast<std::uint8_t>(code)),
                  Rows(cp437_16_.glyph(index), cp437_16_.glyph(index) + 16))
            << "code " << code;
    }
}

}  // namespace
