// What the runtime needs from whatever shows the screen: a real window, or the
// headless front-end of the tests. Calls come from the program thread.
#pragma once

#include <chrono>
#include <string>

namespace rt {

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // key_poll found no key: wait briefly for input (a window) or feed the next
  // scripted input (tests). Returns within about `max_wait`.
  virtual void idle_wait(std::chrono::milliseconds max_wait) = 0;
  // The error report: a Yes/No box; true for Yes. Blocks until answered.
  virtual bool ask_yes_no(const std::string& title, const std::string& text) = 0;
  // Something was drawn, or the screen changed size.
  virtual void screen_changed() = 0;
  // Queues a square-wave tone; returns the seconds of sound now queued
  // (0 when there is no audio device).
  virtual double queue_tone(double frequency_hz, double duration_s) = 0;
};

// The front-end in use (nullptr: none; runtime operations then act silently).
void set_front_end(FrontEnd* front_end);
FrontEnd* front_end();

}  // namespace rt
