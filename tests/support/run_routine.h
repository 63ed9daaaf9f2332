// Runs a piece of program logic (any callable) as the main routine of a
// headless program run.
#pragma once

#include <functional>

#include "runtime/headless.h"

namespace test {

// Like rt::run_headless, for a lambda that may capture: resets the runtime,
// runs `routine` with `front_end` until it returns, the program ends or the
// script runs out.
rt::HeadlessRun run_routine(rt::HeadlessFrontEnd& front_end, std::function<void()> routine);

}  // namespace test
