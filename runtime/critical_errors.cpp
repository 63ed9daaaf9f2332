#include "runtime/critical_errors.h"

#include <semaphore.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <new>
#include <system_error>

namespace rt {

CriticalError critical_error_of(const std::exception& failure) {
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return CriticalError::out_of_memory;
  // A thread or another resource of the system that could not be had: with
  // an address space limit, a thread's stack is what memory runs out on.
  if (const auto* system_failure = dynamic_cast<const std::system_error*>(&failure)) {
    const std::error_code code = system_failure->code();
    if (code == std::errc::resource_unavailable_try_again || code == std::errc::not_enough_memory) {
      return CriticalError::out_of_memory;
    }
  }
  return CriticalError::internal;
}

const char* critical_error_title(CriticalError error) {
  // Exhausted memory is noticed in one place alone, where an allocation of
  // the program logic fails: the first number of the range.
  return error == CriticalError::out_of_memory ? "Critical Error #1" : "Critical Error";
}

const char* critical_error_text(CriticalError error) {
  switch (error) {
    case CriticalError::out_of_memory: return "Out of memory";
    case CriticalError::division_by_zero: return "Division by zero";
    case CriticalError::internal: return "Internal error";
    case CriticalError::none: break;
  }
  return "";
}

// The division fault, and why the handler does so little.
//
// SIGFPE is raised on the thread whose instruction faulted (in practice the
// program thread), in the middle of whatever it was doing. Returning would
// run the faulting instruction again, and the box cannot be shown from
// there: showing it takes locks and memory, and only the window thread may
// do it. So the handler does only what is safe in a signal handler: it
// records the faulting thread in a lock-free atomic, posts a semaphore
// (sem_post is async-signal-safe) and then waits in pause() for good, so
// that the faulting thread never continues. The watch's thread, blocked in
// sem_wait until then, wakes and hands over to the window thread with
// ordinary code; the window thread shows the box and ends the process,
// since the halted thread can never be joined.
//
// What the window thread touches then (its event queue, the screen's lock)
// is never held by program logic itself, and the runtime's own locked
// sections divide by constants alone, so the halted thread holds nothing the
// box needs.
namespace {

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free,
              "the signal handler may only touch lock-free atomics");

std::atomic<bool> g_watching{false};
std::atomic<pid_t> g_faulting_thread{0};
sem_t g_fault_posted;
std::once_flag g_semaphore_made;

// A fault of an instruction comes with a positive code (FPE_INTDIV...); the
// same signal sent by a process (kill, tgkill, sigqueue) comes with SI_USER,
// SI_TKILL or SI_QUEUE, all 0 or below.
bool raised_by_an_instruction(const siginfo_t* info) { return info != nullptr && info->si_code > 0; }

void on_division_fault(int signal, siginfo_t* info, void* /*context*/) {
  if (!g_watching.load() || !raised_by_an_instruction(info)) {
    // Nobody would show the box, or no division failed: the default action
    // ends the process, once the handler returns (the signal is blocked
    // until then).
    const int saved_errno = errno;
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal, &default_action, nullptr);
    raise(signal);
    errno = saved_errno;
    return;
  }
  pid_t none = 0;
  g_faulting_thread.compare_exchange_strong(none, static_cast<pid_t>(syscall(SYS_gettid)));
  sem_post(&g_fault_posted);
  for (;;) pause();
}

}  // namespace

void install_division_fault_handler() {
  struct sigaction action {};
  action.sa_sigaction = on_division_fault;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
}

bool division_fault_caught() { return g_faulting_thread.load() != 0; }

DivisionFaultWatch::DivisionFaultWatch(std::function<void(pid_t faulting_thread)> on_fault) {
  std::call_once(g_semaphore_made, [] { sem_init(&g_fault_posted, 0, 0); });
  // Posts left from an earlier watch (its stop) must not wake this one.
  while (sem_trywait(&g_fault_posted) == 0) {
  }
  g_faulting_thread.store(0);
  g_watching.store(true);
  watcher_ = std::thread([on_fault = std::move(on_fault)] {
    while (sem_wait(&g_fault_posted) != 0 && errno == EINTR) {
    }
    // Woken by a fault, or by the watch's end.
    if (const pid_t faulting_thread = g_faulting_thread.load(); faulting_thread != 0) on_fault(faulting_thread);
  });
}

DivisionFaultWatch::~DivisionFaultWatch() {
  g_watching.store(false);
  sem_post(&g_fault_posted);
  watcher_.join();
}

}  // namespace rt
