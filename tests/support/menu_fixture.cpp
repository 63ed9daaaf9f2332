#include "tests/support/menu_fixture.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "library/korvane.h"
#include "menu/menu.h"
#include "menu/menu_state.h"
#include "runtime/program.h"
#include "runtime/text_items.h"

namespace test {

namespace fs = std::filesystem;

void MenuFixture::SetUp() {
  saved_cwd_ = fs::current_path();
  // The menu reads MIRTOVAL/vq0.DAT from its current folder.
  fs::current_path(fs::path(VQ_SOURCE_DIR) / "data");
  rt::set_program_identity(program_folder_.path().string(), "VQ0.EXE");
  reset_library_state();
  reset_menu_state();
}

void MenuFixture::TearDown() {
  fs::current_path(saved_cwd_);
  rt::reset_close_request();
}

void MenuFixture::add_lesson_program(const std::string& name) {
  const fs::path file = program_folder_.path() / name;
  std::ofstream out(file);
  out << "#!/bin/sh\ntouch '" << (started_.path() / name).string() << "'\n";
  out.close();
  // Setting owner_all replaces the file's rights, which makes the script executable so the menu
  // can start it.
  fs::permissions(file, fs::perms::owner_all);
}

bool MenuFixture::lesson_started(const std::string& name) const {
  for (int i = 0; i < 500; ++i) {
    if (fs::exists(started_.path() / name)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

rt::HeadlessRun MenuFixture::run_menu(rt::HeadlessFrontEnd& front_end) { return rt::run_headless(menu_main, front_end); }

std::string MenuFixture::shown_record(int n) {
  std::ifstream in(fs::path(VQ_SOURCE_DIR) / "data/MIRTOVAL/vq0.DAT", std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  rt::TextItemReader reader(data);
  std::string item;
  // Records count from 1. Past the file's end the last record read stays, and an n of 0 or less
  // gives an empty text.
  for (int i = 1; i <= n && !reader.at_end(); ++i) reader.read_item(item);
  std::string shown;
  for (std::size_t i = 0; i < item.size(); ++i) {
    // Pairs are taken left to right: '''' gives two double quotes, and ''' gives a double quote
    // followed by a single quote.
    const bool pair = item[i] == '\'' && i + 1 < item.size() && item[i + 1] == '\'';
    shown += pair ? '"' : item[i];
    if (pair) ++i;
  }
  return shown;
}

}  // namespace test
