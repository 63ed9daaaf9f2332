// Children that the window thread forks (the system's box runs in one) end
// with the process, and are seen while they run; a fork of another thread
// and a program started by program_run live on.
#include "runtime/window_thread_forks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "runtime/errors.h"
#include "runtime/program.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

// A child that waits (a minute at most, should the test fail before it ends
// it). It lets go of every descriptor it inherited, so that the pipe of
// run_in_child ends with the process that forked it.
pid_t fork_waiting_child() {
  const pid_t child = fork();
  if (child == 0) {
    close_range(3, ~0u, 0);
    alarm(60);
    for (;;) pause();
  }
  return child;
}

// Running, as opposed to gone or ended and not yet reaped.
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto name_end = line.rfind(')');
  return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] != 'Z';
}

std::string describe(pid_t pid) { return running(pid) ? "runs" : "ended"; }

TEST(WindowThreadForks, EndWithTheProcessWhileOtherChildrenLiveOn) {
  const test::TempFolder program_folder;
  const std::string pid_file = (program_folder.path() / "started").string();
  // A program that says its process id (the sleep that it becomes keeps it).
  program_folder.write("waits", "#!/bin/sh\necho $$ >'" + pid_file + ".part' && mv '" + pid_file + ".part' '" +
                                    pid_file + "'\nexec sleep 60\n");
  std::filesystem::permissions(program_folder.path() / "waits", std::filesystem::perms::owner_all);

  // A process whose main thread is the window thread: one child forked
  // there, one forked on another thread, one program started.
  const std::string pids = test::run_in_child({}, [&] {
    rt::end_forks_of_this_thread_with_process();
    std::string seen = rt::a_fork_of_that_thread_runs() ? "a fork seen before any" : "none seen before";
    const pid_t window_thread_fork = fork_waiting_child();
    seen += rt::a_fork_of_that_thread_runs() ? ", one seen after" : ", none seen after";
    pid_t other_thread_fork = 0;
    std::thread([&] { other_thread_fork = fork_waiting_child(); }).join();
    rt::set_program_identity(program_folder.path().string(), "test");
    std::string started = "not started";
    try {
      rt::program_run("waits");
    } catch (const rt::ProgramExit&) {
      started = "started";
    }
    std::string text = seen;
    text += "\n";
    text += std::to_string(window_thread_fork);
    text += " ";
    text += std::to_string(other_thread_fork);
    text += " ";
    text += started;
    return text;
  });

  std::istringstream in(pids);
  std::string seen;
  std::getline(in, seen);
  EXPECT_EQ(seen, "none seen before, one seen after");
  pid_t window_thread_fork = 0;
  pid_t other_thread_fork = 0;
  std::string started;
  in >> window_thread_fork >> other_thread_fork >> started;
  ASSERT_GT(window_thread_fork, 0) << pids;
  ASSERT_GT(other_thread_fork, 0) << pids;
  ASSERT_EQ(started, "started") << pids;
  pid_t program = 0;
  for (int i = 0; i < 500 && program == 0; ++i) {
    std::ifstream(pid_file) >> program;
    if (program == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GT(program, 0) << "the program started never said its process id";
  // The process that forked them has ended by now (run_in_child waited).
  for (int i = 0; i < 500 && running(window_thread_fork); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::string outcome = "window thread's fork ";
  outcome += describe(window_thread_fork);
  outcome += ", other thread's fork ";
  outcome += describe(other_thread_fork);
  outcome += ", program started ";
  outcome += describe(program);
  for (const pid_t child : {window_thread_fork, other_thread_fork, program}) {
    if (running(child)) kill(child, SIGKILL);
  }
  EXPECT_EQ(outcome, "window thread's fork ended, other thread's fork runs, program started runs");
}

}  // namespace
