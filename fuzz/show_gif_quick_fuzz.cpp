// Any bytes as a picture file, drawn twice: by the decoder's quick way and
// by its step-by-step way. The two must leave the same screen, the same error
// reports and the same reader state and tables; any difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "fuzz/answers_yes.h"
#include "fuzz/fuzz_file.h"
#include "fuzz/picture_place.h"
#include "library/gif_state.h"
#include "library/korvane.h"
#include "runtime/program.h"
#include "runtime/screen.h"
#include "runtime/screen_state.h"

namespace {

constexpr const char* kPictureName = "FUZZ.GIF";
const std::string* g_picture = nullptr;  // its full path
fuzz::PicturePlace g_place;

void draw_picture() {
  rt::screen_mode(9);
  std::string name = *g_picture;
  show_gif(name, g_place.x, g_place.y);
}

// What a draw leaves besides the screen.
struct Outcome {
  std::vector<std::string> reports;
  GifBitReader reader;
  LzwTables tables;
};

Outcome draw(bool quick) {
  gif_quick_way_allowed = quick;
  reset_library_state();
  fuzz::AnswersYes front_end;
  front_end.type(" ");  // for the end prompt of a refused file
  rt::run_headless(draw_picture, front_end);
  gif_quick_way_allowed = true;
  return {std::move(front_end.reports), gif_bit_reader, lzw_tables};
}

// The screen is read in place: a copy of it through screen_snapshot for
// every draw would cost more than most draws do.
void keep_screen(std::vector<std::uint8_t>& kept) {
  const std::lock_guard lock(rt::detail::screen_mutex());
  const std::vector<std::uint8_t>& pixels = rt::detail::screen().pixels;
  kept.resize(pixels.size());
  std::memcpy(kept.data(), pixels.data(), pixels.size());
}

bool screen_is(const std::vector<std::uint8_t>& kept) {
  const std::lock_guard lock(rt::detail::screen_mutex());
  const std::vector<std::uint8_t>& pixels = rt::detail::screen().pixels;
  return pixels.size() == kept.size() && std::memcmp(pixels.data(), kept.data(), kept.size()) == 0;
}

bool same_reader(const GifBitReader& a, const GifBitReader& b) {
  return a.one_byte == b.one_byte && a.bit_pos == b.bit_pos && a.cur_byte == b.cur_byte &&
         a.block_len == b.block_len && a.block_pos == b.block_pos;
}

bool same_tables(const LzwTables& a, const LzwTables& b) {
  return a.prefix == b.prefix && a.suffix == b.suffix && a.out_stack == b.out_stack;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  g_picture = &fuzz::make_scratch_file("show_gif_quick_fuzz", kPictureName);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::write_input(*g_picture, data, size);
  g_place = fuzz::picture_place(data, size);

  static std::vector<std::uint8_t> step_by_step_screen;
  const Outcome step_by_step = draw(false);
  keep_screen(step_by_step_screen);
  const Outcome quick = draw(true);
  if (!screen_is(step_by_step_screen) || quick.reports != step_by_step.reports ||
      !same_reader(quick.reader, step_by_step.reader) || !same_tables(quick.tables, step_by_step.tables)) {
    std::abort();
  }
  return 0;
}
