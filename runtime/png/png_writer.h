#pragma once

// 8-bit RGB PNG files, for screenshots and golden-image comparisons in tests.

#include <cstdint>
#include <string>
#include <vector>

namespace rt {

// Writes width_px * height_px pixels, row by row from the top left, each
// 0xRRGGBB (the top byte is ignored). Returns false, leaving no usable file,
// when the size does not match the pixel count or the file cannot be written.
bool write_png_rgb(const std::string& path, int width_px, int height_px,
                   const std::vector<std::uint32_t>& pixels_0xRRGGBB);

// Reads any PNG as 8-bit RGB, pixels as 0x00RRGGBB row by row. Returns false,
// leaving the outputs unchanged, when the file is missing or not a valid PNG.
bool read_png_rgb(const std::string& path, int& width_px, int& height_px,
                  std::vector<std::uint32_t>& pixels);

}  // namespace rt
