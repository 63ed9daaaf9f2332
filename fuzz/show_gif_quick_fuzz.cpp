// Any bytes as a picture file, drawn twice: by the decoder's quick way and
// by its step-by-step way. The two must leave the same screen, the same error
// reports and the same reader state and tables; any difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_file.h"
#include "library/gif_state.h"
#include "library/korvane.h"
#include "runtime/headless.h"
#include "runtime/program.h"
#include "runtime/screen.h"

namespace {

class AnswersYes : public rt::HeadlessFrontEnd {
 public:
  bool ask_yes_no(const std::string& title, const std::string& text) override {
    reports.push_back(title + "|" + text);
    return true;
  }
  std::vector<std::string> reports;
};

constexpr const char* kPictureName = "FUZZ.GIF";

// The position comes from the input's last bytes, so that edges and wrapping
// columns are reached too.
std::int16_t g_x = 0;
std::int16_t g_y = 0;

void draw_picture() {
  rt::screen_mode(9);
  std::string name = kPictureName;
  show_gif(name, g_x, g_y);
}

struct Outcome {
  std::vector<std::uint8_t> pixels;
  std::vector<std::string> reports;
  GifBitReader reader;
  LzwTables tables;
};

Outcome draw(bool quick) {
  gif_quick_way_allowed = quick;
  reset_library_state();
  AnswersYes front_end;
  front_end.type(" ");  // for the end prompt of a refused file
  rt::run_headless(draw_picture, front_end);
  gif_quick_way_allowed = true;
  return {rt::screen_snapshot().pixels, front_end.reports, gif_bit_reader, lzw_tables};
}

bool same_reader(const GifBitReader& a, const GifBitReader& b) {
  return a.one_byte == b.one_byte && a.bit_pos == b.bit_pos && a.cur_byte == b.cur_byte &&
         a.block_len == b.block_len && a.block_pos == b.block_pos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::enter_scratch_folder("show_gif_quick_fuzz", kPictureName);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::write_input(kPictureName, data, size);
  g_x = size >= 2 ? static_cast<std::int16_t>(data[size - 1] * 257 - 300) : 0;
  g_y = size >= 2 ? static_cast<std::int16_t>(data[size - 2] % 64 * 17 - 100) : 0;

  const Outcome step_by_step = draw(false);
  const Outcome quick = draw(true);
  if (quick.pixels != step_by_step.pixels || quick.reports != step_by_step.reports ||
      !same_reader(quick.reader, step_by_step.reader) || quick.tables.prefix != step_by_step.tables.prefix ||
      quick.tables.suffix != step_by_step.tables.suffix || quick.tables.out_stack != step_by_step.tables.out_stack) {
    std::abort();
  }
  return 0;
}
