// The real data file laid out on every page: no text runs into a row that a
// later text of the same page uses, none reaches the footer, and the menu's
// texts fit their places.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "library/korvane.h"
#include "menu/menu_state.h"
#include "menu/page_table.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/screen.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/run_routine.h"

namespace {

// Lays out every data-file text the way the program prints it, by running the real routines on a
// headless front end.
class DataLayoutTest : public test::MenuFixture {
 protected:
  // Rows that print_wrapped fills for `text` from (row, column).
  int lines_of(int row, int column, const std::string& text) {
    int lines = 0;
    rt::HeadlessFrontEnd fe;
    test::run_routine(fe, [&] {
      rt::screen_mode(9);
      float r = static_cast<float>(row);
      print_wrapped(r, static_cast<float>(column), text);
      // print_wrapped leaves the row at the last line it printed, so the number of rows used is
      // the advance plus one.
      lines = static_cast<int>(r) - row + 1;
    });
    // Any box shown while printing means the routine raised a runtime error.
    EXPECT_TRUE(fe.boxes().empty()) << "printing \"" << text << "\" raised an error";
    return lines;
  }
  std::string record(std::int16_t n) {
    std::string text;
    rt::HeadlessFrontEnd fe;
    test::run_routine(fe, [&] { text = read_text_record(kDataFile, n); });
    return text;
  }
  static std::string joined(const TextPlacement& placement, DataLayoutTest& self) {
    std::string text;
    // Record pieces are read from the data file and literal pieces are kept as they are, in
    // placement order.
    for (const TextPiece& piece : placement.pieces) text += piece.kind == TextPiece::Kind::record ? self.record(piece.record) : piece.literal;
    return text;
  }
  // The longest run of bytes without a blank, markup and '' pairs counted as shown.
  static int longest_word(const std::string& text) {
    int longest = 0, current = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // A 0xFA byte and the two bytes after it are skipped as markup: i moves by two here and by
      // one more in the loop.
      if (static_cast<unsigned char>(text[i]) == 0xFA) {
        i += 2;
        continue;
      }
      if (text[i] == '\'' && i + 1 < text.size() && text[i + 1] == '\'') ++i;  // '' shows as one quote
      current = text[i] == ' ' ? 0 : current + 1;
      longest = std::max(longest, current);
    }
    return longest;
  }
};

TEST_F(DataLayoutTest, EveryPageFitsWithoutOverlapOrOverflow) {
  for (int page = 1; page <= kDiscussionPages; ++page) {
    struct Placed {
      int first_row = 0;
      int last_row = 0;
      int column = 0;
    };
    std::vector<Placed> placed;
    for (const Paragraph& paragraph : page_table[static_cast<std::size_t>(page - 1)].paragraphs) {
      for (const TextPlacement& placement : paragraph) {
        const std::string text = joined(placement, *this);
        SCOPED_TRACE("page " + std::to_string(page) + " row " + std::to_string(placement.row) + ": " + text);
        // A word longer than the room from its column to column 79 cannot be wrapped onto a line.
        EXPECT_LE(longest_word(text), 79 - placement.column) << "a word too long for its line";
        const int lines = lines_of(placement.row, placement.column, text);
        // The rows a text occupies are recorded so that every pair of texts on the page can be
        // checked for overlap afterwards.
        placed.push_back({placement.row, placement.row + lines - 1, placement.column});
        // Row 25 holds the footer, so text may run no further than row 24.
        EXPECT_LE(placed.back().last_row, 24) << "runs into the footer";
      }
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
      for (std::size_t j = i + 1; j < placed.size(); ++j) {
        // Page 8 prints record 57 over "Consider another example:" on purpose.
        if (page == 8 && i == 0 && j == 1) continue;
        // Two row ranges overlap when each starts no later than the other ends; columns play no
        // part in this check.
        const bool overlap = placed[i].first_row <= placed[j].last_row && placed[j].first_row <= placed[i].last_row;
        EXPECT_FALSE(overlap) << "page " << page << ": text at row " << placed[i].first_row << " (to row "
                              << placed[i].last_row << ") overlaps the text at row " << placed[j].first_row;
      }
    }
  }
}

TEST_F(DataLayoutTest, MenuTitlePromptHeaderAndFooterFitTheirPlaces) {
  // Records 89 to 93 are the menu title, entry 1, prompt, header and footer.
  EXPECT_LE(record(89).size(), 40u) << "the title sits inside its frame";
  EXPECT_EQ(lines_of(5, 14, record(90)), 1) << "menu entry 1 on one line";
  EXPECT_EQ(record(90).substr(0, 3), "1: ");
  EXPECT_LE(lines_of(21, 13, record(91)), 2);
  EXPECT_LE(record(91).size() + 3, 80u - 12u) << "room for the entry after the prompt";
  EXPECT_LE(record(92).size(), 79u);
  // The footer is checked with a two-digit page number appended, since it has to fit on row 25 as
  // a single line.
  EXPECT_EQ(lines_of(25, 1, record(93) + rt::single_to_text(12)), 1) << "footer with page 12 on one row";
  // Record 1 is not checked here; every record from 2 to 93 must hold text.
  for (int n = 2; n <= 93; ++n) EXPECT_FALSE(record(static_cast<std::int16_t>(n)).empty()) << "record " << n;
}

}  // namespace
