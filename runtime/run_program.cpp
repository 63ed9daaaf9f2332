// The program's entry with a real window: the window and its events on the
// main thread, the program logic on a thread of its own.
#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>

#include "runtime/critical_errors.h"
#include "runtime/front_end.h"
#include "runtime/program.h"
#include "runtime/screen.h"
#include "runtime/sdl_front_end.h"

namespace rt {

namespace {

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
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked != nullptr && name == asked;
}

void log_critical_error(const std::string& name, CriticalError error) {
  std::fprintf(stderr, "%s: %s: %s\n", name.c_str(), critical_error_title(error), critical_error_text(error));
}

// The box of a critical error (stderr has it too, for logs).
void show_critical_error(SdlFrontEnd& window, const std::string& name, CriticalError error) {
  log_critical_error(name, error);
  window.show_critical_error(critical_error_title(error), critical_error_text(error));
}

// Set once the program thread has halted.
std::atomic<bool> g_program_halted{false};

// Closing the window ends the program at its next statement check. A program
// thread that reaches none (a step that waits on the system without end)
// must not keep the process, and with it a window that no longer answers:
// a moment after the close, the process ends anyway, with exit code 0 (the
// system closes its files).
void end_process_if_close_goes_unanswered() {
  using namespace std::chrono_literals;
  wait_for_close_request();
  const auto deadline = std::chrono::steady_clock::now() + 1s;
  while (!g_program_halted.load()) {
    if (std::chrono::steady_clock::now() >= deadline) std::_Exit(0);
    std::this_thread::sleep_for(20ms);
  }
}

}  // namespace

int run_program(int argc, char** argv, MainRoutine main_routine) {
  const char* argv0 = argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : "";
  const std::string name = base_name(argv0);
  if (!enter_program_folder(argv0)) {
    // Relative names then resolve in the start folder; the program's own
    // error reports say what is missing.
    std::fprintf(stderr, "%s: cannot make the program's folder the current folder\n", name.c_str());
  }
  screen_reset();

  // The window surface in plain memory: no GPU driver is loaded, which keeps
  // start-up fast and memory small; scaling a 640 x 350 screen needs no more.
  // SDL starts before the program thread does: its start reads the input
  // method's large tables a byte at a time through stdio, which takes
  // several milliseconds longer once a second thread exists (every read then
  // locks the file).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "%s: cannot open a window: %s\n", name.c_str(), SDL_GetError());
    return 1;
  }
  if (!shows_windows(SDL_GetCurrentVideoDriver())) {
    // SDL falls back to drivers that draw nowhere; a program there would run
    // unseen and never end.
    std::fprintf(stderr, "%s: cannot open a window: no display found\n", name.c_str());
    SDL_Quit();
    return 1;
  }

  int exit_code = 0;
  CriticalError critical_error = CriticalError::none;
  {
    SdlFrontEnd window;
    set_front_end(&window);
    std::atomic<bool> program_ended{false};
    const pid_t window_thread = gettid();
    DivisionFaultWatch division_faults([&](pid_t faulting_thread) {
      if (faulting_thread == window_thread) {
        // The window thread itself is halted: no box can be shown.
        log_critical_error(name, CriticalError::division_by_zero);
        std::_Exit(0);
      }
      program_ended.store(true);
      window.wake();
    });
    // The program starts before the window opens, and the window opens on
    // its first screen (see SdlFrontEnd::open).
    std::thread program_thread([&] {
      try {
        exit_code = run_main_routine(main_routine);
      } catch (const std::exception& failure) {
        // A failure of the platform itself: its own words go to the log, the
        // box names the critical error.
        std::fprintf(stderr, "%s: %s\n", name.c_str(), failure.what());
        critical_error = critical_error_of(failure);
        exit_code = 0;
      }
      program_ended.store(true);
      g_program_halted.store(true);
      window.wake();
    });
    std::string error;
    if (!window.open(error)) {
      // The program ends at its next step; a box it waits for is taken as No.
      window.give_up();
      request_close();
      program_thread.join();
      set_front_end(nullptr);
      std::fprintf(stderr, "%s: cannot open a window: %s\n", name.c_str(), error.c_str());
      SDL_Quit();
      return 1;
    }
    std::thread(end_process_if_close_goes_unanswered).detach();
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
  }
  // No SDL_Quit: see SdlFrontEnd::close. The process ends right after.
  return exit_code;
}

}  // namespace rt
