// The raster data reader: gif_read_bit (lines 26 to 39) hands out the data
// bits least significant first, stepping over each sub-block's length byte;
// gif_read_code (lines 257 to 261) builds a code from them.
#include "library/gif_state.h"
#include "library/korvane.h"
#include "library/library_check.h"
#include "runtime/files.h"

std::int16_t gif_read_one_byte() {
  rt::file_read_bytes(1, &gif_bit_reader.one_byte, 1);
  return gif_bit_reader.one_byte;
}

namespace {

// gif_read_bit's steps, inlined into gif_read_code's loop: a call per bit
// would cost more than the bit itself.
[[gnu::always_inline]] inline std::int16_t next_bit() {
  GifBitReader& reader = gif_bit_reader;
  reader.bit_pos = wrap16(reader.bit_pos + 1);
  check(26);
  const bool need_byte = reader.bit_pos == 9;
  check(27);
  if (need_byte) [[unlikely]] {
    gif_read_one_byte();
    check(28);
    reader.cur_byte = reader.one_byte;
    check(29);
    reader.bit_pos = 1;
    check(30);
    reader.block_pos = wrap16(reader.block_pos + 1);
    check(31);
    const bool length_byte = reader.block_pos == reader.block_len;
    check(32);
    if (length_byte) {
      // The byte just read leads the next sub-block; the one after it is data.
      reader.block_len = wrap16(reader.cur_byte + 1);
      check(33);
      gif_read_one_byte();
      check(34);
      reader.cur_byte = reader.one_byte;
      check(35);
      reader.block_pos = 1;
      check(36);
    }
  }
  const std::int16_t bit = (reader.cur_byte & table_read(reader.bit_value, reader.bit_pos)) != 0;
  check(39);
  return bit;
}

}  // namespace

// Called while an error is pending, either routine reads nothing and gives 0:
// the error is the caller's to report.
std::int16_t gif_read_bit() {
  if (rt::error_pending()) return 0;
  return next_bit();
}

std::int16_t gif_read_code(const std::int16_t& code_size) {
  if (rt::error_pending()) return 0;
  std::int16_t result = 0;
  check(257);
  const std::int16_t last = wrap16(code_size - 1);
  for (int n = 0; n <= last; ++n) {
    check(258);
    const std::int16_t bit = next_bit();
    result = wrap16(result + bit * table_read(lzw_tables.power_of_two, n));
    check(259);
  }
  check(261);
  return result;
}
