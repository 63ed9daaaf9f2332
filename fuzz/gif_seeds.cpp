// Writes the seeds of the picture harnesses into the folder that its one
// argument names: small GIF87a files, each of which leads the decoder down
// some of its paths, so that the fuzzer starts from there and not from bytes
// that show_gif refuses. Small, because the differential harness draws every
// input twice under the sanitizers and its speed is what lets it search.
//
// The logical screen's width and height fields hold the column and row at
// which the harnesses draw the picture (fuzz/picture_place.h).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/support/gif_files.h"

namespace {

using gif_files::HandGif;

struct Seed {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

// `gif` with the place where the harnesses draw it.
std::vector<std::uint8_t> placed(const HandGif& gif, int x, int y) {
  std::vector<std::uint8_t> bytes = gif.bytes();
  bytes[6] = static_cast<std::uint8_t>(x & 0xFF);
  bytes[7] = static_cast<std::uint8_t>((x >> 8) & 0xFF);
  bytes[8] = static_cast<std::uint8_t>(y & 0xFF);
  bytes[9] = static_cast<std::uint8_t>((y >> 8) & 0xFF);
  return bytes;
}

HandGif hand(std::vector<int> codes, std::uint8_t screen_packed = 0x81, std::uint8_t min_code_size = 2) {
  HandGif gif;
  gif.codes = std::move(codes);
  gif.screen_packed = screen_packed;
  gif.min_code_size = min_code_size;
  return gif;
}

// After a clear code with minimum code size 2, `length` - 1 codes each of
// which is the next free code: strings of 2, 3, ... `length` pixels of
// colour `pixel`, which grow the code width from 3 bits up.
std::vector<int> growing_strings(int pixel, int length) {
  std::vector<int> codes = {4, pixel};
  for (int code = 6; code < 6 + length - 1; ++code) codes.push_back(code);
  codes.push_back(5);
  return codes;
}

// Codes that a valid stream could hold (a literal below `colours`, a code in
// the table, or the next free code), chosen at random: strings of all
// lengths, through the table. No clear code but the first.
std::vector<int> random_valid_codes(int min_code_size, int colours, int count, unsigned seed) {
  std::mt19937 random(seed);
  const int clear = 1 << min_code_size;
  std::vector<int> codes = {clear};
  int next = clear + 2;
  for (int i = 0; i < count; ++i) {
    const bool literal = i == 0 || random() % 3 == 0;
    const int last = std::min(next, 4095);  // codes have at most 12 bits
    codes.push_back(literal ? static_cast<int>(random() % static_cast<unsigned>(colours))
                            : clear + 2 + static_cast<int>(random() % static_cast<unsigned>(last - clear - 1)));
    if (i > 0 && next < 4097) ++next;
  }
  codes.push_back(clear + 1);
  return codes;
}

std::vector<Seed> seeds() {
  std::vector<Seed> all;

  // Minimum code size 2, 2 bits a pixel: strings through the table while
  // the width grows to 4 and 5 bits; a clear code back to 3 bits followed
  // by a table code (drawn as one pixel, its entry stale); a clear code
  // followed by the end code.
  all.push_back({"clear_codes.gif",
                 placed(hand({4, 1, 2, 6, 8, 3, 7, 0, 9, 10, 11, 12, 16, 2, 4, 7, 2, 6, 3, 4, 5}), 8, 8)});

  // The table fills up to its last entry, 4096, goes on full for a while,
  // as an encoder that clears late leaves it, and is cleared. Minimum code size 11
  // gives 12-bit codes from the start, so that few codes fill it.
  {
    std::vector<int> codes = {2048};
    for (int i = 0; i < 2048; ++i) codes.push_back(i % 7);
    for (const int code : {4000, 2050, 4095, 3, 2100, 9, 2048, 12, 2050, 2051, 2049}) codes.push_back(code);
    HandGif gif = hand(codes, 0x83, 11);
    gif.width = 200;
    all.push_back({"deferred_clear.gif", placed(gif, 100, 50)});
  }

  // Minimum code size 10: 11-bit codes until the table holds 2,048 entries,
  // then 12-bit codes, and a clear code back to 11 bits.
  {
    std::vector<int> codes = random_valid_codes(10, 16, 1030, 4);
    codes.pop_back();  // the end code
    for (const int code : {1024, 5, 1026, 7, 1025}) codes.push_back(code);
    HandGif gif = hand(codes, 0x83, 10);
    gif.width = 100;
    all.push_back({"widths_to_12_bits.gif", placed(gif, 0, 200)});
  }

  // Minimum code size 8 with 4 bits a pixel: 9- and 10-bit codes in
  // sub-blocks of 1 to 13 bytes, so that codes straddle length bytes at
  // every bit offset.
  {
    HandGif gif = hand(random_valid_codes(8, 16, 300, 1), 0x83, 8);
    gif.width = 40;
    gif.block_sizes = {1, 2, 3, 5, 8, 13, 255, 4, 7};
    all.push_back({"sub_blocks.gif", placed(gif, 300, 100)});
  }

  // A zero length after every data byte: each block terminator is taken as
  // the next sub-block's length.
  {
    HandGif gif = hand({4, 1, 2, 3, 1, 2, 3, 6, 7, 5});
    gif.block_sizes = {1, 0};
    all.push_back({"terminators_inside.gif", placed(gif, 20, 200)});
  }

  // A first sub-block of length 0: the byte after it is a length byte too.
  {
    std::vector<std::uint8_t> bytes = placed(hand({4, 1, 2, 6, 8, 5}), 30, 30);
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(gif_files::raster_offset(bytes) + 1), 0);
    all.push_back({"empty_first_block.gif", bytes});
  }

  // Strings of up to 60 pixels (longer than a word of eight) in rows of
  // 1,100, wider than the quick way's runs, from left of the screen; 1 bit
  // a pixel.
  {
    HandGif gif = hand(growing_strings(1, 60), 0x80);
    gif.width = 1100;
    all.push_back({"long_strings_wide_rows.gif", placed(gif, -300, 120)});
  }

  // Rows that end at column 32767, which no column passes: the row runs on
  // through column -32768 and, 32,836 pixels on, onto the screen again.
  {
    HandGif gif = hand(growing_strings(1, 258), 0x80);
    gif.width = 68;
    all.push_back({"wrapping_columns.gif", placed(gif, 32700, 10)});
  }

  // Width 0, one pixel a row, from row 32760: the rows wrap around to
  // -32768 and come onto the screen 32,776 pixels on.
  {
    HandGif gif = hand(growing_strings(1, 258), 0x80);
    gif.width = 0;
    all.push_back({"wrapping_rows.gif", placed(gif, 600, 32760)});
  }

  // Codes above the colour mask but below the clear code (minimum code size
  // 4 with 2 bits a pixel) read entries no code made: stale ones.
  all.push_back({"codes_above_mask.gif", placed(hand({16, 1, 7, 20, 18, 2, 19, 16, 3, 9, 17}, 0x81, 4), 50, 300)});

  // No leading clear code: the first code makes an entry too.
  all.push_back({"no_leading_clear.gif", placed(hand({3, 6, 7, 2, 8, 5}), 630, 340)});

  // Entry 7 is its own prefix: a loop that never reaches a pixel.
  all.push_back({"prefix_loop.gif", placed(hand({4, 2, 7, 6, 7, 1, 5}), 0, 0)});

  // Minimum code size 1 (2-bit codes) with 1 bit a pixel.
  all.push_back({"code_size_1.gif", placed(hand(random_valid_codes(1, 2, 40, 2), 0x80, 1), 200, 200)});

  // 5 bits a pixel: literals up to 31, drawn by their low four bits.
  {
    HandGif gif = hand(random_valid_codes(5, 32, 120, 3), 0x84, 5);
    gif.width = 16;
    all.push_back({"five_bits.gif", placed(gif, 500, 10)});
  }

  // The data ends before the end code, and without a terminator.
  {
    HandGif gif = hand({4, 1, 2, 6, 8, 3, 7});
    gif.terminator = false;
    all.push_back({"cut_short.gif", placed(gif, 400, 300)});
  }
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  for (const Seed& seed : seeds()) {
    const std::string path = std::string(argv[1]).append("/").append(seed.name);
    gif_files::write_file(path, seed.bytes);
  }
  return 0;
}
