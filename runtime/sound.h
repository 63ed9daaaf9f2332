// The beep.
#pragma once

namespace rt {

// A 900 Hz tone for 5/18.2 s; returns after the queued sound time x 0.95 -
// 0.25 s (about 11 ms for a lone beep) while the tone plays on.
void beep();

}  // namespace rt
