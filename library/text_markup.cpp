/*
 * Helpers for the markup that print_wrapped reads. Pairs of apostrophes become double quotes.
 * Colour markups, each a 0xFA and two value bytes, are counted, kept whole when a text is cut,
 * subtracted from the length shown, and read as a number. All the scans share next_markup and step
 * three bytes past each 0xFA they find, so they agree on which 0xFA bytes start a markup.
 */
#include "library/text_markup.h"

#include <algorithm>

#include "runtime/numbers.h"

std::string replace_quote_markup(std::string_view text) {
  std::string replaced;
  replaced.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'' && i + 1 < text.size() && text[i + 1] == '\'') {
      replaced += '"';
      ++i;
    } else {
      replaced += text[i];
    }
  }
  return replaced;
}

namespace {

// The 0xFA of the first markup at or after byte `from` (0-based), as the scan
// finds it, or npos.
std::size_t next_markup(std::string_view text, std::size_t from) {
  // The size test ends a scan once a step of three has gone past the end of the text.
  return from < text.size() ? text.find(kColorMarkupByte, from) : std::string_view::npos;
}

}  // namespace

int count_color_markups(std::string_view text) {
  int count = 0;
  for (std::size_t at = next_markup(text, 0); at != std::string_view::npos; at = next_markup(text, at + kColorMarkupBytes)) {
    ++count;
  }
  return count;
}

std::size_t whole_markup_length(std::string_view text, std::size_t length) {
  for (std::size_t at = next_markup(text, 0); at != std::string_view::npos && at < length;
       at = next_markup(text, at + kColorMarkupBytes)) {
    // A markup that starts before the cut but ends after it stretches the cut to its end. For
    // "ab\xFA" "12cd" (7 bytes) with length 3, the markup at 2 ends at 5 > 3, so the result is
    // min(7, 5) = 5.
    if (at + kColorMarkupBytes > length) return std::min(text.size(), at + kColorMarkupBytes);
  }
  return length;
}

int visible_length(std::string_view text) {
  return static_cast<int>(text.size()) - kColorMarkupBytes * count_color_markups(text);
}

std::int16_t color_markup_value(std::string_view value_bytes) {
  // Only the first two bytes count, and substr gives fewer at the end of a text. The reading
  // passes through float before it is rounded.
  const auto value = static_cast<float>(rt::string_to_number(value_bytes.substr(0, 2)));
  return static_cast<std::int16_t>(rt::round_half_even(value));
}
