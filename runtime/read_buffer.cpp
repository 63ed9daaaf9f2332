#include "runtime/read_buffer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rt {

namespace detail {
SystemRead system_read = ::read;
}  // namespace detail

ReadBuffer::ReadBuffer(int fd) : fd_(fd), bytes_(new std::uint8_t[kCapacity]) {}

ReadBuffer::~ReadBuffer() { ::close(fd_); }

int ReadBuffer::fill(std::size_t wanted) {
  if (wanted > kCapacity) wanted = kCapacity;
  if (end_ - begin_ >= wanted) return 0;
  if (kept_failure_ != 0) {
    const int failure = kept_failure_;
    kept_failure_ = 0;
    return failure;
  }
  if (end_seen_) return 0;
  // The bytes at hand move to the front, so that the rest of the buffer
  // takes as much of the file as it can in one read.
  if (begin_ > 0) {
    std::memmove(bytes_.get(), bytes_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  while (end_ < wanted) {
    const ssize_t got = detail::system_read(fd_, bytes_.get() + end_, kCapacity - end_);
    if (got > 0) {
      end_ += static_cast<std::size_t>(got);
    } else if (got == 0) {
      end_seen_ = true;
      return 0;
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

void ReadBuffer::prefetch(std::size_t wanted) {
  const int failure = fill(wanted);
  if (failure != 0) kept_failure_ = failure;
}

}  // namespace rt
