// Running the menu program headless with the real data file, from a program
// folder of stand-in lesson programs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/headless.h"
#include "tests/support/temp_folder.h"

namespace test {

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Puts a stand-in lesson program `name` into the program folder; when
  // started it leaves a file of its name in started_folder().
  void add_lesson_program(const std::string& name);
  std::filesystem::path started_folder() const { return started_.path(); }
  // Waits (up to 5 s) for the stand-in `name` to report its start.
  bool lesson_started(const std::string& name) const;

  rt::HeadlessRun run_menu(rt::HeadlessFrontEnd& front_end);

  // A record of the real data file, with '' shown as a double quote.
  static std::string shown_record(int n);

  TempFolder program_folder_;
  TempFolder started_;
  std::filesystem::path saved_cwd_;
};

}  // namespace test
