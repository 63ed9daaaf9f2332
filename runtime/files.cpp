#include "runtime/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "runtime/errors.h"
#include "runtime/text_items.h"

namespace rt {
namespace {

// An open file keeps its whole contents in memory: the programs read small
// files from start to end, and a read then never fails halfway.
struct OpenFile {
  FileMode mode = FileMode::input;
  std::string data;
  std::optional<TextItemReader> items;  // input files
  std::size_t position = 0;             // byte-wise files
  bool read_past_end = false;
  bool created = false;
};

// Constant-initialised (no guard on each use: the byte reads come one by one).
std::array<std::unique_ptr<OpenFile>, kMaxFileNumber + 1> g_files;

std::array<std::unique_ptr<OpenFile>, kMaxFileNumber + 1>& table() { return g_files; }

bool valid_number(int number) { return number >= 1 && number <= kMaxFileNumber; }

OpenFile* find(int number) { return valid_number(number) ? table()[static_cast<std::size_t>(number)].get() : nullptr; }

bool folder_exists(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return true;
  struct stat info {};
  return ::stat(slash == 0 ? "/" : path.substr(0, slash).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int open_error(int error_number, const std::string& path) {
  switch (error_number) {
    case ENOENT: return folder_exists(path) ? kFileNotFound : kPathNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return kPermissionDenied;
    default: return kFileNotFound;
  }
}

// Reads the whole file; returns 0 or the run-time error.
int read_all(int fd, std::string& data) {
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) data.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      return (errno == EACCES || errno == EPERM) ? kPermissionDenied : kPathFileAccessError;
    }
    data.append(chunk, static_cast<std::size_t>(got));
  }
}

int open_for_bytes(const std::string& path, bool& created) {
  created = false;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    created = true;
    return fd;
  }
  if (errno != EEXIST) return -1;
  fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == EISDIR || errno == ETXTBSY)) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // read-only where writing is refused
  }
  return fd;
}

}  // namespace

void file_open(const std::string& path, FileMode mode, int number) {
  if (error_pending()) return;
  if (!valid_number(number)) {
    raise_error(kBadFileNameOrNumber);
    return;
  }
  if (find(number) != nullptr) {
    raise_error(kFileAlreadyOpen);
    return;
  }
  auto file = std::make_unique<OpenFile>();
  file->mode = mode;
  const int fd = mode == FileMode::input ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : open_for_bytes(path, file->created);
  if (fd < 0) {
    raise_error(open_error(errno, path));
    return;
  }
  const int read_error = read_all(fd, file->data);
  ::close(fd);
  if (read_error != 0) {
    if (file->created) ::unlink(path.c_str());
    raise_error(read_error);
    return;
  }
  if (mode == FileMode::input) file->items.emplace(file->data);
  table()[static_cast<std::size_t>(number)] = std::move(file);
}

std::int16_t file_eof(int number) {
  if (error_pending()) return 0;
  const OpenFile* file = find(number);
  if (file == nullptr) {
    raise_error(kBadFileNameOrNumber);
    return 0;
  }
  const bool at_end = file->mode == FileMode::input ? file->items->at_end() : file->read_past_end;
  return at_end ? -1 : 0;
}

void file_read_item(int number, std::string& item) {
  if (error_pending()) return;
  OpenFile* file = find(number);
  if (file == nullptr || file->mode != FileMode::input) {
    raise_error(kBadFileNameOrNumber);
    return;
  }
  if (!file->items->read_item(item)) raise_error(kInputPastEndOfFile);
}

void file_read_bytes(int number, void* into, std::size_t count) {
  if (error_pending()) return;
  OpenFile* file = find(number);
  if (file == nullptr || file->mode != FileMode::binary) {
    raise_error(kBadFileNameOrNumber);
    return;
  }
  auto* out = static_cast<unsigned char*>(into);
  if (count == 1) {  // the picture reader takes its data a byte at a time
    if (file->position < file->data.size()) {
      *out = static_cast<unsigned char>(file->data[file->position]);
    } else {
      *out = 0;
      file->read_past_end = true;
    }
    ++file->position;
    return;
  }
  const std::size_t available = file->position < file->data.size() ? file->data.size() - file->position : 0;
  const std::size_t taken = count < available ? count : available;
  std::memcpy(out, file->data.data() + file->position, taken);
  std::memset(out + taken, 0, count - taken);  // past the end reads zeros
  if (taken < count) file->read_past_end = true;
  file->position += count;
}

std::span<const std::uint8_t> file_bytes_ahead(int number) {
  if (error_pending()) return {};
  const OpenFile* file = find(number);
  if (file == nullptr || file->mode != FileMode::binary || file->position >= file->data.size()) return {};
  return {reinterpret_cast<const std::uint8_t*>(file->data.data()) + file->position, file->data.size() - file->position};
}

void file_skip_bytes(int number, std::size_t count) {
  if (error_pending()) return;
  OpenFile* file = find(number);
  if (file == nullptr || file->mode != FileMode::binary) {
    raise_error(kBadFileNameOrNumber);
    return;
  }
  if (count > (file->position < file->data.size() ? file->data.size() - file->position : 0)) file->read_past_end = true;
  file->position += count;
}

std::int64_t file_length(int number) {
  if (error_pending()) return 0;
  const OpenFile* file = find(number);
  if (file == nullptr) {
    raise_error(kBadFileNameOrNumber);
    return 0;
  }
  return static_cast<std::int64_t>(file->data.size());
}

bool file_created_by_open(int number) {
  const OpenFile* file = find(number);
  return file != nullptr && file->created;
}

bool file_is_open(int number) { return find(number) != nullptr; }

void file_close(int number) {
  if (error_pending()) return;
  if (valid_number(number)) table()[static_cast<std::size_t>(number)].reset();
}

void file_close_all() {
  for (auto& file : table()) file.reset();
}

void file_delete(const std::string& path) {
  if (error_pending()) return;
  if (::unlink(path.c_str()) == 0) return;
  switch (errno) {
    case ENOENT: raise_error(folder_exists(path) ? kFileNotFound : kPathNotFound); break;
    case ENOTDIR: raise_error(kPathNotFound); break;
    case EACCES:
    case EPERM:
    case EROFS: raise_error(kPermissionDenied); break;
    case EBUSY:
    case ETXTBSY: raise_error(kFileAlreadyOpen); break;
    default: raise_error(kPathFileAccessError);
  }
}

}  // namespace rt
