// The decoder's quick way through the raster data: the codes that
// gif_read_code would give, taking the same bytes of file 1 (each only when
// its first bit is needed) and leaving the same GifBitReader state and file
// position; but the bytes are read in place and the bits of a byte taken
// together.
//
// Valid only where gif_read_code cannot raise an error: code widths 1 to 12,
// bit_value and power_of_two as the set-up fills them (gif_tables_as_set_up),
// and file 1 open for byte-wise reading with the bytes of each pass at hand
// (where a read of the file has failed, the cursor asks for that pass to be
// taken step by step: exact_next). The steps that it skips between bits do
// nothing then but look for a pending pause or close, which the decoder
// looks for once a code instead.
#pragma once

#include <cstdint>
#include <span>

#include "library/gif_state.h"
#include "runtime/files.h"

// True when bit_value and power_of_two hold what gif_table_setup puts in them.
inline bool gif_tables_as_set_up() {
  for (int i = 1; i <= 8; ++i) {
    if (gif_bit_reader.bit_value[static_cast<std::size_t>(i)] != (1 << (i - 1))) return false;
  }
  for (int i = 0; i < static_cast<int>(lzw_tables.power_of_two.size()); ++i) {
    const int expected = i <= 14 ? 1 << i : 0;
    if (lzw_tables.power_of_two[static_cast<std::size_t>(i)] != expected) return false;
  }
  return true;
}

// A copy of gif_bit_reader's state that stays in registers while the decoder
// runs the quick way, reading file 1 in place a buffer's worth at a time;
// `save` writes the state back and moves the file's position past the bytes
// taken.
class GifBitCursor {
 public:
  // `past_end`: whether file 1 has already been read past its end.
  GifBitCursor(const GifBitReader& reader, bool past_end)
      : cur_byte_(reader.cur_byte),
        block_len_(reader.block_len),
        block_pos_(reader.block_pos),
        bits_left_(8 - reader.bit_pos),
        bits_((reader.cur_byte & 0xFF) >> reader.bit_pos),
        one_byte_(reader.one_byte),
        stopped_(past_end) {
    take_window(rt::file_bytes_ahead(1, static_cast<std::size_t>(kPassBytes)));
    exact_next_ = end_ - next_ < kCodeBytes && !to_end_;
  }
  GifBitCursor(const GifBitCursor&) = delete;
  GifBitCursor& operator=(const GifBitCursor&) = delete;
  ~GifBitCursor() = default;

  void save(GifBitReader& reader) {
    move_file_position();
    reader.one_byte = one_byte_;
    reader.cur_byte = static_cast<std::int16_t>(cur_byte_);
    reader.block_len = static_cast<std::int16_t>(block_len_);
    reader.block_pos = static_cast<std::int16_t>(block_pos_);
    reader.bit_pos = static_cast<std::int16_t>(8 - bits_left_);
  }

  // After the code that follows a clear code: true when the next pass's
  // bytes are at hand (the file ending before them counts); otherwise the
  // next pass must be taken step by step (exact_next).
  bool end_of_clear_pass() {
    exact_next_ = end_ - next_ < kCodeBytes && !to_end_ && !bytes_at_hand(kCodeBytes);
    return !exact_next_;
  }

  // True once the cursor has stopped: a read of file 1 has gone past its last
  // byte, or a pass's first code could not be read (exact_next).
  bool stopped() const { return stopped_; }
  bool past_end() const { return stopped_ && !exact_next_; }
  // True when the next pass must be taken step by step, as its bytes may lie
  // where a read of file 1 failed; the step that reads there reports it.
  bool exact_next() const { return exact_next_; }

  // The bytes of each pass stay at hand so: at the start of every pass at
  // least kCodeBytes bytes are (or the file ends before them), enough for
  // one code. The first code of a pass (kPassStart) leaves that many after
  // it, so that the code after a clear code has its bytes; where a read
  // failed ahead, it takes nothing and asks for the pass to be taken step by
  // step. After a clear code's pass, end_of_clear_pass looks again.

  // The next code of `code_size` (1-12) bits, least significant bit first.
  template <bool kPassStart>
  [[gnu::always_inline]] int read_code(int code_size) {
    constexpr std::ptrdiff_t kReserve = kPassStart ? kCodeBytes : 0;
    if (bits_left_ >= code_size) return take_bits(code_size);
    if (two_data_bytes_ahead(kReserve)) [[likely]] {
      // One or two bytes, both data: taken without a branch on how many.
      const int count = code_size - bits_left_ > 8 ? 2 : 1;
      const std::uint32_t pair = next_[0] | (static_cast<std::uint32_t>(next_[1]) << 8);
      const std::uint32_t taken = count == 2 ? pair : pair & 0xFF;
      cur_byte_ = next_[count - 1];
      one_byte_ = static_cast<std::uint8_t>(cur_byte_);
      next_ += count;
      block_pos_ += count;
      bits_ |= taken << bits_left_;
      bits_left_ += 8 * count;
      return take_bits(code_size);
    }
    if (kPassStart && !bytes_at_hand(kPassBytes)) [[unlikely]] {
      exact_next_ = true;
      stopped_ = true;
      return 0;
    }
    do {
      next_data_byte();
      bits_ |= static_cast<std::uint32_t>(cur_byte_) << bits_left_;
      bits_left_ += 8;
    } while (bits_left_ < code_size);
    return take_bits(code_size);
  }

 private:
  // The most bytes that one code takes: at most 12 bits from two new data
  // bytes, each of which may come right after a sub-block's length byte. A
  // pass takes two codes at most (a clear code and the code after it).
  static constexpr std::ptrdiff_t kCodeBytes = 4;
  static constexpr std::ptrdiff_t kPassBytes = 2 * kCodeBytes;

  [[gnu::always_inline]] int take_bits(int code_size) {
    const int code = static_cast<int>(bits_ & ((1u << code_size) - 1));
    bits_ >>= code_size;
    bits_left_ -= code_size;
    return code;
  }

  // True when the next two bytes, and `reserve` more, are at hand, and
  // neither of the two is a sub-block's length byte (block_pos, counting
  // them, meets block_len at neither).
  [[gnu::always_inline]] bool two_data_bytes_ahead(std::ptrdiff_t reserve) const {
    return end_ - next_ >= 2 + reserve && block_pos_ <= 32765 &&
           (block_pos_ + 2 < block_len_ || block_len_ <= block_pos_);
  }

  // True when `count` bytes are at hand, or the file ends before them;
  // otherwise reads on into the buffer first.
  bool bytes_at_hand(std::ptrdiff_t count) {
    if (end_ - next_ >= count || to_end_) return true;
    take_window(next_window(static_cast<std::size_t>(next_ - taken_from_)));
    return end_ - next_ >= count || to_end_;
  }

  void take_window(const rt::BytesAhead& ahead) {
    taken_from_ = ahead.bytes.data();
    next_ = taken_from_;
    end_ = taken_from_ + ahead.bytes.size();
    to_end_ = ahead.to_end;
  }

  // Lines 28 to 36 of gif_read_bit: the next byte, stepping over a sub-block's
  // length byte.
  [[gnu::always_inline]] void next_data_byte() {
    cur_byte_ = read_byte();
    block_pos_ = wrap16(block_pos_ + 1);
    if (block_pos_ == block_len_) {
      block_len_ = wrap16(cur_byte_ + 1);
      cur_byte_ = read_byte();
      block_pos_ = 1;
    }
  }

  [[gnu::always_inline]] int read_byte() {
    if (next_ != end_) [[likely]] {
      one_byte_ = *next_++;
      return one_byte_;
    }
    // At the end of the bytes at hand, which a pass reaches only where the
    // file ends: the runtime's read gives the zero byte and marks the end.
    one_byte_ = read_at_end(static_cast<std::size_t>(next_ - taken_from_));
    taken_from_ = next_;
    if (!stopped_) stopped_ = rt::file_eof(1) != 0;
    return one_byte_;
  }

  // Kept out of line, and away from the cursor, so that the cursor's values
  // can stay in registers.
  [[gnu::noinline]] static rt::BytesAhead next_window(std::size_t bytes_taken) {
    if (bytes_taken != 0) rt::file_skip_bytes(1, bytes_taken);
    return rt::file_bytes_ahead(1, static_cast<std::size_t>(kPassBytes));
  }

  [[gnu::noinline]] static std::uint8_t read_at_end(std::size_t bytes_taken) {
    if (bytes_taken != 0) rt::file_skip_bytes(1, bytes_taken);
    std::uint8_t byte = 0;
    rt::file_read_bytes(1, &byte, 1);
    return byte;
  }

  void move_file_position() {
    if (next_ == taken_from_) return;
    rt::file_skip_bytes(1, static_cast<std::size_t>(next_ - taken_from_));
    taken_from_ = next_;
  }

  int cur_byte_ = 0;
  int block_len_ = 0;
  int block_pos_ = 0;
  int bits_left_ = 0;      // bits of cur_byte not yet handed out, 0-8
  std::uint32_t bits_ = 0;  // those bits, lowest first
  std::uint8_t one_byte_ = 0;
  bool stopped_ = false;
  bool exact_next_ = false;
  const std::uint8_t* taken_from_ = nullptr;  // file 1's position
  const std::uint8_t* next_ = nullptr;        // the next byte to take
  const std::uint8_t* end_ = nullptr;         // end of the bytes at hand
  bool to_end_ = false;                       // the file ends at end_
};
