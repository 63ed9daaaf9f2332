// Number conversions with the rules the programs rely on: floating-point
// values become integers by rounding to nearest, ties to even.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4). Values beyond the int
// range are clamped; NaN gives 0.
int round_half_even(double value);

// The numeric value at the start of a text: blanks and tabs are skipped
// wherever they stand (no other byte is), then an optional sign, digits, a
// decimal point and an exponent (E or D) are read; a prefix &H, &O or &B at
// the start reads digits in base 16, 8 or 2 instead; reading stops at the
// first other byte; no digits is 0.
double string_to_number(std::string_view text);

// A number as text the way the programs print it: a blank (or "-") then the
// digits, no trailing blank: 7 -> " 7", 12 -> " 12", -1 -> "-1".
std::string single_to_text(float value);

}  // namespace rt
