// Input files longer than the read buffer, read through the real file layer:
// line ends, quotes, commas, blanks and byte 26 that stand on either side of
// the buffer's window boundaries (64 KiB and 128 KiB), and files that end
// exactly there or a few bytes to either side. Every byte of the file comes
// once, in its order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/read_buffer.h"
#include "tests/support/files_fixture.h"

namespace {

// The bytes that one refill of the buffer reads from an input file: 64 KiB.
constexpr std::size_t kWindow = rt::ReadBuffer::kCapacity;

struct Reading {
  std::vector<std::string> records;
  int error = 0;  // the error that ended the reading, 0 at the end of the file
};

// Reads an input file as the record table loader does: test for the end,
// then read one record, until the end or an error.
Reading read_records(const std::string& path) {
  Reading reading;
  rt::file_open(path, rt::FileMode::input, 9);
  while (!rt::error_pending() && rt::file_eof(9) == 0 && reading.records.size() < 100'000) {
    std::string item;
    rt::file_read_item(9, item);
    if (!rt::error_pending()) reading.records.push_back(item);
  }
  reading.error = rt::pending_error();
  rt::clear_error();
  rt::file_close(9);
  return reading;
}

// `bytes` bytes of lines of numbered records, each line ended by CR LF: the
// first line is longer, so that the filler has exactly that size. Their
// records go to `records`.
std::string filler(std::size_t bytes, std::vector<std::string>& records) {
  constexpr std::size_t kLine = 8;  // six digits, CR, LF
  std::string data;
  std::size_t first = kLine + bytes % kLine;
  for (std::size_t line = 0; data.size() < bytes; ++line) {
    std::string record = std::to_string(100'000 + line);
    if (line == 0) record.append(first - kLine, 'p');
    data.append(record).append("\r\n");
    records.push_back(record);
    first = kLine;
  }
  return data;
}

// A record with its control bytes shown, for the messages.
std::string visible(const std::string& record) {
  std::string shown;
  for (const char c : record) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else {
      shown += c;
    }
  }
  return "[" + shown + "]";
}

// Empty when the readings agree, else where they first part.
std::string first_difference(const Reading& got, const Reading& expected) {
  for (std::size_t i = 0; i < got.records.size() && i < expected.records.size(); ++i) {
    if (got.records[i] != expected.records[i]) {
      return "record " + std::to_string(i + 1) + " is " + visible(got.records[i]) + ", expected " +
             visible(expected.records[i]);
    }
  }
  if (got.records.size() != expected.records.size()) {
    const bool more = got.records.size() > expected.records.size();
    const Reading& longer = more ? got : expected;
    return std::to_string(got.records.size()) + " records, expected " + std::to_string(expected.records.size()) +
           (more ? "; the first extra is " : "; the first missing is ") +
           visible(longer.records[std::min(got.records.size(), expected.records.size())]);
  }
  if (got.error != expected.error) {
    return "error " + std::to_string(got.error) + ", expected " + std::to_string(expected.error);
  }
  return "";
}

struct Case {
  const char* label;
  std::size_t at;  // where `tail` starts: the filler's size
  std::string tail;
  std::vector<std::string> tail_records;
  int error = 0;
};

using InputFileWindows = test::FilesFixture;

TEST_F(InputFileWindows, EveryByteComesOnceAcrossTheBuffersWindows) {
  constexpr std::size_t k1 = kWindow;
  constexpr std::size_t k2 = 2 * kWindow;
  // Each `at` puts the byte named in the label at the window boundary.
  const std::vector<Case> cases = {
      {"CR | LF at 65535 | 65536", k1 - 5, "last\r\nnext\r\n", {"last", "next"}},
      {"LF | CR at 65535 | 65536", k1 - 5, "last\n\rnext\r\n", {"last", "next"}},
      {"CR | CR at 65535 | 65536", k1 - 5, "last\r\rnext\r\n", {"last", "", "next"}},
      {"LF ends the window, a record follows", k1 - 6, "last\r\nnext\r\n", {"last", "next"}},
      {"comma at 65535", k1 - 2, "a,b\r\n", {"a", "b"}},
      {"comma at 65536", k1 - 1, "a,b\r\n", {"a", "b"}},
      {"an unquoted record across 65536", k1 - 4, "abcdefgh\r\n", {"abcdefgh"}},
      {"a quoted record across 65536", k1 - 6, "\"a, b\r\nc\" dropped,next\r\n", {"a, b\r\nc", "next"}},
      {"opening quote at 65535", k1 - 1, "\"quoted, text\"\r\nnext\r\n", {"quoted, text", "next"}},
      {"closing quote at 65535", k1 - 4, "\"ab\" dropped\r\nnext\r\n", {"ab", "next"}},
      {"an unclosed quote across 65536", k1 - 3, "\"to the end\r\n", {"to the end\r\n"}},
      {"blanks and tabs across 65536", k1 - 3, "  \t  word \t ,x\r\n", {"word", "x"}},
      {"blanks after the last line end across 65536", k1 - 6, "last\r\n   \t ", {"last"}, rt::kInputPastEndOfFile},
      {"byte 26 at 65536", k1 - 4, "abcd\x1A" "after\r\n", {"abcd"}},
      {"byte 26 right after a line end at 65536", k1 - 4, "ab\r\n\x1A" "after\r\n", {"ab"}},
      {"exactly 65536 bytes, no line end at the end", k1 - 4, "last", {"last"}},
      {"exactly 65536 bytes, CR LF at the end", k1 - 6, "last\r\n", {"last"}},
      {"exactly 65536 bytes, CR at the end", k1 - 5, "last\r", {"last"}},
      {"exactly 65536 bytes, comma at the end", k1 - 5, "last,", {"last"}},
      {"65535 bytes", k1 - 5, "last", {"last"}},
      {"65537 bytes, LF alone after the window", k1 - 5, "last\r\n", {"last"}},
      {"CR | LF at 131071 | 131072", k2 - 5, "last\r\nnext\r\n", {"last", "next"}},
      {"a quoted record across 131072", k2 - 2, "\"a,\r\nb\"\r\nnext", {"a,\r\nb", "next"}},
      {"131069 bytes", k2 - 7, "last", {"last"}},
      {"131071 bytes", k2 - 5, "last", {"last"}},
      {"exactly 131072 bytes", k2 - 4, "last", {"last"}},
      {"exactly 131072 bytes, CR LF at the end", k2 - 6, "last\r\n", {"last"}},
      {"131073 bytes", k2 - 3, "last", {"last"}},
      {"131075 bytes", k2 - 1, "last", {"last"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Reading expected;
    std::string data = filler(c.at, expected.records);
    ASSERT_EQ(data.size(), c.at);
    data += c.tail;
    expected.records.insert(expected.records.end(), c.tail_records.begin(), c.tail_records.end());
    expected.error = c.error;
    EXPECT_EQ(first_difference(read_records(folder_.write("D.DAT", data)), expected), "");
  }
}

}  // namespace
