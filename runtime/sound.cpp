#include "runtime/sound.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <thread>

#include "runtime/front_end.h"

namespace rt {
namespace {

constexpr double kTicksPerSecond = 18.2;
constexpr double kBeepFrequencyHz = 900.0;
constexpr double kBeepDurationS = 5.0 / kTicksPerSecond;

double local_seconds_since_midnight() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

std::mutex& clock_mutex() {
  static std::mutex m;
  return m;
}

std::function<double()>& clock_source() {
  static std::function<double()> source = local_seconds_since_midnight;
  return source;
}

}  // namespace

void beep() {
  FrontEnd* fe = front_end();
  const double queued_s = fe != nullptr ? fe->queue_tone(kBeepFrequencyHz, kBeepDurationS) : 0.0;
  // Return well before the tone ends, so it plays on behind the program.
  const double wait_s = queued_s * 0.95 - 0.25;
  if (wait_s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait_s));
}

float clock_seconds() {
  std::function<double()> source;
  {
    std::lock_guard lock(clock_mutex());
    source = clock_source();
  }
  const double ticks = std::nearbyint(source() * kTicksPerSecond);
  return static_cast<float>(ticks / kTicksPerSecond);
}

void set_clock_source(std::function<double()> seconds_since_midnight) {
  std::lock_guard lock(clock_mutex());
  clock_source() = std::move(seconds_since_midnight);
}

void reset_clock_source() { set_clock_source(local_seconds_since_midnight); }

}  // namespace rt
