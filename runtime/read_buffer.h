// A file read front to back in bounded pieces: a buffer of at most kCapacity
// bytes holds the bytes ahead of the reading position and is refilled from
// the system as they are taken. Memory stays the same whatever the file's
// size, an endless device included, and a read that fails is seen by the
// step that needs the byte, not by the open.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace rt {

class ReadBuffer {
 public:
  static constexpr std::size_t kCapacity = 64 * 1024;

  // Takes `fd` over; the destructor closes it.
  explicit ReadBuffer(int fd);
  ~ReadBuffer();
  ReadBuffer(const ReadBuffer&) = delete;
  ReadBuffer& operator=(const ReadBuffer&) = delete;

  int fd() const { return fd_; }

  // Makes at least `wanted` bytes (at most kCapacity) ahead of the position
  // at hand, unless the file ends before. Returns 0, or the system's error
  // number (errno) of a read that failed; the bytes at hand then stay, and
  // the next fill asks the system again.
  int fill(std::size_t wanted);
  // Like fill, but a failed read is kept for the next fill to report: for a
  // reader that looks ahead of the steps that read.
  void prefetch(std::size_t wanted);

  // The bytes at hand from the position on.
  std::span<const std::uint8_t> ahead() const { return {bytes_.get() + begin_, end_ - begin_}; }
  // True once the system has reported the end of the file: no byte follows
  // those at hand.
  bool end_seen() const { return end_seen_; }
  // Moves the position on by `count` bytes, at most ahead().size().
  void take(std::size_t count) {
    begin_ += count;
    taken_ += count;
  }
  // Bytes taken since the start of the file.
  std::uint64_t taken() const { return taken_; }

 private:
  int fd_;
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t begin_ = 0;  // the position within bytes_
  std::size_t end_ = 0;    // end of the bytes at hand
  bool end_seen_ = false;
  int kept_failure_ = 0;  // errno of a failed read that prefetch met
  std::uint64_t taken_ = 0;
};

namespace detail {
// The system call that fills the buffers (read(2)); tests put one in its
// place that fails where they choose.
using SystemRead = ssize_t (*)(int fd, void* into, std::size_t count);
extern SystemRead system_read;
}  // namespace detail

}  // namespace rt
