/*
 * Checks the PNG writer and reader in rt. Pixels are packed as 0x00RRGGBB, one per element, in
 * rows of width_px. write_png_rgb puts them in a file and read_png_rgb gives them back. A round
 * trip must return every pixel unchanged and must drop each pixel's top byte. The writer must
 * refuse sizes that don't match the pixel count, and paths it cannot create, without leaving a
 * file behind; the reader must fail on missing, non-PNG, cut or damaged files without touching its
 * outputs, and must widen greyscale files to RGB. All files go in gtest's temp folder under a
 * png_test_ prefix.
 */
#include "runtime/png/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Pixels = std::vector<std::uint32_t>;

// The prefix keeps these files apart from other tests' files in gtest's shared temp folder.
std::string temp_path(const std::string& name) { return testing::TempDir() + "png_test_" + name; }

bool file_exists(const std::string& path) { return std::ifstream(path).good(); }

std::vector<char> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

// Every channel value shows up, and neighbouring pixels and rows differ, so a
// swapped channel, a wrong stride or a flipped row cannot go unnoticed.
Pixels test_pattern(int width_px, int height_px) {
    Pixels pixels;
    for (int y = 0; y < height_px; ++y) {
        for (int x = 0; x < width_px; ++x) {
            const std::uint32_t i = static_cast<std::uint32_t>(y * width_px + x);
            // Packs red, green and blue into bits 16, 8 and 0. For example, i = 1 at y = 0 gives
            // red 7, green 14 and blue 29, which is 0x070E1D.
            pixels.push_back(((i * 7) & 0xFF) << 16 | ((i * 13 + 1) & 0xFF) << 8 |
                             ((i * 29 + y) & 0xFF));
        }
    }
    return pixels;
}

TEST(PngRoundTrip, PreservesEveryPixelExactly) {
    struct Size {
        int width_px;
        int height_px;
    };
    // One pixel, an odd width (rows not a multiple of 4 bytes), a full screen.
    for (const Size size : {Size{1, 1}, Size{7, 5}, Size{640, 350}}) {
        SCOPED_TRACE(std::to_string(size.width_px) + "x" + std::to_string(size.height_px));
        const std::string path = temp_path("round_trip.png");
        const Pixels written = test_pattern(size.width_px, size.height_px);
        // The same path is reused for each size, and each pass removes the file at its end.
        ASSERT_TRUE(rt::write_png_rgb(path, size.width_px, size.height_px, written));

        int width_px = 0;
        int height_px = 0;
        Pixels read;
        ASSERT_TRUE(rt::read_png_rgb(path, width_px, height_px, read));
        EXPECT_EQ(width_px, size.width_px);
        EXPECT_EQ(height_px, size.height_px);
        EXPECT_EQ(read, written);
        std::remove(path.c_str());
    }
}

TEST(PngRoundTrip, IgnoresTheTopByteOfEachPixel) {
    const std::string path = temp_path("top_byte.png");
    // The top bytes 0xFF and 0x80 must vanish, so read_png_rgb returns only the 24 colour bits.
    ASSERT_TRUE(rt::write_png_rgb(path, 2, 1, {0xFF123456, 0x80FFFFFF}));
    int width_px = 0;
    int height_px = 0;
    Pixels read;
    ASSERT_TRUE(rt::read_png_rgb(path, width_px, height_px, read));
    EXPECT_EQ(read, (Pixels{0x123456, 0xFFFFFF}));
    std::remove(path.c_str());
}

TEST(WritePngRgb, RefusesBadSizesAndUnwritablePaths) {
    struct Case {
        const char* name;
        std::string path;
        int width_px;
        int height_px;
        Pixels pixels;
    };
    const std::vector<Case> cases = {
        {"too few pixels", temp_path("few.png"), 2, 2, Pixels(3)},
        {"too many pixels", temp_path("many.png"), 2, 2, Pixels(5)},
        {"zero width", temp_path("zero.png"), 0, 2, Pixels{}},
        {"negative size", temp_path("negative.png"), -2, -2, Pixels(4)},
        {"missing folder", temp_path("no_such_folder/out.png"), 1, 1, Pixels(1)},
    };
    for (const Case& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        std::remove(test_case.path.c_str());  // a leftover from an earlier run would hide a write
        EXPECT_FALSE(rt::write_png_rgb(test_case.path, test_case.width_px, test_case.height_px,
                                       test_case.pixels));
        // A refused write must leave no file behind, not even an empty or partial one.
        EXPECT_FALSE(file_exists(test_case.path));
    }
}

TEST(ReadPngRgb, FailsOnMissingOrDamagedFilesLeavingOutputsAlone) {
    const std::string good = temp_path("good.png");
    ASSERT_TRUE(rt::write_png_rgb(good, 16, 16, test_pattern(16, 16)));
    const std::vector<char> png = file_bytes(good);
    // The file must be large enough that cutting it in half, or flipping a byte in its middle,
    // damages real content.
    ASSERT_GT(png.size(), 60u);

    const std::string not_png = temp_path("not_png.png");
    write_file(not_png, std::vector<char>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    const std::string truncated = temp_path("truncated.png");
    write_file(truncated, std::vector<char>(png.begin(), png.begin() + png.size() / 2));
    std::vector<char> corrupt_bytes = png;
    corrupt_bytes[png.size() / 2] ^= 0x5A;  // breaks the image data's checksum
    const std::string corrupt = temp_path("corrupt.png");
    write_file(corrupt, corrupt_bytes);

    for (const std::string& path : {temp_path("missing.png"), not_png, truncated, corrupt}) {
        SCOPED_TRACE(path);
        int width_px = -1;
        int height_px = -1;
        // The -1 sizes and the one-pixel vector are markers: any of them changing would show that
        // a failed read wrote to its outputs.
        Pixels pixels = {0xABCDEF};
        EXPECT_FALSE(rt::read_png_rgb(path, width_px, height_px, pixels));
        EXPECT_EQ(width_px, -1);
        EXPECT_EQ(height_px, -1);
        EXPECT_EQ(pixels, Pixels{0xABCDEF});
    }
    for (const std::string& path : {good, not_png, truncated, corrupt}) {
        std::remove(path.c_str());
    }
}

TEST(ReadPngRgb, WidensGreyscaleFilesToRgb) {
    // Golden images saved by other tools may be greyscale.
    const std::string path = temp_path("grey.png");
    const std::vector<std::uint8_t> grey = {0x00, 0x55, 0xAA, 0xFF};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 2;
    image.format = PNG_FORMAT_GRAY;
    // The row stride is 2 bytes, one byte for each of the two grey pixels; libpng's simplified API
    // returns nonzero on success.
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, grey.data(), 2, nullptr), 0);

    int width_px = 0;
    int height_px = 0;
    Pixels read;
    ASSERT_TRUE(rt::read_png_rgb(path, width_px, height_px, read));
    // Each grey level is copied into all three channels, so 0x55 becomes 0x555555.
    EXPECT_EQ(read, (Pixels{0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF}));
    std::remove(path.c_str());
}

}  // namespace
