// Program-wide state of the picture reader and the pieces that show_gif,
// gif_read_code and gif_read_bit share. Internal to the library (and its
// tests); programs use korvane.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/errors.h"

// The programs' integers are 16-bit and wrap around on overflow; every sum
// and product of the decoder is worked out in int and brought back here.
inline std::int16_t wrap16(int value) { return static_cast<std::int16_t>(value); }

// Every table access checks its index: out of bounds raises error 9, a write
// then does not happen and a read gives the table's element 0.
template <std::size_t N>
inline std::int16_t table_read(const std::array<std::int16_t, N>& table, int index) {
  if (index < 0 || index >= static_cast<int>(N)) [[unlikely]] {
    rt::raise_error(rt::kSubscriptOutOfRange);
    return table[0];
  }
  return table[static_cast<std::size_t>(index)];
}

template <std::size_t N>
inline void table_write(std::array<std::int16_t, N>& table, int index, std::int16_t value) {
  if (index < 0 || index >= static_cast<int>(N)) [[unlikely]] {
    rt::raise_error(rt::kSubscriptOutOfRange);
    return;
  }
  table[static_cast<std::size_t>(index)] = value;
}

// The reader of the raster data, one bit at a time. Lives for the whole run.
struct GifBitReader {
  std::uint8_t one_byte = 0;     // every single-byte read of file 1 lands here
  std::int16_t bit_pos = 0;      // bit of cur_byte handed out last (1-8)
  std::int16_t cur_byte = 0;     // the data byte being handed out
  std::int16_t block_len = 0;    // current sub-block length + 1
  std::int16_t block_pos = 0;    // bytes taken since the sub-block's length byte
  std::array<std::int16_t, 9> bit_value{};  // bit_value[n] = 2^(n-1), n = 1-8
};

inline constexpr int kLzwTableSize = 4097;   // codes 0-4096
// next_code once the entry at the table's last index, 4096, has been made
// (an entry that no code reads: codes have at most 12 bits). The table is
// then full: the decoder makes no further entry and leaves next_code there,
// and the codes that follow, 12 bits wide, are decoded with the table as it
// stands until a clear code. An encoder may send its clear code late or never
// (the GIF standard allows it): such a file has many codes after the table
// has filled, each of which is a valid string of the full table.
inline constexpr int kLzwTableFull = kLzwTableSize;
inline constexpr int kOutStackSize = 1025;   // one code's string, 0-1024

// The decoder's string table and output stack; never cleared between calls.
struct LzwTables {
  std::array<std::int16_t, kLzwTableSize> prefix{};
  std::array<std::int16_t, kLzwTableSize> suffix{};
  std::array<std::int16_t, kOutStackSize> out_stack{};
  std::array<std::int16_t, 17> power_of_two{};  // 2^0 - 2^14; 15 and 16 stay 0
};

extern GifBitReader gif_bit_reader;
extern LzwTables lzw_tables;

// When false, the decoder takes every code step by step (gif_lzw.cpp): the
// tests compare its quick way against that. True unless a test clears it.
extern bool gif_quick_way_allowed;

// show_gif's own tables, made afresh at every call by gif_table_setup.
struct GifCodeLimits {
  std::array<std::int16_t, 11> mask_of{};      // 2^b - 1 for b = 1-8
  std::array<std::int16_t, 13> max_code_of{};  // 2^(k+2) for k = 0-11
};

// What the header of the file hands to the decoder.
struct GifPlacement {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t right_edge = 0;
  std::int16_t bits_per_pixel = 0;
};

// The set-up at the start of every show_gif call: the reader's state and the
// powers tables.
void gif_table_setup(GifCodeLimits& limits);
// One byte of file 1 into gif_bit_reader.one_byte; returns its value.
std::int16_t gif_read_one_byte();
// Decodes the raster data from the minimum code size byte on and draws it.
void gif_decode(const GifPlacement& place, const GifCodeLimits& limits);
