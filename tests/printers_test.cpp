// The text printers: print_wrapped's line cutting, markup and row advance,
// print_centered and print_colored, and the lines their error reports name.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "library/korvane.h"
#include "runtime/errors.h"
#include "runtime/headless.h"
#include "runtime/program.h"
#include "runtime/screen.h"
#include "tests/support/run_routine.h"
#include "tests/support/screen_probe.h"

namespace {

// A text of `length` letters (a different letter at every position, so that
// a cut in the wrong place shows) with blanks at the given 1-based positions.
std::string text_with_blanks(int length, const std::vector<int>& blanks) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
  for (const int position : blanks) text[static_cast<std::size_t>(position - 1)] = ' ';
  return text;
}

std::vector<int> every(int first, int step, int last) {
  std::vector<int> positions;
  for (int p = first; p <= last; p += step) positions.push_back(p);
  return positions;
}

// Bytes first..last (1-based) of a text.
std::string bytes(const std::string& text, int first, int last) {
  return text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

// An 80-column row holding `text` from `column` on.
std::string row_with(int column, const std::string& text) {
  std::string row(80, ' ');
  row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return row;
}

// The foreground of cells first..last of a row, one hex digit each ('.' for a
// cell whose glyph shows no pixel, such as a blank).
std::string colours(const rt::Screen& screen, int row, int first, int last) {
  std::string result;
  for (int column = first; column <= last; ++column) {
    const auto colour = test::cell_foreground(screen, row, column);
    result += colour ? "0123456789abcdef"[*colour] : '.';
  }
  return result;
}

class Printers : public testing::Test {
 protected:
  void SetUp() override { rt::set_program_identity("/", "VQ0.EXE"); }

  // Runs `body` on the menu program's screen (640 x 350, colour 15 on 1,
  // cleared) and returns the screen afterwards.
  rt::Screen run(const std::function<void()>& body) {
    run_ = test::run_routine(front_end_, [&] {
      rt::screen_mode(9);
      rt::screen_width(80);
      rt::screen_color(15, 1);
      rt::screen_clear();
      body();
    });
    EXPECT_EQ(run_.exit_code, 0);
    return rt::screen_snapshot();
  }

  // The lines named by the error boxes shown, in order.
  std::vector<int> box_lines() const {
    std::vector<int> lines;
    for (const auto& box : front_end_.boxes()) {
      EXPECT_EQ(box.text.rfind("Line: ", 0), 0u) << box.text;
      EXPECT_NE(box.text.find(" (in KORVANE)\nIllegal function call\nContinue?"), std::string::npos) << box.text;
      lines.push_back(std::stoi(box.text.substr(6)));
    }
    return lines;
  }

  rt::HeadlessFrontEnd front_end_;
  rt::HeadlessRun run_;
};

// ---- print_wrapped: cutting lines -------------------------------------------

TEST_F(Printers, CutsAtTheLastBlankBeforeTheBreakPosition) {
  const std::string text = text_with_blanks(100, every(12, 12, 96));
  float row = 5;
  const rt::Screen screen = run([&] { print_wrapped(row, 1.0f, text); });
  EXPECT_EQ(row, 6.0f);
  EXPECT_EQ(test::row_text(screen, 5), row_with(1, bytes(text, 1, 71)));
  EXPECT_EQ(test::row_text(screen, 6), row_with(3, bytes(text, 73, 100)));
  EXPECT_EQ(screen.cursor_row, 6);
  EXPECT_EQ(screen.cursor_column, 31);
  EXPECT_EQ(screen.foreground, 15);
}

TEST_F(Printers, AFirstLineEndingInColumn80DoesNotScroll) {
  const std::string text = text_with_blanks(100, every(11, 10, 91));
  float row = 24;
  const rt::Screen screen = run([&] {
    print_wrapped(row, 1.0f, text);
  });
  EXPECT_EQ(row, 25.0f);
  EXPECT_EQ(test::row_text(screen, 24), bytes(text, 1, 80));
  EXPECT_EQ(test::row_text(screen, 25), row_with(3, bytes(text, 82, 100)));
  EXPECT_EQ(test::row_text(screen, 23), std::string(80, ' ')) << "nothing scrolled";
}

TEST_F(Printers, AtColumn14LinesHold67Then65Bytes) {
  const std::string first(67, 'a');
  const std::string second(65, 'b');
  const std::string text = first + " " + second + " " + std::string(10, 'c');
  float row = 10;
  const rt::Screen screen = run([&] { print_wrapped(row, 14.0f, text); });
  EXPECT_EQ(row, 12.0f);
  EXPECT_EQ(test::row_text(screen, 10), row_with(14, first));
  EXPECT_EQ(test::row_text(screen, 11), row_with(16, second));
  EXPECT_EQ(test::row_text(screen, 12), row_with(16, std::string(10, 'c')));
}

TEST_F(Printers, MarkupsInTheWindowWidenTheLine) {
  // Markups at bytes 11-13 (colour 14) and 24-26 (colour 15).
  std::string text = text_with_blanks(105, {10, 23, 36, 46, 56, 66, 76, 86, 96});
  text.replace(10, 3, "\xFA" "14");
  text.replace(23, 3, "\xFA" "15");
  float row = 3;
  const rt::Screen screen = run([&] { print_wrapped(row, 1.0f, text); });
  EXPECT_EQ(row, 4.0f);
  const std::string line1 = bytes(text, 1, 10) + bytes(text, 14, 23) + bytes(text, 27, 85);
  ASSERT_EQ(line1.size(), 79u);
  EXPECT_EQ(test::row_text(screen, 3), row_with(1, line1));
  EXPECT_EQ(colours(screen, 3, 1, 21), "fffffffff.eeeeeeeee.f");
  EXPECT_EQ(colours(screen, 3, 79, 80), "f.");
  EXPECT_EQ(test::row_text(screen, 4), row_with(3, bytes(text, 87, 105)));
  EXPECT_EQ(colours(screen, 4, 3, 4), "ff");
}

TEST_F(Printers, AMarkupAtTheBreakPositionWidensTheLine) {
  // The 0xFA is byte 81, the last of the window: the break position becomes
  // 84, a blank, and the first line holds 80 visible bytes.
  const std::string text = std::string(75, 'a') + " bbbb" + "\xFA" "14" + " dd";
  float row = 1;
  const rt::Screen screen = run([&] { print_wrapped(row, 1.0f, text); });
  EXPECT_EQ(row, 2.0f);
  EXPECT_EQ(test::row_text(screen, 1), std::string(75, 'a') + " bbbb");
  EXPECT_EQ(test::row_text(screen, 2), row_with(3, "dd"));
  EXPECT_EQ(colours(screen, 2, 3, 4), "ee");
}

TEST_F(Printers, RowAdvancesByOneForEveryAddedLine) {
  struct Case {
    std::string text;
    float start_row;
    float end_row;
  };
  const Case cases[] = {
      {"", 7, 7},
      {std::string(80, 'x'), 7, 7},
      {std::string(80, 'x') + " y", 7, 8},
      {text_with_blanks(240, every(10, 10, 230)), 7, 10},
      {text_with_blanks(240, every(10, 10, 230)), 2.5f, 5.5f},
  };
  for (const Case& c : cases) {
    float row = c.start_row;
    run([&] { print_wrapped(row, 1.0f, c.text); });
    EXPECT_EQ(row, c.end_row) << c.text.size() << " bytes from row " << c.start_row;
  }
  EXPECT_TRUE(front_end_.boxes().empty());
}

TEST_F(Printers, AnEmptyTextOnlyPlacesTheCursor) {
  float row = 9;
  const rt::Screen screen = run([&] { print_wrapped(row, 12.0f, ""); });
  EXPECT_EQ(row, 9.0f);
  EXPECT_EQ(screen.cursor_row, 9);
  EXPECT_EQ(screen.cursor_column, 12);
  EXPECT_EQ(test::row_text(screen, 9), std::string(80, ' '));
}

TEST_F(Printers, ATextOfTheFirstLinesWidthEndsInColumn80) {
  float row = 4;
  const rt::Screen screen = run([&] {
    print_wrapped(row, 1.0f, std::string(80, 'x'));
    rt::print_string("Z");  // a pending line end: the next print starts below
  });
  EXPECT_EQ(row, 4.0f);
  EXPECT_EQ(test::row_text(screen, 4), std::string(80, 'x'));
  EXPECT_EQ(test::row_text(screen, 5), row_with(1, "Z"));
}

TEST_F(Printers, TrailingBlankPastTheWidthGivesAnEmptyLastLine) {
  float row = 4;
  const rt::Screen screen = run([&] { print_wrapped(row, 1.0f, std::string(80, 'x') + " "); });
  EXPECT_EQ(row, 5.0f);
  EXPECT_EQ(test::row_text(screen, 4), std::string(80, 'x'));
  EXPECT_EQ(test::row_text(screen, 5), std::string(80, ' '));
  EXPECT_EQ(screen.cursor_row, 5);
  EXPECT_EQ(screen.cursor_column, 3);
}

TEST_F(Printers, BlanksAtTheBreakAreDroppedAndBlanksBeforeItKept) {
  // Blanks at 78 to 83: the break falls on the blank at 81.
  const std::string text = std::string(77, 'a') + "  " + " " + "   " + std::string(5, 'b');
  float row = 1;
  const rt::Screen screen = run([&] {
    print_wrapped(row, 1.0f, text);
    rt::print_string("|");
  });
  EXPECT_EQ(test::row_text(screen, 1), row_with(1, std::string(77, 'a')));
  EXPECT_EQ(screen.cells[77], ' ') << "blanks before the break are printed";
  EXPECT_EQ(test::row_text(screen, 2), row_with(3, "bbbbb|"));
}

TEST_F(Printers, EveryBlankAfterTheBreakIsDropped) {
  // Blanks at 78 to 83: the break falls on the blank at 81, and the two after
  // it must not start the next line, which is cut again.
  const std::string text = std::string(77, 'a') + "      " + std::string(76, 'c') + " dd";
  float row = 1;
  const rt::Screen screen = run([&] { print_wrapped(row, 1.0f, text); });
  EXPECT_EQ(row, 3.0f);
  EXPECT_EQ(test::row_text(screen, 2), row_with(3, std::string(76, 'c')));
  EXPECT_EQ(test::row_text(screen, 3), row_with(3, "dd"));
}

TEST_F(Printers, LeadingBlanksOfAnUnbrokenTextArePrinted) {
  float row = 2;
  const rt::Screen screen = run([&] { print_wrapped(row, 5.0f, "   abc"); });
  EXPECT_EQ(test::row_text(screen, 2), row_with(8, "abc"));
  EXPECT_EQ(screen.cells[80 + 4], ' ');
}

// Only byte 32 is a blank to the cutting: a tab is neither a place to break
// nor dropped after a break, and the print then moves it to the next tab stop.
TEST_F(Printers, ATabIsNoBlankWhereALineIsCut) {
  struct Case {
    const char* name;
    std::string text;
    std::string row1;
    std::string row2;
  };
  const std::string d20(20, 'd');
  const std::string b30(30, 'b');
  const Case cases[] = {
      // The break search passes the tab at byte 62 and stops at the blank at 41.
      {"the break search passes a tab", "x " + std::string(38, 'a') + " " + d20 + "\t" + b30,
       "x " + std::string(38, 'a'), row_with(3, d20 + "  " + b30)},
      // The break falls on the blank at 81; the tab after it stays, as the
      // first byte of the next line.
      {"a tab after the break is kept", std::string(80, 'x') + " \tyy", std::string(80, 'x'), row_with(9, "yy")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float row = 1;
    const rt::Screen screen = run([&] { print_wrapped(row, 1.0f, c.text); });
    EXPECT_EQ(row, 2.0f);
    EXPECT_EQ(test::row_text(screen, 1), row_with(1, c.row1));
    EXPECT_EQ(test::row_text(screen, 2), c.row2);
  }
}

TEST_F(Printers, ControlBytesCountOneColumnAndActOnTheScreen) {
  float row = 3;
  const rt::Screen screen = run([&] { print_wrapped(row, 5.0f, "ab\rcd"); });
  EXPECT_EQ(row, 3.0f) << "a line end inside the text is not counted";
  EXPECT_EQ(test::row_text(screen, 3), row_with(5, "ab"));
  EXPECT_EQ(test::row_text(screen, 4), row_with(1, "cd"));
}

// ---- print_wrapped: words longer than their line ----------------------------

TEST_F(Printers, AWordLongerThanTheLineIsBrokenAtTheLinesWidth) {
  float row = 1;
  const rt::Screen screen = run([&] { print_wrapped(row, 1.0f, std::string(100, 'w')); });
  EXPECT_EQ(row, 2.0f);
  EXPECT_EQ(test::row_text(screen, 1), std::string(80, 'w'));
  EXPECT_EQ(test::row_text(screen, 2), row_with(3, std::string(20, 'w')));
  EXPECT_TRUE(front_end_.boxes().empty());
}

TEST_F(Printers, ALongWordOnContinuationLinesFillsEachLine) {
  float row = 1;
  const rt::Screen screen = run([&] { print_wrapped(row, 14.0f, "x " + std::string(150, 'b')); });
  EXPECT_EQ(row, 4.0f);
  EXPECT_EQ(test::row_text(screen, 1), row_with(14, "x"));
  EXPECT_EQ(test::row_text(screen, 2), row_with(16, std::string(65, 'b')));
  EXPECT_EQ(test::row_text(screen, 3), row_with(16, std::string(65, 'b')));
  EXPECT_EQ(test::row_text(screen, 4), row_with(16, std::string(20, 'b')));
}

TEST_F(Printers, ALongWordKeepsItsMarkupOutOfTheWidth) {
  float row = 1;
  const rt::Screen screen = run([&] { print_wrapped(row, 1.0f, "\xFA" "14" + std::string(100, 'w')); });
  EXPECT_EQ(row, 2.0f);
  EXPECT_EQ(test::row_text(screen, 1), std::string(80, 'w'));
  EXPECT_EQ(colours(screen, 1, 1, 80), std::string(80, 'e'));
  EXPECT_EQ(test::row_text(screen, 2), row_with(3, std::string(20, 'w')));
  EXPECT_EQ(colours(screen, 2, 3, 22), std::string(20, 'e'));
}

TEST_F(Printers, ALongWordIsNotBrokenInsideAMarkup) {
  // The markup at the start widens the break position to 84; the second
  // markup's 0xFA is byte 82, its value bytes 83 and 84.
  const std::string text = "\xFA" "12" + std::string(78, 'w') + "\xFA" "14" + "bbbb";
  float row = 1;
  const rt::Screen screen = run([&] { print_wrapped(row, 1.0f, text); });
  EXPECT_EQ(row, 2.0f);
  EXPECT_EQ(test::row_text(screen, 1), row_with(1, std::string(78, 'w')));
  EXPECT_EQ(colours(screen, 1, 1, 78), std::string(78, 'c'));
  EXPECT_EQ(test::row_text(screen, 2), row_with(3, "bbbb"));
  EXPECT_EQ(colours(screen, 2, 3, 6), "eeee");
  EXPECT_TRUE(front_end_.boxes().empty());
}

TEST_F(Printers, TextAtColumn80WithoutRoomForContinuationLinesEnds) {
  float row = 1;
  front_end_.answer_boxes(std::vector<bool>(10, true));
  run([&] { print_wrapped(row, 80.0f, "abc"); });
  // One byte a line; the continuation lines (column 82) fail to be placed.
  EXPECT_EQ(row, 4.0f);
  EXPECT_EQ(box_lines(), (std::vector<int>{305, 305, 331}));
}

// ---- print_wrapped: markup ----------------------------------------------------

struct MarkupCase {
  const char* name;
  std::string text;
  std::string shown;    // row 1 from column 1
  std::string colours;  // of the shown cells
};

// Test names show the case by its name, not its bytes.
void PrintTo(const MarkupCase& c, std::ostream* out) { *out << c.name; }

class PrintWrappedMarkup : public Printers, public testing::WithParamInterface<MarkupCase> {};

TEST_P(PrintWrappedMarkup, ShowsTheTextInItsColours) {
  const MarkupCase& c = GetParam();
  float row = 1;
  const rt::Screen screen = run([&] { print_wrapped(row, 1.0f, c.text); });
  EXPECT_EQ(test::row_text(screen, 1), row_with(1, c.shown));
  EXPECT_EQ(colours(screen, 1, 1, static_cast<int>(c.colours.size())), c.colours);
  EXPECT_EQ(screen.foreground, 15);
  EXPECT_TRUE(front_end_.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Markup, PrintWrappedMarkup,
    testing::Values(
        MarkupCase{"plain", "Hello", "Hello", "fffff"},
        MarkupCase{"markup_first", "\xFA" "1412: Exit", "12: Exit", "eee.eeee"},
        MarkupCase{"two_markups", "ab\xFA" "04cd\xFA" "15ef", "abcdef", "ff44ff"},
        MarkupCase{"blank_then_digit", "\xFA" " 9nine", "nine", "9999"},
        MarkupCase{"no_digits_is_colour_0", "a\xFA" "xyb", "ab", "f0"},
        MarkupCase{"point_five_rounds_to_even", "a\xFA" ".5b", "ab", "f0"},
        MarkupCase{"digit_and_point", "a\xFA" "3.b", "ab", "f3"},
        MarkupCase{"line_feed_is_no_blank", "a\xFA" "\n5b", "ab", "f0"},
        MarkupCase{"markup_byte_inside_a_markup", "a\xFA\xFA" "1bc", "abc", "f00"},
        MarkupCase{"markup_at_the_end", "ab\xFA" "1", "ab", "ff"},
        MarkupCase{"markup_byte_last", "ab\xFA", "ab", "ff"},
        MarkupCase{"quote_pair", "''Go''", "\"Go\"", "ffff"},
        MarkupCase{"three_apostrophes", "'''", "\"'", "ff"},
        MarkupCase{"four_apostrophes", "''''", "\"\"", "ff"},
        MarkupCase{"quote_pair_inside_a_markup", "a\xFA" "''7b", "ab", "f0"}),
    [](const testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

TEST_F(Printers, MarkupColourCarriesAcrossLineBreaks) {
  const std::string text = "\xFA" "12" + text_with_blanks(100, every(10, 10, 90));
  float row = 1;
  const rt::Screen screen = run([&] { print_wrapped(row, 1.0f, text); });
  EXPECT_EQ(row, 2.0f);
  EXPECT_EQ(colours(screen, 2, 3, 5), "ccc");
  EXPECT_EQ(screen.foreground, 15);
}

TEST_F(Printers, AMarkupByteAmongValueBytesIsNoMarkupOfItsOwn) {
  // 81 visible bytes: the 0xFA after the first one belongs to its markup, so
  // only three bytes are left out of the width and a second line is needed.
  const std::string text = "\xFA\xFA" "1" + std::string(78, 'm') + " xy";
  float row = 1;
  const rt::Screen screen = run([&] { print_wrapped(row, 1.0f, text); });
  EXPECT_EQ(row, 2.0f);
  EXPECT_EQ(test::row_text(screen, 1), row_with(1, std::string(78, 'm')));
  EXPECT_EQ(test::row_text(screen, 2), row_with(3, "xy"));
  EXPECT_EQ(colours(screen, 2, 3, 4), "00");
}

TEST_F(Printers, TheCallersForegroundDoesNotColourTheText) {
  float row = 1;
  const rt::Screen screen = run([&] {
    rt::screen_color(4);
    print_wrapped(row, 1.0f, "ab");
  });
  EXPECT_EQ(colours(screen, 1, 1, 2), "ff");
}

TEST_F(Printers, QuotePairsCountOneColumnWhenMeasured) {
  // 78 letters and two pairs: 80 columns once replaced, so one line.
  const std::string text = "''" + std::string(78, 'q') + "''";
  float row = 1;
  const rt::Screen screen = run([&] { print_wrapped(row, 1.0f, text); });
  EXPECT_EQ(row, 1.0f);
  // Appended, not "\"" + std::string: GCC 12 at -O3 warns falsely (-Wrestrict).
  EXPECT_EQ(test::row_text(screen, 1), std::string(1, '"').append(78, 'q') + '"');
}

TEST_F(Printers, ABadMarkupColourIsReportedForEveryPieceItColours) {
  for (const char* markup : {"16", "99", "-1"}) {
    front_end_ = rt::HeadlessFrontEnd();
    front_end_.answer_boxes({true, true, true});
    // The text after the markup runs over two lines: two pieces, two reports.
    const std::string text = "ok\xFA" + std::string(markup) + text_with_blanks(90, every(10, 10, 80)) + "\xFA" "02z";
    float row = 1;
    const rt::Screen screen = run([&] { print_wrapped(row, 1.0f, text); });
    EXPECT_EQ(box_lines(), (std::vector<int>{17, 17})) << markup;
    EXPECT_EQ(colours(screen, 1, 1, 4), "ffff") << "after Yes the piece shows in 15";
    EXPECT_EQ(colours(screen, 2, 3, 3), "f");
    const std::string row2 = test::row_text(screen, 2);
    const auto z = row2.rfind('z');
    ASSERT_NE(z, std::string::npos);
    EXPECT_EQ(colours(screen, 2, static_cast<int>(z) + 1, static_cast<int>(z) + 1), "2") << "the next markup takes over";
  }
}

TEST_F(Printers, AnEmptyPieceInABadColourIsReported) {
  struct Case {
    const char* text;
    std::vector<int> report_lines;
  };
  const Case cases[] = {
      {"a\xFA" "16\xFA" "02b", {17}},  // the empty piece between the markups
      {"a\xFA" "16", {17}},            // the empty piece after the last one
  };
  for (const Case& c : cases) {
    front_end_ = rt::HeadlessFrontEnd();
    front_end_.answer_boxes({true, true});
    float row = 1;
    run([&] { print_wrapped(row, 1.0f, c.text); });
    EXPECT_EQ(box_lines(), c.report_lines) << c.text;
  }
}

// ---- print_wrapped: placement errors ------------------------------------------

TEST_F(Printers, LinesPlacedOutsideTheGridReportTheirLine) {
  struct Case {
    float row;
    float column;
    int lines;
    std::vector<int> report_lines;
  };
  const Case cases[] = {
      {26, 1, 1, {328}},
      {25, 1, 2, {331}},
      {25, 1, 3, {305, 331}},
      {26, 1, 2, {303, 331}},
      {0, 1, 2, {303}},
      {1, 0, 1, {328}},
  };
  for (const Case& c : cases) {
    front_end_ = rt::HeadlessFrontEnd();
    front_end_.answer_boxes(std::vector<bool>(8, true));
    std::string text;
    for (int line = 0; line < c.lines; ++line) {
      text += (line ? " " : "") + std::string(70, static_cast<char>('a' + line));
    }
    float row = c.row;
    run([&] { print_wrapped(row, c.column, text); });
    EXPECT_EQ(box_lines(), c.report_lines) << "row " << c.row << " column " << c.column;
    EXPECT_EQ(row, c.row + static_cast<float>(c.lines - 1));
  }
}

TEST_F(Printers, AfterYesAFailedLineIsPrintedWhereTheCursorStands) {
  front_end_.answer_boxes({true});
  float row = 25;
  const rt::Screen screen = run([&] { print_wrapped(row, 1.0f, std::string(5, 'a') + " " + std::string(75, 'b')); });
  EXPECT_EQ(box_lines(), std::vector<int>{331});
  EXPECT_EQ(row, 26.0f);
  // The last line could not be placed on row 26: it follows the first line.
  EXPECT_EQ(test::row_text(screen, 25), std::string(5, 'a') + std::string(75, 'b'));
}

// ---- print_centered and print_colored -----------------------------------------

TEST_F(Printers, PrintCenteredStartsAt40LessHalfTheLength) {
  struct Case {
    int length;
    int column;
  };
  for (const Case c : {Case{1, 40}, Case{2, 39}, Case{3, 39}, Case{78, 1}, Case{79, 1}}) {
    const std::string text(static_cast<std::size_t>(c.length), 'T');
    const rt::Screen screen = run([&] { print_centered(2.0f, text, 11.0f); });
    EXPECT_EQ(test::row_text(screen, 2), row_with(c.column, text)) << c.length;
    EXPECT_EQ(colours(screen, 2, c.column, c.column), "b");
    EXPECT_EQ(screen.foreground, 15);
  }
  EXPECT_TRUE(front_end_.boxes().empty());
}

TEST_F(Printers, PrintCenteredPrintsMarkupBytesAsTheyStand) {
  const std::string text = "\xFA" "14''";
  const rt::Screen screen = run([&] { print_centered(1.0f, text, 14.0f); });
  EXPECT_EQ(test::row_text(screen, 1), row_with(38, text));
  EXPECT_EQ(colours(screen, 1, 38, 42), "eeeee");
}

TEST_F(Printers, PrintCenteredReportsPlacementAtLine8AndColourAtLine9) {
  struct Case {
    float row;
    std::size_t length;
    float colour;
    std::vector<int> report_lines;
  };
  const Case cases[] = {
      {1, 80, 15, {8}},
      {1, 81, 15, {8}},
      {0, 10, 15, {8}},
      {26, 10, 15, {8}},
      {1, 10, 16, {9}},
      {1, 10, -1, {9}},
      {1, 10, 15.5f, {9}},  // rounds to 16
      {1, 10, 14.5f, {}},   // rounds to 14
  };
  for (const Case& c : cases) {
    front_end_ = rt::HeadlessFrontEnd();
    front_end_.answer_boxes({true, true});
    run([&] { print_centered(c.row, std::string(c.length, 'c'), c.colour); });
    EXPECT_EQ(box_lines(), c.report_lines) << "row " << c.row << " length " << c.length << " colour " << c.colour;
  }
}

TEST_F(Printers, PrintColoredPrintsAtTheCursorThenSets15) {
  const rt::Screen screen = run([&] {
    rt::cursor_place(3, 10);
    print_colored("red", 4);
    print_colored("", 2);
    print_colored("!", 14);
  });
  EXPECT_EQ(test::row_text(screen, 3), row_with(10, "red!"));
  EXPECT_EQ(colours(screen, 3, 10, 13), "444e");
  EXPECT_EQ(screen.foreground, 15);
}

TEST_F(Printers, PrintColoredReportsABadColourAtLine17EvenForAnEmptyPiece) {
  front_end_.answer_boxes({true, true});
  const rt::Screen screen = run([&] {
    rt::cursor_place(1, 1);
    print_colored("", 16);
    print_colored("x", -3);
  });
  EXPECT_EQ(box_lines(), (std::vector<int>{17, 17}));
  EXPECT_EQ(colours(screen, 1, 1, 1), "f");
}

TEST_F(Printers, RoutinesEnteredWhileAnErrorIsPendingDoNothing) {
  float row = 5;
  std::uint64_t before = 0;
  std::uint64_t after = 0;
  int foreground = -1;
  run([&] {
    rt::screen_color(3);
    rt::raise_error(rt::kSubscriptOutOfRange);
    before = rt::screen_generation();
    print_wrapped(row, 1.0f, std::string(100, 'x'));
    print_centered(row, "title", 14.0f);
    print_colored("piece", 2);
    after = rt::screen_generation();
    rt::clear_error();
    foreground = rt::screen_snapshot().foreground;
  });
  EXPECT_EQ(before, after);
  EXPECT_EQ(row, 5.0f);
  EXPECT_EQ(foreground, 3);
  EXPECT_TRUE(front_end_.boxes().empty());
}

}  // namespace
