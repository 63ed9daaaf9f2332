// Reading a byte-wise file in place: the bytes ahead and the skip that goes
// with them do what single-byte reads do, at the end of the file too.
#include <gtest/gtest.h>

#include <string>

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
