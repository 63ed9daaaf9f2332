// Numbered files: the error numbers of opening, reading and deleting,
// byte-wise reads, and reads that fail.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/files.h"
#include "tests/support/child_process.h"
#include "tests/support/failing_reads.h"
#include "tests/support/files_fixture.h"

namespace {

// Each case runs through open_error, and every test here opens numbered files through the
// runtime's global file table.
class FilesTest : public test::FilesFixture {
 protected:
  // Clears any pending error before the open, because a pending error makes file_open do nothing
  // (NothingHappensWhileAnErrorIsPending). It clears again after, so the next case starts clean.
  // It returns 0 on success, and then the file stays open under its number.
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
  std::filesystem::create_directory(base + "/folder");
  // The pipe is created and never opened for writing, so the case shows what opening one gives
  // instead of reading from it.
  ASSERT_EQ(::mkfifo((base + "/pipe").c_str(), 0644), 0);
  const int socket_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(socket_fd, 0);
  sockaddr_un socket_address{};
  socket_address.sun_family = AF_UNIX;
  const std::string socket_path = base + "/socket";
  // The bind needs a zero after the path in sun_path; copy writes none, so the zero comes from the
  // value-initialised address, and this check leaves room for at least one.
  ASSERT_LT(socket_path.size(), sizeof socket_address.sun_path);
  socket_path.copy(socket_address.sun_path, socket_path.size());
  // Binding creates the socket's node at socket_path, which is what the open cases meet.
  ASSERT_EQ(::bind(socket_fd, reinterpret_cast<const sockaddr*>(&socket_address), sizeof socket_address), 0);
  using rt::FileMode;
  struct Case {
    const char* label;
    std::string path;
    FileMode mode;
    int number;
  };
  // In order: the successful opens keep their numbers.
  const std::vector<Case> cases = {
      {"missing file", base + "/missing.DAT", FileMode::input, 9},
      {"missing folder", base + "/NOFOLDER/vq0.DAT", FileMode::input, 9},
      {"a file as a folder", base + "/plain_file/vq0.DAT", FileMode::input, 9},
      {"missing folder, byte-wise", base + "/NOFOLDER/pic.GIF", FileMode::binary, 1},
      {"a folder", base + "/folder", FileMode::input, 9},
      {"a folder, byte-wise", base + "/folder", FileMode::binary, 1},
      {"a named pipe nobody writes", base + "/pipe", FileMode::input, 9},
      {"a named pipe, byte-wise", base + "/pipe", FileMode::binary, 1},
      {"a socket", socket_path, FileMode::input, 9},
      {"a socket, byte-wise", socket_path, FileMode::binary, 1},
      {"a device", "/dev/null", FileMode::input, 9},
      {"a device, byte-wise", "/dev/null", FileMode::binary, 2},
      {"a file whose first byte cannot be read", "/proc/self/mem", FileMode::input, 9},
      {"number 0", present, FileMode::input, 0},
      {"number 256", present, FileMode::input, 256},
      {"present", present, FileMode::input, 9},
      {"number in use", present, FileMode::input, 9},
      {"number in use, byte-wise", present, FileMode::binary, 9},
  };
  std::string seen;
  // Collecting every case into one string makes a failure show all outcomes at once rather than
  // stopping at the first.
  for (const Case& c : cases) seen += std::string(c.label) + ": " + std::to_string(open_error(c.path, c.mode, c.number)) + "\n";
  ::close(socket_fd);
  // Missing files and missing folders give different numbers (53 and 76). Non-regular files give
  // 53, except a device opened byte-wise, which opens. An input open of /proc/self/mem gives 75,
  // so an input open already reads. Numbers 0 and 256 both give 52, and the success at 9 makes
  // both later opens at 9 give 55.
  EXPECT_EQ(seen,
            "missing file: 53\n"
            "missing folder: 76\n"
            "a file as a folder: 76\n"
            "missing folder, byte-wise: 76\n"
            "a folder: 53\n"
            "a folder, byte-wise: 53\n"
            "a named pipe nobody writes: 53\n"
            "a named pipe, byte-wise: 53\n"
            "a socket: 53\n"
            "a socket, byte-wise: 53\n"
            "a device: 53\n"
            "a device, byte-wise: 0\n"
            "a file whose first byte cannot be read: 75\n"
            "number 0: 52\n"
            "number 256: 52\n"
            "present: 0\n"
            "number in use: 55\n"
            "number in use, byte-wise: 55\n");
}

// Run as a user whom file permissions bind, so that this runs (and can fail)
// as root too.
TEST_F(FilesTest, RefusedAccessIsPermissionDenied) {
  const std::string locked = folder_.write("locked.DAT", "x");
  // With no permission bits at all, both modes are refused, which the expected output gives as 70.
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  const std::string write_only = folder_.write("write_only.GIF", "GIF87a");
  std::filesystem::permissions(write_only, std::filesystem::perms::owner_write);
  // open_error is callable inside the child because the lambda captures this by reference; the
  // child hands back only the string it builds.
  const std::string outcome = test::run_in_child({.bound_by_file_permissions = true}, [&] {
    std::string seen;
    seen += "refused, input: " + std::to_string(open_error(locked, rt::FileMode::input)) + "\n";
    seen += "refused, byte-wise: " + std::to_string(open_error(locked, rt::FileMode::binary, 1)) + "\n";
    seen += "write-only, input: " + std::to_string(open_error(write_only, rt::FileMode::input)) + "\n";
    // Byte-wise, a file that can only be written is opened for writing;
    // its reads fail.
    rt::file_open(write_only, rt::FileMode::binary, 1);
    seen += "write-only, byte-wise: " + std::to_string(rt::pending_error());
    // The length comes out as the six bytes written, though none of them can be read.
    seen += ", length " + std::to_string(rt::file_length(1));
    // The '*' shows whether the failed read touched its variable; the expected output has it left
    // as it was.
    unsigned char byte = '*';
    rt::file_read_bytes(1, &byte, 1);
    seen += ", read " + std::to_string(rt::pending_error()) + " leaving '" + static_cast<char>(byte) + "'\n";
    rt::clear_error();
    return seen;
  });
  EXPECT_EQ(outcome,
            "refused, input: 70\n"
            "refused, byte-wise: 70\n"
            "write-only, input: 70\n"
            "write-only, byte-wise: 0, length 6, read 75 leaving '*'\n");
}

// An item ends at a comma or a line end, and quotes keep the comma in "three, four". The two
// blanks after the last line end keep file_eof at 0, so a fourth read yields an empty item and
// raises input past end.
TEST_F(FilesTest, RecordsOfAnInputFileAndTheReadPastTheEnd) {
  rt::file_open(folder_.write("d.DAT", "one, two\r\n\"three, four\"\r\n  "), rt::FileMode::input, 9);
  std::string item;
  std::string seen;
  // The error stops the loop right after that empty item, since file_eof never turns true here.
  while (rt::file_eof(9) == 0 && !rt::error_pending()) {
    rt::file_read_item(9, item);
    seen += "[" + item + "]";
  }
  EXPECT_EQ(seen, "[one][two][three, four][]");
  EXPECT_EQ(rt::pending_error(), rt::kInputPastEndOfFile) << "only blanks after the last line end";
  rt::clear_error();
  rt::file_close(9);
  EXPECT_FALSE(rt::file_is_open(9));
  // Once closed, number 9 is unknown to the table, so any read on it is an error rather than an
  // end of file.
  rt::file_read_item(9, item);
  EXPECT_EQ(rt::pending_error(), rt::kBadFileNameOrNumber);
}

TEST_F(FilesTest, ByteWiseReadsZerosPastTheEndAndKnowsWhoCreatedTheFile) {
  const std::string existing = folder_.write("pic.GIF", "GIF");
  rt::file_open(existing, rt::FileMode::binary, 1);
  // The file existed before, so the open did not create it; the next block opens a new name to see
  // the opposite.
  EXPECT_FALSE(rt::file_created_by_open(1));
  EXPECT_EQ(rt::file_length(1), 3);
  unsigned char bytes[5] = {9, 9, 9, 9, 9};
  rt::file_read_bytes(1, bytes, 2);
  // One byte is still left after two of three, so the end is not yet reached.
  EXPECT_EQ(rt::file_eof(1), 0);
  rt::file_read_bytes(1, bytes + 2, 3);
  // A byte-wise read past the end fills zeros and raises no error: 'F' then two zeros.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 5), std::string("GIF\0\0", 5));
  EXPECT_EQ(rt::file_eof(1), -1);
  EXPECT_FALSE(rt::error_pending());
  rt::file_close(1);

  const std::string fresh = (folder_.path() / "NEW.GIF").string();
  rt::file_open(fresh, rt::FileMode::binary, 1);
  EXPECT_TRUE(rt::file_created_by_open(1));
  EXPECT_EQ(rt::file_length(1), 0);
  EXPECT_TRUE(std::filesystem::exists(fresh));
  // file_close_all also forgets number 1, so asking its length afterwards is an error.
  rt::file_close_all();
  rt::file_length(1);
  EXPECT_EQ(rt::pending_error(), rt::kBadFileNameOrNumber);
}

// A device has no length of its own: its length counts the bytes it has
// given, never the zeros read past its end. An endless one is measured
// without being read to an end.
TEST_F(FilesTest, ADevicesLengthCountsOnlyTheBytesItGave) {
  std::string seen;
  for (const char* device : {"/dev/null", "/dev/zero"}) {
    rt::file_open(device, rt::FileMode::binary, 1);
    const std::int64_t at_open = rt::file_length(1);
    unsigned char bytes[16];
    // Filling with '*' first makes the zeros check prove that the read wrote every byte.
    std::fill(std::begin(bytes), std::end(bytes), '*');
    rt::file_read_bytes(1, bytes, sizeof bytes);
    const bool zeros = std::all_of(std::begin(bytes), std::end(bytes), [](unsigned char b) { return b == 0; });
    const std::int64_t after_read = rt::file_length(1);
    // Positive lengths print as "above 0" because the test fixes no exact length for /dev/zero.
    seen += std::string(device) + ": length at open " + (at_open > 0 ? "above 0" : std::to_string(at_open)) +
            ", after 16 bytes " + (after_read > 0 ? "above 0" : std::to_string(after_read)) + (zeros ? ", zeros" : "") +
            ", end " + std::to_string(rt::file_eof(1)) + ", error " + std::to_string(rt::pending_error()) + "\n";
    // Cleared so that the next device's open is not skipped because of an error left pending.
    rt::clear_error();
    rt::file_close(1);
  }
  EXPECT_EQ(seen,
            "/dev/null: length at open 0, after 16 bytes 0, zeros, end -1, error 0\n"
            "/dev/zero: length at open above 0, after 16 bytes above 0, zeros, end 0, error 0\n");
}

// A file several buffers long, read by single bytes, pairs, bytes in place
// with their skips, and reads longer than the buffer, in turn: every byte
// comes in its order, and zeros past the end.
TEST_F(FilesTest, ByteWiseReadsGoOnAcrossTheBuffer) {
  std::string data(200'000, '\0');
  // The i / 251 term shifts the pattern every 251 bytes, so a chunk put at the wrong offset shows;
  // for example, byte 251 is (1757 + 1) mod 256 = 222.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 251);
  rt::file_open(folder_.write("BIG.BIN", data), rt::FileMode::binary, 1);
  std::string got;
  // Runs until ten bytes past the end, so that the zeros past the end are checked too.
  for (int step = 0; got.size() < data.size() + 10; ++step) {
    // Larger than a 64 KiB buffer. About two bytes come per ordinary step, so the third long read
    // (step 12500) starts near byte 165,000 and crosses the end.
    unsigned char bytes[70'000] = {};
    std::size_t count = 0;
    if (step % 5000 == 2500) {
      count = sizeof bytes;
      rt::file_read_bytes(1, bytes, count);
    } else if (step % 3 == 0) {
      count = 1;
      rt::file_read_bytes(1, bytes, count);
    } else if (step % 3 == 1) {
      count = 2;
      rt::file_read_bytes(1, bytes, count);
    } else {
      const rt::BytesAhead ahead = rt::file_bytes_ahead(1, 5);
      // Past the end the look ahead is empty, so count becomes 0 and the skip moves nothing.
      count = std::min<std::size_t>(3, ahead.bytes.size());
      std::copy_n(ahead.bytes.begin(), count, bytes);
      rt::file_skip_bytes(1, count);
    }
    got.append(reinterpret_cast<const char*>(bytes), count);
  }
  EXPECT_FALSE(rt::error_pending());
  const std::string expected = data + std::string(got.size() - data.size(), '\0');
  ASSERT_EQ(got.size(), expected.size());
  // The offset of the first differing byte names where reading went wrong, instead of dumping
  // 200,000 bytes.
  const auto first_difference = std::mismatch(got.begin(), got.end(), expected.begin()).first - got.begin();
  EXPECT_EQ(first_difference, static_cast<std::ptrdiff_t>(got.size())) << "the bytes differ from there on";
  EXPECT_EQ(rt::file_eof(1), -1);
  // The length stays the file's size however far the reads went past its end.
  EXPECT_EQ(rt::file_length(1), 200'000);
}

// A read that fails (a damaged disk: every byte before the failure comes,
// then a read fails) is reported by the read that needs the byte: 70 when
// access is refused, 75 otherwise.
TEST_F(FilesTest, AFailedReadIsReportedByTheReadThatNeedsTheByte) {
  const std::string picture = folder_.write("F.BIN", "ABCDEFGH");
  const std::string records = folder_.write("R.DAT", "one\r\ntwo\r\nthree\r\n");
  struct Case {
    const char* label;
    std::uint64_t offset;
    int error;
  };
  const std::vector<Case> cases = {
      {"byte 4 (inside a line end), EIO", 4, EIO},
      {"byte 4 (inside a line end), EACCES", 4, EACCES},
      {"byte 0, EIO", 0, EIO},
      {"byte 5 (right after a line end), EIO", 5, EIO},
      {"inside the second record, EACCES", 7, EACCES},
  };
  std::string seen;
  for (const Case& c : cases) {
    seen += std::string(c.label) + ":";
    {
      // Byte-wise: the pair across the failure leaves its variable and the
      // position as they were; the failure happens once.
      test::FailingReads failing(c.offset, c.error, 1);
      rt::file_open(picture, rt::FileMode::binary, 1);
      for (int i = 0; i < 3; ++i) {
        // The ".." sentinel shows whether a failed pair read wrote anything; with offset 0 it
        // stays, then AB follows, so the position did not move.
        char pair[3] = "..";
        rt::file_read_bytes(1, pair, 2);
        seen += std::string(" ") + pair + "/" + std::to_string(rt::pending_error());
        rt::clear_error();
      }
      rt::file_close(1);
    }
    {
      // Input: the records before the failure come; the read that meets it
      // fails, leaving its item, and so does every later one, though the
      // system would read on: the file cannot go on from where it failed.
      test::FailingReads failing(c.offset, c.error, 1);
      // With the failure at offset 0, the open itself reports it and leaves number 9 closed, so
      // the loop below never runs.
      rt::file_open(records, rt::FileMode::input, 9);
      seen += " | open " + std::to_string(rt::pending_error());
      rt::clear_error();
      // file_is_open guards the loop because a failed open leaves no file to read.
      for (int i = 0; i < 4 && rt::file_is_open(9); ++i) {
        std::string item = "unread";
        // file_eof is taken before each read; it stays 0 after the failure, so the end test alone
        // would never stop a reader.
        const int at_end = rt::file_eof(9);
        rt::file_read_item(9, item);
        seen.append(" ").append(std::to_string(at_end)).append(":").append(item);
        seen.append("/").append(std::to_string(rt::pending_error()));
        rt::clear_error();
      }
      rt::file_close(9);
    }
    seen += "\n";
  }
  // "one" comes without error even when its own '\n' (offset 4) fails; the following read reports
  // it. At offset 7 the pairs stop at byte 6, so no pair meets the failure.
  EXPECT_EQ(seen,
            "byte 4 (inside a line end), EIO: AB/0 CD/0 ../75 | open 0 0:one/0 0:unread/75 0:unread/75 0:unread/75\n"
            "byte 4 (inside a line end), EACCES: AB/0 CD/0 ../70 | open 0 0:one/0 0:unread/70 0:unread/70 0:unread/70\n"
            "byte 0, EIO: ../75 AB/0 CD/0 | open 75\n"
            "byte 5 (right after a line end), EIO: AB/0 CD/0 ../75 | open 0 0:one/0 0:unread/75 0:unread/75 0:unread/75\n"
            "inside the second record, EACCES: AB/0 CD/0 EF/0 | open 0 0:one/0 0:unread/70 0:unread/70 0:unread/70\n");
}

TEST_F(FilesTest, DeleteTakesTheNameLiterally) {
  folder_.write("a1.GIF", "x");
  folder_.write("a2.GIF", "x");
  // "a?.GIF" is looked up as a literal name, so it matches neither existing file and deletes
  // nothing.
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
  // Any pending error, here one unrelated to files, is enough to block the open and stays as it
  // was.
  rt::raise_error(rt::kSubscriptOutOfRange);
  rt::file_open(present, rt::FileMode::input, 9);
  EXPECT_FALSE(rt::file_is_open(9));
  EXPECT_EQ(rt::pending_error(), rt::kSubscriptOutOfRange);
}

}  // namespace
