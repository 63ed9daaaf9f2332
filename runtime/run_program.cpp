// The program's entry with a real window: the window and its events on the
// main thread, the program logic on a thread of its own.
#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <thread>

#include "runtime/critical_errors.h"
#include "runtime/end_signals.h"
#include "runtime/front_end.h"
#include "runtime/program.h"
#include "runtime/screen.h"
#include "runtime/sdl_front_end.h"
#include "runtime/sdl_library.h"
#include "runtime/sound_library_messages.h"
#include "runtime/video_drivers.h"

namespace rt {

namespace {

using namespace std::chrono_literals;

// How long a program has to halt by itself after its window was closed.
constexpr auto kCloseAnswerWait = 1s;
// How long it has after an end signal (a program ends within a second).
constexpr auto kSignalAnswerWait = 300ms;

// argv[0] without its folder, for messages before the program's name is known.
std::string base_name(const char* path) {
  const std::string text = path == nullptr ? "" : path;
  const auto slash = text.find_last_of("/\\");
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

// False for SDL's video drivers that show nothing on a screen, unless the
// user asked for that driver by name (SDL_VIDEODRIVER).
bool shows_windows(const char* driver) {
  if (driver == nullptr) return false;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked != nullptr && name == asked;
}

// The end signals are caught before anything else of the program runs, even
// before the constructors of the libraries it stands on: from the start they
// end the process with exit code 0, as a close does (end_signals.h). Only
// an executable runs these functions, and only one that has this file.
void catch_end_signals_at_start(int /*argc*/, char** /*argv*/, char** /*environment*/) { catch_end_signals(); }
[[gnu::section(".preinit_array"), gnu::used]] void (*const g_catch_end_signals_at_start)(int, char**, char**) =
    catch_end_signals_at_start;

void log_critical_error(const std::string& name, CriticalError error) {
  std::fprintf(stderr, "%s: %s: %s\n", name.c_str(), critical_error_title(error), critical_error_text(error));
}

// The box of a critical error (stderr has it too, for logs).
void show_critical_error(SdlFrontEnd& window, const std::string& name, CriticalError error) {
  log_critical_error(name, error);
  window.show_critical_error(critical_error_title(error), critical_error_text(error));
}

void log_no_window(const std::string& name, const std::string& error) {
  std::fprintf(stderr, "%s: cannot open a window: %s\n", name.c_str(),
               error.empty() ? "the display refused it" : error.c_str());
}

// Set once the program thread has halted.
std::atomic<bool> g_program_halted{false};
// The exit code of a process whose logic does not halt when asked to: 0
// after a close, 1 where the window could not open.
std::atomic<int> g_forced_exit_code{0};

// Closing the window ends the program at its next statement check. A program
// thread that reaches none (a step that waits on the system without end)
// must not keep the process, and with it a window that no longer answers:
// a moment after the close, the process ends anyway (the system closes its
// files).
void end_process_if_close_goes_unanswered() {
  wait_for_close_request();
  const auto deadline = std::chrono::steady_clock::now() + kCloseAnswerWait;
  while (!g_program_halted.load()) {
    if (std::chrono::steady_clock::now() >= deadline) std::_Exit(g_forced_exit_code.load());
    std::this_thread::sleep_for(20ms);
  }
}

// An end signal ends the program as closing its window does: the program
// at its next statement check, the box as if closed (No, or OK), each with
// exit code 0. What does not end by itself in a moment (a step that never
// ends) the forced end ends.
void end_on_signal(int /*signal*/) {
  request_close();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  std::this_thread::sleep_for(kSignalAnswerWait);
  std::_Exit(0);
}

// A thread of the platform could not start (memory is short), so no
// program step has run: the out-of-memory box over the window, exit code 0;
// where the box cannot be shown, the lines on stderr and exit code 1.
int end_for_want_of_a_thread(SdlFrontEnd& window, const std::string& name, const std::exception& failure) {
  std::fprintf(stderr, "%s: cannot start a thread: %s\n", name.c_str(), failure.what());
  log_critical_error(name, CriticalError::out_of_memory);
  try {
    // The window opens on the start screen once it has waited in vain for
    // the program's first.
    std::string error;
    if (!window.open(error)) {
      log_no_window(name, error);
      return 1;
    }
    window.show_critical_error(critical_error_title(CriticalError::out_of_memory),
                               critical_error_text(CriticalError::out_of_memory));
    window.close();
    return 0;
  } catch (const std::exception& box_failure) {
    std::fprintf(stderr, "%s: cannot show the box: %s\n", name.c_str(),
                 critical_error_text(critical_error_of(box_failure)));
    return 1;
  }
}

// The window thread failed (an exception, memory short): its box where the
// window is open, else the lines on stderr and exit code 1. The program
// thread may be waiting on the window for good, so the process ends here.
[[noreturn]] void end_for_window_failure(SdlFrontEnd& window, bool window_open, const std::string& name,
                                         const std::exception& failure) {
  std::fprintf(stderr, "%s: the window failed: %s\n", name.c_str(), failure.what());
  const CriticalError error = critical_error_of(failure);
  if (window_open) {
    try {
      show_critical_error(window, name, error);
      std::_Exit(0);
    } catch (const std::exception& box_failure) {
      std::fprintf(stderr, "%s: cannot show the box: %s\n", name.c_str(),
                   critical_error_text(critical_error_of(box_failure)));
      std::_Exit(1);
    }
  }
  log_critical_error(name, error);
  std::_Exit(1);
}

// The program's whole life beside its window, once SDL has started; returns
// the exit code.
int run_beside_window(SdlFrontEnd& window, const std::string& name, MainRoutine main_routine) {
  int exit_code = 0;
  CriticalError critical_error = CriticalError::none;
  std::atomic<bool> program_ended{false};
  const auto end_of_program = [&] {
    program_ended.store(true);
    program_ended.notify_all();
    window.wake();
  };
  const pid_t window_thread = gettid();
  std::optional<DivisionFaultWatch> division_faults;
  std::thread program_thread;
  // Every thread starts before the program does, so that a thread that
  // cannot start leaves no program step half done.
  try {
    // The end signals first; where their thread cannot start, they go on
    // ending the process at once (exit code 0) while the out-of-memory box
    // shows.
    watch_end_signals(end_on_signal);
    division_faults.emplace([&](pid_t faulting_thread) {
      if (faulting_thread == window_thread) {
        // The window thread itself is halted: no box can be shown.
        log_critical_error(name, CriticalError::division_by_zero);
        std::_Exit(0);
      }
      end_of_program();
    });
    std::thread(end_process_if_close_goes_unanswered).detach();
    // The program starts before the window opens, and the window opens on
    // its first screen (see SdlFrontEnd::open).
    program_thread = std::thread([&] {
      try {
        exit_code = run_main_routine(main_routine);
      } catch (const std::exception& failure) {
        // A failure of the platform itself: its own words go to the log, the
        // box names the critical error.
        std::fprintf(stderr, "%s: %s\n", name.c_str(), failure.what());
        critical_error = critical_error_of(failure);
        exit_code = 0;
      }
      g_program_halted.store(true);
      end_of_program();
    });
  } catch (const std::exception& failure) {
    return end_for_want_of_a_thread(window, name, failure);
  }

  bool window_open = false;
  try {
    std::string error;
    if (!window.open(error)) {
      log_no_window(name, error);
      // The program ends at its next step; a box it waits for is taken as
      // No. A program that never reaches one is ended with the exit code of
      // a window that could not open.
      window.give_up();
      g_forced_exit_code.store(1);
      request_close();
      program_ended.wait(false);
      if (division_fault_caught()) {
        // The faulting thread stays halted in the signal handler and cannot
        // be joined.
        log_critical_error(name, CriticalError::division_by_zero);
        std::_Exit(1);
      }
      program_thread.join();
      if (critical_error != CriticalError::none) log_critical_error(name, critical_error);
      set_front_end(nullptr);
      return 1;
    }
    window_open = true;
    window.run_events(program_ended);
    if (division_fault_caught()) {
      // The faulting thread stays halted in the signal handler and cannot be
      // joined: the process ends here, at once.
      show_critical_error(window, name, CriticalError::division_by_zero);
      window.close();
      std::_Exit(0);
    }
    program_thread.join();
    if (critical_error != CriticalError::none) show_critical_error(window, name, critical_error);
    set_front_end(nullptr);
    window.close();
  } catch (const std::exception& failure) {
    end_for_window_failure(window, window_open, name, failure);
  }
  return exit_code;
}

}  // namespace

int run_program(int argc, char** argv, MainRoutine main_routine) {
  const char* argv0 = argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : "";
  const std::string name = base_name(argv0);
  try {
    if (!enter_program_folder(argv0)) {
      // Relative names then resolve in the start folder; the program's own
      // error reports say what is missing.
      std::fprintf(stderr, "%s: cannot make the program's folder the current folder\n", name.c_str());
    }
    screen_reset();
    // While the process has its one thread: the environment is ours to change.
    send_sound_server_log_to_system_log();

    // Without a display named, SDL would try every driver it has, and the
    // libraries of some write to our stderr on the way.
    const std::optional<std::string> drivers = video_drivers([](const char* variable) { return std::getenv(variable); });
    if (drivers && drivers->empty()) {
      log_no_window(name, "no display found");
      return 1;
    }
    std::string error;
    if (!load_sdl(error)) {
      log_no_window(name, error);
      return 1;
    }
    if (drivers) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers->c_str());
    // The window surface in plain memory: no GPU driver is loaded, which
    // keeps start-up fast and memory small; scaling a 640 x 350 screen needs
    // no more. SDL starts before any thread of ours does: its start reads
    // the input method's large tables a byte at a time through stdio, which
    // takes several milliseconds longer once a second thread exists (every
    // read then locks the file).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The end signals are ours to handle (watch_end_signals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      log_no_window(name, SDL_GetError());
      return 1;
    }
    if (!shows_windows(SDL_GetCurrentVideoDriver())) {
      // SDL falls back to drivers that draw nowhere; a program there would
      // run unseen and never end.
      log_no_window(name, "no display found");
      SDL_Quit();
      return 1;
    }
    SdlFrontEnd window;
    set_front_end(&window);
    // No SDL_Quit after this: see SdlFrontEnd::close. The process ends right
    // after.
    return run_beside_window(window, name, main_routine);
  } catch (const std::exception& failure) {
    // Before the window could be made (memory short): nothing can show a box.
    const CriticalError error = critical_error_of(failure);
    log_critical_error(name, error);
    log_no_window(name, critical_error_text(error));
    return 1;
  }
}

}  // namespace rt
