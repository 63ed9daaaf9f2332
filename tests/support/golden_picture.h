// Comparing a picture drawn in a test with a reviewed golden PNG in
// tests/golden/.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// Success when `pixels` (width x height, 0xRRGGBB) equal tests/golden/NAME.png
// pixel for pixel. On a difference it writes what was drawn beside it as
// NAME.actual.png and says so. With VQ_UPDATE_GOLDEN=1 in the environment it
// writes NAME.png instead (look at it before committing it: a wrong golden
// picture passes forever).
testing::AssertionResult matches_golden_picture(const std::string& name, int width, int height,
                                                const std::vector<std::uint32_t>& pixels);

}  // namespace test
