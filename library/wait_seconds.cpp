// wait_seconds: holds the caller until `seconds` have passed on the
// platform's clock (lines 64 and 65).
#include <chrono>
#include <thread>

#include "library/korvane.h"
#include "library/library_state.h"
#include "library/wait_state.h"
#include "runtime/errors.h"
#include "runtime/sound.h"

double wait_start = 0;

void reset_wait_state() { wait_start = 0; }

namespace {

constexpr double kSecondsPerDay = 86400;
// The readings restart at 0 at midnight. A drop of more than half a day is
// that restart; a smaller one is the clock being set back (such as the end
// of summer time), during which no time is counted.
constexpr double kMidnightDrop = kSecondsPerDay / 2;
// The clock moves in ticks of about 55 ms, so a poll a millisecond costs
// nothing in precision and keeps the thread from spinning.
constexpr auto kPollPause = std::chrono::milliseconds(1);

}  // namespace

void wait_seconds(const double& seconds) {
  if (rt::error_pending()) return;
  float previous = rt::clock_seconds();
  wait_start = previous;
  rt::statement_check(64, kLibraryUnit);

  // The end time on the grid of single-precision readings. The clock is
  // followed as the running time since wait_start: while no midnight passes
  // it equals the reading itself, so the comparison is the plain reading
  // against the end time; after midnight it goes on past 86400.
  const float end_time = static_cast<float>(wait_start + seconds);
  double now = wait_start;
  while (true) {
    const float reading = rt::clock_seconds();
    double step = static_cast<double>(reading) - previous;
    if (step < -kMidnightDrop) {
      step += kSecondsPerDay;
    } else if (step < 0) {
      step = 0;
    }
    now += step;
    previous = reading;
    const bool waiting = now < end_time;
    rt::statement_check(65, kLibraryUnit);
    if (!waiting) return;
    std::this_thread::sleep_for(kPollPause);
  }
}
