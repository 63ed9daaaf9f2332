/*
 * Compares a text byte for byte with a reviewed file in the source tree's tests folder. When
 * VQ_UPDATE_GOLDEN is exactly "1", it writes that file and succeeds. Otherwise a missing file
 * fails, a match removes any leftover actual file, and a mismatch writes the text to the test
 * build folder and reports the first differing line.
 */
#include "tests/support/text_snapshot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace test {

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

// "line N: expected ... / actual ..." for the first line where the texts part.
std::string first_difference(const std::string& expected, const std::string& actual) {
  std::istringstream want(expected), got(actual);
  std::string want_line, got_line;
  // Lines are compared as getline returns them, so a CR before the LF counts as part of the line.
  // When both texts run out together yet were unequal, they differed only in a final line end, as
  // with "a\n" against "a".
  for (int line = 1;; ++line) {
    const bool more_wanted = static_cast<bool>(std::getline(want, want_line));
    const bool more_got = static_cast<bool>(std::getline(got, got_line));
    if (!more_wanted && !more_got) return "the texts differ only in their line ends";
    if (!more_wanted || !more_got || want_line != got_line) {
      return "line " + std::to_string(line) + ":\n  expected: " + (more_wanted ? want_line : "(end of file)") +
             "\n  actual:   " + (more_got ? got_line : "(end of text)");
    }
  }
}

}  // namespace

::testing::AssertionResult matches_text_snapshot(const std::string& actual, const std::string& name) {
  const fs::path reviewed = fs::path(VQ_SOURCE_DIR) / "tests" / name;
  const char* update = std::getenv("VQ_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    write_file(reviewed, actual);
    return ::testing::AssertionSuccess();
  }
  if (!fs::exists(reviewed)) {
    return ::testing::AssertionFailure() << "no reviewed text " << reviewed << " (make one with VQ_UPDATE_GOLDEN=1)";
  }
  const std::string expected = read_file(reviewed);
  const fs::path name_path(name);
  const fs::path actual_file =
      fs::path(VQ_TEST_BIN_DIR) / (name_path.stem().string() + ".actual" + name_path.extension().string());
  if (expected == actual) {
    fs::remove(actual_file);
    return ::testing::AssertionSuccess();
  }
  write_file(actual_file, actual);
  return ::testing::AssertionFailure() << "the text differs from " << reviewed << " at "
                                       << first_difference(expected, actual) << "\nthe whole actual text is in "
                                       << actual_file;
}

}  // namespace test
