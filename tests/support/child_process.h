// Running a piece of a test in a forked child process: as a user whom file
// permissions bind (root is not refused anything, and CI runs as root), or
// with its memory bounded (so that a fault that reads without end fails the
// test instead of filling the machine).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace test {

struct ChildLimits {
  // Drops the capabilities that let root pass file permissions
  // (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH); a normal user has none of them.
  bool bound_by_file_permissions = false;
  // When not 0: the child fails as soon as it takes this many bytes of
  // memory more than it had (address space, or with AddressSanitizer the
  // size of any one allocation).
  std::size_t memory_bytes = 0;
};

// Runs `body` in a forked child under `limits` and returns the text that it
// returns; when the child does not end normally, a text that says how it
// ended (a signal, an exit code, an exceeded bound), which no test expects.
std::string run_in_child(const ChildLimits& limits, const std::function<std::string()>& body);

}  // namespace test
