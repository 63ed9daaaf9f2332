#include "runtime/text_items.h"

namespace rt {
namespace {

constexpr int kEndOfFileByte = 26;

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }
bool is_line_end(int c) { return c == '\r' || c == '\n'; }
// A lambda, not a function pointer, so that take_until's loop inlines it.
constexpr auto ends_unquoted_text = [](int c) { return c == ',' || is_line_end(c); };

}  // namespace

bool TextItemReader::WholeText::next_window(std::string_view& window) {
  window = given_ ? std::string_view() : data_;
  given_ = true;
  return true;
}

TextItemReader::TextItemReader(TextByteSource& source) : source_(&source) {
  // A file whose first byte is 26 holds nothing and is at its end at once.
  end_met_ = next_is_end();
}

TextItemReader::TextItemReader(std::string_view data) : whole_(data), source_(&whole_) {
  end_met_ = next_is_end();
}

int TextItemReader::peek_next_window() {
  while (at_ >= window_.size()) {
    if (failed_) return kFailed;
    if (source_ended_) return kEnd;
    std::string_view next;
    if (!source_->next_window(next)) {
      failed_ = true;
      return kFailed;
    }
    window_ = next;
    at_ = 0;
    if (next.empty()) source_ended_ = true;
  }
  return static_cast<unsigned char>(window_[at_]);
}

bool TextItemReader::next_is_end() {
  const int c = peek();
  return c < 0 || c == kEndOfFileByte;
}

bool TextItemReader::at_end() const {
  return !failed_ && (end_met_ || (at_ >= window_.size() && source_ended_));
}

template <typename Stop>
void TextItemReader::take_until(Stop stop, std::string* item) {
  for (;;) {
    const std::size_t start = at_;
    while (at_ < window_.size()) {
      const int c = static_cast<unsigned char>(window_[at_]);
      if (c == kEndOfFileByte || stop(c)) break;
      ++at_;
    }
    if (item != nullptr) item->append(window_.data() + start, at_ - start);
    // Stopped at a byte of this window, or at the end, or at a failure.
    if (at_ < window_.size() || peek_next_window() < 0) return;
  }
}

TextItemReader::Result TextItemReader::read_item(std::string& item) {
  if (failed_) return Result::failed;
  take_until([](int c) { return !is_blank_or_tab(static_cast<char>(c)); }, nullptr);
  const bool at_the_end = end_met_ || next_is_end();
  if (failed_) return Result::failed;
  if (at_the_end) {
    end_met_ = true;
    item.clear();
    return Result::past_end;
  }

  record_.clear();
  if (peek() == '"') {
    ++at_;
    take_until([](int c) { return c == '"'; }, &record_);
    const bool unclosed = next_is_end();
    if (failed_) return Result::failed;
    if (unclosed) {
      // An unclosed quote takes the rest of the file.
      end_met_ = true;
      item.swap(record_);
      return Result::read;
    }
    ++at_;  // the closing quote
    // Whatever follows the closing quote on its field is not part of any record.
    take_until(ends_unquoted_text, nullptr);
  } else {
    take_until(ends_unquoted_text, &record_);
    std::size_t end = record_.size();
    while (end > 0 && is_blank_or_tab(record_[end - 1])) --end;
    record_.resize(end);
  }
  if (failed_) return Result::failed;
  // The record is whole: a failure in the look after its separator is for
  // the next read to report.
  consume_separator();
  item.swap(record_);
  return Result::read;
}

void TextItemReader::consume_separator() {
  const int separator = peek();
  if (separator < 0 || separator == kEndOfFileByte) {
    end_met_ = true;
    return;
  }
  ++at_;
  if (separator == ',') {
    // After a comma nothing is looked at: a comma followed by a byte 26 (or
    // by blanks and the end) still asks for one more record. Only whether
    // any byte follows is found out, for at_end.
    peek();
    return;
  }
  // CR LF and LF CR are one line end; CR CR and LF LF are two.
  const int partner = separator == '\r' ? '\n' : '\r';
  if (peek() == partner) ++at_;
  // The byte after a line end is looked at, so that the end (or a byte 26)
  // right after it counts before the next read.
  if (next_is_end() && !failed_) end_met_ = true;
}

}  // namespace rt
