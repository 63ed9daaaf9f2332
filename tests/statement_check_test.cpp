// The per-step check: the error box, its answers, the pause and the closed
// window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/headless.h"
#include "runtime/keyboard.h"
#include "runtime/program.h"

namespace {

// Counts the steps taken after each check, so the test can see how far the program got.
int g_steps_done = 0;

// Each raised error stays pending until the check that follows it, which shows the box; answering
// no ends the program before the next increment.
void failing_step_then_more() {
  g_steps_done = 0;
  rt::raise_error(rt::kFileNotFound);
  rt::statement_check(17);
  ++g_steps_done;
  rt::raise_error(rt::kInputPastEndOfFile);
  rt::statement_check(51, "KORVANE");
  ++g_steps_done;
}

TEST(StatementCheck, ErrorBoxTextAndBothAnswers) {
  rt::set_program_identity("/tmp", "VQ0.EXE");
  struct Case {
    std::vector<bool> answers;
    int steps_done;
  };
  // Yes then yes runs both steps; yes then no stops after one; a first no stops at once, with no
  // second box.
  const Case cases[] = {{{true, true}, 2}, {{true, false}, 1}, {{false}, 0}};
  for (const Case& c : cases) {
    rt::HeadlessFrontEnd fe;
    fe.answer_boxes(c.answers);
    const rt::HeadlessRun run = rt::run_headless(failing_step_then_more, fe);
    EXPECT_FALSE(run.script_ended);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(g_steps_done, c.steps_done);
    ASSERT_EQ(fe.boxes().size(), c.answers.size());
    // The number comes from the error, and the module is "main module" when the check names none.
    EXPECT_EQ(fe.boxes()[0].title, "Unhandled Error #53 - VQ0.EXE");
    EXPECT_EQ(fe.boxes()[0].text, "Line: 17 (in main module)\nFile not found\nContinue?");
    if (c.answers.size() > 1) {
      EXPECT_EQ(fe.boxes()[1].title, "Unhandled Error #62 - VQ0.EXE");
      EXPECT_EQ(fe.boxes()[1].text, "Line: 51 (in KORVANE)\nInput past end of file\nContinue?");
    }
    // Holds even when a no answer ended the run with the error still unhandled.
    EXPECT_FALSE(rt::error_pending());
  }
}

std::string g_polled;
int g_checks_passed = 0;

void poll_three_times_with_checks() {
  g_polled.clear();
  g_checks_passed = 0;
  // The count goes up only when a key arrives, so the loop polls, and passes a check, until it has
  // three.
  for (int i = 0; i < 3;) {
    const std::string key = rt::key_poll();
    rt::statement_check(1);
    ++g_checks_passed;
    if (!key.empty()) {
      g_polled += key;
      ++i;
    }
  }
}

// While paused the program waits round after round, as long as no key comes:
// no check is passed in the meantime.
TEST(StatementCheck, PauseKeyHoldsTheProgramAndItsEndingKeyIsConsumed) {
  std::vector<int> checks_passed_while_paused;
  const auto note = [&checks_passed_while_paused] { checks_passed_while_paused.push_back(g_checks_passed); };
  rt::HeadlessFrontEnd fe;
  // The three notes run while the program is paused; "p" ends the pause and must not reach the
  // program.
  fe.type("a").pause().then(note).then(note).then(note).type("p").type("bc");
  const rt::HeadlessRun run = rt::run_headless(poll_three_times_with_checks, fe);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(g_polled, "abc") << "the key that ended the pause went nowhere";
  ASSERT_EQ(checks_passed_while_paused.size(), 3u);
  EXPECT_EQ(checks_passed_while_paused.front(), checks_passed_while_paused.back()) << "the program went on while paused";
}

TEST(StatementCheck, ClosedWindowEndsTheProgramAtTheNextCheck) {
  rt::HeadlessFrontEnd fe;
  fe.type("a").close_window();
  const rt::HeadlessRun run = rt::run_headless(poll_three_times_with_checks, fe);
  EXPECT_FALSE(run.script_ended);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(g_polled, "a");
  EXPECT_TRUE(fe.boxes().empty());
  // The close request outlives the run, so it is cleared before the next test.
  rt::reset_close_request();
}

void pending_error_while_closed() {
  rt::request_close();
  rt::raise_error(rt::kFileNotFound);
  rt::statement_check(1);
}

// Both the close request and the error are in place before the single check, and the close is the
// one that wins.
TEST(StatementCheck, CloseWinsOverAPendingErrorNoBoxShown) {
  rt::HeadlessFrontEnd fe;
  const rt::HeadlessRun run = rt::run_headless(pending_error_while_closed, fe);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(fe.boxes().empty());
  rt::reset_close_request();
}

}  // namespace
