// Any bytes as a picture file: show_gif must end, drawing, refusing or
// reporting errors, without touching memory outside its tables. Error boxes
// are answered Yes (up to a limit: fuzz/answers_yes.h), so decoding goes on
// after an error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/answers_yes.h"
#include "fuzz/fuzz_file.h"
#include "fuzz/picture_place.h"
#include "library/korvane.h"
#include "runtime/program.h"
#include "runtime/screen.h"

namespace {

constexpr const char* kPictureName = "FUZZ.GIF";
const std::string* g_picture = nullptr;  // its full path
fuzz::PicturePlace g_place;

void draw_picture() {
  rt::screen_mode(9);
  std::string name = *g_picture;
  show_gif(name, g_place.x, g_place.y);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  g_picture = &fuzz::make_scratch_file("show_gif_fuzz", kPictureName);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::write_input(*g_picture, data, size);
  g_place = fuzz::picture_place(data, size);

  reset_library_state();
  fuzz::AnswersYes front_end;
  front_end.type(" ");  // for the end prompt of a refused file
  rt::run_headless(draw_picture, front_end);
  return 0;
}
