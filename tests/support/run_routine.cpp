#include "tests/support/run_routine.h"

#include <utility>

namespace test {
namespace {

// run_headless takes a plain function; the routine waits here for it.
std::function<void()>& current_routine() {
  static std::function<void()> routine;
  return routine;
}

}  // namespace

rt::HeadlessRun run_routine(rt::HeadlessFrontEnd& front_end, std::function<void()> routine) {
  current_routine() = std::move(routine);
  const rt::HeadlessRun run = rt::run_headless([] { current_routine()(); }, front_end);
  current_routine() = nullptr;
  return run;
}

}  // namespace test
