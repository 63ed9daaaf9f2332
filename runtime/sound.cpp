#include "runtime/sound.h"

#include <chrono>
#include <thread>

#include "runtime/front_end.h"

namespace rt {
namespace {

constexpr double kTicksPerSecond = 18.2;
constexpr double kBeepFrequencyHz = 900.0;
constexpr double kBeepDurationS = 5.0 / kTicksPerSecond;

}  // namespace

void beep() {
  FrontEnd* fe = front_end();
  const double queued_s = fe != nullptr ? fe->queue_tone(kBeepFrequencyHz, kBeepDurationS) : 0.0;
  // Return well before the tone ends, so it plays on behind the program.
  const double wait_s = queued_s * 0.95 - 0.25;
  if (wait_s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait_s));
}

}  // namespace rt
