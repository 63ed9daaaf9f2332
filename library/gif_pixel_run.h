// The decoder's pen on its quick way: places pixels as the step-by-step
// drawing does (rows from x to right_edge, no bottom limit, 16-bit columns
// and rows), but gathers each row's pixels and draws them together with
// rt::pixel_row_set: one lock and one change notice per run instead of one
// per pixel. Runs are drawn in the order of their pixels, so the screen ends
// the same as with pixel_set.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "library/gif_state.h"
#include "runtime/screen.h"

// One string's colours as the prefix chain gives them, last pixel first,
// gathered in registers into eight-byte words whose bytes stand in drawing
// order. A colour stored a byte at a time and read back in a wider load
// would make the load wait for the narrow stores; words are read back as
// they were stored.
class GifStringColours {
 public:
  static constexpr int kWords = kOutStackSize / 8 + 1;

  // `words` holds kWords words; kept apart so that the rest can stay in
  // registers.
  explicit GifStringColours(std::uint64_t* words) : words_(words) {}

  void clear() {
    partial_ = 0;
    in_partial_ = 0;
    full_words_ = 0;
  }

  // The pixel before those pushed so far.
  void push_front(int colour) {
    partial_ = (partial_ << 8) | static_cast<std::uint64_t>(colour & 15);
    if (++in_partial_ == 8) {
      words_[kWords - 1 - full_words_++] = partial_;
      partial_ = 0;
      in_partial_ = 0;
    }
  }

  // The colours in drawing order from `out` on; up to eight bytes after
  // them may be written too.
  void write(std::uint8_t* out) const {
    std::memcpy(out, &partial_, sizeof partial_);
    out += in_partial_;
    for (int word = kWords - full_words_; word < kWords; ++word, out += 8) {
      std::memcpy(out, &words_[word], sizeof words_[word]);
    }
  }

 private:
  std::uint64_t* words_;
  std::uint64_t partial_ = 0;  // the latest pushed colour in its lowest byte
  int in_partial_ = 0;
  int full_words_ = 0;
};

class GifPixelRun {
 public:
  static constexpr int kCapacity = 1024;
  // Room for the eight bytes that add_string may write after a string.
  static constexpr int kRowBytes = kCapacity + 8;

  // `row` holds kRowBytes colours; it is kept apart from the pen so that the
  // pen's values can stay in registers.
  GifPixelRun(std::uint8_t* row, int cur_x, int cur_y, const GifPlacement& place)
      : row_(row), left_(place.x), right_edge_(place.right_edge), cur_x_(cur_x), cur_y_(cur_y) {
    start_run();
  }

  int cur_x() const { return cur_x_; }
  int cur_y() const { return cur_y_; }

  // Draws one pixel at the pen and moves the pen on.
  void add(int colour) {
    row_[count_++] = static_cast<std::uint8_t>(colour & 15);
    if (cur_x_ >= last_x_) [[unlikely]] {
      flush();
      cur_x_ = wrap16(cur_x_ + 1);
      if (cur_x_ > right_edge_) {
        cur_x_ = left_;
        cur_y_ = wrap16(cur_y_ + 1);
      }
      start_run();
    } else {
      ++cur_x_;
    }
  }

  // Draws a string of `count` pixels when it fits before the run's last
  // pixel; false, doing nothing, otherwise.
  bool add_string(const GifStringColours& string, int count) {
    if (cur_x_ + count > last_x_) return false;
    string.write(row_ + count_);
    count_ += count;
    cur_x_ += count;
    return true;
  }

  // Draws what has been gathered.
  void flush() {
    if (count_ == 0) return;
    rt::pixel_row_set(run_x_, cur_y_, std::span<const std::uint8_t>(row_, static_cast<std::size_t>(count_)));
    count_ = 0;
    run_x_ = cur_x_;  // where the next pixel goes
  }

 private:
  // A run ends at the row's end or where the buffer is full; the pixel at
  // last_x_ is its last. (right_edge is at most 32767, so a run also ends
  // where the column wraps around to -32768.)
  void start_run() {
    run_x_ = cur_x_;
    last_x_ = right_edge_;
    if (last_x_ > run_x_ + kCapacity - 1) last_x_ = run_x_ + kCapacity - 1;
  }

  std::uint8_t* row_;
  int left_;
  int right_edge_;
  int cur_x_;
  int cur_y_;
  int run_x_ = 0;   // column of the run's first pixel
  int last_x_ = 0;  // column of its last
  int count_ = 0;
};
