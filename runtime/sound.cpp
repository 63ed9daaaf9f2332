/*
 * Plays the program's beep: it asks the front end for a fixed tone, then sleeps part of the sound
 * time the front end reports as queued, so a run of beeps paces the program while a lone one
 * barely delays it. The sleep is a replaceable function in a static guarded by a mutex.
 */
#include "runtime/sound.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include "runtime/clock.h"
#include "runtime/front_end.h"

namespace rt {
namespace {

constexpr double kBeepFrequencyHz = 900.0;
constexpr double kBeepDurationS = 5.0 / kTicksPerSecond;

void sleep_seconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

std::mutex& sleep_mutex() {
  static std::mutex m;
  return m;
}

std::function<void(double)>& beep_sleep() {
  static std::function<void(double)> sleep = sleep_seconds;
  return sleep;
}

}  // namespace

void beep() {
  FrontEnd* fe = front_end();
  // Without a front end the queued time is 0, so beep returns at once and nothing plays.
  const double queued_s = fe != nullptr ? fe->queue_tone(kBeepFrequencyHz, kBeepDurationS) : 0.0;
  // Return well before the tone ends, so it plays on behind the program.
  const double wait_s = queued_s * 0.95 - 0.25;
  if (wait_s <= 0) return;
  // Copied under the lock and called outside it, so set_beep_sleep never waits for a sleep to
  // finish.
  std::function<void(double)> sleep;
  {
    std::lock_guard lock(sleep_mutex());
    sleep = beep_sleep();
  }
  sleep(wait_s);
}

void set_beep_sleep(std::function<void(double seconds)> sleep) {
  std::lock_guard lock(sleep_mutex());
  beep_sleep() = std::move(sleep);
}

void reset_beep_sleep() { set_beep_sleep(sleep_seconds); }

}  // namespace rt
