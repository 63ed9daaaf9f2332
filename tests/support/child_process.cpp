#include "tests/support/child_process.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define VQ_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VQ_TEST_ASAN 1
#endif
#endif

#ifdef VQ_TEST_ASAN
// From the sanitizers' allocator interface (not every compiler ships the header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace test {
namespace {

constexpr int kExitDroppingFailed = 90;
constexpr int kExitMemoryBound = 91;
constexpr int kExitLimitFailed = 92;

// Clears the two capabilities from the effective and permitted sets. glibc
// has no wrapper for capget/capset.
bool drop_file_permission_override() {
  __user_cap_header_struct header{};
  header.version = _LINUX_CAPABILITY_VERSION_3;
  header.pid = 0;
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
    const auto bit = static_cast<__u32>(CAP_TO_MASK(capability));
    data[CAP_TO_INDEX(capability)].effective &= ~bit;
    data[CAP_TO_INDEX(capability)].permitted &= ~bit;
  }
  return ::syscall(SYS_capset, &header, data) == 0;
}

#ifdef VQ_TEST_ASAN
// AddressSanitizer reserves terabytes of address space, so an address space
// limit would stop it at once: the bound goes on single allocations instead.
std::size_t g_allocation_bound = 0;

void check_allocation(const volatile void* /*block*/, std::size_t size) {
  if (g_allocation_bound != 0 && size > g_allocation_bound) ::_exit(kExitMemoryBound);
}

// The sanitizers take hooks only in pairs.
void ignore_free(const volatile void* /*block*/) {}

bool bound_memory(std::size_t bytes) {
  g_allocation_bound = bytes;
  return __sanitizer_install_malloc_and_free_hooks(check_allocation, ignore_free) != 0;
}
#else
// The address space the process has now, from /proc/self/statm (in pages).
std::size_t address_space_now() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

bool bound_memory(std::size_t bytes) {
  const std::size_t now = address_space_now();
  if (now == 0) return false;
  const rlimit limit{now + bytes, now + bytes};
  return ::setrlimit(RLIMIT_AS, &limit) == 0;
}
#endif

[[noreturn]] void run_child(const ChildLimits& limits, const std::function<std::string()>& body, int out) {
  if (limits.bound_by_file_permissions && !drop_file_permission_override()) ::_exit(kExitDroppingFailed);
  if (limits.memory_bytes != 0 && !bound_memory(limits.memory_bytes)) ::_exit(kExitLimitFailed);
  std::string text;
  try {
    text = body();
  } catch (const std::exception& failure) {
    // Never out into the test framework's copy in the child.
    text = std::string("(the child failed: ") + failure.what() + ")";
  } catch (...) {
    text = "(the child failed with an exception)";
  }
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t got = ::write(out, text.data() + written, text.size() - written);
    if (got <= 0) ::_exit(1);
    written += static_cast<std::size_t>(got);
  }
  // Straight out: no destructors or test-framework teardown in the child.
  ::_exit(0);
}

std::string how_it_ended(int status) {
  if (WIFSIGNALED(status)) return "(the child was ended by signal " + std::to_string(WTERMSIG(status)) + ")";
  switch (WEXITSTATUS(status)) {
    case kExitDroppingFailed: return "(the child could not drop its capabilities)";
    case kExitMemoryBound: return "(the child allocated more memory than its bound)";
    case kExitLimitFailed: return "(the child could not bound its memory)";
    default: return "(the child ended with exit code " + std::to_string(WEXITSTATUS(status)) + ")";
  }
}

}  // namespace

std::string run_in_child(const ChildLimits& limits, const std::function<std::string()>& body) {
  int pipe_ends[2] = {-1, -1};
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return "(no pipe)";
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    return "(no fork)";
  }
  if (child == 0) {
    ::close(pipe_ends[0]);
    run_child(limits, body, pipe_ends[1]);
  }
  ::close(pipe_ends[1]);
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(pipe_ends[0], chunk, sizeof chunk);
    if (got > 0) {
      text.append(chunk, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipe_ends[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return text + how_it_ended(status);
  return text;
}

}  // namespace test
