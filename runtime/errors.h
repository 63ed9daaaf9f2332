// Numbered run-time errors, the per-step check and the error report.
//
// A failing operation raises a numbered error and does nothing further; while
// an error is pending every runtime operation does nothing. After each step
// the program logic calls statement_check, which shows the error box for a
// pending error, holds the logic while the user has paused it, and ends the
// program once the window has been closed.
#pragma once

#include <atomic>
#include <string>

namespace rt {

inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kBadFileNameOrNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kInputPastEndOfFile = 62;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;

// The error's text as the error box shows it ("File not found").
const char* error_text(int code);

// Makes `code` the pending error (the first error of a step is kept).
void raise_error(int code);
bool error_pending();
int pending_error();  // 0 when none
void clear_error();

// Thrown on the program thread to end the program logic; the program's entry
// catches it and ends the process with `code`. Library code never catches it.
struct ProgramExit {
  int code = 0;
};

// The unit name that error reports give for steps of the main routine.
inline constexpr const char* kMainModule = "main module";

// The check after every step. `line` is the step's line in `unit`.
// Reports a pending error ("Line: <line> (in <unit>)"); on No, or when the
// window has been closed, throws ProgramExit{0}.
namespace detail {
// Set whenever the check may have something to do: an error raised, a pause
// or a close request. Lets the check cost one load when nothing happened.
extern std::atomic<bool> check_needed;
void statement_check_slow(int line, const char* unit);
}  // namespace detail
inline void statement_check(int line, const char* unit = kMainModule) {
  if (detail::check_needed.load(std::memory_order_relaxed)) [[unlikely]] detail::statement_check_slow(line, unit);
}

// The box text and title that error_report shows for `code` at `line` of
// `unit`; exposed for tests.
std::string error_box_title(int code);
std::string error_box_text(int code, int line, const char* unit);

}  // namespace rt
