// Tests of numbered files: no error pending and no file open before and
// after each test, and a scratch folder for the files.
#pragma once

#include <gtest/gtest.h>

#include "runtime/errors.h"
#include "runtime/files.h"
#include "tests/support/temp_folder.h"

namespace test {

class FilesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::clear_error();
    rt::file_close_all();
  }
  void TearDown() override {
    rt::clear_error();
    rt::file_close_all();
  }
  TempFolder folder_;
};

}  // namespace test
