#include "runtime/window_thread_forks.h"

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <mutex>
#include <string>

namespace rt {
namespace {

// A child is a copy of the thread that forked: it finds this flag as that
// thread had it.
thread_local bool t_forks_end_with_process = false;
std::atomic<pid_t> g_process{0};
std::atomic<pid_t> g_forking_thread{0};
std::once_flag g_handler_registered;

// Runs in every forked child, where only system calls are safe.
void in_forked_child() {
  if (!t_forks_end_with_process) return;
  // The kernel sends the signal when the thread that forked ends, which the
  // window thread does only with the process.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // We may have ended between the fork and the line above.
  if (getppid() != g_process.load()) _exit(0);
}

}  // namespace

void end_forks_of_this_thread_with_process() {
  g_process.store(getpid());
  g_forking_thread.store(gettid());
  t_forks_end_with_process = true;
  std::call_once(g_handler_registered, [] { pthread_atfork(nullptr, nullptr, in_forked_child); });
}

bool a_fork_of_that_thread_runs() {
  const pid_t thread = g_forking_thread.load();
  if (thread == 0) return false;
  std::ifstream children("/proc/self/task/" + std::to_string(thread) + "/children");
  pid_t child = 0;
  return static_cast<bool>(children >> child);
}

}  // namespace rt
