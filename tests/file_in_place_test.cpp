// Reading a byte-wise file in place: the bytes ahead and the skip that goes
// with them do what single-byte reads do, at the end of the file too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/files.h"
#include "tests/support/files_fixture.h"

namespace {

using FileInPlaceTest = test::FilesFixture;

TEST_F(FileInPlaceTest, BytesAheadAndSkipMatchSingleByteReads) {
  rt::file_open(folder_.write("A.BIN", "GIF87a"), rt::FileMode::binary, 1);
  unsigned char first = 0;
  rt::file_read_bytes(1, &first, 1);
  EXPECT_EQ(first, 'G');
  const rt::BytesAhead ahead = rt::file_bytes_ahead(1, 1);
  ASSERT_EQ(std::string(ahead.bytes.begin(), ahead.bytes.end()), "IF87a");
  rt::file_skip_bytes(1, 3);
  unsigned char next = 0;
  rt::file_read_bytes(1, &next, 1);
  EXPECT_EQ(next, '7');
  EXPECT_EQ(rt::file_eof(1), 0);
  // Skipping exactly to the end is not past it; one more byte is.
  rt::file_skip_bytes(1, 1);
  EXPECT_EQ(rt::file_eof(1), 0);
  EXPECT_TRUE(rt::file_bytes_ahead(1, 1).bytes.empty());
  EXPECT_TRUE(rt::file_bytes_ahead(1, 1).to_end);
  rt::file_skip_bytes(1, 1);
  EXPECT_EQ(rt::file_eof(1), -1);
  EXPECT_FALSE(rt::error_pending());
}

// The end comes with the first byte asked for past the last one, whether or
// not a look ahead has already met the end of the file (as the picture
// decoder's always has). Each case reads the file in steps until the end
// test says so: the bytes it asked for by then, and the bytes it got.
TEST_F(FileInPlaceTest, TheEndComesWithTheFirstByteAskedForPastTheLast) {
  enum class Step { read_1, read_2, skip_1 };
  enum class LookAhead { never, at_the_start, before_each_step };
  struct Case {
    const char* label;
    std::size_t size;
    Step step;
    LookAhead look;
  };
  const std::vector<Case> cases = {
      {"3 bytes by 1", 3, Step::read_1, LookAhead::never},
      {"3 bytes by 1, end met at the start", 3, Step::read_1, LookAhead::at_the_start},
      {"3 bytes by 1, looking ahead", 3, Step::read_1, LookAhead::before_each_step},
      {"3 bytes by 2, looking ahead", 3, Step::read_2, LookAhead::before_each_step},
      {"4 bytes by 2, looking ahead", 4, Step::read_2, LookAhead::before_each_step},
      {"3 bytes skipped by 1, looking ahead", 3, Step::skip_1, LookAhead::before_each_step},
      {"65536 bytes by 1, looking ahead", 65536, Step::read_1, LookAhead::before_each_step},
      {"65536 bytes by 2, looking ahead", 65536, Step::read_2, LookAhead::before_each_step},
  };
  std::string seen;
  for (const Case& c : cases) {
    std::string data(c.size, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('A' + i % 23);
    rt::file_open(folder_.write("E.BIN", data), rt::FileMode::binary, 1);
    if (c.look == LookAhead::at_the_start) rt::file_bytes_ahead(1, c.size + 10);
    std::string got;
    std::size_t asked = 0;
    while (rt::file_eof(1) == 0 && asked <= c.size + 4) {
      if (c.look == LookAhead::before_each_step) rt::file_bytes_ahead(1, 64);
      unsigned char bytes[2] = {'*', '*'};
      const std::size_t count = c.step == Step::read_2 ? 2 : 1;
      if (c.step == Step::skip_1) {
        const rt::BytesAhead ahead = rt::file_bytes_ahead(1, 1);
        bytes[0] = ahead.bytes.empty() ? 0 : ahead.bytes[0];
        rt::file_skip_bytes(1, 1);
      } else {
        rt::file_read_bytes(1, bytes, count);
      }
      got.append(reinterpret_cast<const char*>(bytes), count);
      asked += count;
    }
    const std::string expected_bytes = data + std::string(asked - c.size, '\0');
    seen += std::string(c.label) + ": end after " + std::to_string(asked) + " bytes asked for" +
            (got == expected_bytes ? "" : ", other bytes than the file's") + "\n";
    EXPECT_FALSE(rt::error_pending()) << c.label;
    rt::file_close(1);
  }
  EXPECT_EQ(seen,
            "3 bytes by 1: end after 4 bytes asked for\n"
            "3 bytes by 1, end met at the start: end after 4 bytes asked for\n"
            "3 bytes by 1, looking ahead: end after 4 bytes asked for\n"
            "3 bytes by 2, looking ahead: end after 4 bytes asked for\n"
            "4 bytes by 2, looking ahead: end after 6 bytes asked for\n"
            "3 bytes skipped by 1, looking ahead: end after 4 bytes asked for\n"
            "65536 bytes by 1, looking ahead: end after 65537 bytes asked for\n"
            "65536 bytes by 2, looking ahead: end after 65538 bytes asked for\n");
}

TEST_F(FileInPlaceTest, NothingAheadOfFilesThatCannotBeReadByteWise) {
  const std::string path = folder_.write("B.TXT", "1,2\r\n");
  rt::file_open(path, rt::FileMode::input, 2);
  EXPECT_TRUE(rt::file_bytes_ahead(2, 1).bytes.empty()) << "an input file";
  EXPECT_TRUE(rt::file_bytes_ahead(3, 1).bytes.empty()) << "a number not open";
  EXPECT_FALSE(rt::error_pending());
  rt::file_skip_bytes(2, 1);
  EXPECT_EQ(rt::pending_error(), rt::kBadFileNameOrNumber);
  rt::clear_error();
  rt::file_skip_bytes(3, 1);
  EXPECT_EQ(rt::pending_error(), rt::kBadFileNameOrNumber);
}

}  // namespace
