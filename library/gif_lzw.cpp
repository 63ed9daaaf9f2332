// The LZW decoder of show_gif (lines 183 to 248): reads the raster data from
// the minimum code size byte up to the end code and draws every pixel.
#include "library/gif_state.h"
#include "library/korvane.h"
#include "runtime/files.h"
#include "runtime/screen.h"

namespace {

inline void check(int line) { rt::statement_check(line, kLibraryUnit); }

// An unwind longer than the prefix table plus one must revisit a code: the
// chain is a loop that would never reach a pixel value (possible only with
// corrupt data or stale entries), so decoding ends there.
constexpr int kMaxChainSteps = kLzwTableSize + 1;

// True once a read of file 1 has gone past its last byte: the code just read
// holds zero bits that the file never had. Decoding ends there, so a file
// that runs out before its end code is drawn as far as its data goes. (A
// block terminator is taken as a sub-block length and does not end the data.)
inline bool data_exhausted() { return rt::file_is_open(1) && rt::file_eof(1) != 0; }

// Where the next pixel goes.
struct PenPosition {
  std::int16_t cur_x = 0;
  std::int16_t cur_y = 0;
};

// Draws one pixel and moves on: rows run from x to right_edge, with no bottom
// limit. `line` is the line of the pixel_set step; the next three follow it.
inline void draw_pixel(PenPosition& pen, const GifPlacement& place, std::int16_t colour,
                       int line) {
  rt::pixel_set(pen.cur_x, pen.cur_y, colour);
  check(line);
  pen.cur_x = wrap16(pen.cur_x + 1);
  check(line + 1);
  const bool row_done = pen.cur_x > place.right_edge;
  check(line + 2);
  if (row_done) {
    pen.cur_x = place.x;
    check(line + 3);
    pen.cur_y = wrap16(pen.cur_y + 1);
    check(line + 3);
  }
}

}  // namespace

void gif_decode(const GifPlacement& place, const GifCodeLimits& limits) {
  GifBitReader& reader = gif_bit_reader;
  LzwTables& tables = lzw_tables;

  std::int16_t code_size = 0;
  std::int16_t start_code_size = 0;
  std::int16_t clear_code = 0;
  std::int16_t end_code = 0;
  std::int16_t first_free_code = 0;
  std::int16_t next_code = 0;
  std::int16_t max_code = 0;
  std::int16_t color_mask = 0;
  std::int16_t code = 0;
  std::int16_t cur_code = 0;
  std::int16_t in_code = 0;
  std::int16_t old_code = 0;
  std::int16_t first_pixel = 0;
  std::int16_t out_count = 0;
  PenPosition pen;

  gif_read_one_byte();
  check(183);
  code_size = reader.one_byte;
  check(184);
  clear_code = table_read(tables.power_of_two, code_size);
  check(184);
  end_code = wrap16(clear_code + 1);
  check(185);
  first_free_code = wrap16(clear_code + 2);
  check(185);
  next_code = first_free_code;
  check(186);
  code_size = wrap16(code_size + 1);
  check(186);
  start_code_size = code_size;
  check(187);
  max_code = table_read(limits.max_code_of, code_size - 2);
  check(187);
  color_mask = table_read(limits.mask_of, place.bits_per_pixel);
  check(188);

  gif_read_one_byte();
  check(190);
  reader.block_len = wrap16(reader.one_byte + 1);
  check(191);
  reader.bit_pos = 8;
  check(191);
  out_count = 0;
  check(192);
  pen.cur_x = place.x;
  check(193);
  pen.cur_y = place.y;
  check(193);

  bool done = false;
  while (!done) {
    code = gif_read_code(code_size);
    check(196);
    if (data_exhausted()) break;

    const bool is_end = code == end_code;
    check(197);
    if (!is_end) {
      const bool is_clear = code == clear_code;
      check(198);
      if (is_clear) {
        code_size = start_code_size;
        check(199);
        max_code = table_read(limits.max_code_of, code_size - 2);
        check(200);
        next_code = first_free_code;
        check(200);
        code = gif_read_code(code_size);
        check(201);
        if (data_exhausted()) break;
        cur_code = code;
        check(201);
        old_code = code;
        check(202);
        first_pixel = static_cast<std::int16_t>(code & color_mask);
        check(202);
        draw_pixel(pen, place, first_pixel, 205);
      } else {
        cur_code = code;
        check(213);
        in_code = code;
        check(213);
        const bool not_in_table = code >= next_code;
        check(214);
        if (not_in_table) {
          cur_code = old_code;
          check(215);
          table_write(tables.out_stack, out_count, first_pixel);
          check(216);
          out_count = wrap16(out_count + 1);
          check(217);
        }
        const bool is_string = cur_code > color_mask;
        check(219);
        if (is_string) {
          int steps = 0;
          bool at_pixel = false;
          while (!at_pixel) {
            table_write(tables.out_stack, out_count, table_read(tables.suffix, cur_code));
            check(221);
            out_count = wrap16(out_count + 1);
            check(222);
            cur_code = table_read(tables.prefix, cur_code);
            check(223);
            at_pixel = cur_code <= color_mask;
            check(224);
            if (!at_pixel && ++steps >= kMaxChainSteps) [[unlikely]] {
              return;
            }
          }
        }
        first_pixel = static_cast<std::int16_t>(cur_code & color_mask);
        check(226);
        table_write(tables.out_stack, out_count, first_pixel);
        check(227);
        out_count = wrap16(out_count + 1);
        check(228);
        for (int out_index = out_count - 1; out_index >= 0; --out_index) {
          check(229);
          draw_pixel(pen, place, table_read(tables.out_stack, out_index), 231);
        }
        out_count = 0;
        check(238);
        table_write(tables.prefix, next_code, old_code);
        check(239);
        table_write(tables.suffix, next_code, first_pixel);
        check(239);
        old_code = in_code;
        check(240);
        next_code = wrap16(next_code + 1);
        check(240);
        const bool widen = next_code >= max_code;
        check(241);
        if (widen) {
          const bool room = code_size < 12;
          check(242);
          if (room) {
            code_size = wrap16(code_size + 1);
            check(243);
            max_code = wrap16(max_code * 2);
            check(243);
          }
        }
      }
    }
    done = code == end_code;
    check(248);
  }
}
