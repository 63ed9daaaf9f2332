// Reads of files that fail where a test chooses, as reads of a damaged disk
// do: while a FailingReads lives, the runtime's reads of regular files give
// every byte before `offset`, and a read that starts at `offset` fails with
// `error` (errno) the first `times` times; the reads after that succeed.
#pragma once

#include <cstdint>
#include <limits>

namespace test {

class FailingReads {
 public:
  static constexpr int kAlways = std::numeric_limits<int>::max();

  FailingReads(std::uint64_t offset, int error, int times = kAlways);
  ~FailingReads();
  FailingReads(const FailingReads&) = delete;
  FailingReads& operator=(const FailingReads&) = delete;

  // How many reads have failed so far.
  int failures() const;
};

}  // namespace test
