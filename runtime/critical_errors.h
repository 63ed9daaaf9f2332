// Critical errors of the platform: failures that are no numbered run-time
// error of the program, such as exhausted memory or a division fault. They
// ask nothing: a box with an OK button, then the process ends with exit
// code 0.
#pragma once

#include <sys/types.h>

#include <exception>
#include <functional>
#include <thread>

namespace rt {

enum class CriticalError {
  none,
  out_of_memory,     // memory, or a thread's stack, could not be had
  division_by_zero,  // an instruction raised the division-fault signal (SIGFPE)
  internal,          // any other exception escaped
};

// The critical error of an exception that escaped the program logic or the
// window thread.
CriticalError critical_error_of(const std::exception& failure);

// The box's title and text, e.g. "Critical Error #1" and "Out of memory".
const char* critical_error_title(CriticalError error);
const char* critical_error_text(CriticalError error);

// Catches the division-fault signal from now on, on every thread. Part of
// the start of every main routine. While a DivisionFaultWatch exists, a
// fault halts the faulting thread for good and hands over to the watch;
// without one, the signal's default action ends the process. The signal
// sent from outside (kill -FPE) is no fault of ours: its default action
// ends the process, watch or not.
void install_division_fault_handler();

// True once a division fault has been caught under a watch.
bool division_fault_caught();

// Waits, on a thread of its own, for a division fault and then calls
// `on_fault` there with the id (gettid) of the faulting thread, which stays
// halted. One watch at a time.
class DivisionFaultWatch {
 public:
  explicit DivisionFaultWatch(std::function<void(pid_t faulting_thread)> on_fault);
  ~DivisionFaultWatch();
  DivisionFaultWatch(const DivisionFaultWatch&) = delete;
  DivisionFaultWatch& operator=(const DivisionFaultWatch&) = delete;

 private:
  std::thread watcher_;
};

}  // namespace rt
