// The set-up with which every show_gif call begins (lines 73 to 122).
#include "library/gif_state.h"
#include "library/korvane.h"
#include "library/library_check.h"

void gif_table_setup(GifCodeLimits& limits) {
  GifBitReader& reader = gif_bit_reader;
  limits = GifCodeLimits{};
  check(73);

  reader.one_byte = ' ';  // an empty text assigned to a 1-byte string pads it
  check(76);
  reader.bit_pos = 0;
  check(77);
  reader.block_len = 0;
  check(78);
  reader.block_pos = 0;
  check(79);

  for (int i = 1; i <= 8; ++i) {
    table_write(reader.bit_value, i, wrap16(1 << (i - 1)));
    check(81);
  }
  // One element a line: max_code_of(0) = 4 up to max_code_of(11) = 8192.
  for (int k = 0; k <= 11; ++k) {
    table_write(limits.max_code_of, k, wrap16(4 << k));
    check(84 + k);
  }
  // mask_of(1) = 1 up to mask_of(8) = 255.
  for (int b = 1; b <= 8; ++b) {
    table_write(limits.mask_of, b, wrap16((1 << b) - 1));
    check(97 + b);
  }
  // power_of_two(0) = 1 up to power_of_two(14) = 16384.
  for (int i = 0; i <= 14; ++i) {
    table_write(lzw_tables.power_of_two, i, wrap16(1 << i));
    check(108 + i);
  }
}
