#include "runtime/errors.h"

#include <atomic>
#include <chrono>
#include <string>

#include "runtime/front_end.h"
#include "runtime/keyboard.h"
#include "runtime/program.h"

namespace rt {
namespace {

// Written and read on the program thread only; atomic so that a front-end
// may look at it for diagnostics.
std::atomic<int> g_pending_error{0};

}  // namespace

const char* error_text(int code) {
  switch (code) {
    case kIllegalFunctionCall: return "Illegal function call";
    case kSubscriptOutOfRange: return "Subscript out of range";
    case kBadFileNameOrNumber: return "Bad file name or number";
    case kFileNotFound: return "File not found";
    case kFileAlreadyOpen: return "File already open";
    case kInputPastEndOfFile: return "Input past end of file";
    case kDeviceUnavailable: return "Device unavailable";
    case kPermissionDenied: return "Permission denied";
    case kPathFileAccessError: return "Path/File access error";
    case kPathNotFound: return "Path not found";
    default: return "Unprintable error";
  }
}

namespace detail {
std::atomic<bool> check_needed{true};
}

void raise_error(int code) {
  detail::check_needed.store(true, std::memory_order_relaxed);
  int none = 0;
  // The first error of a step is the one reported; operations do nothing
  // while it is pending, so a second one is rare (an index check).
  g_pending_error.compare_exchange_strong(none, code);
}

bool error_pending() { return g_pending_error.load(std::memory_order_relaxed) != 0; }
int pending_error() { return g_pending_error.load(std::memory_order_relaxed); }
void clear_error() { g_pending_error.store(0); }

std::string error_box_title(int code) {
  return "Unhandled Error #" + std::to_string(code) + " - " + program_name();
}

std::string error_box_text(int code, int line, const char* unit) {
  return "Line: " + std::to_string(line) + " (in " + unit + ")\n" + error_text(code) +
         "\nContinue?";
}

void detail::statement_check_slow(int line, const char* unit) {
  using namespace std::chrono_literals;
  // Cleared before the states are read: an event that comes after this sets
  // the flag again.
  detail::check_needed.store(false);
  // A paused program holds here until the next key, which only ends the pause.
  while (program_paused()) {
    if (close_requested()) throw ProgramExit{0};
    if (FrontEnd* fe = front_end()) {
      fe->idle_wait(10ms);
    } else {
      wait_for_input(10ms);
    }
  }
  if (close_requested()) {
    detail::check_needed.store(true);
    throw ProgramExit{0};
  }
  const int code = pending_error();
  if (code == 0) return;
  FrontEnd* fe = front_end();
  const bool yes = fe != nullptr && fe->ask_yes_no(error_box_title(code), error_box_text(code, line, unit));
  if (!yes) throw ProgramExit{0};
  clear_error();
}

}  // namespace rt
