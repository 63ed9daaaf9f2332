// The runtime without a window, for tests: a script of inputs handed to the
// program one at a time whenever it polls an empty keyboard, scripted answers
// for error boxes, and a record of beeps and boxes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/front_end.h"
#include "runtime/program.h"

namespace rt {

// Thrown when the program waits for input and the script has nothing left.
struct ScriptEnded {};

class HeadlessFrontEnd : public FrontEnd {
 public:
  struct Box {
    std::string title;
    std::string text;
    bool answer = false;
  };

  // Keys written as key_poll gives them, handed over at one empty poll each:
  // each byte is a character key, except that byte 0 and the byte after it
  // are one extended key with that scan code.
  HeadlessFrontEnd& type(std::string_view keys);
  HeadlessFrontEnd& type_extended(std::uint8_t scan_code);
  // Keys that are all in the queue together (typed ahead) at one empty poll.
  HeadlessFrontEnd& type_ahead(std::string_view keys);
  HeadlessFrontEnd& close_window();
  HeadlessFrontEnd& pause();
  // Runs `action` when the program next waits for input (e.g. to look at
  // the screen at that moment).
  HeadlessFrontEnd& then(std::function<void()> action);
  // Answers for the next error boxes, in order; a box with no answer left
  // ends the script (ScriptEnded).
  HeadlessFrontEnd& answer_boxes(std::vector<bool> answers);
  // The seconds of sound that every tone queued reports as queued (0, as
  // without a sound device, unless set).
  HeadlessFrontEnd& report_queued_seconds(double seconds);

  const std::vector<Box>& boxes() const { return boxes_; }
  int beeps() const { return beeps_; }
  // Number of empty key polls seen (how often the program waited).
  int idle_polls() const { return idle_polls_; }

  void idle_wait(std::chrono::milliseconds max_wait) override;
  bool ask_yes_no(const std::string& title, const std::string& text) override;
  void screen_changed() override {}
  double queue_tone(double frequency_hz, double duration_s) override;

 private:
  std::deque<std::function<void()>> script_;
  std::deque<bool> answers_;
  std::vector<Box> boxes_;
  int beeps_ = 0;
  double queued_seconds_ = 0;
  int idle_polls_ = 0;
};

struct HeadlessRun {
  bool script_ended = false;  // the program was still waiting for input
  int exit_code = -1;         // set when the program ended
};

// Resets the runtime (default text screen, empty keyboard, no error, no open
// file, no close request), then runs `main_routine` on the calling thread
// with `front_end` until it ends or the script runs out.
HeadlessRun run_headless(MainRoutine main_routine, HeadlessFrontEnd& front_end);

}  // namespace rt
