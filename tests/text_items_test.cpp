// The record rules of text data files, read through TextItemReader.
#include "runtime/text_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/text_pieces.h"

namespace {

constexpr auto kRead = rt::TextItemReader::Result::read;
constexpr auto kPastEnd = rt::TextItemReader::Result::past_end;

struct Reading {
  std::vector<std::string> records;
  bool input_past_end = false;  // the last read found only blanks/tabs before the end
};

// Reads records the way the record table loader does: test for the end,
// then read one, until the end test says so.
Reading read_all(rt::TextItemReader& reader) {
  Reading reading;
  int guard = 0;
  while (!reader.at_end() && guard++ < 1000) {
    std::string item = "stale";
    if (reader.read_item(item) != kRead) {
      EXPECT_EQ(item, "") << "a failed read leaves the item empty";
      EXPECT_TRUE(reader.at_end()) << "a failed read must end the loop";
      reading.input_past_end = true;
      break;
    }
    reading.records.push_back(item);
  }
  return reading;
}

Reading read_all(const std::string& data) {
  rt::TextItemReader reader(data);
  return read_all(reader);
}

struct Case {
  const char* name;
  std::string data;
  std::vector<std::string> records;
  bool input_past_end;
};

// Test names show the case by its name, not its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Note: "\x1A" "abc" is split so the hex escape stops at the byte 26.
const Case kCases[] = {
    // End of the file.
    {"empty file", "", {}, false},
    {"first byte 26", "\x1A", {}, false},
    {"first byte 26 hides the rest", "\x1A" "abc\r\n", {}, false},
    {"byte 26 right after a line end", "a\r\n\x1A" "b", {"a"}, false},
    {"byte 26 inside an unquoted record", "ab\x1A" "cd\r\nef", {"ab"}, false},
    {"last record without line end", "one\r\ntwo", {"one", "two"}, false},
    // Line ends.
    {"CR LF", "one\r\ntwo\r\n", {"one", "two"}, false},
    {"CR LF and an empty last line", "one\r\ntwo\r\n\r\n", {"one", "two", ""}, false},
    {"LF CR", "one\n\rtwo\n\r", {"one", "two"}, false},
    {"LF alone", "one\ntwo\n", {"one", "two"}, false},
    {"CR alone", "one\rtwo\r", {"one", "two"}, false},
    {"CR CR is two line ends", "one\r\rtwo", {"one", "", "two"}, false},
    {"LF LF is two line ends", "one\n\ntwo", {"one", "", "two"}, false},
    {"CR LF CR is two line ends", "one\r\n\rtwo", {"one", "", "two"}, false},
    {"LF CR LF CR at the start", "\n\r\n\r", {"", ""}, false},
    {"line of blanks and tabs", "a\r\n \t \r\nb", {"a", "", "b"}, false},
    // Commas.
    {"blanks and tabs around words", " one ,\tTWO\t,  three \t\r\n", {"one", "TWO", "three"}, false},
    {"comma at the end of a line", "a,\r\nb", {"a", "", "b"}, false},
    {"two commas", "a,,b", {"a", "", "b"}, false},
    {"comma as the file's last byte", "a,", {"a"}, false},
    {"tab inside an unquoted record", "a\tb c", {"a\tb c"}, false},
    // Quotes.
    {"quoted record keeps blanks, commas, line ends", "\" a, b\r\nc \"tail,next",
     {" a, b\r\nc ", "next"}, false},
    {"blanks before the opening quote", "  \"  x  \"\r\ny", {"  x  ", "y"}, false},
    {"empty quoted record", "\"\",x", {"", "x"}, false},
    {"text after the closing quote up to the line end", "\"x\" junk\r\ny", {"x", "y"}, false},
    {"text after the closing quote up to the end", "\"x\" junk", {"x"}, false},
    {"unclosed quote takes the rest", "\"abc, def\r\nghi", {"abc, def\r\nghi"}, false},
    {"unclosed quote stops at byte 26", "\"abc\r\n\x1A" "def", {"abc\r\n"}, false},
    {"two quotes end the record at the first", "\"ab\"\"cd\",x", {"ab", "x"}, false},
    {"quote after the first byte is ordinary", "ab\"cd\" ,e", {"ab\"cd\"", "e"}, false},
    {"bytes kept as they are", "\xFA" "14Hi''\xB0", {"\xFA" "14Hi''\xB0"}, false},
    // Reads that find the end: error 62.
    {"only blanks", " \t ", {}, true},
    {"blanks after the last line end", "a\r\n  ", {"a"}, true},
    {"blanks after a final comma", "a, \t", {"a"}, true},
    {"byte 26 right after a comma", "a,\x1A", {"a"}, true},
    {"blanks then byte 26 after a line end", "a\r\n \x1A", {"a"}, true},
};

class TextItemRules : public testing::TestWithParam<Case> {};

TEST_P(TextItemRules, GivesTheRecordsOfTheFile) {
  const Case& c = GetParam();
  const Reading reading = read_all(c.data);
  EXPECT_EQ(reading.records, c.records);
  EXPECT_EQ(reading.input_past_end, c.input_past_end);
}

// The same records whichever bytes come together in one piece of the file.
TEST_P(TextItemRules, GivesTheSameRecordsReadInPieces) {
  const Case& c = GetParam();
  for (const std::size_t piece : {1, 2, 3, 7}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    test::PiecesSource source(c.data, piece);
    rt::TextItemReader reader(source);
    const Reading reading = read_all(reader);
    EXPECT_EQ(reading.records, c.records);
    EXPECT_EQ(reading.input_past_end, c.input_past_end);
  }
}

INSTANTIATE_TEST_SUITE_P(DataFiles, TextItemRules, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return test::case_name(info.param.name); });

TEST(TextItemReader, EndTestLooksAfterALineEndButNotAfterAComma) {
  const std::string data = "a\r\n";
  rt::TextItemReader after_line_end(data);
  std::string item;
  ASSERT_EQ(after_line_end.read_item(item), kRead);
  EXPECT_TRUE(after_line_end.at_end());

  const std::string with_26 = std::string("a,") + '\x1A';
  rt::TextItemReader after_comma(with_26);
  ASSERT_EQ(after_comma.read_item(item), kRead);
  EXPECT_FALSE(after_comma.at_end()) << "nothing is looked at after a comma";
  EXPECT_EQ(after_comma.read_item(item), kPastEnd);
  EXPECT_TRUE(after_comma.at_end());
}

TEST(TextItemReader, ReadsPastTheEndKeepFailing) {
  const std::string data = "x";
  rt::TextItemReader reader(data);
  std::string item;
  ASSERT_EQ(reader.read_item(item), kRead);
  EXPECT_EQ(item, "x");
  EXPECT_TRUE(reader.at_end());
  for (int i = 0; i < 3; ++i) {
    item = "old";
    EXPECT_EQ(reader.read_item(item), kPastEnd);
    EXPECT_EQ(item, "");
  }
}

// A source that fails at each byte in turn: the records before the failure
// come whole; the read that meets it fails, leaving its item, and so does
// every later one; the end is never reached. A failure in the look after a
// line end (or a comma) is left to the next read.
TEST(TextItemReader, AFailedReadEndsTheRecordsThere) {
  const std::string data = "ab, \"c,d\"x\r\ne";
  std::string seen;
  // Up to one past the end: a read there would only find the end.
  for (std::size_t fail_at = 0; fail_at <= data.size() + 1; ++fail_at) {
    test::PiecesSource source(data, 4, fail_at);
    rt::TextItemReader reader(source);
    seen += "at " + std::to_string(fail_at) + ":";
    if (reader.failed()) seen += " first byte failed";
    for (int i = 0; i < 5 && !reader.at_end(); ++i) {
      std::string item = "?";
      const rt::TextItemReader::Result result = reader.read_item(item);
      seen += result == kRead ? " [" + item + "]" : result == kPastEnd ? " past end" : " failed(" + item + ")";
    }
    seen += reader.at_end() ? " end\n" : "\n";
  }
  EXPECT_EQ(seen,
            "at 0: first byte failed failed(?) failed(?) failed(?) failed(?) failed(?)\n"
            "at 1: failed(?) failed(?) failed(?) failed(?) failed(?)\n"
            "at 2: failed(?) failed(?) failed(?) failed(?) failed(?)\n"
            "at 3: [ab] failed(?) failed(?) failed(?) failed(?)\n"
            "at 4: [ab] failed(?) failed(?) failed(?) failed(?)\n"
            "at 5: [ab] failed(?) failed(?) failed(?) failed(?)\n"
            "at 6: [ab] failed(?) failed(?) failed(?) failed(?)\n"
            "at 7: [ab] failed(?) failed(?) failed(?) failed(?)\n"
            "at 8: [ab] failed(?) failed(?) failed(?) failed(?)\n"
            "at 9: [ab] failed(?) failed(?) failed(?) failed(?)\n"
            "at 10: [ab] failed(?) failed(?) failed(?) failed(?)\n"
            "at 11: [ab] [c,d] failed(?) failed(?) failed(?)\n"
            "at 12: [ab] [c,d] failed(?) failed(?) failed(?)\n"
            "at 13: [ab] [c,d] failed(?) failed(?) failed(?)\n"
            "at 14: [ab] [c,d] [e] end\n");
}

TEST(TextItemReader, AFileOfALinePerRecordGivesEveryLine) {
  std::string data;
  for (int i = 1; i <= 300; ++i) data += "record " + std::to_string(i) + "\r\n";
  const Reading reading = read_all(data);
  ASSERT_EQ(reading.records.size(), 300u);
  EXPECT_EQ(reading.records.front(), "record 1");
  EXPECT_EQ(reading.records.back(), "record 300");
  EXPECT_FALSE(reading.input_past_end);
}

}  // namespace
