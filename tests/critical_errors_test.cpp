// Critical errors: which exception gives which box, and the division fault's
// hand-over from the faulting thread to the watch.
#include "runtime/critical_errors.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

namespace {

std::string box_of(rt::CriticalError error) {
  return std::string(rt::critical_error_title(error)) + ": " + rt::critical_error_text(error);
}

std::string box_of(const std::exception& failure) { return box_of(rt::critical_error_of(failure)); }

TEST(CriticalErrors, EachEscapingExceptionGetsItsBox) {
  std::string all;
  all += box_of(std::bad_alloc()) + "\n";
  all += box_of(std::bad_array_new_length()) + "\n";
  all += box_of(std::length_error("vector")) + "\n";
  // A thread that could not start (its stack is memory), memory refused.
  all += box_of(std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again))) + "\n";
  all += box_of(std::system_error(std::make_error_code(std::errc::not_enough_memory))) + "\n";
  all += box_of(std::system_error(std::make_error_code(std::errc::invalid_argument))) + "\n";
  all += box_of(std::runtime_error("anything")) + "\n";
  all += box_of(rt::CriticalError::division_by_zero) + "\n";
  EXPECT_EQ(all,
            "Critical Error #1: Out of memory\n"
            "Critical Error #1: Out of memory\n"
            "Critical Error: Internal error\n"
            "Critical Error #1: Out of memory\n"
            "Critical Error #1: Out of memory\n"
            "Critical Error: Internal error\n"
            "Critical Error: Internal error\n"
            "Critical Error: Division by zero\n");
}

// A division that reaches the processor: the sanitizer build would check it
// itself, and an optimiser that saw the divisor could fold it away.
__attribute__((no_sanitize("integer-divide-by-zero"), noinline)) int divide(int dividend, int divisor) {
  return dividend / divisor;
}

void divide_by_zero() {
  volatile int zero = 0;
  volatile int result = divide(1000, zero);
  static_cast<void>(result);
}

// A child that the signal is to end writes no core file.
void no_core_file() {
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
}

std::atomic<pid_t> g_dividing_thread{0};
std::atomic<bool> g_went_on{false};

void divide_by_zero_on_a_thread() {
  std::thread([] {
    g_dividing_thread.store(gettid());
    divide_by_zero();
    g_went_on.store(true);
  }).detach();
}

// The CPU time that the process has used so far.
std::chrono::nanoseconds process_cpu_time() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// In a child process: a watch, then a division by zero on another thread.
// The watch reports the faulting thread, whether it went on after the fault
// and whether it burns the processor meanwhile (a handler that returned
// would run the faulting instruction again and again), then ends the child.
void fault_under_a_watch() {
  rt::install_division_fault_handler();
  rt::DivisionFaultWatch watch([](pid_t faulting_thread) {
    const bool same_thread = faulting_thread == g_dividing_thread.load();
    std::fprintf(stderr, "fault caught: %s thread, caught flag %d; ", same_thread ? "the dividing" : "another",
                 rt::division_fault_caught() ? 1 : 0);
    // The faulting thread stays halted: it never reaches its next step, and
    // waits without using the processor (a fifth of the time at most, which
    // a busy machine leaves any thread that spins).
    const auto cpu_before = process_cpu_time();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const bool idle = process_cpu_time() - cpu_before < std::chrono::milliseconds(100);
    std::fprintf(stderr, "went on: %s; %s\n", g_went_on.load() ? "yes" : "no",
                 idle ? "idle" : "burns the processor");
    std::_Exit(0);
  });
  divide_by_zero_on_a_thread();
  std::this_thread::sleep_for(std::chrono::seconds(60));
  std::_Exit(3);  // the watch never heard of the fault
}

TEST(DivisionFaultDeathTest, UnderAWatchTheFaultingThreadHaltsAndTheWatchIsCalled) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(fault_under_a_watch(), testing::ExitedWithCode(0),
              "fault caught: the dividing thread, caught flag 1; went on: no; idle");
}

TEST(DivisionFaultDeathTest, WithoutAWatchTheSignalEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        no_core_file();
        rt::install_division_fault_handler();
        divide_by_zero();
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGFPE), "");
}

TEST(DivisionFaultDeathTest, AnEndedWatchNoLongerCatches) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        no_core_file();
        rt::install_division_fault_handler();
        { rt::DivisionFaultWatch watch([](pid_t) { std::_Exit(0); }); }
        divide_by_zero();
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGFPE), "");
}

// A SIGFPE that a process sends (kill -FPE from outside, a thread's own
// raise, sigqueue) is no division fault: the watch never hears of it, and
// the signal's default action ends the process.
TEST(DivisionFaultDeathTest, TheSignalSentByAProcessIsNoDivisionFault) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Sender {
    const char* how;
    void (*send)();
  };
  const Sender senders[] = {
      {"kill", [] { kill(getpid(), SIGFPE); }},
      {"raise", [] { raise(SIGFPE); }},
      {"sigqueue", [] { sigqueue(getpid(), SIGFPE, sigval{}); }},
  };
  for (const Sender& sender : senders) {
    SCOPED_TRACE(sender.how);
    EXPECT_EXIT(
        {
          no_core_file();
          rt::install_division_fault_handler();
          rt::DivisionFaultWatch watch([](pid_t) {
            std::fprintf(stderr, "taken as a division fault\n");
            std::_Exit(0);
          });
          sender.send();
          std::this_thread::sleep_for(std::chrono::seconds(10));
          std::_Exit(3);
        },
        testing::KilledBySignal(SIGFPE), "");
  }
}

}  // namespace
