// The menu program headless: the menu screen, the entry field, the choices,
// the lesson start and Exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/korvane.h"
#include "menu/menu.h"
#include "runtime/keyboard.h"
#include "runtime/program.h"
#include "runtime/screen.h"
#include "tests/support/case_name.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/run_routine.h"
#include "tests/support/screen_probe.h"

namespace {

using test::text_from;

// Runs the menu program headless on top of MenuFixture; capture() decides when the prompt screen
// is copied into at_prompt_.
class MenuTest : public test::MenuFixture {
 protected:
  // The screen as it stood while the program waited for a key, kept so it can still be checked
  // after run_menu has returned.
  rt::Screen at_prompt_;
  // The screen once the program waits for a key: the first empty poll ends
  // the dropping of typed-ahead keys, the second is the wait itself.
  void capture(rt::HeadlessFrontEnd& fe) {
    fe.then([] {}).then([this] { at_prompt_ = rt::screen_snapshot(); });
  }
  std::ptrdiff_t lessons_started() const {
    // Counts the entries in started_folder(); a started lesson appears there by its program name,
    // so a count of 1 means exactly one lesson was started.
    return std::distance(std::filesystem::directory_iterator(started_folder()), {});
  }
};

TEST_F(MenuTest, MenuScreenLayoutAndColours) {
  rt::HeadlessFrontEnd fe;
  capture(fe);
  const rt::HeadlessRun run = run_menu(fe);
  EXPECT_TRUE(run.script_ended);
  const rt::Screen& s = at_prompt_;
  EXPECT_EQ(s.height_px, 350);
  EXPECT_EQ(s.palette[0], 0x0000AAu) << "dark blue background";

  const std::string title = shown_record(89);
  // Centres the title on 80 columns with integer division: for example, a 21-character title gives
  // 40 - 10 = column 30.
  const int title_column = 40 - static_cast<int>(title.size()) / 2;
  EXPECT_EQ(text_from(s, 2, title_column), title);
  EXPECT_EQ(test::cell_foreground(s, 2, title_column), 11);
  // Both frame outlines around the title.
  EXPECT_EQ(s.pixels[8 * 640 + 144], 15);
  EXPECT_EQ(s.pixels[32 * 640 + 496], 15);
  EXPECT_EQ(s.pixels[6 * 640 + 141], 15);
  EXPECT_EQ(s.pixels[34 * 640 + 499], 15);

  EXPECT_EQ(text_from(s, 5, 14), shown_record(90));
  const char* const entries[] = {"2: What is multiplication?", "3: Polynomial multiplication",
                                 "4: Analyzing the problem and the data", "5: D = RT : an introduction",
                                 "6: D = RT : problems", "7: Work problems", "8: Exchange of gifts",
                                 "9: Algorithms / trial and error"};
  // The one-digit entries start at column 14 on rows 7 to 14, and the entries 10 to 12 start one
  // column to the left, at 13, so that every colon lines up.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(text_from(s, 7 + i, 14), entries[i]);
  EXPECT_EQ(text_from(s, 15, 13), "10: Mixture problems");
  EXPECT_EQ(text_from(s, 16, 13), "11: Manipulating units");
  EXPECT_EQ(text_from(s, 18, 13), "12: Exit");
  EXPECT_EQ(test::cell_foreground(s, 18, 13), 14) << "Exit in yellow";
  EXPECT_EQ(test::cell_foreground(s, 7, 14), 15);
  const std::string prompt = shown_record(91);
  EXPECT_EQ(text_from(s, 21, 13), prompt);
  // The entry waits one blank after the prompt, with the cursor shown.
  EXPECT_EQ(s.cursor_row, 21);
  // The field starts one blank after the prompt; for example, a 20-character prompt puts the
  // cursor at column 13 + 20 + 1 = 34.
  EXPECT_EQ(s.cursor_column, 13 + static_cast<int>(prompt.size()) + 1);
  EXPECT_TRUE(s.cursor_visible);
}

struct ChoiceCase {
  std::string keys;     // as key_poll gives them: byte 0 and a scan code for an extended key
  const char* started;  // nullptr: no lesson starts
  // How many beeps the run makes: each entry the menu refuses beeps once.
  int beeps;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
  *out << "keys ";
  // Control bytes, including the zero byte of an extended key, print as '^' so that a failing case
  // stays readable.
  for (const char k : c.keys) *out << (k < 32 ? '^' : k);
}

class MenuChoiceTest : public MenuTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(MenuChoiceTest, KeysChooseALessonOrBeepAndAskAgain) {
  const ChoiceCase& c = GetParam();
  // All ten lesson programs exist, so every valid choice can start its lesson instead of failing
  // with an error box.
  for (int n = 1; n <= 10; ++n) add_lesson_program("vq" + std::to_string(n) + ".EXE");
  rt::HeadlessFrontEnd fe;
  fe.type(c.keys);
  // The keys are queued before capture, so at_prompt_ shows the prompt as it stands again after
  // any refused entry.
  capture(fe);
  const rt::HeadlessRun run = run_menu(fe);
  EXPECT_EQ(fe.beeps(), c.beeps);
  if (c.started != nullptr) {
    EXPECT_FALSE(run.script_ended);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(lesson_started(c.started));
    EXPECT_EQ(lessons_started(), 1) << "one lesson only";
  } else {
    EXPECT_TRUE(run.script_ended) << "still at the prompt";
    EXPECT_EQ(lessons_started(), 0);
    // The prompt stands again on the same row with an empty field.
    const std::string prompt = shown_record(91);
    EXPECT_EQ(text_from(at_prompt_, 21, 13), prompt);
    EXPECT_EQ(at_prompt_.cursor_column, 13 + static_cast<int>(prompt.size()) + 1);
  }
}

// Entry numbers do not map to program names in order: 2 starts vq1, but 10 starts vq7 and 11
// starts vq5, so each case pins its own pairing. A leading zero is read through ("05" is 5), and
// each of the three refused entries in the last case beeps once.
INSTANTIATE_TEST_SUITE_P(Choices, MenuChoiceTest,
                         ::testing::Values(ChoiceCase{"05\r", "vq4.EXE", 0}, ChoiceCase{"2\r", "vq1.EXE", 0},
                                           ChoiceCase{"3\r", "vq2.EXE", 0}, ChoiceCase{"4\r", "vq3.EXE", 0},
                                           ChoiceCase{"6\r", "vq6.EXE", 0}, ChoiceCase{"7\r", "vq8.EXE", 0},
                                           ChoiceCase{"8\r", "vq9.EXE", 0}, ChoiceCase{"9\r", "vq10.EXE", 0},
                                           ChoiceCase{"10\r", "vq7.EXE", 0}, ChoiceCase{"11\r", "vq5.EXE", 0},
                                           ChoiceCase{"5G\r", "vq4.EXE", 0},    // G taken, not shown
                                           ChoiceCase{"x-5 \t\r", "vq4.EXE", 0},  // other keys ignored
                                           // Home (scan code 71, a G) and Down (80, a P) ignored
                                           ChoiceCase{std::string("\0G5\0P\r", 6), "vq4.EXE", 0},
                                           ChoiceCase{"4\b3\r", "vq2.EXE", 0},   // backspace: entry 3
                                           ChoiceCase{"\r", nullptr, 1}, ChoiceCase{"0\r", nullptr, 1},
                                           ChoiceCase{"00\r", nullptr, 1}, ChoiceCase{"13\r", nullptr, 1},
                                           ChoiceCase{"99\r", nullptr, 1}, ChoiceCase{"G5\r", nullptr, 1},
                                           ChoiceCase{"\r\r0\r", nullptr, 3}));

TEST_F(MenuTest, EchoShowsDigitsOnlyAndAThirdDigitIsNeitherShownNorTaken) {
  rt::HeadlessFrontEnd fe;
  fe.type("7G3");
  capture(fe);
  run_menu(fe);
  const int field = 13 + static_cast<int>(shown_record(91).size()) + 1;
  // The field takes two keys: G fills the second place without being shown, and 3 is a third key,
  // so only "7" is visible and the cursor stands right after it.
  EXPECT_EQ(text_from(at_prompt_, 21, field), "7");
  EXPECT_EQ(at_prompt_.cursor_column, field + 1);
}

TEST_F(MenuTest, BackspaceAfterHiddenGBlanksTheCellToTheLeft) {
  rt::HeadlessFrontEnd fe;
  fe.type("G\b5");
  capture(fe);
  run_menu(fe);
  const std::string prompt = shown_record(91);
  const int field = 13 + static_cast<int>(prompt.size()) + 1;
  // The backspace removes the hidden G but still moves the cursor one cell left, onto the blank
  // before the field, so the 5 lands there and reads directly after the prompt.
  EXPECT_EQ(test::cell_char(at_prompt_, 21, field - 1), '5') << "one cell further left";
  EXPECT_EQ(text_from(at_prompt_, 21, 13), prompt + "5");
}

TEST_F(MenuTest, KeysTypedWhileTheMenuIsDrawnAreDropped) {
  add_lesson_program("vq4.EXE");
  add_lesson_program("vq8.EXE");
  rt::HeadlessFrontEnd fe;
  fe.type("7\r");
  // These keys are queued before menu_main runs, so they are waiting when the menu first waits for
  // a key and are dropped; vq8 starting, and vq4 not, shows that only the scripted "7\r" was
  // taken.
  const rt::HeadlessRun run = test::run_routine(fe, [] {
    rt::key_deliver_char('5');
    rt::key_deliver_char('\r');
    menu_main();
  });
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(lesson_started("vq8.EXE"));
  EXPECT_FALSE(std::filesystem::exists(started_folder() / "vq4.EXE"));
}

// Keys typed ahead: each group arrives all at once in one wait. Every wait
// for a key drops what is queued when it starts: read_field's (also after a
// beep and after the discussion) and the end prompt's; keys that arrive
// while read_field reads the entry are taken.
struct TypedAheadCase {
  const char* name;
  std::vector<std::string> groups;
  const char* started;  // nullptr: no lesson starts and the end prompt waits
};

void PrintTo(const TypedAheadCase& c, std::ostream* out) { *out << c.name; }

class MenuTypedAheadTest : public MenuTest, public ::testing::WithParamInterface<TypedAheadCase> {};

TEST_P(MenuTypedAheadTest, EachWaitDropsTheKeysQueuedWhenItStarts) {
  const TypedAheadCase& c = GetParam();
  for (int n = 1; n <= 10; ++n) add_lesson_program("vq" + std::to_string(n) + ".EXE");
  rt::HeadlessFrontEnd fe;
  // type_ahead delivers each group all at once during one wait, unlike type, so the keys in a
  // group are already queued when the next wait starts.
  for (const std::string& group : c.groups) fe.type_ahead(group);
  capture(fe);
  const rt::HeadlessRun run = run_menu(fe);
  if (c.started != nullptr) {
    EXPECT_FALSE(run.script_ended);
    EXPECT_TRUE(lesson_started(c.started));
    EXPECT_EQ(lessons_started(), 1) << "one lesson only";
  } else {
    EXPECT_TRUE(run.script_ended) << "the end prompt no longer waits";
    EXPECT_EQ(lessons_started(), 0);
    EXPECT_EQ(text_from(at_prompt_, 25, 1), "Press any key to continue");
  }
}

// In the second case, the empty entry beeps, and the "7\r" queued behind it is dropped by the next
// read_field, so "5\r" picks entry 5. Esc leaves the discussion that choice 1 opens, and the keys
// behind it are dropped the same way. After Exit, the q is dropped by the end prompt, which then
// waits until the script ends.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuTypedAheadTest,
    ::testing::Values(TypedAheadCase{"entry typed ahead whole", {"5\r"}, "vq4.EXE"},
                      TypedAheadCase{"keys behind an invalid choice", {"\r7\r", "5\r"}, "vq4.EXE"},
                      TypedAheadCase{"keys behind Esc in the discussion", {"1\r", "\x1b" "7\r", "5\r"}, "vq4.EXE"},
                      TypedAheadCase{"a key behind Exit", {"12\rq"}, nullptr}),
    [](const auto& info) { return test::case_name(info.param.name); });

TEST_F(MenuTest, ExitClearsTheScreenShowsThePromptAndEndsOnAKey) {
  rt::HeadlessFrontEnd fe;
  // The third digit is not taken, so "123" enters 12, which is Exit; the q typed after capture
  // answers the end prompt.
  fe.type("123\r");
  capture(fe);
  fe.type("q");
  const rt::HeadlessRun run = run_menu(fe);
  EXPECT_FALSE(run.script_ended);
  EXPECT_EQ(run.exit_code, 0);
  const std::string text = rt::screen_text(at_prompt_);
  // screen_text gives 80 characters and a line feed for each row, so its first 24 * 81 characters
  // cover rows 1 to 24, which must hold only blanks and line feeds.
  EXPECT_EQ(text.substr(0, 24 * 81).find_first_not_of(" \n"), std::string::npos) << "cleared";
  EXPECT_EQ(text_from(at_prompt_, 25, 1), "Press any key to continue");
  EXPECT_EQ(test::cell_foreground(at_prompt_, 25, 1), 15);
  EXPECT_EQ(test::cell_background(at_prompt_, 25, 1), 0);
}

TEST_F(MenuTest, FailedLessonStartReportsLine17AndYesAsksAgain) {
  rt::HeadlessFrontEnd fe;
  // With no lesson programs added, starting entry 5 fails with the error box checked below;
  // answering yes returns to the prompt, where "12\r" picks Exit and the blank answers the end
  // prompt.
  fe.answer_boxes({true}).type("5\r");
  capture(fe);
  fe.type("12\r ");
  const rt::HeadlessRun run = run_menu(fe);
  ASSERT_EQ(fe.boxes().size(), 1u);
  EXPECT_EQ(fe.boxes()[0].title, "Unhandled Error #53 - VQ0.EXE");
  EXPECT_EQ(fe.boxes()[0].text, "Line: 17 (in main module)\nFile not found\nContinue?");
  EXPECT_EQ(text_from(at_prompt_, 18, 13), "12: Exit") << "the menu is still there";
  EXPECT_EQ(at_prompt_.cursor_column, 13 + static_cast<int>(shown_record(91).size()) + 1);
  EXPECT_FALSE(run.script_ended);
  EXPECT_EQ(run.exit_code, 0);
}

TEST_F(MenuTest, FailedLessonStartAndNoEndsAtOnce) {
  rt::HeadlessFrontEnd fe;
  // Answering no to the error box ends the run at once, with exit code 0 and without the end
  // prompt.
  fe.answer_boxes({false}).type("9\r");
  const rt::HeadlessRun run = run_menu(fe);
  EXPECT_FALSE(run.script_ended);
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_EQ(fe.boxes().size(), 1u);
}

TEST_F(MenuTest, ClosingTheWindowAtThePromptEndsWithoutTheEndPrompt) {
  rt::HeadlessFrontEnd fe;
  // Closing the window while the field holds "1" ends the run, and row 25 stays empty because the
  // end prompt is never shown.
  fe.type("1").close_window();
  const rt::HeadlessRun run = run_menu(fe);
  EXPECT_FALSE(run.script_ended);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(text_from(rt::screen_snapshot(), 25, 1), "");
}

TEST_F(MenuTest, MissingDataFileIsReportedByTheRecordReader) {
  // Run from the program folder itself, the record reader cannot reach its data file and reports
  // Path not found; answering no ends the run with exit code 0.
  std::filesystem::current_path(program_folder_.path());
  rt::HeadlessFrontEnd fe;
  fe.answer_boxes({false});
  const rt::HeadlessRun run = run_menu(fe);
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_EQ(fe.boxes().size(), 1u);
  EXPECT_EQ(fe.boxes()[0].text, "Line: 47 (in KORVANE)\nPath not found\nContinue?");
}

}  // namespace
