/*
 * Checks a drawn picture against a reviewed PNG in the source tree's tests/golden folder, or
 * rewrites that PNG when VQ_UPDATE_GOLDEN is exactly "1". The size check comes first, then the
 * update branch, then the pixel comparison. A match removes any leftover NAME.actual.png and a
 * mismatch writes the drawn pixels there, so that file exists only while its test fails.
 */
#include "tests/support/golden_picture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "runtime/png/png_writer.h"

namespace test {

testing::AssertionResult matches_golden_picture(const std::string& name, int width, int height,
                                                const std::vector<std::uint32_t>& pixels) {
  const std::filesystem::path folder = std::filesystem::path(VQ_SOURCE_DIR) / "tests" / "golden";
  const std::string golden = (folder / (name + ".png")).string();
  const std::string actual = (folder / (name + ".actual.png")).string();
  // A pixel count other than width times height fails before any file is read or written, so a
  // malformed picture can never become a golden one.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return testing::AssertionFailure() << name << ": " << pixels.size() << " pixels are no picture of " << width << "x"
                                       << height;
  }
  const char* update = std::getenv("VQ_UPDATE_GOLDEN");
  if (update != nullptr && std::strcmp(update, "1") == 0) {
    if (!rt::write_png_rgb(golden, width, height, pixels)) return testing::AssertionFailure() << "cannot write " << golden;
    return testing::AssertionSuccess() << "wrote " << golden;
  }
  int golden_width = 0;
  int golden_height = 0;
  std::vector<std::uint32_t> golden_pixels;
  std::string difference;
  if (!rt::read_png_rgb(golden, golden_width, golden_height, golden_pixels)) {
    difference = "no golden picture " + golden + " (make one with VQ_UPDATE_GOLDEN=1)";
  } else if (golden_width != width || golden_height != height) {
    difference = "the golden picture is " + std::to_string(golden_width) + "x" + std::to_string(golden_height) +
                 ", the drawn one " + std::to_string(width) + "x" + std::to_string(height);
  } else {
    for (std::size_t i = 0; i < pixels.size() && difference.empty(); ++i) {
      // Only the low 24 bits of a drawn pixel are compared, so its top byte is ignored. The index
      // gives the place: with width 80, i = 165 is x 5, y 2.
      if ((pixels[i] & 0xFFFFFFu) != golden_pixels[i]) {
        difference = "first different pixel at x " + std::to_string(i % static_cast<std::size_t>(width)) + ", y " +
                     std::to_string(i / static_cast<std::size_t>(width));
      }
    }
  }
  if (difference.empty()) {
    std::filesystem::remove(actual);
    return testing::AssertionSuccess();
  }
  rt::write_png_rgb(actual, width, height, pixels);
  return testing::AssertionFailure() << name << ": " << difference << "; the drawn picture is " << actual;
}

}  // namespace test
