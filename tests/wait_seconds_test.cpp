// wait_seconds on a test clock: how many ticks a wait lasts, the waits that
// end at the first poll, midnight, a pause during the wait and a pending
// error.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <vector>

#include "library/korvane.h"
#include "library/wait_state.h"
#include "runtime/clock.h"
#include "runtime/errors.h"
#include "runtime/headless.h"
#include "runtime/keyboard.h"

namespace {

constexpr double kTick = 1 / 18.2;

std::function<void()> g_steps;
void run_steps() { g_steps(); }

// A clock that the test moves: every reading is counted, and `advance`
// says how far the time moves on after each one. The time of day is the raw
// time plus the clock's setting, wrapped at midnight; the steady clock stands
// at the raw time of the latest reading (wait_seconds reads it right after).
class TestClock {
 public:
  explicit TestClock(double start) : now_(start) {
    rt::set_clock_source([this] {
      const double reading = std::fmod(std::fmod(now_ + setting_, 86400.0) + 86400.0, 86400.0);
      times_.push_back(now_);
      if (on_reading) on_reading(readings());
      now_ += advance(readings());
      return reading;
    });
    rt::set_steady_source([this] { return times_.empty() ? now_ : times_.back(); });
  }
  ~TestClock() { rt::reset_clock_source(); }

  std::function<double(int)> advance = [](int) { return kTick; };
  void jump(double seconds) { now_ += seconds; }
  // Sets the time of day forward (or back, below 0) without time passing.
  void set(double seconds) { setting_ += seconds; }
  std::function<void(int)> on_reading;  // called with the reading's number
  int readings() const { return static_cast<int>(times_.size()); }
  double now() const { return now_; }  // raw time, not wrapped at midnight
  // Raw time of reading n (1-based; the last one is readings()).
  double time_of(int n) const { return times_.at(static_cast<std::size_t>(n - 1)); }

 private:
  double now_;
  double setting_ = 0;
  std::vector<double> times_;
};

class WaitSeconds : public testing::Test {
 protected:
  void SetUp() override { reset_library_state(); }
  void TearDown() override { reset_library_state(); }

  rt::HeadlessRun wait(double seconds, rt::HeadlessFrontEnd& front_end) {
    g_steps = [seconds] { wait_seconds(seconds); };
    return rt::run_headless(run_steps, front_end);
  }
  rt::HeadlessRun wait(double seconds) {
    rt::HeadlessFrontEnd front_end;
    return wait(seconds, front_end);
  }
};

// One tick a reading: the start reading, then one poll per tick.
TEST_F(WaitSeconds, EndsWithTheFirstTickNotBeforeTheEndTime) {
  struct Case {
    double seconds;
    int polls;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Case& c : {Case{1, 19}, Case{2, 37}, Case{0.05, 1}, Case{0, 1}, Case{-3, 1}, Case{nan, 1}}) {
    SCOPED_TRACE(c.seconds);
    TestClock clock(1000);
    const rt::HeadlessRun run = wait(c.seconds);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(clock.readings() - 1, c.polls);
    EXPECT_EQ(wait_start, 1000);
  }
}

// The end time lies on the single-precision grid near the start reading:
// from 32768 s on, 0.001 s rounds back to the start and the wait ends at
// once even on a clock that does not move; before, it lasts to a new tick.
TEST_F(WaitSeconds, ShortWaitsFollowTheSinglePrecisionGrid) {
  for (const double start : {1000.0, 40000.0}) {
    SCOPED_TRACE(start);
    TestClock clock(start);
    clock.advance = [](int reading) { return reading < 4 ? 0.0 : kTick; };
    wait(0.001);
    EXPECT_EQ(clock.readings() - 1, start < 32768 ? 4 : 1);
  }
}

// Across midnight the readings restart at 0; the wait still lasts its time.
TEST_F(WaitSeconds, AWaitRunningAtMidnightEndsOnTime) {
  struct Case {
    double start;
    double seconds;
    double step;  // raw seconds between readings
  };
  for (const Case& c : {Case{86399, 3, kTick}, Case{86399.99, 0.5, kTick}, Case{86000, 90000, 1000},
                        Case{50000, 200000, 997}}) {
    SCOPED_TRACE(c.start);
    TestClock clock(c.start);
    clock.advance = [&c](int) { return c.step; };
    const rt::HeadlessRun run = wait(c.seconds);
    EXPECT_EQ(run.exit_code, 0);
    // The clock stands at the reading that ended the wait plus one step.
    const double waited = clock.now() - c.step - c.start;
    EXPECT_GE(waited, c.seconds - kTick);
    EXPECT_LT(waited, c.seconds + c.step + kTick);
  }
}

// A clock set back (the end of summer time) or forward counts the time that
// really passed: the wait of 1 s still ends with its 19th tick.
TEST_F(WaitSeconds, AClockSetBackOrForwardCountsTheTimeThatPassed) {
  for (const double setting : {-3600.0, 3600.0, -10.0, 10.0}) {
    SCOPED_TRACE(setting);
    TestClock clock(10000);
    clock.on_reading = [&clock, setting](int reading) {
      if (reading == 3) clock.set(setting);
    };
    wait(1);
    EXPECT_EQ(clock.readings() - 1, 19);
  }
}

// The clock runs on during a pause, and the time paused counts in full, also
// across midnight and for more than a day: the wait ends with the first
// reading at or past its end.
TEST_F(WaitSeconds, TimePausedCountsTowardTheWait) {
  struct Case {
    double start;
    double seconds;
    double pause;
    double step;  // raw seconds between readings after the pause
  };
  const Case cases[] = {
      {2000, 30, 60, kTick},
      {80000, 46000, 46800, 600},    // 13 hours, past midnight, longer than the wait
      {80000, 50400, 46800, 600},    // the same, shorter than the wait
      {50000, 100000, 90000, 600},   // longer than a day
      {10000, 200000, 180000, 600},  // two midnights
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pause);
    TestClock clock(c.start);
    clock.advance = [&c](int reading) { return reading < 4 ? kTick : c.step; };
    clock.on_reading = [](int reading) {
      if (reading == 3) rt::key_deliver_pause();
    };
    rt::HeadlessFrontEnd front_end;
    front_end.then([&clock, &c] { clock.jump(c.pause); }).type(" ");
    const rt::HeadlessRun run = wait(c.seconds, front_end);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_GE(front_end.idle_polls(), 2) << "the pause held the wait";
    // The readings are a tick apart from the raw time at most.
    const int last = clock.readings();
    ASSERT_GE(last, 4);
    EXPECT_GE(clock.time_of(last) - c.start, c.seconds - kTick);
    EXPECT_LT(clock.time_of(last - 1) - c.start, c.seconds + kTick);
  }
}

TEST_F(WaitSeconds, APendingErrorReturnsAtOnce) {
  TestClock clock(3000);
  bool still_pending = false;
  g_steps = [&still_pending] {
    rt::raise_error(rt::kIllegalFunctionCall);
    wait_seconds(5);
    still_pending = rt::error_pending();
    rt::clear_error();
  };
  rt::HeadlessFrontEnd front_end;
  rt::run_headless(run_steps, front_end);
  EXPECT_EQ(clock.readings(), 0);
  EXPECT_TRUE(still_pending);
  EXPECT_EQ(wait_start, 0);
}

// On the real clock the polls sleep between readings: a wait of 0.3 s takes
// that long and little processor time.
TEST_F(WaitSeconds, PollsOnTheRealClockDoNotSpin) {
  const auto wall_start = std::chrono::steady_clock::now();
  const std::clock_t cpu_start = std::clock();
  wait(0.3);
  const double wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  const double cpu_s = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  EXPECT_GE(wall_s, 0.3 - 2 * kTick);
  EXPECT_LT(cpu_s, wall_s / 2);
}

}  // namespace
