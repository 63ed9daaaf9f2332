// show_gif and its decoder: pictures written by giflib drawn pixel for pixel
// as giflib decodes them, the decoder's own rules on hand-made files, the
// refused files and their messages, the file name rules, and the error 9
// reports with their lines.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "library/gif_state.h"
#include "library/korvane.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/headless.h"
#include "runtime/program.h"
#include "runtime/screen.h"
#include "tests/support/gif_files.h"
#include "tests/support/run_routine.h"

namespace {

namespace fs = std::filesystem;
using gif_files::HandGif;
using gif_files::Picture;

constexpr int kWidth = 640;
constexpr int kHeight = 350;

std::string box_line(int line, int error) {
  return rt::error_box_text(error, line, kLibraryUnit);
}

// run_headless takes a plain function; the test's steps go through this.
std::function<void()> g_steps;
void run_steps() { g_steps(); }

struct Outcome {
  rt::HeadlessRun run;
  bool returned = false;  // show_gif came back to its caller
  std::string name_after;
  rt::Screen screen;
  std::vector<rt::HeadlessFrontEnd::Box> boxes;
  std::string text;  // the screen's text cells
  int pixel(int x, int y) const { return screen.pixels[static_cast<std::size_t>(y * kWidth + x)]; }
};

struct Call {
  std::string name;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::vector<bool> answers;
  int prefill = -1;  // colour for every pixel before the call, -1 for none
  std::function<void()> before;  // further steps before the call
  std::function<void()> after;   // and after it, when it returns
};

class ShowGif : public testing::Test {
 protected:
  void SetUp() override {
    old_folder_ = fs::current_path();
    char pattern[] = "/tmp/gif_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    fs::current_path(folder_);
    rt::set_program_identity(folder_.string(), "VQ0.EXE");
    reset_library_state();
  }
  void TearDown() override {
    gif_quick_way_allowed = true;
    fs::current_path(old_folder_);
    fs::remove_all(folder_);
    reset_library_state();
  }

  // One show_gif call as a step of a headless program on the 640 x 350
  // screen; a key stands ready for the end prompt.
  Outcome draw(const Call& call) {
    Outcome outcome;
    outcome.name_after = call.name;
    rt::HeadlessFrontEnd front_end;
    front_end.type(" ");
    front_end.answer_boxes(call.answers);
    g_steps = [&] {
      rt::screen_mode(9);
      if (call.prefill >= 0) {
        for (int y = 0; y < kHeight; ++y) {
          for (int x = 0; x < kWidth; ++x) rt::pixel_set(x, y, call.prefill);
        }
      }
      if (call.before) call.before();
      show_gif(outcome.name_after, call.x, call.y);
      outcome.returned = true;
      if (call.after) call.after();
    };
    outcome.run = rt::run_headless(run_steps, front_end);
    outcome.screen = rt::screen_snapshot();
    outcome.text = rt::screen_text(outcome.screen);
    outcome.boxes = front_end.boxes();
    return outcome;
  }

  Outcome draw_file(const std::vector<std::uint8_t>& bytes, std::int16_t x = 0, std::int16_t y = 0) {
    gif_files::write_file("PIC.GIF", bytes);
    return draw({"PIC.GIF", x, y, {}, -1, {}, {}});
  }

  fs::path folder_;
  fs::path old_folder_;
};

// The screen that drawing `picture` at (x, y) on a clear screen gives.
std::vector<std::uint8_t> expected_screen(const Picture& picture, int x, int y) {
  std::vector<std::uint8_t> screen(kWidth * kHeight, 0);
  for (int row = 0; row < picture.height; ++row) {
    for (int column = 0; column < picture.width; ++column) {
      screen[static_cast<std::size_t>((y + row) * kWidth + x + column)] =
          picture.pixels[static_cast<std::size_t>(row * picture.width + column)] & 15;
    }
  }
  return screen;
}

// "" when equal, else where the first difference is and how many there are.
std::string compare_screens(const std::vector<std::uint8_t>& expected,
                            const std::vector<std::uint8_t>& actual) {
  if (actual.size() != expected.size()) return "screen size differs";
  int differences = 0;
  std::string first;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] == actual[i]) continue;
    if (differences++ == 0) {
      first = "first at (" + std::to_string(i % kWidth) + ", " + std::to_string(i / kWidth) +
              "): expected " + std::to_string(expected[i]) + ", drawn " + std::to_string(actual[i]);
    }
  }
  return differences == 0 ? "" : std::to_string(differences) + " pixels differ, " + first;
}

// ---- Pictures written by giflib ------------------------------------------

struct PictureCase {
  const char* label;
  Picture picture;
  std::int16_t x;
  std::int16_t y;
  std::vector<int> block_sizes;  // re-cut the raster data; empty keeps giflib's
  bool fills_table;              // giflib had to clear its full table
};

TEST_F(ShowGif, DrawsGiflibPicturesAsGiflibDecodesThem) {
  using namespace gif_files;
  const std::vector<PictureCase> cases = {
      {"1 bit, whole screen", drawing(640, 350, 1, 1), 0, 0, {}, true},
      {"2 bits at (5, 9)", drawing(123, 77, 2, 2), 5, 9, {}, false},
      {"4 bits at (17, 33)", drawing(300, 200, 4, 3), 17, 33, {}, true},
      {"4 bits, sub-blocks of 1, 2, 3 and 7 bytes", drawing(300, 200, 4, 3), 17, 33, {1, 2, 3, 7}, true},
      {"8 bits of noise, whole screen", noise(640, 350, 8, 4), 0, 0, {}, true},
      {"8 bits of noise, one byte a sub-block", noise(200, 100, 8, 5), 440, 250, {1}, true},
      {"8 bits at (200, 40)", drawing(400, 300, 8, 6), 200, 40, {}, true},
      {"one colour: every code is the next free code", solid(640, 350, 4, 9), 0, 0, {}, false},
      {"a single pixel at the corner", solid(1, 1, 8, 7), 639, 349, {}, false},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.label);
    write_with_giflib("PIC.GIF", c.picture);
    std::vector<std::uint8_t> file = read_file("PIC.GIF");
    ASSERT_EQ(std::string(file.begin(), file.begin() + 6), "GIF87a");
    if (!c.block_sizes.empty()) {
      file = reblock(file, c.block_sizes);
      write_file("PIC.GIF", file);
    }
    EXPECT_EQ(count_clear_codes(file) > 1, c.fills_table);
    const Picture decoded = read_with_giflib("PIC.GIF");
    ASSERT_EQ(decoded.pixels, c.picture.pixels);

    const Outcome outcome = draw({"PIC.GIF", c.x, c.y, {}, -1, {}, {}});
    EXPECT_TRUE(outcome.returned);
    EXPECT_EQ(outcome.run.exit_code, 0);
    EXPECT_TRUE(outcome.boxes.empty());
    EXPECT_EQ(compare_screens(expected_screen(decoded, c.x, c.y), outcome.screen.pixels), "");
    EXPECT_FALSE(rt::file_is_open(1));
  }
}

// A file cut off in the middle of its raster data: what the data held is
// drawn and decoding ends at the end of the file.
TEST_F(ShowGif, DataCutShortIsDrawnAsFarAsItGoes) {
  using namespace gif_files;
  Picture picture = noise(500, 300, 4, 11);
  for (auto& pixel : picture.pixels) pixel = static_cast<std::uint8_t>(pixel == 15 ? 14 : pixel);
  write_with_giflib("PIC.GIF", picture);
  std::vector<std::uint8_t> file = read_file("PIC.GIF");
  file.resize(raster_offset(file) + (file.size() - raster_offset(file)) / 2);
  write_file("PIC.GIF", file);

  // Colour 15 never occurs in the picture: it marks what was not drawn.
  const Outcome outcome = draw({"PIC.GIF", 0, 0, {}, 15, {}, {}});
  EXPECT_TRUE(outcome.returned);
  EXPECT_TRUE(outcome.boxes.empty());
  const std::size_t total = picture.pixels.size();
  std::size_t drawn = 0;
  while (drawn < total && outcome.pixel(static_cast<int>(drawn % 500), static_cast<int>(drawn / 500)) ==
                              picture.pixels[drawn]) {
    ++drawn;
  }
  EXPECT_GT(drawn, total * 4 / 10);
  EXPECT_LT(drawn, total * 6 / 10);
  for (std::size_t i = drawn; i < total; ++i) {
    ASSERT_EQ(outcome.pixel(static_cast<int>(i % 500), static_cast<int>(i / 500)), 15) << "pixel " << i;
  }
}

// ---- The decoder's own rules, on hand-made files --------------------------

// Each hand-made file is drawn both ways: the quick way, which the decoder
// takes wherever nothing can fail, and step by step, the way it goes while a
// check is due (an error, a pause).
struct Way {
  const char* name;
  bool quick;
};
constexpr Way kBothWays[] = {{"the quick way", true}, {"step by step", false}};

struct Dot {
  int x;
  int y;
  int colour;
};

struct HandCase {
  const char* label;
  HandGif gif;
  std::int16_t x;
  std::int16_t y;
  std::vector<Dot> dots;  // every pixel drawn not in colour 0
};

HandGif hand(std::vector<int> codes) {
  HandGif gif;
  gif.codes = std::move(codes);
  return gif;
}

TEST_F(ShowGif, DecodesHandMadeDataByItsOwnRules) {
  // Two bits a pixel and minimum code size 2: clear 4, end 5, first table
  // code 6, codes of 3 bits at first.
  std::vector<HandCase> cases;
  cases.push_back({"a clear code then the end code draws the end code's pixel", hand({4, 5}), 0, 0,
                   {{0, 0, 1}}});
  cases.push_back({"the end code first draws nothing", hand({5}), 0, 0, {}});
  cases.push_back({"strings through the table", hand({4, 1, 2, 6, 8, 5}), 0, 0,
                   {{0, 0, 1}, {1, 0, 2}, {2, 0, 1}, {3, 0, 2}, {4, 0, 1}, {5, 0, 2}, {6, 0, 1}}});
  // Without a leading clear code the first code makes entry 6 from the
  // starting old code 0: 6 is then pixel 0 followed by pixel 3.
  cases.push_back({"data without a leading clear code", hand({3, 6, 5}), 0, 0, {{0, 0, 3}, {2, 0, 3}}});
  // Any code at or above the next free one is the last string plus its
  // own first pixel.
  cases.push_back({"a code above the next free code", hand({4, 1, 7, 5}), 0, 0, {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}});
  // A code at most the colour mask is a pixel, even where the standard has
  // a table code: with 8 bits a pixel and minimum code size 2, table code 6
  // is drawn as colour 6.
  {
    HandGif gif = hand({4, 1, 2, 6, 5});
    gif.screen_packed = 0x07;
    cases.push_back({"pixel codes up to the colour mask (8 bits a pixel)", gif, 0, 0,
                     {{0, 0, 1}, {1, 0, 2}, {2, 0, 6}}});
  }
  {
    HandGif gif = hand({4, 1, 0, 1, 5});
    gif.screen_packed = 0x00;  // 1 bit a pixel; the 6-byte map is still skipped
    cases.push_back({"1 bit a pixel with no map flag", gif, 0, 0, {{0, 0, 1}, {2, 0, 1}}});
  }
  {
    HandGif gif = hand({256, 200, 17, 257});
    gif.screen_packed = 0xF7;
    gif.min_code_size = 8;
    cases.push_back({"8 bits a pixel, 768-byte map, colours kept to 4 bits", gif, 0, 0, {{0, 0, 8}, {1, 0, 1}}});
  }
  {
    HandGif gif = hand({4, 1, 2, 3, 5});
    gif.width = 1;
    cases.push_back({"width 1 draws one column", gif, 30, 40, {{30, 40, 1}, {30, 41, 2}, {30, 42, 3}}});
    gif.width = 0;
    cases.push_back({"width 0 draws one column too", gif, 30, 40, {{30, 40, 1}, {30, 41, 2}, {30, 42, 3}}});
  }
  {
    HandGif gif = hand({4, 1, 2, 3, 1, 5});
    gif.width = 2;
    gif.height = 1;
    cases.push_back({"pixels beyond the height go on below", gif, 0, 0, {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 1}}});
  }
  {
    HandGif gif = hand({4, 3, 5});
    gif.left = 10;
    gif.top = 20;
    cases.push_back({"the descriptor's position is ignored", gif, 3, 4, {{3, 4, 3}}});
  }
  {
    HandGif gif = hand({4, 1, 2, 3, 5});
    gif.image_packed = 0x3F;
    cases.push_back({"image packed byte 0x3F is accepted", gif, 0, 0, {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}}});
  }
  {
    // The code width grows right after entry 7 is made (by the fourth code):
    // the codes after it are 4 bits wide, and a clear code brings back 3.
    HandGif gif = hand({4, 1, 1, 1, 2, 2, 4, 3, 5});
    cases.push_back({"width grows at 8 and a clear code resets it", gif, 0, 0,
                     {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 2}, {4, 0, 2}, {5, 0, 3}}});
  }
  {
    HandGif gif = hand({4, 1, 2, 6, 8, 5});
    gif.block_sizes = {1};
    cases.push_back({"one byte a sub-block", gif, 0, 0,
                     {{0, 0, 1}, {1, 0, 2}, {2, 0, 1}, {3, 0, 2}, {4, 0, 1}, {5, 0, 2}, {6, 0, 1}}});
  }

  for (const HandCase& c : cases) {
    std::vector<std::uint8_t> expected(kWidth * kHeight, 0);
    for (const Dot& dot : c.dots) expected[static_cast<std::size_t>(dot.y * kWidth + dot.x)] = static_cast<std::uint8_t>(dot.colour);
    for (const Way& way : kBothWays) {
      SCOPED_TRACE(std::string(c.label) + ", " + way.name);
      gif_quick_way_allowed = way.quick;
      const Outcome outcome = draw_file(c.gif.bytes(), c.x, c.y);
      EXPECT_TRUE(outcome.returned);
      EXPECT_TRUE(outcome.boxes.empty());
      EXPECT_EQ(compare_screens(expected, outcome.screen.pixels), "");
    }
  }
}

TEST_F(ShowGif, AFirstSubBlockOfLengthZeroMakesTheNextByteALength) {
  HandGif gif = hand({4, 1, 2, 3, 5});
  std::vector<std::uint8_t> bytes = gif.bytes();
  const std::size_t length_at = gif_files::raster_offset(bytes) + 1;
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(length_at), 0);
  for (const Way& way : kBothWays) {
    SCOPED_TRACE(way.name);
    gif_quick_way_allowed = way.quick;
    const Outcome outcome = draw_file(bytes);
    EXPECT_TRUE(outcome.returned);
    EXPECT_EQ(outcome.pixel(0, 0), 1);
    EXPECT_EQ(outcome.pixel(1, 0), 2);
    EXPECT_EQ(outcome.pixel(2, 0), 3);
  }
}

// Codes 4, 1, 2, 3 fill 12 bits, after which codes are 4 bits wide; the last
// 4 bits of the second byte are padding and still make a code (pixel 0). The
// code after it would need a byte that the file does not have: decoding ends
// there. A block terminator and trailer are not an end: the terminator is
// taken as a sub-block length and the trailer ';' (0x3B) as data, codes 11
// (the last string plus its first pixel: 0, 0) and 3.
TEST_F(ShowGif, DecodingEndsWhereTheFileEnds) {
  struct Case {
    bool terminator;
    std::vector<int> row;
  };
  for (const Case& c : {Case{false, {1, 2, 3, 0, 9, 9, 9, 9}}, Case{true, {1, 2, 3, 0, 0, 0, 3, 9}}}) {
    HandGif gif = hand({4, 1, 2, 3});
    gif.terminator = c.terminator;
    for (const Way& way : kBothWays) {
      SCOPED_TRACE(std::string(c.terminator ? "with terminator and trailer" : "no terminator") + ", " + way.name);
      gif_quick_way_allowed = way.quick;
      gif_files::write_file("PIC.GIF", gif.bytes());
      const Outcome outcome = draw({"PIC.GIF", 0, 0, {}, 9, {}, {}});
      EXPECT_TRUE(outcome.returned);
      EXPECT_TRUE(outcome.boxes.empty());
      std::vector<int> row;
      for (int x = 0; x < 8; ++x) row.push_back(outcome.pixel(x, 0));
      EXPECT_EQ(row, c.row);
      EXPECT_EQ(outcome.pixel(0, 1), 9);
    }
  }
}

// ---- Refused files and their messages -------------------------------------

struct RefusedCase {
  const char* label;
  std::vector<std::uint8_t> bytes;
  const char* message;
};

std::vector<std::uint8_t> with(HandGif gif, const std::function<void(HandGif&)>& change) {
  change(gif);
  return gif.bytes();
}

std::vector<std::uint8_t> text_bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST_F(ShowGif, RefusedFilesEndTheProgramWithTheirMessage) {
  const HandGif good = hand({4, 1, 5});
  std::vector<std::uint8_t> cut_in_map = good.bytes();
  cut_in_map.resize(15);
  const std::vector<RefusedCase> cases = {
      {"GIF89a", with(good, [](HandGif& g) { g.signature = "GIF89a"; }), "Incorrect protocol."},
      {"lower case signature", with(good, [](HandGif& g) { g.signature = "gif87a"; }), "Incorrect protocol."},
      {"three bytes", text_bytes("GIF"), "Incorrect protocol."},
      {"reserved byte 1", with(good, [](HandGif& g) { g.reserved = 1; }), "Bad file."},
      {"an extension where the image must be", with(good, [](HandGif& g) { g.separator = '!'; }), "Bad file."},
      {"the trailer where the image must be", with(good, [](HandGif& g) { g.separator = ';'; }), "Bad file."},
      {"cut short in the colour map", cut_in_map, "Bad file."},
      {"local colour map", with(good, [](HandGif& g) { g.image_packed = 0x80; }), "Local colormap encounteRed%."},
      {"local map and interlaced", with(good, [](HandGif& g) { g.image_packed = 0xC0; }), "Local colormap encounteRed%."},
      {"interlaced", with(good, [](HandGif& g) { g.image_packed = 0x40; }), "Image is interlaced!"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.label);
    const Outcome outcome = draw_file(c.bytes);
    EXPECT_FALSE(outcome.returned);
    EXPECT_EQ(outcome.run.exit_code, 0);
    EXPECT_FALSE(outcome.run.script_ended);  // the end prompt took its key
    EXPECT_TRUE(outcome.boxes.empty());
    // The message alone on the first row, the end prompt on the last.
    const std::string message = c.message;
    EXPECT_EQ(outcome.text.substr(0, 81), message + std::string(80 - message.size(), ' ') + "\n");
    EXPECT_EQ(outcome.text.substr(81, 80), std::string(80, ' '));
    EXPECT_EQ(outcome.text.substr(24 * 81, 25), "Press any key to continue");
    EXPECT_TRUE(fs::exists("PIC.GIF"));  // a file that was there stays
  }
}

// ---- File names ----------------------------------------------------------

std::vector<std::string> folder_entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(fs::relative(entry.path(), folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ShowGif, NamesAreOpenedAsGivenOrWithGifAppended) {
  struct NameCase {
    const char* name;       // as passed
    const char* opened;     // the file that must be drawn
    const char* name_after; // the caller's variable afterwards
  };
  const std::vector<NameCase> cases = {
      {"PIC", "PIC.GIF", "PIC.GIF"},
      {"pic.gif", "pic.gif", "pic.gif"},
      {"A.B", "A.B", "A.B"},
      {" PIC", " PIC.GIF", " PIC.GIF"},
      {"sub.d/CAT", "sub.d/CAT", "sub.d/CAT"},
      {"../PICS/CAT", "../PICS/CAT", "../PICS/CAT"},
  };
  fs::create_directory("PICS");
  fs::create_directory("work");
  fs::create_directory("work/sub.d");
  fs::current_path("work");
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    gif_files::write_file(c.opened, hand({4, 3, 5}).bytes());
    const Outcome outcome = draw({c.name, 0, 0, {}, -1, {}, {}});
    EXPECT_TRUE(outcome.returned);
    EXPECT_EQ(outcome.pixel(0, 0), 3);
    EXPECT_EQ(outcome.name_after, c.name_after);
    fs::remove(c.opened);
  }
  fs::current_path(folder_);
  EXPECT_EQ(folder_entries(folder_), (std::vector<std::string>{"PICS", "work", "work/sub.d"}));
}

TEST_F(ShowGif, ABlankNameEndsTheProgramAndOpensNothing) {
  for (const char* name : {"", "   "}) {
    SCOPED_TRACE(std::string("'") + name + "'");
    const Outcome outcome = draw({name, 0, 0, {}, -1, {}, {}});
    EXPECT_FALSE(outcome.returned);
    EXPECT_EQ(outcome.run.exit_code, 0);
    EXPECT_FALSE(outcome.run.script_ended);
    EXPECT_EQ(outcome.text.substr(0, 80), std::string(80, ' '));
    EXPECT_EQ(outcome.text.substr(24 * 81, 25), "Press any key to continue");
    EXPECT_TRUE(folder_entries(folder_).empty());
    EXPECT_EQ(outcome.name_after, name);
  }
}

TEST_F(ShowGif, AMissingFileIsNotLeftBehindButAnEmptyOneStays) {
  // Only blanks make a name blank: a name of tabs is opened (as "\t\t.GIF").
  for (const char* name : {"NOPE", "\t\t"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(name)));
    Outcome missing = draw({name, 0, 0, {}, -1, {}, {}});
    EXPECT_FALSE(missing.returned);
    EXPECT_EQ(missing.run.exit_code, 0);
    EXPECT_EQ(missing.text.substr(0, 15), "File not found!");
    EXPECT_TRUE(missing.boxes.empty());
    EXPECT_TRUE(folder_entries(folder_).empty());
  }

  gif_files::write_file("EMPTY.GIF", {});
  Outcome empty = draw({"EMPTY", 0, 0, {}, -1, {}, {}});
  EXPECT_FALSE(empty.returned);
  EXPECT_EQ(empty.text.substr(0, 15), "File not found!");
  EXPECT_EQ(folder_entries(folder_), std::vector<std::string>{"EMPTY.GIF"});
}

TEST_F(ShowGif, AFailedOpenIsReportedAndEndsWithFileNotFound) {
  const Outcome outcome = draw({"nofolder/PIC", 0, 0, {true, true}, -1, {}, {}});
  ASSERT_EQ(outcome.boxes.size(), 2u);
  EXPECT_EQ(outcome.boxes[0].title, "Unhandled Error #76 - VQ0.EXE");
  EXPECT_EQ(outcome.boxes[0].text, box_line(128, rt::kPathNotFound));
  EXPECT_EQ(outcome.boxes[1].text, box_line(129, rt::kBadFileNameOrNumber));
  EXPECT_EQ(outcome.text.substr(0, 15), "File not found!");
  EXPECT_EQ(outcome.run.exit_code, 0);
  EXPECT_FALSE(outcome.returned);
  EXPECT_TRUE(folder_entries(folder_).empty());
}

// With file number 1 already open, Yes to error 55 lets the routine go on
// with the caller's file; every file, the caller's too, is closed when it
// returns.
TEST_F(ShowGif, TheCallersFilesAreClosedAndANumberInUseIsReported) {
  gif_files::write_file("MINE.GIF", hand({4, 2, 5}).bytes());
  gif_files::write_file("OTHER.GIF", hand({4, 3, 5}).bytes());
  bool open_before = false;
  bool open_after = true;
  const Outcome outcome = draw({"OTHER.GIF", 0, 0, {true}, -1,
                                [&] {
                                  rt::file_open("MINE.GIF", rt::FileMode::binary, 1);
                                  rt::file_open("OTHER.GIF", rt::FileMode::binary, 2);
                                  open_before = rt::file_is_open(1) && rt::file_is_open(2);
                                },
                                [&] { open_after = rt::file_is_open(1) || rt::file_is_open(2); }});
  EXPECT_TRUE(open_before);
  ASSERT_EQ(outcome.boxes.size(), 1u);
  EXPECT_EQ(outcome.boxes[0].text, box_line(128, rt::kFileAlreadyOpen));
  EXPECT_TRUE(outcome.returned);
  EXPECT_EQ(outcome.pixel(0, 0), 2);  // the caller's file was drawn
  EXPECT_FALSE(open_after);
  EXPECT_TRUE(fs::exists("MINE.GIF"));
  EXPECT_TRUE(fs::exists("OTHER.GIF"));
}

// Entered while an error is pending, show_gif, gif_read_bit and
// gif_read_code do nothing: no file is opened or created, nothing is drawn
// (not even after Yes), the name keeps its form, the reader keeps its state
// and place in the file, and the caller's next check reports the error with
// the caller's line.
TEST_F(ShowGif, RoutinesEnteredWhileAnErrorIsPendingDoNothing) {
  gif_files::write_file("PIC.GIF", hand({4, 3, 5}).bytes());
  gif_files::write_file("BITS.DAT", {0xA5, 0x3C});
  std::string present = "PIC.GIF";
  std::string missing = "NEW";  // an open would create NEW.GIF
  const std::int16_t at = 0;
  const std::int16_t eight = 8;
  std::uint64_t generation_before = 0;
  std::uint64_t generation_after = 1;
  bool open_after = true;
  std::vector<int> results;
  GifBitReader reader_before;
  GifBitReader reader_after;
  rt::HeadlessFrontEnd front_end;
  front_end.answer_boxes({true, true, true, true});
  test::run_routine(front_end, [&] {
    rt::screen_mode(9);
    generation_before = rt::screen_generation();
    rt::raise_error(rt::kIllegalFunctionCall);
    show_gif(present, at, at);
    rt::statement_check(10);
    rt::raise_error(rt::kIllegalFunctionCall);
    show_gif(missing, at, at);
    open_after = rt::file_is_open(1);
    rt::statement_check(11);
    generation_after = rt::screen_generation();

    // The reader about to take the file's first byte.
    GifCodeLimits limits;
    gif_table_setup(limits);
    rt::file_open("BITS.DAT", rt::FileMode::binary, 1);
    gif_bit_reader.bit_pos = 8;
    gif_bit_reader.block_len = 100;
    gif_bit_reader.cur_byte = 0x77;
    reader_before = gif_bit_reader;
    rt::raise_error(rt::kIllegalFunctionCall);
    results.push_back(gif_read_bit());
    rt::statement_check(12);
    rt::raise_error(rt::kIllegalFunctionCall);
    results.push_back(gif_read_code(eight));
    rt::statement_check(13);
    reader_after = gif_bit_reader;
    results.push_back(gif_read_code(eight));  // the file's first byte
    rt::file_close_all();
  });

  std::vector<std::string> boxes;
  for (const auto& box : front_end.boxes()) boxes.push_back(box.text);
  std::vector<std::string> expected_boxes;
  for (int line : {10, 11, 12, 13}) {
    expected_boxes.push_back(rt::error_box_text(rt::kIllegalFunctionCall, line, rt::kMainModule));
  }
  EXPECT_EQ(boxes, expected_boxes);
  EXPECT_EQ(generation_after, generation_before);
  EXPECT_FALSE(open_after);
  EXPECT_EQ(present, "PIC.GIF");
  EXPECT_EQ(missing, "NEW");
  EXPECT_EQ(folder_entries(folder_), (std::vector<std::string>{"BITS.DAT", "PIC.GIF"}));
  EXPECT_EQ(results, (std::vector<int>{0, 0, 0xA5}));
  EXPECT_EQ(reader_after.one_byte, reader_before.one_byte);
  EXPECT_EQ(reader_after.bit_pos, reader_before.bit_pos);
  EXPECT_EQ(reader_after.cur_byte, reader_before.cur_byte);
  EXPECT_EQ(reader_after.block_len, reader_before.block_len);
  EXPECT_EQ(reader_after.block_pos, reader_before.block_pos);
}

// ---- Table set-up and error 9 --------------------------------------------

TEST_F(ShowGif, SetUpFillsThePowerTablesAndResetsTheReader) {
  gif_bit_reader.one_byte = 'x';
  gif_bit_reader.bit_pos = 5;
  gif_bit_reader.block_len = 7;
  gif_bit_reader.block_pos = 3;
  gif_bit_reader.cur_byte = 77;
  GifCodeLimits limits;
  limits.mask_of[9] = 99;
  gif_table_setup(limits);

  EXPECT_EQ(gif_bit_reader.one_byte, ' ');
  EXPECT_EQ(gif_bit_reader.bit_pos, 0);
  EXPECT_EQ(gif_bit_reader.block_len, 0);
  EXPECT_EQ(gif_bit_reader.block_pos, 0);
  EXPECT_EQ(gif_bit_reader.cur_byte, 77);  // replaced by the first bit read
  using Values = std::vector<std::int16_t>;
  const auto values = [](const auto& table) { return Values(table.begin(), table.end()); };
  EXPECT_EQ(values(gif_bit_reader.bit_value), (Values{0, 1, 2, 4, 8, 16, 32, 64, 128}));
  EXPECT_EQ(values(lzw_tables.power_of_two),
            (Values{1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 0, 0}));
  EXPECT_EQ(values(limits.mask_of), (Values{0, 1, 3, 7, 15, 31, 63, 127, 255, 0, 0}));
  EXPECT_EQ(values(limits.max_code_of),
            (Values{4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 0}));
}

// The lines that the error boxes name, each box checked for `error`.
std::vector<int> box_lines(const Outcome& outcome, int error = rt::kSubscriptOutOfRange) {
  std::vector<int> lines;
  for (const auto& box : outcome.boxes) {
    EXPECT_NE(box.text.find(rt::error_text(error)), std::string::npos) << box.text;
    lines.push_back(std::stoi(box.text.substr(6)));
  }
  return lines;
}

TEST_F(ShowGif, MinimumCodeSizesOutsideTheTablesReportError9) {
  struct SizeCase {
    int min_code_size;
    std::vector<std::uint8_t> data;
    std::vector<int> lines;
  };
  // Four zero data bytes: codes of 0 (a pixel each) until the file ends.
  // Size 17: codes of 18 bits, whose last bit has no power of two (259).
  // Size 13: codes of 14 bits, table entries from 8194, each refused twice.
  // Size 0 with a first bit of 1: codes of 1 bit, the first of them the
  // clear code 1, which looks up max_code_of(-1) again (200).
  const std::vector<SizeCase> cases = {{0, {0, 0, 0, 0}, {187}},
                                       {17, {0, 0, 0, 0}, {184, 187, 259, 259}},
                                       {13, {0, 0, 0, 0}, {239, 239, 239, 239}},
                                       {0, {1, 0, 0, 0}, {187, 200}}};
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.min_code_size);
    HandGif gif;
    gif.min_code_size = static_cast<std::uint8_t>(c.min_code_size);
    gif.raw_data = c.data;
    gif.terminator = false;
    gif_files::write_file("PIC.GIF", gif.bytes());
    const Outcome outcome = draw({"PIC.GIF", 0, 0, std::vector<bool>(10, true), -1, {}, {}});
    EXPECT_TRUE(outcome.returned);
    EXPECT_EQ(box_lines(outcome), c.lines);
  }
}

// A run of colour 1 where every code is the next free one makes strings of
// 2, 3, 4, ... pixels. Code 1030 gives 1,026 pixels: the last push (index
// 1025) is refused at 227 and that pixel, the first drawn, is passed over at
// 231. Code 1031 gives 1,027: pushes at 221 and 227 are refused and the
// first two pixels are passed over.
TEST_F(ShowGif, AStringLongerThanTheOutputStackLeavesGaps) {
  std::vector<int> codes = {4, 1};
  for (int code = 6; code <= 1031; ++code) codes.push_back(code);
  codes.push_back(5);
  HandGif gif = hand(codes);
  gif.width = 640;
  // Pixels before code 1030: 1 + (2 + 3 + ... + 1025). The picture is placed
  // so that the first of them on the screen is at the start of row 0.
  const int before = 1 + (1025 * 1026 / 2 - 1);
  const std::int16_t y = static_cast<std::int16_t>(-(before / 640));
  gif_files::write_file("PIC.GIF", gif.bytes());
  const Outcome outcome = draw({"PIC.GIF", 0, y, std::vector<bool>(10, true), -1, {}, {}});
  EXPECT_TRUE(outcome.returned);
  EXPECT_EQ(box_lines(outcome), (std::vector<int>{227, 231, 221, 227, 231, 231}));

  const int start = before % 640;  // code 1030's first pixel in row 0
  const int second = start + 1026;
  const int end = second + 1027;
  std::vector<std::uint8_t> expected(kWidth * kHeight, 0);
  for (int i = 0; i < end; ++i) expected[static_cast<std::size_t>(i)] = 1;
  expected[static_cast<std::size_t>(start)] = 0;
  expected[static_cast<std::size_t>(second)] = 0;
  expected[static_cast<std::size_t>(second + 1)] = 0;
  EXPECT_EQ(compare_screens(expected, outcome.screen.pixels), "");
}

// Without a clear code the table fills: entries are made up to its last
// index, 4096 (never read: codes have at most 12 bits). After that a code
// makes no entry and raises nothing; table code 4095 still draws its string,
// and after a clear code 3-bit codes decode normally again.
TEST_F(ShowGif, AFullTableTakesNoFurtherEntriesUntilAClearCode) {
  std::vector<int> codes = {4, 1};
  for (int i = 0; i < 4093; ++i) codes.push_back(1);  // entries 6 to 4096: "11"
  for (int code : {4095, 4, 2, 3, 6, 5}) codes.push_back(code);
  HandGif gif = hand(codes);
  gif.width = 640;
  gif_files::write_file("PIC.GIF", gif.bytes());
  const Outcome outcome = draw({"PIC.GIF", 0, 0, std::vector<bool>(10, true), -1, {}, {}});
  EXPECT_TRUE(outcome.returned);
  EXPECT_TRUE(outcome.boxes.empty());
  EXPECT_EQ(lzw_tables.prefix[4096], 1);
  EXPECT_EQ(lzw_tables.suffix[4096], 1);
  std::vector<std::uint8_t> expected(kWidth * kHeight, 0);
  for (int i = 0; i < 4096; ++i) expected[static_cast<std::size_t>(i)] = 1;
  for (int i : {0, 1, 2, 3}) expected[static_cast<std::size_t>(4096 + i)] = static_cast<std::uint8_t>(i % 2 == 0 ? 2 : 3);
  EXPECT_EQ(compare_screens(expected, outcome.screen.pixels), "");
}

// Files whose encoder lets the table fill and goes on with it for a while,
// or to the end, before a clear code (the GIF standard allows this "deferred
// clear"): drawn as giflib decodes them, without an error.
TEST_F(ShowGif, FilesThatClearTheirFullTableLateDrawAsGiflibDecodesThem) {
  using namespace gif_files;
  struct DeferredCase {
    const char* label;
    Picture picture;
    int codes_while_full;  // -1: no clear code after the first
    std::int16_t x;
    std::int16_t y;
  };
  const std::vector<DeferredCase> cases = {
      {"8-bit noise, never cleared, whole screen", noise(640, 350, 8, 21), -1, 0, 0},
      {"4 bits, never cleared, at (40, 30)", drawing(600, 320, 4, 22), -1, 40, 30},
      {"2 bits, cleared 700 codes after each fill", drawing(640, 350, 2, 23), 700, 0, 0},
      {"1 bit, cleared 50 codes after each fill", noise(640, 350, 1, 24), 50, 0, 0},
  };
  for (const DeferredCase& c : cases) {
    SCOPED_TRACE(c.label);
    const HandGif gif = deferring_clear(c.picture, c.codes_while_full);
    const std::vector<std::uint8_t> file = gif.bytes();
    // More codes than the table has places, so that it fills; clear codes
    // after the first only where the case has them.
    ASSERT_GT(gif.codes.size(), 4100u);
    EXPECT_EQ(count_clear_codes(file) > 1, c.codes_while_full >= 0);
    write_file("PIC.GIF", file);
    const Picture decoded = read_with_giflib("PIC.GIF");
    ASSERT_EQ(decoded.pixels, c.picture.pixels);

    const Outcome outcome = draw({"PIC.GIF", c.x, c.y, {}, -1, {}, {}});
    EXPECT_TRUE(outcome.returned);
    EXPECT_TRUE(outcome.boxes.empty());
    EXPECT_EQ(compare_screens(expected_screen(decoded, c.x, c.y), outcome.screen.pixels), "");
  }
}

// On a text screen every pixel is refused with error 5: the one after a
// clear code at 205, those of a string at 231.
TEST_F(ShowGif, ATextScreenRefusesEveryPixelAtItsLine) {
  gif_files::write_file("PIC.GIF", hand({4, 1, 2, 6, 5}).bytes());
  const Outcome outcome =
      draw({"PIC.GIF", 0, 0, std::vector<bool>(10, true), -1, [] { rt::screen_mode(0); }, {}});
  EXPECT_TRUE(outcome.returned);
  EXPECT_EQ(box_lines(outcome, rt::kIllegalFunctionCall), (std::vector<int>{205, 231, 231, 231}));
}

// Corrupt data can make an entry its own prefix; unwinding it would never
// reach a pixel. Decoding ends there, after the pushes past the stack's end
// have been refused; the code after it is not drawn.
TEST_F(ShowGif, APrefixLoopEndsDecoding) {
  // After clear and 2: code 7 makes entry 6 = (2, 2), code 6 makes entry
  // 7 = (7, 2), and code 7 (now 4 bits) loops.
  HandGif gif = hand({4, 2, 7, 6, 7, 1, 5});
  gif_files::write_file("PIC.GIF", gif.bytes());
  const Outcome outcome = draw({"PIC.GIF", 0, 0, std::vector<bool>(4000, true), -1, {}, {}});
  EXPECT_TRUE(outcome.returned);
  EXPECT_EQ(outcome.run.exit_code, 0);
  const std::vector<int> lines = box_lines(outcome);
  // 4,098 steps, of which those from index 1025 on are refused.
  EXPECT_EQ(lines, std::vector<int>(4098 - 1025, 221));
  std::vector<int> row;
  for (int x = 0; x < 7; ++x) row.push_back(outcome.pixel(x, 0));
  EXPECT_EQ(row, (std::vector<int>{2, 2, 2, 2, 2, 0, 0}));
}

}  // namespace
