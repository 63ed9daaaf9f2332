#include <gtest/gtest.h>

#include <cmath>

#include "runtime/numbers.h"

namespace {

TEST(Numbers, RoundHalfEven) {
  const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-0.6, -1}, {NAN, 0}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(rt::round_half_even(value), expected) << value;
}

TEST(Numbers, StringToNumberReadsTheLeadingNumber) {
  const std::pair<const char*, double> cases[] = {
      {"14", 14}, {" 9", 9}, {"ab", 0}, {".5", 0.5}, {"-1", -1}, {"5G", 5}, {"G5", 0}, {"", 0},
      {"\t7x", 7}, {"1E2", 100}, {"2D1", 20}, {"1E", 1}, {"+3", 3}, {"1 2", 12},
      // Only blanks and tabs are skipped: a line feed ends the reading.
      {"\n5", 0}, {"1\n5", 1}, {"\r5", 0},
      // A prefix at the start reads digits in base 16, 8 or 2 up to the first
      // byte that is no digit of that base.
      {"&H1F", 31}, {"&hff", 255}, {" & H 1 0", 16}, {"&HFFFF", 65535}, {"&H1G", 1}, {"&H", 0},
      {"&O17", 15}, {"&O78", 7}, {"&B101", 5}, {"&B12", 1}, {"&B", 0},
      {"&", 0}, {"&X1", 0}, {"&12", 0}, {"-&H5", 0}, {"5&H1", 5},
  };
  for (const auto& [text, expected] : cases) EXPECT_DOUBLE_EQ(rt::string_to_number(text), expected) << '"' << text << '"';
}

TEST(Numbers, SingleToTextHasALeadingBlankAndNoTrailingOne) {
  EXPECT_EQ(rt::single_to_text(7), " 7");
  EXPECT_EQ(rt::single_to_text(12), " 12");
  EXPECT_EQ(rt::single_to_text(-1), "-1");
  EXPECT_EQ(rt::single_to_text(0.5f), " .5");
}

}  // namespace
