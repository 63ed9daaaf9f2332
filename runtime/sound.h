// The beep and the clock.
#pragma once

#include <functional>

namespace rt {

// A 900 Hz tone for 5/18.2 s; returns after the queued sound time x 0.95 -
// 0.25 s (about 11 ms for a lone beep) while the tone plays on.
void beep();

// Seconds since midnight, local time, rounded to the nearest tick of
// 1/18.2 s; 0 to 86400.
float clock_seconds();

// Tests replace the clock's source of raw seconds since midnight.
void set_clock_source(std::function<double()> seconds_since_midnight);
void reset_clock_source();

}  // namespace rt
