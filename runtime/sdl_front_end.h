// The real window: a FrontEnd that shows the emulated screen in a desktop
// window, turns key presses into PC keys, asks Yes/No boxes and plays tones.
//
// The window belongs to the thread that opened it (the main thread), which
// must run run_events(); the FrontEnd calls come from the program thread,
// which starts before the window opens: a box or a tone it asks for waits
// until the window is open (or give_up() says it never will be).
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "runtime/front_end.h"

namespace rt {

class SdlFrontEnd final : public FrontEnd {
 public:
  SdlFrontEnd();
  ~SdlFrontEnd() override;
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

  // Opens the window on the program's first screen, at that screen's size:
  // once the program thread first waits (for a key, a box or a tone) or has
  // ended, or after 100 ms on what it has drawn by then. Needs the video
  // subsystem initialised on this thread. On failure returns false and
  // describes the cause in `error`.
  bool open(std::string& error);

  // No window will open: a box waiting for it is taken as No, a tone is
  // silent.
  void give_up();

  // The window thread's loop: presents screen changes, delivers keys, shows
  // boxes, until `program_ended` is true (set it, then call wake()).
  void run_events(const std::atomic<bool>& program_ended);

  // Wakes run_events from any thread.
  void wake();

  // A critical error's box with an OK button, over the window; returns once
  // it has been dismissed. Window thread, after run_events.
  void show_critical_error(const std::string& title, const std::string& text);

  // Hides the window for good and closes the sound device; the process is
  // about to end (which takes the window down). Window thread.
  void close();

  void idle_wait(std::chrono::milliseconds max_wait) override;
  bool ask_yes_no(const std::string& title, const std::string& text) override;
  void screen_changed() override;
  double queue_tone(double frequency_hz, double duration_s) override;

 private:
  struct Window;
  std::unique_ptr<Window> window_;
};

}  // namespace rt
