#include "runtime/numbers.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace rt {

int round_half_even(double value) {
  if (std::isnan(value)) return 0;
  // The default floating-point environment rounds to nearest, ties to even.
  const double rounded = std::nearbyint(value);
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

double string_to_number(std::string_view text) {
  // Collect the number's bytes, skipping blanks, tabs and line feeds wherever
  // they stand, then let strtod read them.
  std::string number;
  bool digits = false;
  bool point = false;
  bool exponent = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n') continue;
    const bool at_start = number.empty();
    const bool after_exponent = !number.empty() && (number.back() == 'E');
    if ((c == '+' || c == '-') && (at_start || after_exponent)) {
      number += c;
    } else if (c >= '0' && c <= '9') {
      number += c;
      if (!exponent) digits = true;
    } else if (c == '.' && !point && !exponent) {
      number += c;
      point = true;
    } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && !exponent) {
      number += 'E';
      exponent = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  // An exponent letter without digits after it reads as no exponent.
  while (!number.empty() && (number.back() == 'E' || number.back() == '+' || number.back() == '-')) {
    number.pop_back();
  }
  return std::strtod(number.c_str(), nullptr);
}

std::string single_to_text(float value) {
  char digits[32] = {};
  if (value == std::trunc(value) && std::fabs(value) < 1e7f) {
    std::snprintf(digits, sizeof digits, "%.0f", static_cast<double>(std::fabs(value)));
  } else {
    std::snprintf(digits, sizeof digits, "%.7g", static_cast<double>(std::fabs(value)));
  }
  std::string body = digits;
  if (body.size() > 1 && body[0] == '0' && body[1] == '.') body.erase(0, 1);  // 0.5 -> .5
  return (value < 0 ? "-" : " ") + body;
}

}  // namespace rt
