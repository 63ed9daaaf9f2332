// The program's start in its own folder, starting another program from that
// folder, and the end prompt.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "runtime/errors.h"
#include "runtime/headless.h"
#include "runtime/keyboard.h"
#include "runtime/own_environment.h"
#include "runtime/program.h"
#include "runtime/screen.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A stand-in program that records its arguments, whether it inherited
// descriptor 57 from us, and whether it leads a session and a process group
// of its own (fields 6 and 5 of /proc/PID/stat are its session and group; its
// name, field 2, holds no blank).
void write_stub(const fs::path& file, const fs::path& marker) {
  std::ofstream out(file);
  out << "#!/bin/sh\n"
      << "args=$#; leak=no; [ -e /proc/$$/fd/57 ] && leak=yes\n"
      << "set -- $(cat /proc/$$/stat)\n"
      << "session=ours; [ \"$6\" = $$ ] && session=own\n"
      << "group=ours; [ \"$5\" = $$ ] && group=own\n"
      << "echo \"args=$args leak=$leak session=$session group=$group\" > '" << marker.string() << ".tmp'\n"
      << "mv '" << marker.string() << ".tmp' '" << marker.string() << "'\n";
  out.close();
  fs::permissions(file, fs::perms::owner_all);
}

std::string wait_for_file(const fs::path& file) {
  for (int i = 0; i < 500 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string g_name;
void start_named_program() { rt::program_run(g_name); }

class ProgramRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::set_program_identity(program_folder_.path().string(), "VQ0.EXE");
    saved_cwd_ = fs::current_path();
    fs::current_path(elsewhere_.path());
  }
  void TearDown() override { fs::current_path(saved_cwd_); }
  test::TempFolder program_folder_;
  test::TempFolder elsewhere_;
  fs::path saved_cwd_;
};

TEST_F(ProgramRunTest, StartsTheProgramBesideUsWithNoArgumentsNoDescriptorsInASessionOfItsOwnThenEnds) {
  const fs::path marker = elsewhere_.path() / "started";
  write_stub(program_folder_.path() / "vq4.EXE", marker);
  const int leaked = ::open("/dev/null", O_RDONLY);  // without close-on-exec
  ASSERT_GE(::dup2(leaked, 57), 0);
  g_name = "vq4.EXE";
  rt::HeadlessFrontEnd fe;
  const rt::HeadlessRun run = rt::run_headless(start_named_program, fe);
  ::close(57);
  ::close(leaked);
  EXPECT_FALSE(run.script_ended);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(fe.boxes().empty());
  EXPECT_EQ(wait_for_file(marker), "args=0 leak=no session=own group=own\n");
}

// The settings the runtime made for its own libraries stay behind; the
// rest of our environment goes with the started program.
TEST_F(ProgramRunTest, StartsTheProgramWithOurEnvironmentLessTheRuntimesOwnSettings) {
  const fs::path marker = elsewhere_.path() / "environment";
  {
    std::ofstream stub(program_folder_.path() / "vq2.EXE");
    stub << "#!/bin/sh\n"
         << "env | grep '^VQ_TEST_' | sort > '" << marker.string() << ".tmp'\n"
         << "mv '" << marker.string() << ".tmp' '" << marker.string() << "'\n";
  }
  fs::permissions(program_folder_.path() / "vq2.EXE", fs::perms::owner_all);
  // In a child process: the runtime's setting lasts as long as the process.
  const std::string outcome = test::run_in_child({}, [] {
    ::setenv("VQ_TEST_USERS", "kept", 1);
    if (!rt::set_for_this_process_only("VQ_TEST_RUNTIMES", "ours")) return std::string("not set");
    g_name = "vq2.EXE";
    rt::HeadlessFrontEnd fe;
    const rt::HeadlessRun run = rt::run_headless(start_named_program, fe);
    return "exit code " + std::to_string(run.exit_code);
  });
  EXPECT_EQ(outcome, "exit code 0");
  EXPECT_EQ(wait_for_file(marker), "VQ_TEST_USERS=kept\n");
}

TEST_F(ProgramRunTest, NeverLooksInPathOrTheCurrentFolder) {
  const fs::path marker = elsewhere_.path() / "wrongly-started";
  test::TempFolder on_path;
  write_stub(on_path.path() / "vq9.EXE", marker);
  write_stub(elsewhere_.path() / "vq9.EXE", marker);
  const std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (on_path.path().string() + ":" + saved_path).c_str(), 1);
  g_name = "vq9.EXE";
  rt::HeadlessFrontEnd fe;
  fe.answer_boxes({false});
  const rt::HeadlessRun run = rt::run_headless(
      [] {
        rt::program_run(g_name);
        rt::statement_check(17);
      },
      fe);
  ::setenv("PATH", saved_path.c_str(), 1);
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_EQ(fe.boxes().size(), 1u);
  EXPECT_EQ(fe.boxes()[0].title, "Unhandled Error #53 - VQ0.EXE");
  EXPECT_EQ(fe.boxes()[0].text, "Line: 17 (in main module)\nFile not found\nContinue?");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(ProgramRunTest, AFileThatIsNoProgramFailsToStart) {
  std::ofstream(program_folder_.path() / "vq1.EXE") << "not a program";
  fs::permissions(program_folder_.path() / "vq1.EXE", fs::perms::owner_read | fs::perms::owner_write);
  g_name = "vq1.EXE";
  rt::HeadlessFrontEnd fe;
  rt::HeadlessRun run = rt::run_headless(
      [] {
        rt::program_run(g_name);
        if (rt::pending_error() == rt::kFileNotFound) throw rt::ProgramExit{42};
      },
      fe);
  EXPECT_EQ(run.exit_code, 42);
}

// The program's start, made from another folder in a child process: the
// folder that holds the running executable (this test's) becomes the current
// folder whatever folder argv[0] names, and the name it was started under is
// argv[0] without its folder. With a video driver that does not exist the
// start then ends where the window would open (exit code 1), before the
// program's first step.
TEST(ProgramStart, EntersTheExecutablesFolderFromAnyStartFolder) {
  const test::TempFolder start_folder;
  const std::string own_folder = fs::canonical(VQ_PROGRAM_TEST_DIR).string();
  for (const std::string& argv0 : {std::string("VQ0.EXE"), std::string("./VQ0.EXE"), (start_folder.path() / "VQ0.EXE").string()}) {
    SCOPED_TRACE(argv0);
    const std::string report = test::run_in_child({}, [&] {
      fs::current_path(start_folder.path());
      ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
      if (std::freopen("/dev/null", "w", stderr) == nullptr) return std::string("(no /dev/null)");
      std::string arg = argv0;
      char* argv[] = {arg.data(), nullptr};
      const int exit_code = rt::run_program(1, argv, [] { std::abort(); });
      return fs::current_path().string() + "|" + rt::program_folder() + "|" + rt::program_name() + "|" +
             std::to_string(exit_code);
    });
    EXPECT_EQ(report, own_folder + "|" + own_folder + "|VQ0.EXE|1");
  }
}

std::string g_screen_at_prompt;

void typed_ahead_then_end() {
  rt::print_string("kept above");
  rt::key_deliver_char('x');  // typed before the prompt: dropped
  rt::program_end();
}

TEST(ProgramEnd, PromptOnTheBottomRowDropsTypedAheadKeysAndEndsOnTheNextKey) {
  rt::HeadlessFrontEnd fe;
  fe.then([] { g_screen_at_prompt = rt::screen_text(rt::screen_snapshot()); }).type("k");
  const rt::HeadlessRun run = rt::run_headless(typed_ahead_then_end, fe);
  EXPECT_FALSE(run.script_ended) << "the typed-ahead key must not end the prompt";
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(g_screen_at_prompt.substr(0, 10), "kept above");
  EXPECT_EQ(g_screen_at_prompt.substr(24 * 81), "Press any key to continue" + std::string(55, ' '));
  const rt::Screen s = rt::screen_snapshot();
  EXPECT_EQ(s.foreground, 7);
  EXPECT_EQ(s.pixels[static_cast<std::size_t>(24 * 16 * 640)], 0) << "black behind the prompt";
}

TEST(ProgramEnd, ClosingTheWindowEndsThePromptWithoutAKey) {
  rt::HeadlessFrontEnd fe;
  fe.close_window();
  const rt::HeadlessRun run = rt::run_headless([] { rt::program_end(); }, fe);
  EXPECT_FALSE(run.script_ended);
  EXPECT_EQ(run.exit_code, 0);
  rt::reset_close_request();
}

}  // namespace
