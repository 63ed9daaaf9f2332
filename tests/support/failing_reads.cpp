/*
 * Swaps the runtime's read hook for one that follows a single global plan: reads before the
 * planned offset are cut to end there, a read starting exactly at it fails while failures remain,
 * and the rest pass through. The destructor puts ::read back, and a second live instance replaces
 * the first one's plan.
 */
#include "tests/support/failing_reads.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "runtime/read_buffer.h"

namespace test {
namespace {

struct Plan {
  std::uint64_t offset = 0;
  int error = 0;
  int times_left = 0;
  int failures = 0;
};

Plan g_plan;

ssize_t read_failing_at_offset(int fd, void* into, std::size_t count) {
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  // Pipes and terminals fail lseek, so their reads go through as they are.
  if (at < 0) return ::read(fd, into, count);  // not a regular file
  const auto start = static_cast<std::uint64_t>(at);
  // Cut short at the offset, so that a later read starts exactly there: with the offset at 100, a
  // read at 90 of 4096 bytes gets only 10.
  if (start < g_plan.offset) return ::read(fd, into, std::min<std::uint64_t>(count, g_plan.offset - start));
  if (start == g_plan.offset && g_plan.times_left > 0) {
    --g_plan.times_left;
    ++g_plan.failures;
    errno = g_plan.error;
    return -1;
  }
  return ::read(fd, into, count);
}

}  // namespace

FailingReads::FailingReads(std::uint64_t offset, int error, int times) {
  g_plan = Plan{offset, error, times, 0};
  rt::detail::system_read = read_failing_at_offset;
}

FailingReads::~FailingReads() { rt::detail::system_read = ::read; }

int FailingReads::failures() const { return g_plan.failures; }

}  // namespace test
