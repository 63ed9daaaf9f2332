// The twelve discussion pages headless: paragraphs one key at a time, the
// bands with the page number, and the page keys N, P and Esc.
#include <gtest/gtest.h>

#include <string>

#include "library/korvane.h"
#include "menu/menu_state.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "tests/support/case_name.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/screen_probe.h"
#include "tests/support/text_snapshot.h"

namespace {

using test::case_name;
using test::text_from;

class DiscussionTest : public test::MenuFixture {
 protected:
  // Snapshots taken each time the program waits for a key after a step.
  std::vector<rt::Screen> shots_;
  std::vector<float> pages_;
  void capture(rt::HeadlessFrontEnd& fe) {
    fe.then([] {}).then([this] {
      shots_.push_back(rt::screen_snapshot());
      pages_.push_back(page_number);
    });
  }
  // The page number the footer shows.
  static std::string footer_number(const rt::Screen& s) {
    const std::string footer = text_from(s, 25, 1);
    return footer.substr(footer.find_last_of(' ') + 1);
  }
  // A page's screen as numbered rows ("07|text"), trailing blanks dropped,
  // so that a reviewer can hold it against the page table row by row.
  static std::string numbered_rows(int page, const rt::Screen& s) {
    std::string text = "page " + std::to_string(page) + "\n";
    for (int row = 1; row <= rt::kTextRows; ++row) {
      const std::string line = text_from(s, row, 1);
      // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict)
      // about a literal + std::string.
      if (row < 10) text += '0';
      text.append(std::to_string(row)).append("|").append(line).append("\n");
    }
    return text;
  }
  static bool starts_row(const rt::Screen& s, int row, int column, const std::string& text) {
    const std::string prefix = text.substr(0, 20);
    return text_from(s, row, column).substr(0, prefix.size()) == prefix;
  }
};

TEST_F(DiscussionTest, PageOneShowsBandsAndFirstParagraphThenOneParagraphPerKey) {
  rt::HeadlessFrontEnd fe;
  fe.type("1\r");
  capture(fe);
  fe.type(" ");
  capture(fe);
  run_menu(fe);
  ASSERT_EQ(shots_.size(), 2u);
  const rt::Screen& first = shots_[0];
  const std::string header = shown_record(92);
  const int header_column = 40 - static_cast<int>(header.size()) / 2;
  EXPECT_EQ(text_from(first, 1, header_column), header);
  EXPECT_EQ(text_from(first, 25, 1), shown_record(93) + " 1");
  // Inverted bands: bright white behind, dark-blue (colour 0) letters.
  EXPECT_EQ(test::cell_background(first, 1, header_column), 15);
  EXPECT_EQ(test::cell_foreground(first, 1, header_column), 0);
  EXPECT_EQ(test::cell_background(first, 25, 79), 15);
  EXPECT_EQ(first.pixels[0], 15);
  EXPECT_EQ(first.pixels[349 * 640 + 639], 15);
  EXPECT_EQ(first.pixels[14 * 640], 0) << "row 2 keeps the dark-blue background";
  // Records 2 and 3 with the page, record 4 only after a key.
  EXPECT_TRUE(starts_row(first, 4, 1, shown_record(2)));
  EXPECT_TRUE(starts_row(first, 6, 1, shown_record(3)));
  EXPECT_EQ(text_from(first, 8, 1), "");
  EXPECT_TRUE(starts_row(shots_[1], 8, 1, shown_record(4)));
}

TEST_F(DiscussionTest, WalkingEveryParagraphVisitsAllPagesAndReturnsToAFreshMenu) {
  rt::HeadlessFrontEnd fe;
  fe.type("1\r");
  const int paragraphs = 5 + 8 + 13 + 8 + 5 + 8 + 10 + 11 + 5 + 8 + 9 + 2;
  for (int i = 0; i < paragraphs; ++i) {
    capture(fe);
    fe.type_extended(rt::scan::kPageDown);  // any key but N, P and Esc
  }
  capture(fe);
  run_menu(fe);
  ASSERT_EQ(shots_.size(), static_cast<std::size_t>(paragraphs + 1));
  // The page number of each paragraph, in order: every page, each in turn.
  const int per_page[] = {5, 8, 13, 8, 5, 8, 10, 11, 5, 8, 9, 2};
  std::size_t shot = 0;
  std::string last_screens;
  for (int page = 1; page <= 12; ++page) {
    for (int p = 0; p < per_page[page - 1]; ++p, ++shot) {
      ASSERT_EQ(pages_[shot], static_cast<float>(page));
      ASSERT_EQ(footer_number(shots_[shot]), std::to_string(page));
    }
    last_screens += numbered_rows(page, shots_[shot - 1]);
  }
  // Every text of every page where the page table puts it: a paragraph
  // moved by a row or a column shows here.
  EXPECT_TRUE(test::matches_text_snapshot(last_screens, "discussion_pages.txt"));
  const rt::Screen& menu = shots_.back();
  EXPECT_EQ(text_from(menu, 18, 13), "12: Exit");
  EXPECT_EQ(menu.cursor_row, 21);
  EXPECT_TRUE(menu.cursor_visible);
}

TEST_F(DiscussionTest, LiteralsWithQuotesAndColourMarkup) {
  rt::HeadlessFrontEnd fe;
  fe.type("1\r").type(std::string(5 + 8 + 11, ' '));
  capture(fe);  // page 3, paragraph 12
  fe.type(std::string(1 + 1 + 7 + 1 + 4, ' '));
  capture(fe);  // page 5, paragraph 5
  run_menu(fe);
  ASSERT_EQ(shots_.size(), 2u);
  EXPECT_EQ(text_from(shots_[0], 22, 1), "This can be caused by previous \"failures,\"");
  EXPECT_EQ(text_from(shots_[1], 14, 1), "We believe that the answer is yes.");
  EXPECT_EQ(test::cell_foreground(shots_[1], 14, 31), 14);
  EXPECT_EQ(test::cell_foreground(shots_[1], 14, 33), 14);
  EXPECT_EQ(test::cell_foreground(shots_[1], 14, 34), 15);
  EXPECT_TRUE(starts_row(shots_[1], 16, 1, shown_record(38)));
}

struct PageKeyCase {
  const char* name;
  std::string keys;    // after choosing 1, as key_poll gives them (byte 0 and a scan code for an extended key)
  float page;          // page on the screen after the keys
  int paragraph_row;   // a row that must show the given record...
  int record;          // ...from column 1 (0: that row must be empty)
};

void PrintTo(const PageKeyCase& c, std::ostream* out) { *out << c.name; }

class PageKeyTest : public DiscussionTest, public ::testing::WithParamInterface<PageKeyCase> {};

TEST_P(PageKeyTest, PageKeysMoveToPageStarts) {
  const PageKeyCase& c = GetParam();
  rt::HeadlessFrontEnd fe;
  fe.type("1\r").type(c.keys);
  capture(fe);
  run_menu(fe);
  ASSERT_EQ(shots_.size(), 1u);
  EXPECT_EQ(pages_[0], c.page);
  EXPECT_EQ(footer_number(shots_[0]), std::to_string(static_cast<int>(c.page)));
  if (c.record == 0) {
    EXPECT_EQ(text_from(shots_[0], c.paragraph_row, 1), "");
  } else {
    EXPECT_TRUE(starts_row(shots_[0], c.paragraph_row, 1, shown_record(c.record)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageKeyTest,
    ::testing::Values(PageKeyCase{"N skips to page 2", "N", 2, 4, 7},
                      PageKeyCase{"n as N, page 2 shows only its first paragraph", "n", 2, 6, 0},
                      PageKeyCase{"P on page 1 is ignored", "P ", 1, 8, 4},
                      PageKeyCase{"P from page 3 to page 2's start", "NNP", 2, 6, 0},
                      PageKeyCase{"N on page 12 is ignored", std::string(11, 'N') + "N ", 12, 7, 88},
                      PageKeyCase{"p in mid-page goes back", "N  p", 1, 8, 0},
                      // Down is byte 0 and scan code 80, a P
                      PageKeyCase{"Down shows the next paragraph", std::string("N\0P", 3), 2, 6, 8},
                      PageKeyCase{"last paragraph's key continues to the next page", "     ", 2, 4, 7}),
    [](const auto& info) { return case_name(info.param.name); });

// Keys typed ahead: `ahead` arrives all at once in one wait, after `keys`
// (one a wait, following the choice of 1). Each wait drops what is still
// queued when it starts, so only the first key of `ahead` acts, and N and P
// that would leave pages 1 to 12 leave the paragraph on the screen. The
// screen must be the one that `same_as` (one key a wait) leads to.
struct TypedAheadCase {
  const char* name;
  std::string keys;
  std::string ahead;
  std::string same_as;
  float page;
};

void PrintTo(const TypedAheadCase& c, std::ostream* out) { *out << c.name; }

class TypedAheadTest : public DiscussionTest, public ::testing::WithParamInterface<TypedAheadCase> {
 protected:
  // The screen and page once the program next waits for a key, from a fresh
  // start of the program.
  rt::Screen waiting_after(const std::string& keys, const std::string& ahead, float& page) {
    reset_library_state();
    reset_menu_state();
    shots_.clear();
    pages_.clear();
    rt::HeadlessFrontEnd fe;
    fe.type("1\r").type(keys);
    if (!ahead.empty()) fe.type_ahead(ahead);
    capture(fe);
    run_menu(fe);
    if (shots_.size() != 1) {
      ADD_FAILURE() << "the program did not wait for a key after the keys";
      return {};
    }
    page = pages_[0];
    return shots_[0];
  }
};

TEST_P(TypedAheadTest, OnlyTheFirstKeyTypedAheadActs) {
  const TypedAheadCase& c = GetParam();
  float page = 0, expected_page = 0;
  const rt::Screen screen = waiting_after(c.keys, c.ahead, page);
  const rt::Screen expected = waiting_after(c.same_as, "", expected_page);
  EXPECT_EQ(expected_page, c.page) << "the reference keys lead elsewhere";
  EXPECT_EQ(page, c.page);
  EXPECT_EQ(rt::screen_text(screen), rt::screen_text(expected));
  EXPECT_TRUE(screen.pixels == expected.pixels) << "the same text in other colours";
}

const std::string kToPage12 = std::string(11, 'N');

INSTANTIATE_TEST_SUITE_P(
    Keys, TypedAheadTest,
    ::testing::Values(
        TypedAheadCase{"a key behind the one that ends a wait", "", "  ", " ", 1},
        TypedAheadCase{"Esc behind a key", "", " \x1b", " ", 1},
        TypedAheadCase{"a key behind N, on the new page", "", "N ", "N", 2},
        TypedAheadCase{"P on page 1 after its fourth paragraph", "   ", "P ", "   ", 1},
        TypedAheadCase{"n on page 12 after its last paragraph", kToPage12 + " ", "n ", kToPage12 + " ", 12},
        TypedAheadCase{"P after page 12's last paragraph shows page 11", kToPage12 + " ", "P ", std::string(10, 'N'), 11}),
    [](const auto& info) { return case_name(info.param.name); });

TEST_F(DiscussionTest, EscReturnsToTheMenuAndTheNextVisitStartsOnPageOne) {
  rt::HeadlessFrontEnd fe;
  fe.type("1\r").type("NNN  \x1b");
  capture(fe);
  fe.type("1\r");
  capture(fe);
  run_menu(fe);
  ASSERT_EQ(shots_.size(), 2u);
  EXPECT_EQ(text_from(shots_[0], 18, 13), "12: Exit");
  EXPECT_EQ(footer_number(shots_[1]), "1");
  EXPECT_TRUE(starts_row(shots_[1], 4, 1, shown_record(2)));
}

TEST_F(DiscussionTest, ClosingTheWindowOnAPageEndsTheProgram) {
  rt::HeadlessFrontEnd fe;
  fe.type("1\r").close_window();
  const rt::HeadlessRun run = run_menu(fe);
  EXPECT_FALSE(run.script_ended);
  EXPECT_EQ(run.exit_code, 0);
}

}  // namespace
