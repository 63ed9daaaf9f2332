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

namespace {

bool is_skipped(char c) { return c == ' ' || c == '\t'; }

// The value of digit `c` in `base`, or -1 when it is no such digit.
int digit_value(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  }
  return value < base ? value : -1;
}

// The base that a prefix letter after "&" stands for (0 for none).
int prefix_base(char letter) {
  switch (letter) {
    case 'H': case 'h': return 16;
    case 'O': case 'o': return 8;
    case 'B': case 'b': return 2;
    default: return 0;
  }
}

// The digits of `base` after a prefix, up to the first other byte.
double read_prefixed_digits(std::string_view digits, int base) {
  double value = 0;
  for (const char c : digits) {
    if (is_skipped(c)) continue;
    const int digit = digit_value(c, base);
    if (digit < 0) break;
    value = value * base + digit;
  }
  return value;
}

}  // namespace

double string_to_number(std::string_view text) {
  // A prefix &H, &O or &B stands at the start, blanks and tabs aside.
  std::size_t first = 0;
  while (first < text.size() && is_skipped(text[first])) ++first;
  if (first < text.size() && text[first] == '&') {
    std::size_t letter = first + 1;
    while (letter < text.size() && is_skipped(text[letter])) ++letter;
    const int base = letter < text.size() ? prefix_base(text[letter]) : 0;
    return base != 0 ? read_prefixed_digits(text.substr(letter + 1), base) : 0.0;
  }

  // Collect the number's bytes, skipping blanks and tabs wherever they stand,
  // then let strtod read them.
  std::string number;
  bool digits = false;
  bool point = false;
  bool exponent = false;
  for (const char c : text) {
    if (is_skipped(c)) continue;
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
