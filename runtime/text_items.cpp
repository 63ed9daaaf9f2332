#include "runtime/text_items.h"

namespace rt {
namespace {

constexpr char kEndOfFileByte = 26;

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }
bool is_line_end(char c) { return c == '\r' || c == '\n'; }
bool ends_unquoted_text(char c) { return c == ',' || is_line_end(c); }

}  // namespace

TextItemReader::TextItemReader(std::string_view data) : data_(data) {
  // A file whose first byte is 26 holds nothing and is at its end at once.
  end_met_ = next_is_end();
}

bool TextItemReader::next_is_end() const {
  return position_ >= data_.size() || data_[position_] == kEndOfFileByte;
}

bool TextItemReader::at_end() const { return end_met_ || position_ >= data_.size(); }

bool TextItemReader::read_item(std::string& item) {
  item.clear();
  while (position_ < data_.size() && is_blank_or_tab(data_[position_])) ++position_;
  if (end_met_ || next_is_end()) {
    end_met_ = true;
    return false;
  }

  if (data_[position_] == '"') {
    ++position_;
    const std::size_t start = position_;
    while (!next_is_end() && data_[position_] != '"') ++position_;
    item.assign(data_.substr(start, position_ - start));
    if (next_is_end()) {
      // An unclosed quote takes the rest of the file.
      end_met_ = true;
      return true;
    }
    ++position_;  // the closing quote
    // Whatever follows the closing quote on its field is not part of any record.
    while (!next_is_end() && !ends_unquoted_text(data_[position_])) ++position_;
  } else {
    const std::size_t start = position_;
    while (!next_is_end() && !ends_unquoted_text(data_[position_])) ++position_;
    std::size_t end = position_;
    while (end > start && is_blank_or_tab(data_[end - 1])) --end;
    item.assign(data_.substr(start, end - start));
  }
  consume_separator();
  return true;
}

void TextItemReader::consume_separator() {
  if (next_is_end()) {
    end_met_ = true;
    return;
  }
  const char separator = data_[position_++];
  // After a comma nothing is looked at: a comma followed by the end (or by
  // blanks and the end) still asks for one more record.
  if (separator == ',') return;
  // CR LF and LF CR are one line end; CR CR and LF LF are two.
  const char partner = separator == '\r' ? '\n' : '\r';
  if (position_ < data_.size() && data_[position_] == partner) ++position_;
  // The byte after a line end is looked at, so that the end (or a byte 26)
  // right after it counts before the next read.
  if (next_is_end()) end_met_ = true;
}

}  // namespace rt
