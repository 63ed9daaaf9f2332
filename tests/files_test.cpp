// Numbered files: the error numbers of opening, reading and deleting, and
// byte-wise reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "runtime/errors.h"
#include "runtime/files.h"
#include "tests/support/files_fixture.h"

namespace {

class FilesTest : public test::FilesFixture {
 protected:
  int open_error(const std::string& path, rt::FileMode mode, int number = 9) {
    rt::clear_error();
    rt::file_open(path, mode, number);
    const int error = rt::pending_error();
    rt::clear_error();
    return error;
  }
};

TEST_F(FilesTest, OpenErrorsByCause) {
  const std::string present = folder_.write("present.DAT", "a,b\r\n");
  folder_.write("plain_file", "x");
  const std::string base = folder_.path().string();
  EXPECT_EQ(open_error(base + "/missing.DAT", rt::FileMode::input), rt::kFileNotFound);
  EXPECT_EQ(open_error(base + "/NOFOLDER/vq0.DAT", rt::FileMode::input), rt::kPathNotFound);
  EXPECT_EQ(open_error(base + "/plain_file/vq0.DAT", rt::FileMode::input), rt::kPathNotFound);
  EXPECT_EQ(open_error(base + "/NOFOLDER/pic.GIF", rt::FileMode::binary, 1), rt::kPathNotFound);
  EXPECT_EQ(open_error(present, rt::FileMode::input, 0), rt::kBadFileNameOrNumber);
  EXPECT_EQ(open_error(present, rt::FileMode::input, 256), rt::kBadFileNameOrNumber);
  EXPECT_EQ(open_error(present, rt::FileMode::input), 0);
  EXPECT_EQ(open_error(present, rt::FileMode::input), rt::kFileAlreadyOpen);
  EXPECT_EQ(open_error(present, rt::FileMode::binary), rt::kFileAlreadyOpen);
}

TEST_F(FilesTest, RefusedAccessIsPermissionDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not refuse the superuser";
  const std::string locked = folder_.write("locked.DAT", "x");
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  EXPECT_EQ(open_error(locked, rt::FileMode::input), rt::kPermissionDenied);
}

TEST_F(FilesTest, RecordsOfAnInputFileAndTheReadPastTheEnd) {
  rt::file_open(folder_.write("d.DAT", "one, two\r\n\"three, four\"\r\n  "), rt::FileMode::input, 9);
  std::string item;
  std::string seen;
  while (rt::file_eof(9) == 0 && !rt::error_pending()) {
    rt::file_read_item(9, item);
    seen += "[" + item + "]";
  }
  EXPECT_EQ(seen, "[one][two][three, four][]");
  EXPECT_EQ(rt::pending_error(), rt::kInputPastEndOfFile) << "only blanks after the last line end";
  rt::clear_error();
  rt::file_close(9);
  EXPECT_FALSE(rt::file_is_open(9));
  rt::file_read_item(9, item);
  EXPECT_EQ(rt::pending_error(), rt::kBadFileNameOrNumber);
}

TEST_F(FilesTest, ByteWiseReadsZerosPastTheEndAndKnowsWhoCreatedTheFile) {
  const std::string existing = folder_.write("pic.GIF", "GIF");
  rt::file_open(existing, rt::FileMode::binary, 1);
  EXPECT_FALSE(rt::file_created_by_open(1));
  EXPECT_EQ(rt::file_length(1), 3);
  unsigned char bytes[5] = {9, 9, 9, 9, 9};
  rt::file_read_bytes(1, bytes, 2);
  EXPECT_EQ(rt::file_eof(1), 0);
  rt::file_read_bytes(1, bytes + 2, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 5), std::string("GIF\0\0", 5));
  EXPECT_EQ(rt::file_eof(1), -1);
  EXPECT_FALSE(rt::error_pending());
  rt::file_close(1);

  const std::string fresh = (folder_.path() / "NEW.GIF").string();
  rt::file_open(fresh, rt::FileMode::binary, 1);
  EXPECT_TRUE(rt::file_created_by_open(1));
  EXPECT_EQ(rt::file_length(1), 0);
  EXPECT_TRUE(std::filesystem::exists(fresh));
  rt::file_close_all();
  rt::file_length(1);
  EXPECT_EQ(rt::pending_error(), rt::kBadFileNameOrNumber);
}

TEST_F(FilesTest, DeleteTakesTheNameLiterally) {
  folder_.write("a1.GIF", "x");
  folder_.write("a2.GIF", "x");
  rt::file_delete((folder_.path() / "a?.GIF").string());
  EXPECT_EQ(rt::pending_error(), rt::kFileNotFound);
  rt::clear_error();
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "a1.GIF"));
  rt::file_delete((folder_.path() / "a1.GIF").string());
  EXPECT_FALSE(rt::error_pending());
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "a1.GIF"));
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "a2.GIF"));
}

TEST_F(FilesTest, NothingHappensWhileAnErrorIsPending) {
  const std::string present = folder_.write("p.DAT", "x");
  rt::raise_error(rt::kSubscriptOutOfRange);
  rt::file_open(present, rt::FileMode::input, 9);
  EXPECT_FALSE(rt::file_is_open(9));
  EXPECT_EQ(rt::pending_error(), rt::kSubscriptOutOfRange);
}

}  // namespace
