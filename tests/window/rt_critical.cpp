// A program on the runtime whose main routine fails as its argument says,
// for the real-window tests of critical errors. It shows a line of text on
// the 640 x 350 screen, then:
//   divide  divides an integer by zero (the division-fault signal)
//   memory  runs out of memory (std::bad_alloc)
//   other   throws another exception
// Any other argument: it waits for the window to be closed.
#include <new>
#include <stdexcept>
#include <string>

#include "runtime/errors.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"

#include "runtime/program.h"

namespace {

std::string g_failure;

// A division that reaches the processor: the sanitizer build would check it
// itself, and an optimiser that saw the divisor could fold it away.
__attribute__((no_sanitize("integer-divide-by-zero"), noinline)) int divide(int dividend, int divisor) {
  return dividend / divisor;
}

void critical_main() {
  rt::screen_mode(9);
  rt::screen_color(14, 1);
  rt::screen_clear();
  rt::cursor_place(3, 3);
  rt::print_string("Failing with: " + g_failure);
  rt::statement_check(1);
  volatile int zero = 0;
  volatile int result = 0;
  if (g_failure == "divide") result = divide(1000, zero);
  if (g_failure == "memory") throw std::bad_alloc();
  if (g_failure == "other") throw std::runtime_error("rt_critical: a failure of another kind");
  static_cast<void>(result);
  for (;;) {
    rt::key_poll();
    rt::statement_check(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  g_failure = argc > 1 ? argv[1] : "";
  return rt::run_program(argc, argv, critical_main);
}
