// A named pipe that another program is writing to is refused without being
// opened. Opening it would release the writer waiting in its own open for a
// reader; once the refused pipe is closed again, the writer's first write
// kills it (SIGPIPE) and its data is lost.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/errors.h"
#include "runtime/files.h"
#include "tests/support/files_fixture.h"

namespace {

using namespace std::chrono_literals;

// Far above what any step takes on a loaded machine; only a fault waits so long.
constexpr auto kPatience = 30s;

// A child process that opens a named pipe for writing, which waits for a
// reader, then writes its text and ends with exit code 0; as a shell's
// `echo text > pipe` does.
class PipeWriter {
 public:
  PipeWriter(const std::string& path, const std::string& text) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    // In the child only calls that are safe after a fork.
    ::signal(SIGPIPE, SIG_DFL);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) ::_exit(3);
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(4);
    ::_exit(0);
  }
  ~PipeWriter() {
    if (pid_ <= 0 || ended_) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  PipeWriter(const PipeWriter&) = delete;
  PipeWriter& operator=(const PipeWriter&) = delete;

  bool started() const { return pid_ > 0; }

  // True while the child sleeps in its open: the kernel names the system
  // call that a sleeping process is in, and says "running" for one that runs
  // or is about to.
  bool waiting_in_open() const {
    std::ifstream syscall_file("/proc/" + std::to_string(pid_) + "/syscall");
    std::string call;
    syscall_file >> call;
    return call == std::to_string(SYS_openat);
  }

  // Waits until the child sleeps in its open (or gives up after kPatience).
  bool wait_until_waiting_in_open() const {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!waiting_in_open()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // How the child ended; kills it if it has not ended within kPatience.
  std::string how_it_ended() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) ::kill(pid_, SIGKILL);
      std::this_thread::sleep_for(1ms);
    }
    ended_ = true;
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "exit " + std::to_string(WEXITSTATUS(status));
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

// Opens the pipe for reading, as a reader that comes later does, and reads
// until the writer closes it (or kPatience passes).
std::string read_whole_pipe(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "(no open)";
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    char chunk[256];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got > 0) {
      text.append(chunk, static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EAGAIN) {
      pollfd ready{fd, POLLIN, 0};  // a writer is there, its data not yet
      ::poll(&ready, 1, 100);
    } else {
      break;  // no writer left
    }
  }
  ::close(fd);
  return text;
}

using NamedPipeOpen = test::FilesFixture;

TEST_F(NamedPipeOpen, AWriterWaitingInItsOpenIsNotReleased) {
  const std::string pipe = (folder_.path() / "PIPE.DAT").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  std::string seen;
  for (const rt::FileMode mode : {rt::FileMode::input, rt::FileMode::binary}) {
    seen += mode == rt::FileMode::input ? "input: " : "byte-wise: ";
    PipeWriter writer(pipe, "the writer's data");
    ASSERT_TRUE(writer.started());
    ASSERT_TRUE(writer.wait_until_waiting_in_open()) << "the writer never came to wait in its open";
    rt::file_open(pipe, mode, 1);
    seen += "error " + std::to_string(rt::pending_error());
    rt::clear_error();
    // A reader's open wakes the writer at once: had ours opened the pipe,
    // the writer would no longer sleep in its open by now. A writer that was
    // released has lost its reader again: how it ends shows the harm.
    if (writer.waiting_in_open()) {
      seen += ", the writer still waits; a later reader gets '" + read_whole_pipe(pipe) + "'";
      seen += ", the writer ends with " + writer.how_it_ended() + "\n";
    } else {
      seen += ", the writer was released and ended with " + writer.how_it_ended() + "\n";
    }
  }
  EXPECT_FALSE(rt::file_is_open(1));
  EXPECT_EQ(seen,
            "input: error 53, the writer still waits; a later reader gets 'the writer's data', the writer ends with exit 0\n"
            "byte-wise: error 53, the writer still waits; a later reader gets 'the writer's data', the writer ends with "
            "exit 0\n");
}

}  // namespace
