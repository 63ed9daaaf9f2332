// Any bytes as a picture file: show_gif must end, drawing, refusing or
// reporting errors, without touching memory outside its tables. Every error
// box is answered Yes, so decoding goes on as far as the data lets it.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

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
std::string g_folder;

void draw_picture() {
  rt::screen_mode(9);
  std::string name = kPictureName;
  const std::int16_t x = 0;
  const std::int16_t y = 0;
  show_gif(name, x, y);
}

void remove_folder() {
  ::unlink((g_folder + "/" + kPictureName).c_str());
  ::rmdir(g_folder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  // A folder of this process's own, in memory where there is one.
  char pattern[] = "/dev/shm/show_gif_fuzz_XXXXXX";
  char fallback[] = "/tmp/show_gif_fuzz_XXXXXX";
  const char* folder = ::mkdtemp(pattern);
  if (folder == nullptr) folder = ::mkdtemp(fallback);
  if (folder == nullptr || ::chdir(folder) != 0) ::abort();
  g_folder = folder;
  ::atexit(remove_folder);
  rt::set_program_identity(g_folder, "FUZZ");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(kPictureName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) ::abort();
  if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) ::abort();
  ::close(fd);

  reset_library_state();
  AnswersYes front_end;
  front_end.type(" ");  // for the end prompt of a refused file
  rt::run_headless(draw_picture, front_end);
  return 0;
}
