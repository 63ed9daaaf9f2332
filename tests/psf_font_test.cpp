/*
 * Tests the PSF1 font reader, the gzip file reader and the two builders of 256-slot glyph tables
 * indexed by code page byte. psf1_bytes makes synthetic fonts whose glyphs carry their own index
 * in their first two rows, so glyph_rows and table_rows can show which source glyph ended up in
 * each table slot. Error cases go through expect_error_naming, which checks that the runtime_error
 * message names the file and the offending byte, code point or height. reversed_cp437_entries and
 * unicode_font_entries lay out Unicode tables where a lookup by glyph index would give the wrong
 * glyph, so only a lookup by code point passes.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/glyphs/cp437_code_points.h"
#include "runtime/glyphs/glyph_tables.h"
#include "runtime/glyphs/psf_font.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using rt::psf::cp437_code_points;

// Within one glyph's entry list, this value starts the combining sequences; code points after it
// belong to sequences and get no single-cell mapping.
constexpr std::uint16_t start_sequences = 0xFFFE;
// Ends each glyph's entry list; psf1_bytes appends it itself, so callers leave it out of
// unicode_entries.
constexpr std::uint16_t end_of_glyph = 0xFFFF;

// A PSF1 font whose glyph i has rows {i & 0xFF, i >> 8, 0xA5, ...}, so every
// glyph is told apart by its first two rows. `unicode_entries[i]` lists glyph
// i's table entries (without the closing 0xFFFF); no entries, no table.
Bytes psf1_bytes(int glyph_count, int height_px,
                 const std::vector<std::vector<std::uint16_t>>& unicode_entries = {}) {
    // An empty entry list means no table: mode bit 0x02 stays clear and nothing follows the
    // bitmaps.
    const bool has_table = !unicode_entries.empty();
    // PSF1 header: two magic bytes, a mode byte with 0x01 for 512 glyphs and 0x02 for a Unicode
    // table, then the height, which is also the bytes per glyph since each row is one byte.
    Bytes bytes = {0x36, 0x04,
                   static_cast<std::uint8_t>((glyph_count == 512 ? 0x01 : 0x00) |
                                             (has_table ? 0x02 : 0x00)),
                   static_cast<std::uint8_t>(height_px)};
    for (int glyph = 0; glyph < glyph_count; ++glyph) {
        for (int row = 0; row < height_px; ++row) {
            // Example: glyph 300 at height 3 gets rows {44, 1, 0xA5}, because 300 & 0xFF is 44 and
            // 300 >> 8 is 1; rows past the second are filler.
            bytes.push_back(row == 0 ? glyph & 0xFF : row == 1 ? glyph >> 8 : 0xA5);
        }
    }
    if (has_table) {
        for (int glyph = 0; glyph < glyph_count; ++glyph) {
            std::vector<std::uint16_t> entries;
            // Glyphs past the given list still get a terminator, so the table holds one list per
            // glyph, e.g. 512 lists when only four are given.
            if (glyph < static_cast<int>(unicode_entries.size())) {
                entries = unicode_entries[glyph];
            }
            entries.push_back(end_of_glyph);
            for (const std::uint16_t value : entries) {
                // Each 16-bit entry is written little-endian, low byte first.
                bytes.push_back(value & 0xFF);
                bytes.push_back(value >> 8);
            }
        }
    }
    return bytes;
}

// Copies height_px bytes starting at the pointer glyph(index) returns.
Bytes glyph_rows(const rt::psf::Font& font, int index) {
    return Bytes(font.glyph(index), font.glyph(index) + font.height_px);
}

// Slices slot `code` out of a flat table of glyphs of height_px bytes each.
Bytes table_rows(const Bytes& table, int code, int height_px) {
    return Bytes(table.begin() + code * height_px, table.begin() + (code + 1) * height_px);
}

// Runs `action`, expecting std::runtime_error whose message contains every
// one of `needles`.
template <typename Action>
void expect_error_naming(Action action, const std::vector<std::string>& needles) {
    // A call that returns normally is a failure; an exception of another type escapes the catch
    // and fails the test as well.
    try {
        action();
        ADD_FAILURE() << "no error thrown";
    } catch (const std::runtime_error& error) {
        for (const std::string& needle : needles) {
            EXPECT_NE(std::string(error.what()).find(needle), std::string::npos)
                << "message \"" << error.what() << "\" lacks \"" << needle << "\"";
        }
    }
}

TEST(ParsePsf1, ReadsGlyphsAndSingleCodePointsOfTheUnicodeTable) {
    const Bytes bytes = psf1_bytes(512, 3,
                                   {
                                       {0x0041},
                                       {0x0042, 0x0391},
                                       {start_sequences, 0x0043, 0x0301},
                                       {0x0041, 0x0044, start_sequences, 0x0045, 0x0301},
                                   });
    const rt::psf::Font font = rt::psf::parse_psf1(bytes, "test.psf");
    EXPECT_EQ(font.glyph_count, 512);
    EXPECT_EQ(font.height_px, 3);
    // Glyph 300 only exists because mode bit 0x01 gave the font 512 glyphs.
    EXPECT_EQ(glyph_rows(font, 300), (Bytes{300 & 0xFF, 1, 0xA5}));
    EXPECT_EQ(glyph_rows(font, 511), (Bytes{0xFF, 1, 0xA5}));
    // A code point claimed twice stays with its first glyph; code points that
    // only start a sequence are not cells of their own.
    const std::map<char32_t, int> expected = {
        {0x0041, 0}, {0x0042, 1}, {0x0391, 1}, {0x0044, 3}};
    // Glyph 2's code points all come after the sequence marker, so 0x0043 gets no cell; glyph 3
    // keeps 0x0044, while its 0x0041 stays with glyph 0.
    EXPECT_EQ(font.glyph_for_code_point, expected);
}

TEST(ParsePsf1, FontWithoutTableHas256GlyphsAndNoCodePoints) {
    const rt::psf::Font font = rt::psf::parse_psf1(psf1_bytes(256, 14), "plain.psf");
    EXPECT_EQ(font.glyph_count, 256);
    EXPECT_EQ(font.height_px, 14);
    EXPECT_EQ(glyph_rows(font, 0x9B)[0], 0x9B);
    EXPECT_TRUE(font.glyph_for_code_point.empty());
}

TEST(ParsePsf1, RejectsWhatIsNotACompletePsf1Font) {
    const Bytes good = psf1_bytes(256, 4, {{0x0041}});
    // A 4-byte header plus 256 glyphs of 4 rows; cutting one byte before this offset truncates the
    // last bitmap.
    const std::size_t table_begin = 4 + 256 * 4;
    Bytes unknown_mode = good;
    // Sets a mode bit the reader does not accept while leaving magic and size as they are.
    unknown_mode[2] |= 0x08;
    Bytes zero_height = good;
    zero_height[3] = 0;
    struct Case {
        const char* name;
        Bytes bytes;
        std::string expected_message;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "not a PSF1 font"},
        {"psf2", {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0}, "PSF2"},
        {"wrong magic", {0x36, 0x05, 0x00, 0x10}, "not a PSF1 font"},
        {"unknown mode", unknown_mode, "mode"},
        {"zero height", zero_height, "height 0"},
        {"short bitmaps", Bytes(good.begin(), good.begin() + table_begin - 1), "glyph bitmaps"},
        {"short table", Bytes(good.begin(), good.end() - 1), "Unicode table"},
    };
    for (const Case& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        expect_error_naming([&] { rt::psf::parse_psf1(test_case.bytes, "broken.psf"); },
                            {"broken.psf", test_case.expected_message});
    }
}

TEST(ReadGzipFile, InflatesAFileAndNamesAMissingOne) {
    const std::string path = testing::TempDir() + "psf_font_test_font.gz";
    const Bytes contents = psf1_bytes(256, 2);
    gzFile file = gzopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(gzwrite(file, contents.data(), static_cast<unsigned>(contents.size())),
              static_cast<int>(contents.size()));
    ASSERT_EQ(gzclose(file), Z_OK);

    // The round trip must give back exactly the uncompressed bytes.
    EXPECT_EQ(rt::psf::read_gzip_file(path), contents);
    std::remove(path.c_str());

    const std::string missing = testing::TempDir() + "psf_font_test_missing.gz";
    // The message must name the missing file's full path.
    expect_error_naming([&] { rt::psf::read_gzip_file(missing); }, {missing});
}

TEST(Cp437CodePoints, NoCodePointIsGivenToTwoBytes) {
    std::set<char32_t> seen;
    // Byte 0 is not checked here; the table built below leaves its slot all zeros.
    for (int code = 1; code < 256; ++code) {
        EXPECT_NE(cp437_code_points[code], 0u) << "code " << code;
        EXPECT_TRUE(seen.insert(cp437_code_points[code]).second) << "code " << code;
    }
}

// Unicode entries that put byte b's code point on glyph 255 - b, so a lookup
// by index instead of by code point picks the wrong glyph.
std::vector<std::vector<std::uint16_t>> reversed_cp437_entries() {
    // Entry 255 stays empty, since codes 1 to 255 fill entries 254 down to 0; glyph 255 gets no
    // code point.
    std::vector<std::vector<std::uint16_t>> entries(256);
    for (int code = 1; code < 256; ++code) {
        // Example: byte 1's code point lands on glyph 254, byte 255's on glyph 0.
        entries[255 - code] = {static_cast<std::uint16_t>(cp437_code_points[code])};
    }
    return entries;
}

TEST(Cp437GlyphsByCodePoint, PicksEachByteThroughTheUnicodeTable) {
    const rt::psf::Font font = rt::psf::parse_psf1(psf1_bytes(256, 3, reversed_cp437_entries()),
                                                   "reversed.psf");
    const Bytes table = rt::psf::cp437_glyphs_by_code_point(font);
    // 256 slots of 3 rows each.
    ASSERT_EQ(table.size(), 256u * 3);
    // Byte 0 gets an all-zero glyph instead of any glyph from the font.
    EXPECT_EQ(table_rows(table, 0, 3), (Bytes{0, 0, 0}));
    for (int code = 1; code < 256; ++code) {
        // Slot `code` must hold glyph 255 - code, which only a lookup through glyph_for_code_point
        // gives.
        EXPECT_EQ(table_rows(table, code, 3), glyph_rows(font, 255 - code)) << "code " << code;
    }
}

TEST(Cp437GlyphsByCodePoint, NamesTheByteWhoseCodePointIsMissing) {
    struct Case {
        int code;
        std::string byte_text;
        std::string code_point_text;
    };
    for (const Case& test_case : std::vector<Case>{{0x01, "0x01", "U+263A"},
                                                   {0x7F, "0x7F", "U+2302"},
                                                   {0xFF, "0xFF", "U+00A0"}}) {
        auto entries = reversed_cp437_entries();
        // Replaces this byte's code point with one that no cp437 byte uses, so exactly this byte
        // has no glyph and the message must name it and its code point.
        entries[255 - test_case.code] = {0x4E00};
        const rt::psf::Font font =
            rt::psf::parse_psf1(psf1_bytes(256, 3, entries), "incomplete.psf");
        expect_error_naming([&] { rt::psf::cp437_glyphs_by_code_point(font); },
                            {"incomplete.psf", test_case.byte_text, test_case.code_point_text});
    }
    // A font without a Unicode table cannot be searched by code point at all.
    const rt::psf::Font no_table = rt::psf::parse_psf1(psf1_bytes(256, 3), "plain.psf");
    expect_error_naming([&] { rt::psf::cp437_glyphs_by_code_point(no_table); },
                        {"plain.psf", "no Unicode table"});
}

// A 512-glyph Unicode font holding ¢, ¥ and » at glyphs 300, 301 and 302.
std::vector<std::vector<std::uint16_t>> unicode_font_entries(bool with_yen) {
    std::vector<std::vector<std::uint16_t>> entries(512);
    entries[300] = {0x00A2};
    // Without ¥, glyph 301 holds a code point the patch does not use, leaving byte 0x9D without a
    // source glyph.
    entries[301] = {static_cast<std::uint16_t>(with_yen ? 0x00A5 : 0x4E00)};
    entries[302] = {0x00BB};
    return entries;
}

TEST(Cp865GlyphsPatchedToCp437, ReplacesOnlyTheBytesWhere865Differs) {
    const rt::psf::Font cp865 = rt::psf::parse_psf1(psf1_bytes(256, 14), "cp865.psf");
    const rt::psf::Font unicode =
        rt::psf::parse_psf1(psf1_bytes(512, 14, unicode_font_entries(true)), "unicode.psf");
    const Bytes table = rt::psf::cp865_glyphs_patched_to_cp437(cp865, unicode);
    ASSERT_EQ(table.size(), 256u * 14);
    // Only these three bytes take glyphs from the Unicode font; all other 253 bytes must keep
    // their cp865 glyph unchanged.
    const std::map<int, int> patched = {{0x9B, 300}, {0x9D, 301}, {0xAF, 302}};
    for (int code = 0; code < 256; ++code) {
        const auto found = patched.find(code);
        const Bytes expected =
            found == patched.end() ? glyph_rows(cp865, code) : glyph_rows(unicode, found->second);
        EXPECT_EQ(table_rows(table, code, 14), expected) << "code " << code;
    }
}

TEST(Cp865GlyphsPatchedToCp437, RefusesFontsItCannotCombine) {
    const rt::psf::Font cp865 = rt::psf::parse_psf1(psf1_bytes(256, 14), "cp865.psf");
    const rt::psf::Font no_yen =
        rt::psf::parse_psf1(psf1_bytes(512, 14, unicode_font_entries(false)), "no_yen.psf");
    expect_error_naming([&] { rt::psf::cp865_glyphs_patched_to_cp437(cp865, no_yen); },
                        {"no_yen.psf", "0x9D", "U+00A5"});
    const rt::psf::Font taller =
        rt::psf::parse_psf1(psf1_bytes(512, 16, unicode_font_entries(true)), "taller.psf");
    // Heights 14 and 16 cannot share one table of fixed-size slots; the message names both files
    // and both heights.
    expect_error_naming([&] { rt::psf::cp865_glyphs_patched_to_cp437(cp865, taller); },
                        {"cp865.psf", "taller.psf", "14", "16"});
}

}  // namespace
