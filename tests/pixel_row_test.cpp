// A row of pixels set at once: the same screen as pixel_set one by one,
// off-screen pixels ignored, and the text screen refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/errors.h"
#include "runtime/screen.h"

namespace {

class PixelRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::clear_error();
    rt::screen_reset();
  }
  void TearDown() override { rt::clear_error(); }
};

TEST_F(PixelRowTest, DrawsAsPixelSetDoesOneByOne) {
  struct Case {
    int x;
    int y;
    int count;
  };
  // Inside, across each edge, wholly outside, and a row longer than the screen.
  const Case cases[] = {{5, 7, 20}, {-6, 0, 10}, {630, 349, 20}, {-3, 100, 700},
                        {0, -1, 5}, {0, 350, 5},  {640, 3, 4},    {-10, 3, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " x " << c.count);
    std::vector<std::uint8_t> colours;
    for (int i = 0; i < c.count; ++i) colours.push_back(static_cast<std::uint8_t>(i * 7 + 0x30));
    rt::screen_mode(9);
    for (int i = 0; i < c.count; ++i) rt::pixel_set(c.x + i, c.y, colours[static_cast<std::size_t>(i)]);
    const rt::Screen one_by_one = rt::screen_snapshot();
    rt::screen_mode(9);
    rt::pixel_row_set(c.x, c.y, colours);
    const rt::Screen at_once = rt::screen_snapshot();
    EXPECT_FALSE(rt::error_pending());
    EXPECT_TRUE(at_once.pixels == one_by_one.pixels);
  }
}

TEST_F(PixelRowTest, TheTextScreenHasNoPixels) {
  EXPECT_FALSE(rt::screen_has_pixels());
  const std::uint64_t before = rt::screen_generation();
  const std::uint8_t colours[] = {1, 2};
  rt::pixel_row_set(0, 0, colours);
  EXPECT_EQ(rt::pending_error(), rt::kIllegalFunctionCall);
  EXPECT_EQ(rt::screen_generation(), before);
  rt::clear_error();
  rt::screen_mode(9);
  EXPECT_TRUE(rt::screen_has_pixels());
}

}  // namespace
