// What the fuzz harnesses need: a scratch folder of the process's own, and
// each input written there as the file under test.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/program.h"

namespace fuzz {

// Makes a fresh folder (in memory where /dev/shm exists) named after
// `harness`, the program's folder; returns the full path of `file_name` in
// it. Both are removed when the process ends. The current folder stays as
// it is, so that the folders and files named on the command line (corpus,
// seeds, the prefix for inputs that break the harness) are found.
inline const std::string& make_scratch_file(const char* harness, const char* file_name) {
  static std::string folder;
  static std::string file;
  std::string in_memory = std::string("/dev/shm/") + harness + "_XXXXXX";
  std::string fallback = std::string("/tmp/") + harness + "_XXXXXX";
  const char* made = ::mkdtemp(in_memory.data());
  if (made == nullptr) made = ::mkdtemp(fallback.data());
  if (made == nullptr) ::abort();
  folder = made;
  file = folder + "/" + file_name;
  ::atexit([] {
    ::unlink(file.c_str());
    ::rmdir(folder.c_str());
  });
  rt::set_program_identity(folder, "FUZZ");
  return file;
}

// Writes the input as the file at `path`.
inline void write_input(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) ::abort();
  if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) ::abort();
  ::close(fd);
}

}  // namespace fuzz
