// The decoder's quick way against its step-by-step way: on the same files,
// the same screen, the same error reports (with their lines), and the same
// reader state and tables afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "library/gif_state.h"
#include "library/korvane.h"
#include "runtime/files.h"
#include "runtime/headless.h"
#include "runtime/program.h"
#include "runtime/screen.h"
#include "tests/support/failing_reads.h"
#include "tests/support/gif_files.h"

namespace {

namespace fs = std::filesystem;
using gif_files::HandGif;

std::function<void()> g_steps;
void run_steps() { g_steps(); }

// A picture file and where it is drawn.
struct Draw {
  std::vector<std::uint8_t> bytes;
  std::int16_t x = 0;
  std::int16_t y = 0;
};

struct Result {
  std::vector<std::uint8_t> pixels;
  std::vector<std::string> boxes;  // title and text of each error box
  int calls_returned = 0;
  GifBitReader reader;
  LzwTables tables;
};

class GifQuickWay : public testing::Test {
 protected:
  void SetUp() override {
    old_folder_ = fs::current_path();
    char pattern[] = "/tmp/gif_quick_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    fs::current_path(folder_);
    rt::set_program_identity(folder_.string(), "VQ0.EXE");
  }
  void TearDown() override {
    gif_quick_way_allowed = true;
    fs::current_path(old_folder_);
    fs::remove_all(folder_);
    reset_library_state();
  }

  // The draws in turn in one program, every error box answered Yes, from the
  // program-start state of the picture reader.
  Result run(const std::vector<Draw>& draws, bool quick, int screen_mode = 9) {
    gif_quick_way_allowed = quick;
    reset_library_state();
    Result result;
    rt::HeadlessFrontEnd front_end;
    front_end.answer_boxes(std::vector<bool>(1000000, true));
    g_steps = [&] {
      rt::screen_mode(screen_mode);
      for (std::size_t i = 0; i < draws.size(); ++i) {
        // Appended, not "P" + std::string: GCC 12 at -O3 warns falsely (-Wrestrict).
        const std::string name = std::string("P").append(std::to_string(i)) + ".GIF";
        gif_files::write_file(name, draws[i].bytes);
        std::string argument = name;
        show_gif(argument, draws[i].x, draws[i].y);
        ++result.calls_returned;
      }
    };
    const rt::HeadlessRun headless = rt::run_headless(run_steps, front_end);
    EXPECT_FALSE(headless.script_ended);
    result.pixels = rt::screen_snapshot().pixels;
    for (const auto& box : front_end.boxes()) result.boxes.push_back(box.title + "|" + box.text);
    result.reader = gif_bit_reader;
    result.tables = lzw_tables;
    gif_quick_way_allowed = true;
    return result;
  }

  void expect_same_both_ways(const std::vector<Draw>& draws, int screen_mode = 9) {
    const Result step_by_step = run(draws, false, screen_mode);
    const Result quick = run(draws, true, screen_mode);
    expect_same(step_by_step, quick);
  }

  // `file` drawn both ways while a read at `offset` fails `times` times;
  // returns the step-by-step way's result.
  Result expect_same_with_failing_read(const std::vector<std::uint8_t>& file, std::uint64_t offset, int times) {
    const auto run_failing = [&](bool quick) {
      const test::FailingReads failing(offset, EIO, times);
      return run({{file, 0, 0}}, quick);
    };
    const Result step_by_step = run_failing(false);
    expect_same(step_by_step, run_failing(true));
    return step_by_step;
  }

  static void expect_same(const Result& step_by_step, const Result& quick) {
    EXPECT_EQ(quick.calls_returned, step_by_step.calls_returned);
    EXPECT_EQ(quick.boxes, step_by_step.boxes);
    EXPECT_TRUE(quick.pixels == step_by_step.pixels) << "the screens differ";
    EXPECT_EQ(quick.reader.one_byte, step_by_step.reader.one_byte);
    EXPECT_EQ(quick.reader.bit_pos, step_by_step.reader.bit_pos);
    EXPECT_EQ(quick.reader.cur_byte, step_by_step.reader.cur_byte);
    EXPECT_EQ(quick.reader.block_len, step_by_step.reader.block_len);
    EXPECT_EQ(quick.reader.block_pos, step_by_step.reader.block_pos);
    EXPECT_TRUE(quick.tables.prefix == step_by_step.tables.prefix) << "prefix tables differ";
    EXPECT_TRUE(quick.tables.suffix == step_by_step.tables.suffix) << "suffix tables differ";
    EXPECT_TRUE(quick.tables.out_stack == step_by_step.tables.out_stack) << "output stacks differ";
  }

  fs::path folder_;
  fs::path old_folder_;
};

std::vector<std::uint8_t> giflib_file(const gif_files::Picture& picture) {
  gif_files::write_with_giflib("G.GIF", picture);
  return gif_files::read_file("G.GIF");
}

// The same file with another image width (the descriptor's width field).
std::vector<std::uint8_t> with_width(std::vector<std::uint8_t> file, int width) {
  const std::size_t at = gif_files::raster_offset(file) - 5;
  file[at] = static_cast<std::uint8_t>(width & 0xFF);
  file[at + 1] = static_cast<std::uint8_t>(width >> 8);
  return file;
}

HandGif hand(std::vector<int> codes) {
  HandGif gif;
  gif.codes = std::move(codes);
  return gif;
}

TEST_F(GifQuickWay, WellFormedPicturesAnywhereOnTheScreen) {
  using namespace gif_files;
  const std::vector<std::uint8_t> drawing8 = giflib_file(drawing(300, 200, 8, 5));
  const std::vector<std::uint8_t> noise4 = giflib_file(noise(200, 150, 4, 6));
  struct Case {
    const char* label;
    Draw draw;
  };
  const std::vector<Case> cases = {
      {"8 bits at the origin", {drawing8, 0, 0}},
      {"1 bit, whole screen", {giflib_file(drawing(640, 350, 1, 7)), 0, 0}},
      {"sub-blocks of 1, 2, 3 and 255 bytes", {reblock(drawing8, {1, 2, 3, 255}), 10, 10}},
      {"4-bit noise over the right and bottom edges", {noise4, 560, 300}},
      {"left of and above the screen", {noise4, -120, -90}},
      // Width 68 from column 32700 makes right_edge 32767, which no column
      // passes: the row runs on through -32768 and, after 32,836 pixels,
      // onto the screen again.
      {"columns that wrap around", {with_width(giflib_file(noise(240, 150, 4, 13)), 68), 32700, 5}},
      {"rows running past 32767", {noise4, 0, 32700}},
      {"width 0: one pixel a row", {with_width(noise4, 0), 320, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    expect_same_both_ways({c.draw});
  }
}

TEST_F(GifQuickWay, DataThatEndsOrBendsTheRules) {
  using namespace gif_files;
  std::vector<std::uint8_t> cut = giflib_file(noise(300, 200, 8, 8));
  cut.resize(raster_offset(cut) + (cut.size() - raster_offset(cut)) / 3);
  std::vector<std::uint8_t> zero_first_block = hand({4, 1, 2, 6, 8, 5}).bytes();
  zero_first_block.insert(zero_first_block.begin() + static_cast<std::ptrdiff_t>(raster_offset(zero_first_block) + 1), 0);
  HandGif terminator_inside = hand({4, 1, 2, 3, 1, 2, 3, 5});
  terminator_inside.block_sizes = {1, 0};  // a zero length after every byte
  HandGif beyond_mask = hand({16, 1, 7, 20, 18, 2, 17});
  beyond_mask.min_code_size = 4;  // 2 bits a pixel: codes 4-15 are table codes
  std::vector<int> long_string = {4, 1};
  for (int code = 6; code <= 1032; ++code) long_string.push_back(code);
  long_string.push_back(5);
  std::vector<int> full_table = {4, 1};
  for (int i = 0; i < 4100; ++i) full_table.push_back(1);
  for (int code : {4, 2, 3, 6, 5}) full_table.push_back(code);

  struct Case {
    const char* label;
    std::vector<Draw> draws;
  };
  const std::vector<Case> cases = {
      {"cut short in its data", {{cut, 0, 0}}},
      {"first sub-block of length 0", {{zero_first_block, 0, 0}}},
      {"block terminators taken as lengths", {{terminator_inside.bytes(), 0, 0}}},
      {"codes above the colour mask meet stale entries", {{giflib_file(noise(64, 64, 8, 9)), 0, 0}, {beyond_mask.bytes(), 0, 0}}},
      {"no leading clear code", {{hand({3, 6, 7, 2, 5}).bytes(), 3, 3}}},
      {"strings longer than the output stack", {{with_width(hand(long_string).bytes(), 640), 0, -800}}},
      {"a full table until a clear code", {{with_width(hand(full_table).bytes(), 640), 0, 0}}},
      {"a full table never cleared", {{deferring_clear(noise(640, 350, 8, 14), -1).bytes(), 0, 0}}},
      {"a full table cleared 300 codes late", {{deferring_clear(drawing(400, 300, 4, 15), 300).bytes(), 30, 20}}},
      {"a prefix loop", {{hand({4, 2, 7, 6, 7, 1, 5}).bytes(), 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    expect_same_both_ways(c.draws);
  }
}

TEST_F(GifQuickWay, MinimumCodeSizesAtAndBeyondTheLimits) {
  for (int size : {0, 1, 11, 12, 13, 17}) {
    SCOPED_TRACE(size);
    HandGif gif;
    gif.screen_packed = 0x87;
    gif.min_code_size = static_cast<std::uint8_t>(size);
    std::mt19937 random(static_cast<unsigned>(size));
    for (int i = 0; i < 600; ++i) gif.raw_data.push_back(static_cast<std::uint8_t>(random()));
    expect_same_both_ways({{gif.bytes(), 0, 0}});
  }
}

TEST_F(GifQuickWay, ATextScreenRefusesEveryPixelAtItsLine) {
  expect_same_both_ways({{hand({4, 1, 2, 6, 5}).bytes(), 0, 0}}, 0);
}

// A read of the file that fails once, in the raster data (the picture is
// several read buffers long): both ways report it at the same step, and go
// on alike after the Yes.
TEST_F(GifQuickWay, AReadThatFailsInTheRasterData) {
  using namespace gif_files;
  const std::vector<std::uint8_t> file = giflib_file(noise(640, 350, 8, 14));
  ASSERT_GT(file.size(), 3u * 65536u);
  for (const std::uint64_t offset : {raster_offset(file) + 700, std::size_t{65536}, std::size_t{2 * 65536 + 3}}) {
    SCOPED_TRACE(offset);
    const Result step_by_step = expect_same_with_failing_read(file, offset, 1);
    ASSERT_EQ(step_by_step.boxes.size(), 1u);
    EXPECT_NE(step_by_step.boxes[0].find("Error #75"), std::string::npos) << step_by_step.boxes[0];
  }
}

// Clear codes every other code, all three bits wide, and a read that fails
// at each byte of a stretch of the raster data in turn: the quick way meets
// the failure at every place in a pass (a clear code from bits already
// taken, the code after it from the failed byte) and still agrees.
TEST_F(GifQuickWay, AFailedReadAtEachPlaceInAPass) {
  std::vector<int> codes;
  for (int i = 0; i < 3000; ++i) {
    codes.push_back(4);
    codes.push_back(i % 4);
  }
  codes.push_back(5);
  HandGif gif = hand(codes);
  gif.width = 640;
  const std::vector<std::uint8_t> file = gif.bytes();
  const std::size_t data = gif_files::raster_offset(file) + 2;
  for (std::uint64_t offset = data + 500; offset < data + 530; ++offset) {
    SCOPED_TRACE(offset);
    const Result step_by_step = expect_same_with_failing_read(file, offset, 2);
    ASSERT_FALSE(step_by_step.boxes.empty());
    EXPECT_NE(step_by_step.boxes[0].find("Error #75"), std::string::npos) << step_by_step.boxes[0];
  }
}

// Random damage to the raster data of good files: whatever it leads to, both
// ways agree.
TEST_F(GifQuickWay, DamagedData) {
  using namespace gif_files;
  const std::vector<std::vector<std::uint8_t>> originals = {giflib_file(drawing(160, 120, 4, 10)),
                                                            giflib_file(noise(120, 90, 8, 11)),
                                                            giflib_file(drawing(200, 100, 2, 12))};
  std::mt19937 random(99);
  for (int round = 0; round < 24; ++round) {
    std::vector<std::uint8_t> file = originals[static_cast<std::size_t>(round) % originals.size()];
    const std::size_t start = raster_offset(file);
    for (int i = 0; i < 1 + round % 4; ++i) {
      const std::size_t at = start + random() % (file.size() - start);
      file[at] = static_cast<std::uint8_t>(random());
    }
    SCOPED_TRACE(round);
    expect_same_both_ways({{file, static_cast<std::int16_t>(round * 7), static_cast<std::int16_t>(round * 3)}});
  }
}

}  // namespace
