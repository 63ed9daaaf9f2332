// What both fuzz harnesses need: a scratch folder of the process's own, made
// current, and each input written there as the file under test.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/program.h"

namespace fuzz {

// Makes a fresh folder (in memory where /dev/shm exists) current, named
// after `harness`; removes it and `file_name` in it when the process ends.
inline void enter_scratch_folder(const char* harness, const char* file_name) {
  static std::string folder;
  static std::string file;
  std::string in_memory = std::string("/dev/shm/") + harness + "_XXXXXX";
  std::string fallback = std::string("/tmp/") + harness + "_XXXXXX";
  const char* made = ::mkdtemp(in_memory.data());
  if (made == nullptr) made = ::mkdtemp(fallback.data());
  if (made == nullptr || ::chdir(made) != 0) ::abort();
  folder = made;
  file = folder + "/" + file_name;
  ::atexit([] {
    ::unlink(file.c_str());
    ::rmdir(folder.c_str());
  });
  rt::set_program_identity(folder, "FUZZ");
}

// Writes the input as `file_name` in the current folder.
inline void write_input(const char* file_name, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(file_name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) ::abort();
  if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) ::abort();
  ::close(fd);
}

}  // namespace fuzz
