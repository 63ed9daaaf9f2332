// The clocks: the time of day as the programs read it, and a steady clock
// for measuring how long something took.
#pragma once

#include <functional>

namespace rt {

// The PC's timer ticks 18.2 times a second: the clock's resolution, and the
// unit of the beep's length.
inline constexpr double kTicksPerSecond = 18.2;

// Seconds since midnight, local time, rounded to the nearest tick of
// 1/18.2 s; 0 to 86400.
float clock_seconds();

// Seconds on a clock that only runs forward, also while the machine sleeps,
// and that nobody sets; only the difference of two readings means anything.
double steady_seconds();

// Tests replace the clocks' sources of raw seconds: since midnight (before
// the rounding to ticks) and on the steady clock.
void set_clock_source(std::function<double()> seconds_since_midnight);
void set_steady_source(std::function<double()> seconds);
// Both back to the machine's clocks.
void reset_clock_source();

}  // namespace rt
