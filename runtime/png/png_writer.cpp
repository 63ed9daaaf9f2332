/*
 * Stores and loads 8-bit RGB PNG files through libpng's simplified API, turning each 0xRRGGBB
 * value into three packed bytes and back. Both directions first check the size with
 * size_is_usable, so that the row stride width * 3 passed to libpng fits in an int. The writer
 * removes its file whenever libpng or the close fails. The reader converts any PNG to RGB and
 * changes its outputs only after every step has succeeded.
 */
#include "runtime/png/png_writer.h"

#include <png.h>

#include <cstddef>
#include <cstdio>
#include <limits>
#include <utility>

namespace rt {
namespace {

constexpr int bytes_per_pixel = 3;

// Guards the int arithmetic libpng's simplified API does on row strides.
bool size_is_usable(int width_px, int height_px) {
    // Width times 3 times height must stay within int; with height 1, the width may be at most
    // INT_MAX / 3.
    return width_px > 0 && height_px > 0 &&
           width_px <= std::numeric_limits<int>::max() / bytes_per_pixel / height_px;
}

}  // namespace

bool write_png_rgb(const std::string& path, int width_px, int height_px,
                   const std::vector<std::uint32_t>& pixels_0xRRGGBB) {
    if (!size_is_usable(width_px, height_px) ||
        pixels_0xRRGGBB.size() != static_cast<std::size_t>(width_px) * height_px) {
        return false;
    }
    std::vector<std::uint8_t> rgb_bytes;
    rgb_bytes.reserve(pixels_0xRRGGBB.size() * bytes_per_pixel);
    for (const std::uint32_t pixel : pixels_0xRRGGBB) {
        // The shifts and casts keep only the low 24 bits, so the top byte is dropped.
        rgb_bytes.push_back(static_cast<std::uint8_t>(pixel >> 16));
        rgb_bytes.push_back(static_cast<std::uint8_t>(pixel >> 8));
        rgb_bytes.push_back(static_cast<std::uint8_t>(pixel));
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_px);
    image.height = static_cast<png_uint_32>(height_px);
    image.format = PNG_FORMAT_RGB;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    // A positive stride of width * 3 means rows run from the top, packed with no padding; the
    // third argument 0 asks for no conversion of 16-bit data.
    const int ok = png_image_write_to_stdio(&image, file, 0, rgb_bytes.data(),
                                            width_px * bytes_per_pixel, nullptr);
    png_image_free(&image);
    // The close is checked as well, since buffered bytes may fail to reach the file only then.
    const bool closed = std::fclose(file) == 0;
    if (ok == 0 || !closed) {
        // A partly written file would only mislead a later comparison.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

bool read_png_rgb(const std::string& path, int& width_px, int& height_px,
                  std::vector<std::uint32_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Reads the header, which fills in width, height and the file's own format.
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        png_image_free(&image);
        return false;
    }
    // Setting the format after begin_read makes finish_read convert whatever the file holds to
    // 8-bit RGB.
    image.format = PNG_FORMAT_RGB;
    const png_uint_32 max_side = static_cast<png_uint_32>(std::numeric_limits<int>::max());
    // The side limits come first, so that the casts to int below cannot change a value before
    // size_is_usable sees it.
    if (image.width > max_side || image.height > max_side ||
        !size_is_usable(static_cast<int>(image.width), static_cast<int>(image.height))) {
        png_image_free(&image);
        return false;
    }
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    // The size follows the format set just above: width * 3 * height bytes.
    std::vector<std::uint8_t> rgb_bytes(PNG_IMAGE_SIZE(image));
    // A background of null composes any alpha channel over black.
    if (png_image_finish_read(&image, nullptr, rgb_bytes.data(), width * bytes_per_pixel,
                              nullptr) == 0) {
        png_image_free(&image);
        return false;
    }

    std::vector<std::uint32_t> read_pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < read_pixels.size(); ++i) {
        const std::uint8_t* rgb = &rgb_bytes[i * bytes_per_pixel];
        read_pixels[i] = (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
    }
    // The outputs are assigned only here, so every failure above leaves them as they were.
    width_px = width;
    height_px = height;
    pixels = std::move(read_pixels);
    return true;
}

}  // namespace rt
