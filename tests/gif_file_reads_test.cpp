// show_gif on files that are not plain readable pictures: an endless device
// and a file of gigabytes are refused after their first six bytes in bounded
// memory, a file that can be opened only for writing reports each failed
// read at its step, and what cannot be opened (a folder, a named pipe) ends
// with "File not found!".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/korvane.h"
#include "runtime/headless.h"
#include "runtime/program.h"
#include "runtime/screen.h"
#include "tests/support/child_process.h"
#include "tests/support/run_routine.h"
#include "tests/support/screen_probe.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Far above what drawing a picture takes (a read buffer of 64 KiB, the
// screen), far below what reading an endless device whole would.
constexpr std::size_t kMemoryBound = 64 * 1024 * 1024;

class ShowGifFileReads : public testing::Test {
 protected:
  void SetUp() override {
    old_folder_ = fs::current_path();
    fs::current_path(folder_.path());
    rt::set_program_identity(folder_.path().string(), "VQ0.EXE");
    reset_library_state();
  }
  void TearDown() override {
    fs::current_path(old_folder_);
    reset_library_state();
  }

  test::TempFolder folder_;
  fs::path old_folder_;
};

// One show_gif call as a step of a headless program, every error box
// answered Yes and a key ready for the end prompt: the error numbers and
// lines of the boxes, the text on the screen but the end prompt, and whether
// the file is still there.
std::string draw(const std::string& name) {
  rt::HeadlessFrontEnd front_end;
  front_end.type(" ");
  front_end.answer_boxes(std::vector<bool>(20, true));
  std::string argument = name;
  const rt::HeadlessRun run = test::run_routine(front_end, [&] {
    rt::screen_mode(9);
    const std::int16_t x = 0;
    const std::int16_t y = 0;
    show_gif(argument, x, y);
  });
  std::string seen;
  for (const auto& box : front_end.boxes()) {
    seen += box.title.substr(0, box.title.find(" - ")) + " at " + box.text.substr(0, box.text.find('\n')) + "; ";
  }
  // The message stands on the first row. Appended: GCC 12 at -O3 warns
  // falsely (-Wrestrict) about a literal + std::string.
  seen.append("'").append(test::text_from(rt::screen_snapshot(), 1, 1)).append("'");
  seen += std::string("; exit ") + std::to_string(run.exit_code);
  seen += fs::exists(fs::symlink_status(name)) ? "; still there" : "; gone";
  return seen;
}

TEST_F(ShowGifFileReads, FilesThatCannotBeReadAsPictures) {
  const std::string write_only = folder_.write("WONLY.GIF", "GIF87a and more");
  fs::permissions(write_only, fs::perms::owner_write);
  // Gigabytes that take no room on the disk (a hole after the signature).
  folder_.write("HUGE.GIF", "GIF89a");
  fs::resize_file("HUGE.GIF", std::uintmax_t{3} << 30);
  fs::create_directory("FOLDER.GIF");
  ASSERT_EQ(::mkfifo("PIPE.GIF", 0644), 0);
  // Each case in a child whose memory is bounded and whom file permissions
  // bind (root would read a write-only file).
  std::string seen;
  for (const char* name : {"/dev/./zero", "HUGE.GIF", "/dev/./null", "WONLY.GIF", "FOLDER.GIF", "PIPE.GIF"}) {
    seen += std::string(name) + ": " +
            test::run_in_child({.bound_by_file_permissions = true, .memory_bytes = kMemoryBound},
                               [name] { return draw(name); }) +
            "\n";
  }
  const std::string read_fails = "Unhandled Error #75 at Line: 131 (in KORVANE); ";
  EXPECT_EQ(seen,
            "/dev/./zero: 'Incorrect protocol.'; exit 0; still there\n"
            "HUGE.GIF: 'Incorrect protocol.'; exit 0; still there\n"
            "/dev/./null: 'File not found!'; exit 0; still there\n"
            "WONLY.GIF: " + read_fails + read_fails + read_fails + read_fails + read_fails + read_fails +
                "'Incorrect protocol.'; exit 0; still there\n"
            "FOLDER.GIF: Unhandled Error #53 at Line: 128 (in KORVANE); "
            "Unhandled Error #52 at Line: 129 (in KORVANE); 'File not found!'; exit 0; still there\n"
            "PIPE.GIF: Unhandled Error #53 at Line: 128 (in KORVANE); "
            "Unhandled Error #52 at Line: 129 (in KORVANE); 'File not found!'; exit 0; still there\n");
}

// The bound above is what makes the first case fail for a reader that reads
// a whole file at its open: such a read of /dev/zero ends the child instead
// of filling the machine's memory.
TEST(ChildMemoryBound, StopsAReadWithoutEnd) {
  const std::string seen = test::run_in_child({.memory_bytes = kMemoryBound}, [] {
    std::ifstream zero("/dev/zero", std::ios::binary);
    std::string whole;
    char chunk[65536];
    while (zero.read(chunk, sizeof chunk)) whole.append(chunk, sizeof chunk);
    return std::string("read to the end");
  });
  // An address space limit makes the allocation fail; with
  // AddressSanitizer the bound on allocations ends the child.
  EXPECT_TRUE(seen == "(the child failed: std::bad_alloc)" ||
              seen == "(the child allocated more memory than its bound)")
      << seen;
}

}  // namespace
