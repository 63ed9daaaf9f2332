// The print rules of the emulated screen: fit test, pending line end at
// column 80, control bytes, scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/headless.h"
#include "runtime/screen.h"
#include "tests/support/run_routine.h"

namespace {

// Fixture for the print tests: every test starts from a reset screen in mode 9, where rows are 14
// pixels high and 80 columns wide, with no error pending.
class PrintTest : public ::testing::Test {
 protected:
  // The error is cleared first because screen calls do nothing while an error is pending, so a
  // leftover error would turn the reset and the mode change into no-ops.
  void SetUp() override {
    rt::clear_error();
    rt::screen_reset();
    rt::screen_mode(9);
  }
  void TearDown() override { rt::clear_error(); }

  // Each row of screen_text takes 81 bytes, its 80 cells and one separator, so row r starts at (r
  // - 1) * 81; row 25, for example, starts at byte 1944.
  static std::string row(int r) { return rt::screen_text(rt::screen_snapshot()).substr(static_cast<std::size_t>((r - 1) * 81), 80); }
  static std::string trimmed_row(int r) {
    std::string text = row(r);
    // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
    // is erased and the result is "".
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // The pending flag is checked as well because column 80 alone cannot tell a cursor placed there
  // from one that has just printed into it.
  static void expect_cursor(int r, int c, bool pending) {
    const rt::Screen s = rt::screen_snapshot();
    EXPECT_EQ(s.cursor_row, r);
    EXPECT_EQ(s.cursor_column, c);
    EXPECT_EQ(s.line_end_pending, pending);
  }
};

// Ten bytes from column 71 fill columns 71 to 80 exactly: the cursor stays on column 80 with the
// line end pending, and the bottom row does not scroll yet.
TEST_F(PrintTest, TextReachingColumn80LeavesPendingLineEndWithoutScrolling) {
  rt::cursor_place(25, 71);
  rt::print_string("0123456789");
  expect_cursor(25, 80, true);
  EXPECT_EQ(trimmed_row(25), std::string(70, ' ') + "0123456789");
  // An empty print leaves it pending; the next text performs it and scrolls.
  rt::print_string("");
  expect_cursor(25, 80, true);
  // The first byte of this print carries out the pending line end, so the bottom row scrolls up to
  // row 24 and X lands in column 1 of row 25.
  rt::print_string("X");
  EXPECT_EQ(trimmed_row(24), std::string(70, ' ') + "0123456789");
  EXPECT_EQ(trimmed_row(25), "X");
  expect_cursor(25, 2, false);
}

TEST_F(PrintTest, CursorPlacementCancelsPendingLineEnd) {
  rt::cursor_place(3, 80);
  rt::print_string("A");
  expect_cursor(3, 80, true);
  // Placing the cursor clears the pending line end, so B goes straight to row 5 and row 4 is never
  // touched.
  rt::cursor_place(5, 1);
  rt::print_string("B");
  EXPECT_EQ(trimmed_row(4), "");
  EXPECT_EQ(trimmed_row(5), "B");
}

// A and B fill columns 79 and 80; C is the next byte in the same print, so the line end happens at
// once and nothing is left pending.
TEST_F(PrintTest, BytePastColumn80WrapsWithinOnePrint) {
  rt::cursor_place(2, 79);
  rt::print_string("ABCD");
  EXPECT_EQ(row(2).substr(78), "AB");
  EXPECT_EQ(trimmed_row(3), "CD");
  expect_cursor(3, 3, false);
}

TEST_F(PrintTest, FitTestMovesTextThatWouldPassColumn80) {
  struct Case {
    int column;
    std::string text;
    int expected_row;
    int expected_column;
  };
  // print_fit only moves the cursor: 71 + 10 - 1 = 80 fits, 72 + 10 - 1 = 81 goes to the next row,
  // and text starting in column 1 stays even when it is longer than 80.
  const Case cases[] = {
      {71, "0123456789", 1, 71},   // fits exactly
      {72, "0123456789", 2, 1},    // one too many: next row
      {1, std::string(90, 'x'), 1, 1},  // column 1: never moved
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column) + " length " + std::to_string(c.text.size()));
    rt::screen_clear();
    rt::cursor_place(1, c.column);
    rt::print_fit(c.text);
    expect_cursor(c.expected_row, c.expected_column, false);
  }
  // With a line end pending the fit test does nothing.
  rt::cursor_place(1, 80);
  rt::print_string("Z");
  rt::print_fit("long text");
  expect_cursor(1, 80, true);
}

TEST_F(PrintTest, ControlBytesActInsteadOfPrinting) {
  struct Case {
    const char* name;
    int start_row;
    int start_column;
    std::string text;
    int expected_row;
    int expected_column;
  };
  // Tab stops lie every 8 columns from column 1 (3 to 9, 9 to 17); both line feed and carriage
  // return go to column 1 of the next row; the arrow bytes stop at the edges, except left from
  // column 1.
  const Case cases[] = {
      {"tab to column 9", 4, 3, "\t", 4, 9},
      {"tab from a stop", 4, 9, "\t", 4, 17},
      {"line feed", 4, 10, "\n", 5, 1},
      {"carriage return", 4, 10, "\r", 5, 1},
      {"home", 4, 10, "\x0b", 1, 1},
      {"right", 4, 10, "\x1c", 4, 11},
      {"right stops at 80", 4, 80, "\x1c", 4, 80},
      {"left", 4, 10, "\x1d", 4, 9},
      {"left from column 1 to the row above", 4, 1, "\x1d", 3, 80},
      {"left at the top left does nothing", 1, 1, "\x1d", 1, 1},
      {"up", 4, 10, "\x1e", 3, 10},
      {"up at the top does nothing", 1, 10, "\x1e", 1, 10},
      {"down", 4, 10, "\x1f", 5, 10},
      {"down at the bottom does nothing", 25, 10, "\x1f", 25, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::screen_clear();
    rt::cursor_place(c.start_row, c.start_column);
    rt::print_string(c.text);
    expect_cursor(c.expected_row, c.expected_column, false);
    // Rows are separated by line feeds, so any byte other than a blank or a line feed means a
    // control byte was drawn as a glyph.
    EXPECT_EQ(rt::screen_text(rt::screen_snapshot()).find_first_not_of(" \n"), std::string::npos) << "nothing shown";
  }
}

// The bell is a pause of a quarter second, silent, and takes no cell.
TEST_F(PrintTest, BellPausesAQuarterSecondWithoutSound) {
  rt::HeadlessFrontEnd front_end;
  std::chrono::steady_clock::duration paused{};
  std::string row2;
  test::run_routine(front_end, [&] {
    rt::screen_mode(9);
    rt::cursor_place(2, 1);
    // The time is taken on the steady clock around the print alone, so the mode change and the
    // cursor placement are not counted in the pause.
    const auto start = std::chrono::steady_clock::now();
    rt::print_string("a\ab");
    paused = std::chrono::steady_clock::now() - start;
    row2 = trimmed_row(2);
  });
  // Only a lower bound is checked, because scheduling can make the pause longer but never shorter.
  EXPECT_GE(paused, std::chrono::milliseconds(250));
  EXPECT_EQ(front_end.beeps(), 0);
  EXPECT_EQ(row2, "ab");
}

TEST_F(PrintTest, FormFeedClearsAndTabBlanksCells) {
  rt::cursor_place(2, 1);
  // The row is filled with As first so that the test can tell cells blanked by the tab from cells
  // that were never touched.
  rt::print_string("AAAAAAAAAAAA");
  rt::cursor_place(2, 1);
  rt::print_string("B\tC");
  // The tab moves from column 2 to column 9 and blanks columns 2 to 8, so C lands in column 9 and
  // columns 10 to 12 keep their As.
  EXPECT_EQ(trimmed_row(2), "B       CAAA");
  rt::print_string("\x0c");
  EXPECT_EQ(rt::screen_text(rt::screen_snapshot()).find_first_not_of(" \n"), std::string::npos);
  expect_cursor(1, 1, false);
}

TEST_F(PrintTest, LineEndOnBottomRowScrollsTheWholeScreen) {
  rt::cursor_place(1, 1);
  rt::print_string("top");
  rt::cursor_place(25, 1);
  // The second argument ends the line after the text; on row 25 that scrolls the whole screen, so
  // "top" leaves row 1 and "bottom" moves up to row 24.
  rt::print_string("bottom", true);
  EXPECT_EQ(trimmed_row(1), "");
  EXPECT_EQ(trimmed_row(24), "bottom");
  EXPECT_EQ(trimmed_row(25), "");
  expect_cursor(25, 1, false);
  // The scrolled pixels moved with the characters: the new bottom row is
  // background only.
  const rt::Screen s = rt::screen_snapshot();
  // Text row 25 covers pixel rows 24 * 14 = 336 to 349 of the 350-pixel screen.
  for (int y = 24 * 14; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ(s.pixels[static_cast<std::size_t>(y * 640 + x)], 0);
  }
}

TEST_F(PrintTest, ScrollingMovesEveryPixelRowOfTheTextRegion) {
  // Every text row different in every pixel row: full blocks and blanks in a
  // pattern of its own, in a colour of its own.
  for (int r = 1; r <= 25; ++r) {
    std::string text;
    // (c + r) % 3 shifts the pattern by one column on each row, and 1 + r % 15 keeps every colour
    // between 1 and 15, so no lit pixel can be mistaken for background 0.
    for (int c = 0; c < 80; ++c) text += (c + r) % 3 == 0 ? ' ' : '\xdb';
    rt::screen_color(1 + r % 15);
    rt::cursor_place(r, 1);
    rt::print_string(text);
  }
  // With the region set to rows 3 to 22, a line end on row 22 scrolls only those rows.
  rt::text_region(3, 22);
  rt::cursor_place(22, 1);
  const rt::Screen before = rt::screen_snapshot();
  rt::print_string("", true);

  // Rows 4 to 22 move up to rows 3 to 21, row 22 turns to background, and
  // the rows outside the region stay.
  constexpr std::ptrdiff_t kRowPx = 640 * 14;
  std::vector<std::uint8_t> expected = before.pixels;
  // kRowPx is one text row in pixels, 640 * 14 = 8960: text rows 4 to 22 are copied onto rows 3 to
  // 21, and then row 22 is cleared.
  std::copy(before.pixels.begin() + 3 * kRowPx, before.pixels.begin() + 22 * kRowPx, expected.begin() + 2 * kRowPx);
  std::fill(expected.begin() + 21 * kRowPx, expected.begin() + 22 * kRowPx, 0);
  const rt::Screen after = rt::screen_snapshot();
  int wrong = 0;
  // Mismatches are counted instead of asserted one by one, so a failure gives a single report.
  for (std::size_t i = 0; i < expected.size(); ++i) wrong += after.pixels[i] != expected[i];
  EXPECT_EQ(wrong, 0) << "pixels that differ";
}

TEST_F(PrintTest, GlyphPixelsTakeForegroundAndCellBackgroundStaysZero) {
  // Lit pixels store the foreground index 14, while background 1 shows only through palette entry
  // 0, which here holds the colour for 1, 0x0000AA.
  rt::screen_color(14, 1);
  rt::cursor_place(1, 1);
  rt::print_string("\xdb");  // full block
  const rt::Screen s = rt::screen_snapshot();
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 8; ++x) ASSERT_EQ(s.pixels[static_cast<std::size_t>(y * 640 + x)], 14);
  }
  // Pixel 8 is the first pixel of cell 2 on the top pixel row; that cell is blank, so it stays 0.
  EXPECT_EQ(s.pixels[8], 0);
  EXPECT_EQ(s.palette[0], 0x0000AAu) << "background 1 shows dark blue through entry 0";
}

TEST_F(PrintTest, BadArgumentsRaiseIllegalFunctionCallAndChangeNothing) {
  struct Case {
    const char* name;
    void (*call)();
  };
  const Case cases[] = {
      {"row 0", [] { rt::cursor_place(0, 1); }},
      {"row 26", [] { rt::cursor_place(26, 1); }},
      {"column 0", [] { rt::cursor_place(1, 0); }},
      {"column 81", [] { rt::cursor_place(1, 81); }},
      {"foreground 16", [] { rt::screen_color(16); }},
      {"foreground -1", [] { rt::screen_color(-1); }},
      {"background 64", [] { rt::screen_color(15, 64); }},
      {"screen mode 3", [] { rt::screen_mode(3); }},
      {"width 40", [] { rt::screen_width(40); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::clear_error();
    // The cursor and the foreground are set before each call so that the test can check the
    // failing call changed neither of them.
    rt::cursor_place(7, 7);
    rt::screen_color(12);
    c.call();
    EXPECT_EQ(rt::pending_error(), rt::kIllegalFunctionCall);
    const rt::Screen s = rt::screen_snapshot();
    EXPECT_EQ(s.cursor_row, 7);
    EXPECT_EQ(s.cursor_column, 7);
    EXPECT_EQ(s.foreground, 12);
    EXPECT_EQ(s.mode, rt::ScreenMode::ega_640x350);
  }
}

// Both ends of both ranges: foreground 0 to 15 and, on this screen, the 64
// colours 0 to 63 that palette entry 0 can show.
TEST_F(PrintTest, ColoursAtTheEndsOfTheirRangesAreTaken) {
  struct Case {
    int foreground;
    int background;
    std::uint32_t entry_0_rgb;
  };
  // Each case first sets colour 7 on 1 so that both values must really change; background 63 puts
  // 0xFFFFFF into palette entry 0.
  for (const Case c : {Case{0, 0, 0x000000u}, Case{15, 63, 0xFFFFFFu}, Case{0, 63, 0xFFFFFFu}, Case{15, 0, 0x000000u}}) {
    SCOPED_TRACE(testing::Message() << "colour " << c.foreground << ", " << c.background);
    rt::screen_color(7, 1);
    rt::screen_color(c.foreground, c.background);
    EXPECT_EQ(rt::pending_error(), 0);
    rt::clear_error();
    const rt::Screen s = rt::screen_snapshot();
    EXPECT_EQ(s.foreground, c.foreground);
    EXPECT_EQ(s.palette[0], c.entry_0_rgb);
  }
}

TEST_F(PrintTest, NothingHappensWhileAnErrorIsPending) {
  rt::cursor_place(3, 3);
  // Once this error is pending, the print, the placement and the clear do nothing, and the error
  // stays kFileNotFound.
  rt::raise_error(rt::kFileNotFound);
  rt::print_string("hidden");
  rt::cursor_place(9, 9);
  rt::screen_clear();
  EXPECT_EQ(rt::pending_error(), rt::kFileNotFound);
  rt::clear_error();
  expect_cursor(3, 3, false);
  EXPECT_EQ(trimmed_row(3), "");
}

TEST(ScreenModes, DefaultTextScreenAndTheSixteenColourScreen) {
  rt::clear_error();
  // screen_reset restores the default screen of 640 by 400 pixels with 16-pixel cells and
  // foreground 7; mode 9 then lowers the screen to 350 pixels with 14-pixel cells.
  rt::screen_reset();
  rt::Screen s = rt::screen_snapshot();
  EXPECT_EQ(s.width_px, 640);
  EXPECT_EQ(s.height_px, 400);
  EXPECT_EQ(s.cell_height_px, 16);
  EXPECT_EQ(s.foreground, 7);
  EXPECT_EQ(s.title, "Untitled");
  rt::screen_mode(9);
  s = rt::screen_snapshot();
  EXPECT_EQ(s.height_px, 350);
  EXPECT_EQ(s.cell_height_px, 14);
  EXPECT_EQ(rt::ega_colour(1), 0x0000AAu);
  EXPECT_EQ(rt::ega_colour(63), 0xFFFFFFu);
  EXPECT_EQ(rt::ega_colour(0x38), 0x555555u);
  EXPECT_EQ(rt::ega_colour(0x3E), 0xFFFF55u);
}

}  // namespace
