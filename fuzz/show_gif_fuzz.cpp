// Any bytes as a picture file: show_gif must end, drawing, refusing or
// reporting errors, without touching memory outside its tables. Every error
// box is answered Yes, so decoding goes on as far as the data lets it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_file.h"
#include "library/korvane.h"
#include "runtime/headless.h"
#include "runtime/program.h"
#include "runtime/screen.h"

namespace {

class AnswersYes : public rt::HeadlessFrontEnd {
 public:
  bool ask_yes_no(const std::string& /*title*/, const std::string& /*text*/) override { return true; }
};

constexpr const char* kPictureName = "FUZZ.GIF";

void draw_picture() {
  rt::screen_mode(9);
  std::string name = kPictureName;
  const std::int16_t x = 0;
  const std::int16_t y = 0;
  show_gif(name, x, y);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::enter_scratch_folder("show_gif_fuzz", kPictureName);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::write_input(kPictureName, data, size);

  reset_library_state();
  AnswersYes front_end;
  front_end.type(" ");  // for the end prompt of a refused file
  rt::run_headless(draw_picture, front_end);
  return 0;
}
