#include "runtime/clock.h"

#include <cmath>
#include <ctime>
#include <mutex>
#include <utility>

namespace rt {
namespace {

double seconds_of(const timespec& time) { return static_cast<double>(time.tv_sec) + time.tv_nsec / 1e9; }

double local_seconds_since_midnight() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

double machine_steady_seconds() {
  timespec now{};
  // CLOCK_BOOTTIME goes on while the machine is suspended, as the time of day
  // does; CLOCK_MONOTONIC would stand still then.
  ::clock_gettime(CLOCK_BOOTTIME, &now);
  return seconds_of(now);
}

struct Sources {
  std::function<double()> since_midnight = local_seconds_since_midnight;
  std::function<double()> steady = machine_steady_seconds;
};

std::mutex& sources_mutex() {
  static std::mutex m;
  return m;
}

Sources& sources() {
  static Sources s;
  return s;
}

// A copy taken under the lock, called outside it (a test's source may take
// its time).
std::function<double()> source(std::function<double()> Sources::*which) {
  std::lock_guard lock(sources_mutex());
  return sources().*which;
}

}  // namespace

float clock_seconds() {
  const double ticks = std::nearbyint(source(&Sources::since_midnight)() * kTicksPerSecond);
  return static_cast<float>(ticks / kTicksPerSecond);
}

double steady_seconds() { return source(&Sources::steady)(); }

void set_clock_source(std::function<double()> seconds_since_midnight) {
  std::lock_guard lock(sources_mutex());
  sources().since_midnight = std::move(seconds_since_midnight);
}

void set_steady_source(std::function<double()> seconds) {
  std::lock_guard lock(sources_mutex());
  sources().steady = std::move(seconds);
}

void reset_clock_source() {
  std::lock_guard lock(sources_mutex());
  sources() = Sources{};
}

}  // namespace rt
