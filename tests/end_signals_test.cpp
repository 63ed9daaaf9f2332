// End signals: SIGTERM, SIGINT and SIGHUP each reach the watch's callback,
// once and on the watch's own thread, instead of killing the process; a
// signal that was ignored before the watch began stays ignored.
#include "runtime/end_signals.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"

namespace {

std::string signal_name(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return std::to_string(signal);
  }
}

struct Case {
  const char* what;
  int ignored_before;  // 0: none
  std::vector<int> sent;
};

// In a child process: the watch, then the signals sent to the process one
// after another. Says which signals the callback saw and on which thread.
std::string seen_by_the_watch(const Case& c) {
  return test::run_in_child({}, [&] {
    if (c.ignored_before != 0) std::signal(c.ignored_before, SIG_IGN);
    const pid_t test_thread = gettid();
    std::atomic<int> calls{0};
    std::atomic<int> first_signal{0};
    std::atomic<bool> on_its_own_thread{false};
    rt::watch_end_signals([&](int signal) {
      first_signal.store(signal);
      on_its_own_thread.store(gettid() != test_thread);
      calls.fetch_add(1);
    });
    for (const int signal : c.sent) {
      kill(getpid(), signal);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (int i = 0; i < 500 && calls.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Room for a second call that must not come.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (calls.load() == 0) return std::string("no call");
    return signal_name(first_signal.load()) + ", " + std::to_string(calls.load()) + " call" +
           (on_its_own_thread.load() ? ", on the watch's thread" : ", on the signalled thread");
  });
}

TEST(EndSignals, EachReachesTheWatchOnceOnItsOwnThread) {
  const std::vector<Case> cases = {
      {"SIGTERM", 0, {SIGTERM}},
      {"SIGINT", 0, {SIGINT}},
      {"SIGHUP", 0, {SIGHUP}},
      {"SIGTERM, then SIGINT and SIGHUP", 0, {SIGTERM, SIGINT, SIGHUP}},
      {"SIGHUP ignored before the watch, then SIGHUP and SIGTERM", SIGHUP, {SIGHUP, SIGTERM}},
      {"SIGINT ignored before the watch, then SIGINT and SIGHUP", SIGINT, {SIGINT, SIGHUP}},
  };
  std::string all;
  for (const Case& c : cases) {
    all += c.what;
    all += ": ";
    all += seen_by_the_watch(c);
    all += "\n";
  }
  EXPECT_EQ(all,
            "SIGTERM: SIGTERM, 1 call, on the watch's thread\n"
            "SIGINT: SIGINT, 1 call, on the watch's thread\n"
            "SIGHUP: SIGHUP, 1 call, on the watch's thread\n"
            "SIGTERM, then SIGINT and SIGHUP: SIGTERM, 1 call, on the watch's thread\n"
            "SIGHUP ignored before the watch, then SIGHUP and SIGTERM: SIGTERM, 1 call, on the watch's thread\n"
            "SIGINT ignored before the watch, then SIGINT and SIGHUP: SIGHUP, 1 call, on the watch's thread\n");
}

}  // namespace
