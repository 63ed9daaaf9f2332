#include "runtime/end_signals.h"

#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>
#include <utility>

namespace rt {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch lock-free atomics");
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler may only touch lock-free atomics");

// The first end signal that came (0: none yet). The handler does only what
// is safe in a signal handler: it notes the signal and posts the semaphore
// (sem_post is async-signal-safe) that the watch's thread waits on.
std::atomic<int> g_end_signal{0};
sem_t g_end_posted;
std::atomic<bool> g_caught{false};
// Set once the watch's thread runs. Until then (and for good where it could
// not start, memory being short) an end signal ends the process at once,
// with the exit code of an ordinary end: nothing else would act on it.
std::atomic<bool> g_watch_runs{false};

void on_end_signal(int signal) {
  if (!g_watch_runs.load()) _exit(0);
  const int saved_errno = errno;
  int none = 0;
  if (g_end_signal.compare_exchange_strong(none, signal)) sem_post(&g_end_posted);
  errno = saved_errno;
}

bool ignored(int signal) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

}  // namespace

void catch_end_signals() {
  if (g_caught.exchange(true)) return;
  sem_init(&g_end_posted, 0, 0);
  struct sigaction action {};
  action.sa_handler = on_end_signal;
  // System calls that the signal interrupts on other threads go on.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int signal : kEndSignals) {
    if (!ignored(signal)) sigaction(signal, &action, nullptr);
  }
}

void watch_end_signals(std::function<void(int signal)> on_end_signal_caught) {
  // Caught before the thread starts, so that no signal finds the default
  // action (death by the signal) even where the thread cannot start.
  catch_end_signals();
  std::thread([on_end_signal_caught = std::move(on_end_signal_caught)] {
    while (sem_wait(&g_end_posted) != 0 && errno == EINTR) {
    }
    on_end_signal_caught(g_end_signal.load());
  }).detach();
  g_watch_runs.store(true);
}

}  // namespace rt
