// A text data file handed to TextItemReader a few bytes at a time, as a
// file's buffer hands over its pieces, and failing where a test chooses.
// Header-only, for the tests and the fuzz harness alike.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "runtime/text_items.h"

namespace test {

class PiecesSource : public rt::TextByteSource {
 public:
  static constexpr std::size_t kNever = std::string_view::npos;

  // Pieces of `piece` bytes; a read at byte `fail_at` and beyond fails.
  PiecesSource(std::string_view data, std::size_t piece, std::size_t fail_at = kNever)
      : data_(data), piece_(piece), fail_at_(fail_at) {}

  bool next_window(std::string_view& window) override {
    if (at_ >= fail_at_) return false;
    window = data_.substr(std::min(at_, data_.size()), std::min(piece_, fail_at_ - at_));
    at_ += window.size();
    return true;
  }

 private:
  std::string_view data_;
  std::size_t piece_;
  std::size_t fail_at_;
  std::size_t at_ = 0;
};

}  // namespace test
