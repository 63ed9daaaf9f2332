// The beep.
#pragma once

#include <functional>

namespace rt {

// A 900 Hz tone for 5/18.2 s; returns after the queued sound time x 0.95 -
// 0.25 s (about 11 ms for a lone beep) while the tone plays on.
void beep();

// Tests replace the sleep of the beep's wait (given the seconds to sleep).
void set_beep_sleep(std::function<void(double seconds)> sleep);
void reset_beep_sleep();

}  // namespace rt
