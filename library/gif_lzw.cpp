// The LZW decoder of show_gif (lines 183 to 248): reads the raster data from
// the minimum code size byte up to the end code and draws every pixel.
//
// Each pass of the loop (one code) goes one of two ways. The step-by-step way
// does every step with its check, so that errors are reported at their lines
// and a pause or close is seen at once. The quick way does the same steps
// without the per-step checks, reads file 1 in place (GifBitCursor) and draws
// a row at a time (GifPixelRun); it is taken only where no step can raise an
// error (valid table indexes, code widths 1 to 12, the tables as set up, a
// screen with pixels, file 1 open) and nothing is pending at the start of the
// pass, so it ends in the same state. A pause or close that comes meanwhile
// is seen at the next code. A pass whose table indexes would leave their
// tables is taken again step by step from line 213.
#include "library/gif_fast_codes.h"
#include "library/gif_pixel_run.h"
#include "library/gif_state.h"
#include "library/korvane.h"
#include "library/library_check.h"
#include "runtime/files.h"
#include "runtime/screen.h"

namespace {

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

enum class PassEnd { go_on, end_code, stop };

class LzwDecoder {
 public:
  LzwDecoder(const GifPlacement& place, const GifCodeLimits& limits) : place_(place), limits_(limits) {}

  void run() {
    start();
    // What the quick way needs and no step of the decoding changes. File 1 is
    // byte-wise here: show_gif has read "GIF87a" through it.
    const bool quick = gif_quick_way_allowed && start_code_size_ >= 2 && start_code_size_ <= 12 &&
                       gif_tables_as_set_up() && rt::file_is_open(1) && rt::screen_has_pixels();
    PassEnd end = PassEnd::go_on;
    while (end == PassEnd::go_on) {
      if (quick && !rt::detail::check_needed.load(std::memory_order_relaxed)) [[likely]] {
        past_end_ = data_exhausted();
        end = quick_passes();
      } else {
        end = exact_pass();
      }
    }
  }

 private:
  // Lines 183 to 193.
  void start() {
    GifBitReader& reader = gif_bit_reader;
    gif_read_one_byte();
    check(183);
    code_size_ = reader.one_byte;
    check(184);
    clear_code_ = table_read(lzw_tables.power_of_two, code_size_);
    check(184);
    end_code_ = wrap16(clear_code_ + 1);
    check(185);
    first_free_code_ = wrap16(clear_code_ + 2);
    check(185);
    next_code_ = first_free_code_;
    check(186);
    code_size_ = wrap16(code_size_ + 1);
    check(186);
    start_code_size_ = code_size_;
    check(187);
    max_code_ = table_read(limits_.max_code_of, code_size_ - 2);
    check(187);
    color_mask_ = table_read(limits_.mask_of, place_.bits_per_pixel);
    check(188);

    gif_read_one_byte();
    check(190);
    reader.block_len = wrap16(reader.one_byte + 1);
    check(191);
    reader.bit_pos = 8;
    check(191);
    out_count_ = 0;
    check(192);
    pen_.cur_x = place_.x;
    check(193);
    pen_.cur_y = place_.y;
    check(193);
  }

  // ---- The step-by-step way ----

  // Draws one pixel and moves on: rows run from x to right_edge, with no
  // bottom limit. `line` is the line of the pixel_set step; the next three
  // follow it.
  void draw_exact(std::int16_t colour, int line) {
    rt::pixel_set(pen_.cur_x, pen_.cur_y, colour);
    check(line);
    pen_.cur_x = wrap16(pen_.cur_x + 1);
    check(line + 1);
    const bool row_done = pen_.cur_x > place_.right_edge;
    check(line + 2);
    if (row_done) {
      pen_.cur_x = place_.x;
      check(line + 3);
      pen_.cur_y = wrap16(pen_.cur_y + 1);
      check(line + 3);
    }
  }

  // Lines 196 to 248.
  PassEnd exact_pass() {
    code_ = gif_read_code(code_size_);
    check(196);
    if (data_exhausted()) return PassEnd::stop;

    const bool is_end = code_ == end_code_;
    check(197);
    if (!is_end) {
      const bool is_clear = code_ == clear_code_;
      check(198);
      if (is_clear) {
        code_size_ = start_code_size_;
        check(199);
        max_code_ = table_read(limits_.max_code_of, code_size_ - 2);
        check(200);
        next_code_ = first_free_code_;
        check(200);
        code_ = gif_read_code(code_size_);
        check(201);
        if (data_exhausted()) return PassEnd::stop;
        cur_code_ = code_;
        check(201);
        old_code_ = code_;
        check(202);
        first_pixel_ = static_cast<std::int16_t>(code_ & color_mask_);
        check(202);
        draw_exact(first_pixel_, 205);
      } else if (!exact_string()) {
        return PassEnd::stop;
      }
    }
    const bool done = code_ == end_code_;
    check(248);
    return done ? PassEnd::end_code : PassEnd::go_on;
  }

  // Lines 213 to 243: a code that is not the clear or end code. False when
  // its chain is a loop, which ends decoding.
  bool exact_string() {
    LzwTables& tables = lzw_tables;
    cur_code_ = code_;
    check(213);
    in_code_ = code_;
    check(213);
    const bool not_in_table = code_ >= next_code_;
    check(214);
    if (not_in_table) {
      cur_code_ = old_code_;
      check(215);
      table_write(tables.out_stack, out_count_, first_pixel_);
      check(216);
      out_count_ = wrap16(out_count_ + 1);
      check(217);
    }
    const bool is_string = cur_code_ > color_mask_;
    check(219);
    if (is_string) {
      int steps = 0;
      bool at_pixel = false;
      while (!at_pixel) {
        table_write(tables.out_stack, out_count_, table_read(tables.suffix, cur_code_));
        check(221);
        out_count_ = wrap16(out_count_ + 1);
        check(222);
        cur_code_ = table_read(tables.prefix, cur_code_);
        check(223);
        at_pixel = cur_code_ <= color_mask_;
        check(224);
        if (!at_pixel && ++steps >= kMaxChainSteps) [[unlikely]] {
          return false;
        }
      }
    }
    first_pixel_ = static_cast<std::int16_t>(cur_code_ & color_mask_);
    check(226);
    table_write(tables.out_stack, out_count_, first_pixel_);
    check(227);
    out_count_ = wrap16(out_count_ + 1);
    check(228);
    for (int out_index = out_count_ - 1; out_index >= 0; --out_index) {
      check(229);
      draw_exact(table_read(tables.out_stack, out_index), 231);
    }
    out_count_ = 0;
    check(238);
    // A full table takes no entry and keeps next_code (kLzwTableFull).
    const bool table_has_room = next_code_ != kLzwTableFull;
    if (table_has_room) {
      table_write(tables.prefix, next_code_, old_code_);
      check(239);
      table_write(tables.suffix, next_code_, first_pixel_);
      check(239);
    }
    old_code_ = in_code_;
    check(240);
    if (table_has_room) {
      next_code_ = wrap16(next_code_ + 1);
      check(240);
    }
    const bool widen = next_code_ >= max_code_;
    check(241);
    if (widen) {
      const bool room = code_size_ < 12;
      check(242);
      if (room) {
        code_size_ = wrap16(code_size_ + 1);
        check(243);
        max_code_ = wrap16(max_code_ * 2);
        check(243);
      }
    }
    return true;
  }

  // ---- The quick way ----

  // Runs passes the quick way while nothing is pending, with the decoder's
  // values in locals (registers). A pass whose table indexes would leave
  // their tables is finished step by step. Returns how the last pass ended.
  PassEnd quick_passes() {
    LzwTables& tables = lzw_tables;
    std::int16_t* const out_stack = tables.out_stack.data();
    std::int16_t* const prefix = tables.prefix.data();
    std::int16_t* const suffix = tables.suffix.data();
    GifBitCursor bits(gif_bit_reader, past_end_);
    // Where a read of file 1 failed right ahead, the pass is taken step by
    // step, which reports the failure at its line.
    if (bits.exact_next()) return exact_pass();
    std::uint8_t row[GifPixelRun::kRowBytes];
    std::uint64_t string_words[GifStringColours::kWords];
    GifStringColours string(string_words);
    GifPixelRun pen(row, pen_.cur_x, pen_.cur_y, place_);
    const int color_mask = color_mask_;
    const int clear_code = clear_code_;
    const int end_code = end_code_;
    int code_size = code_size_;
    int next_code = next_code_;
    int max_code = max_code_;
    int code = code_;
    int cur_code = cur_code_;
    int in_code = in_code_;
    int old_code = old_code_;
    int first_pixel = first_pixel_;

    PassEnd end = PassEnd::go_on;
    bool step_by_step = false;
    while (!rt::detail::check_needed.load(std::memory_order_relaxed)) {
      code = bits.read_code<true>(code_size);
      if (bits.stopped()) {
        end = PassEnd::stop;
        break;
      }
      if (code == end_code) {
        end = PassEnd::end_code;
        break;
      }
      if (code == clear_code) {
        code_size = start_code_size_;
        max_code = limits_.max_code_of[static_cast<std::size_t>(code_size - 2)];
        next_code = first_free_code_;
        code = bits.read_code<false>(code_size);
        if (bits.stopped()) {
          end = PassEnd::stop;
          break;
        }
        cur_code = code;
        old_code = code;
        first_pixel = code & color_mask;
        pen.add(first_pixel);
        if (code == end_code) {
          end = PassEnd::end_code;
          break;
        }
        if (!bits.end_of_clear_pass()) break;
        continue;
      }
      // Lines 213 to 243 while every table index stays in its table. Where
      // one would not, the steps are taken again one by one; this pass has
      // then written only out_stack elements that they write again with the
      // same values.
      if (next_code < 0 || next_code > kLzwTableFull) {
        step_by_step = true;
        break;
      }
      // The string goes onto out_stack last pixel first, and its colours
      // into `string`.
      int count = 0;
      int cur = code;
      string.clear();
      if (code >= next_code) {
        cur = old_code;
        out_stack[0] = static_cast<std::int16_t>(first_pixel);
        string.push_front(first_pixel);
        count = 1;
      }
      while (cur > color_mask) {
        if (cur >= kLzwTableSize || count >= kOutStackSize) break;
        const std::int16_t pixel = suffix[cur];
        out_stack[count] = pixel;
        string.push_front(pixel);
        ++count;
        cur = prefix[cur];
      }
      if (cur > color_mask || count >= kOutStackSize) {
        step_by_step = true;
        break;
      }
      first_pixel = cur & color_mask;
      out_stack[count] = static_cast<std::int16_t>(first_pixel);
      string.push_front(first_pixel);
      ++count;
      if (!pen.add_string(string, count)) {
        for (int out_index = count - 1; out_index >= 0; --out_index) pen.add(out_stack[out_index]);
      }
      cur_code = cur;
      in_code = code;
      if (next_code != kLzwTableFull) [[likely]] {
        prefix[next_code] = static_cast<std::int16_t>(old_code);
        suffix[next_code] = static_cast<std::int16_t>(first_pixel);
        ++next_code;
      }
      old_code = in_code;
      if (next_code >= max_code && code_size < 12) {
        ++code_size;
        max_code *= 2;
      }
    }

    pen.flush();
    pen_.cur_x = static_cast<std::int16_t>(pen.cur_x());
    pen_.cur_y = static_cast<std::int16_t>(pen.cur_y());
    bits.save(gif_bit_reader);
    past_end_ = bits.past_end();
    code_size_ = static_cast<std::int16_t>(code_size);
    next_code_ = static_cast<std::int16_t>(next_code);
    max_code_ = static_cast<std::int16_t>(max_code);
    code_ = static_cast<std::int16_t>(code);
    cur_code_ = static_cast<std::int16_t>(cur_code);
    in_code_ = static_cast<std::int16_t>(in_code);
    old_code_ = static_cast<std::int16_t>(old_code);
    first_pixel_ = static_cast<std::int16_t>(first_pixel);
    if (step_by_step) {
      if (!exact_string()) return PassEnd::stop;
      const bool done = code_ == end_code_;
      check(248);
      return done ? PassEnd::end_code : PassEnd::go_on;
    }
    // A read of file 1 failed where the next pass's bytes may lie: that pass
    // is taken step by step.
    if (bits.exact_next() && end != PassEnd::end_code) return exact_pass();
    return end;
  }

  const GifPlacement& place_;
  const GifCodeLimits& limits_;
  PenPosition pen_;
  bool past_end_ = false;  // file 1 has been read past its end

  std::int16_t code_size_ = 0;
  std::int16_t start_code_size_ = 0;
  std::int16_t clear_code_ = 0;
  std::int16_t end_code_ = 0;
  std::int16_t first_free_code_ = 0;
  std::int16_t next_code_ = 0;
  std::int16_t max_code_ = 0;
  std::int16_t color_mask_ = 0;
  std::int16_t code_ = 0;
  std::int16_t cur_code_ = 0;
  std::int16_t in_code_ = 0;
  std::int16_t old_code_ = 0;
  std::int16_t first_pixel_ = 0;
  std::int16_t out_count_ = 0;
};

}  // namespace

void gif_decode(const GifPlacement& place, const GifCodeLimits& limits) {
  LzwDecoder decoder(place, limits);
  decoder.run();
}
