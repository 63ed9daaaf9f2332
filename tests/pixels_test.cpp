// Rectangle outlines, saving and drawing back pixel blocks, single pixels.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "runtime/errors.h"
#include "runtime/screen.h"

namespace {

class PixelsTest : public ::testing::Test {
 protected:
  // Each test starts on a fresh screen in mode 9, because the text screen refuses every pixel
  // operation, as the last test shows.
  void SetUp() override {
    rt::clear_error();
    rt::screen_reset();
    rt::screen_mode(9);
  }
  void TearDown() override { rt::clear_error(); }
  // Reads a pixel at index y * width + x; for example, (144, 8) on the 640-wide screen is index 8
  // * 640 + 144 = 5264.
  static int at(const rt::Screen& s, int x, int y) { return s.pixels[static_cast<std::size_t>(y * s.width_px + x)]; }
};

TEST_F(PixelsTest, OutlineDrawsOnlyTheFourEdges) {
  rt::graphics_line(496, 32, 144, 8, 15);  // corners in either order
  const rt::Screen s = rt::screen_snapshot();
  EXPECT_EQ(at(s, 144, 8), 15);
  EXPECT_EQ(at(s, 496, 32), 15);
  EXPECT_EQ(at(s, 300, 8), 15);
  EXPECT_EQ(at(s, 144, 20), 15);
  EXPECT_EQ(at(s, 300, 20), 0) << "inside stays empty";
  EXPECT_EQ(at(s, 143, 8), 0);
  EXPECT_EQ(at(s, 497, 32), 0);
}

TEST_F(PixelsTest, InvertedBandTurnsEveryColourIntoItsComplement) {
  // Every colour number along the band, then save and draw back inverted.
  for (int x = 0; x < 640; ++x) rt::pixel_set(x, 340, x % 16);
  // 2501 16-bit values give 5002 bytes, enough for the 4484 bytes that a 640 by 14 block needs.
  std::array<std::int16_t, 2501> band{};
  ASSERT_LE(rt::pixel_block_bytes(640, 14), sizeof band);
  rt::pixel_block_save(0, 336, 639, 349, band);
  // Drawing back inverted turns each colour c into 15 - c, so the blank rows of the band (colour
  // 0) come out as 15.
  rt::pixel_block_draw(0, 336, band, true);
  ASSERT_FALSE(rt::error_pending());
  const rt::Screen s = rt::screen_snapshot();
  for (int x = 0; x < 640; ++x) {
    ASSERT_EQ(at(s, x, 340), 15 - x % 16) << "x " << x;
    ASSERT_EQ(at(s, x, 336), 15) << "background 0 becomes 15";
  }
  EXPECT_EQ(at(s, 0, 335), 0) << "the row above is untouched";
  // Drawn back without inverting, the saved block restores the original.
  rt::pixel_block_draw(0, 336, band, false);
  EXPECT_EQ(at(rt::screen_snapshot(), 5, 340), 5);
}

TEST_F(PixelsTest, BlockSizesAndRefusals) {
  // Each extra row of 640 pixels adds 320 bytes: 4484, then 4804, then 5124, which is 4 + 320 per
  // row.
  EXPECT_EQ(rt::pixel_block_bytes(640, 14), 4484u);
  EXPECT_EQ(rt::pixel_block_bytes(640, 15), 4804u);
  EXPECT_EQ(rt::pixel_block_bytes(640, 16), 5124u);
  std::vector<std::int16_t> small(2501);
  // small holds 5002 bytes, fewer than the 5124 that 16 rows need, so the save is refused.
  rt::pixel_block_save(0, 0, 639, 15, small);  // 16 rows need 5,124 bytes
  EXPECT_EQ(rt::pending_error(), rt::kIllegalFunctionCall);
  rt::clear_error();
  rt::pixel_block_save(0, 0, 640, 1, small);  // off the screen
  EXPECT_EQ(rt::pending_error(), rt::kIllegalFunctionCall);
}

TEST_F(PixelsTest, PixelSetKeepsLowBitsAndIgnoresPointsOffThePage) {
  // Only the low four bits of the colour are kept: 0x1C is 28, and 28 & 15 = 12.
  rt::pixel_set(10, 10, 0x1C);
  rt::pixel_set(-1, 10, 3);
  rt::pixel_set(640, 10, 3);
  rt::pixel_set(10, 350, 3);
  EXPECT_FALSE(rt::error_pending());
  EXPECT_EQ(at(rt::screen_snapshot(), 10, 10), 12);
}

TEST(PixelsOnTextScreen, EveryPixelOperationIsRefused) {
  rt::clear_error();
  rt::screen_reset();
  // No screen_mode call comes before this, so the screen is the text screen.
  rt::pixel_set(1, 1, 1);
  EXPECT_EQ(rt::pending_error(), rt::kIllegalFunctionCall);
  rt::clear_error();
  rt::graphics_line(0, 0, 5, 5, 1);
  EXPECT_EQ(rt::pending_error(), rt::kIllegalFunctionCall);
  rt::clear_error();
}

}  // namespace
