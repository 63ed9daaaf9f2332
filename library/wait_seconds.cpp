// wait_seconds: holds the caller until `seconds` have passed on the
// platform's clock (lines 64 and 65).
#include <chrono>
#include <cmath>
#include <thread>

#include "library/korvane.h"
#include "library/library_state.h"
#include "library/wait_state.h"
#include "runtime/clock.h"
#include "runtime/errors.h"

double wait_start = 0;

void reset_wait_state() { wait_start = 0; }

namespace {

constexpr double kSecondsPerDay = 86400;
// How far the readings may stray from the steady clock between two polls and
// still be taken as they are: a tick of rounding on either side, and a delay
// between reading the two clocks on a busy machine.
constexpr double kClocksAgree = 1.0;
// The clock moves in ticks of about 55 ms, so a poll a millisecond costs
// nothing in precision and keeps the thread from spinning.
constexpr auto kPollPause = std::chrono::milliseconds(1);

// The time that passed between two polls. The readings say it in whole ticks,
// which is what the end of the wait is measured in; but they restart at 0 at
// every midnight, and the clock can be set. So the steady clock decides: the
// readings' step is taken when it agrees with the steady clock, give or take
// whole days (the midnights passed, also during a long pause); otherwise the
// clock was set and the steady clock's time counts.
double time_passed(double reading_step, double steady_step) {
  const double days = std::nearbyint((steady_step - reading_step) / kSecondsPerDay);
  const double step = reading_step + days * kSecondsPerDay;
  return std::fabs(step - steady_step) <= kClocksAgree ? step : steady_step;
}

}  // namespace

void wait_seconds(const double& seconds) {
  if (rt::error_pending()) return;
  float previous = rt::clock_seconds();
  double previous_steady = rt::steady_seconds();
  wait_start = previous;
  rt::statement_check(64, kLibraryUnit);

  // The end time on the grid of single-precision readings. The clock is
  // followed as the running time since wait_start: while the readings run
  // plainly on it equals the reading itself, so the comparison is the plain
  // reading against the end time; after midnight it goes on past 86400.
  const float end_time = static_cast<float>(wait_start + seconds);
  double now = wait_start;
  while (true) {
    const float reading = rt::clock_seconds();
    const double steady = rt::steady_seconds();
    now += time_passed(static_cast<double>(reading) - previous, steady - previous_steady);
    previous = reading;
    previous_steady = steady;
    const bool waiting = now < end_time;
    rt::statement_check(65, kLibraryUnit);
    if (!waiting) return;
    std::this_thread::sleep_for(kPollPause);
  }
}
