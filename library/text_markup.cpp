#include "library/text_markup.h"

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

int count_color_markups(std::string_view text) {
  int count = 0;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(kColorMarkupByte, from);
    if (at == std::string_view::npos) return count;
    ++count;
    from = at + kColorMarkupBytes;
    if (from >= text.size()) return count;
  }
}

int visible_length(std::string_view text) {
  return static_cast<int>(text.size()) - kColorMarkupBytes * count_color_markups(text);
}

std::int16_t color_markup_value(std::string_view value_bytes) {
  const auto value = static_cast<float>(rt::string_to_number(value_bytes.substr(0, 2)));
  return static_cast<std::int16_t>(rt::round_half_even(value));
}
