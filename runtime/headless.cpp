/*
 * Implements the scripted test front-end. The builder methods append closures to script_ or
 * answers to answers_ and return the front-end for chaining. idle_wait runs one closure per empty
 * key poll, and ask_yes_no uses up one answer per box. run_headless resets the runtime, installs
 * the front-end, runs the program and turns its normal end, a ProgramExit or a ScriptEnded into a
 * HeadlessRun.
 */
#include "runtime/headless.h"

#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"

namespace rt {

HeadlessFrontEnd& HeadlessFrontEnd::type(std::string_view keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto key = static_cast<std::uint8_t>(keys[i]);
    // A 0 at the very end, with no byte after it, is delivered as character 0 instead.
    if (key == 0 && i + 1 < keys.size()) {
      type_extended(static_cast<std::uint8_t>(keys[++i]));
    } else {
      // Each key is its own script step, so each one is handed over at a separate empty poll.
      script_.push_back([key] { key_deliver_char(key); });
    }
  }
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::type_extended(std::uint8_t scan_code) {
  script_.push_back([scan_code] { key_deliver_extended(scan_code); });
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::type_ahead(std::string_view keys) {
  // The closure holds its own copy of the keys, so the caller's view need not outlive this call.
  script_.push_back([text = std::string(keys)] {
    for (const char key : text) key_deliver_char(static_cast<std::uint8_t>(key));
  });
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::close_window() {
  script_.push_back([] { request_close(); });
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::pause() {
  script_.push_back([] { key_deliver_pause(); });
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::then(std::function<void()> action) {
  script_.push_back(std::move(action));
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::answer_boxes(std::vector<bool> answers) {
  answers_.insert(answers_.end(), answers.begin(), answers.end());
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::report_queued_seconds(double seconds) {
  queued_seconds_ = seconds;
  return *this;
}

void HeadlessFrontEnd::idle_wait(std::chrono::milliseconds /*max_wait*/) {
  // Counted before the possible throw, so the poll that finds the script empty is included.
  ++idle_polls_;
  if (script_.empty()) throw ScriptEnded{};
  // Popped before it runs, so an action that adds steps appends them after the remaining ones.
  auto next = std::move(script_.front());
  script_.pop_front();
  next();
}

bool HeadlessFrontEnd::ask_yes_no(const std::string& title, const std::string& text) {
  if (answers_.empty()) {
    // The unanswered box is still recorded, with answer false, before the run ends.
    boxes_.push_back({title, text, false});
    throw ScriptEnded{};
  }
  const bool answer = answers_.front();
  answers_.pop_front();
  boxes_.push_back({title, text, answer});
  return answer;
}

double HeadlessFrontEnd::queue_tone(double /*frequency_hz*/, double /*duration_s*/) {
  ++beeps_;
  return queued_seconds_;
}

HeadlessRun run_headless(MainRoutine main_routine, HeadlessFrontEnd& front_end) {
  screen_reset();
  keyboard_reset();
  clear_error();
  file_close_all();
  reset_close_request();
  set_front_end(&front_end);
  HeadlessRun run;
  try {
    main_routine();
    // A normal return from the main routine counts as exit code 0.
    run.exit_code = 0;
  } catch (const ProgramExit& exit) {
    run.exit_code = exit.code;
  } catch (const ScriptEnded&) {
    run.script_ended = true;
  }
  set_front_end(nullptr);
  // Files are closed and the error is cleared again, so the next run starts from the same state.
  file_close_all();
  clear_error();
  return run;
}

}  // namespace rt
