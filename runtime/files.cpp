#include "runtime/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "runtime/errors.h"
#include "runtime/read_buffer.h"
#include "runtime/text_items.h"

namespace rt {
namespace {

// The records of an input file, read through its buffer a window at a time.
class BufferTextSource : public TextByteSource {
 public:
  explicit BufferTextSource(ReadBuffer& buffer) : buffer_(buffer) {}

  bool next_window(std::string_view& window) override {
    buffer_.take(given_);
    given_ = 0;
    failure_ = buffer_.fill(1);
    if (failure_ != 0) return false;
    const std::span<const std::uint8_t> ahead = buffer_.ahead();
    window = {reinterpret_cast<const char*>(ahead.data()), ahead.size()};
    given_ = ahead.size();
    return true;
  }
  // errno of the read that failed.
  int failure() const { return failure_; }

 private:
  ReadBuffer& buffer_;
  std::size_t given_ = 0;  // bytes of the last window
  int failure_ = 0;
};

// An open file reads through a buffer of bounded size at its position; a
// read that fails is reported by the step that reads.
struct OpenFile {
  OpenFile(int fd, FileMode open_mode) : buffer(fd), mode(open_mode) {}

  ReadBuffer buffer;
  FileMode mode;
  bool regular = true;
  bool created = false;
  // Input files.
  std::optional<BufferTextSource> source;
  std::optional<TextItemReader> items;
  // Byte-wise files: a read has asked for bytes past the end of the file.
  // Nothing is read after that: the position stays at the end.
  bool read_past_end = false;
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

int read_error(int error_number) {
  return error_number == EACCES || error_number == EPERM ? kPermissionDenied : kPathFileAccessError;
}

// No open waits: without O_NONBLOCK the open of a named pipe waits for a
// writer, for ever if none comes.
constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK;

int open_for_bytes(const std::string& path, bool& created) {
  created = false;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0666);
  if (fd >= 0) {
    created = true;
    return fd;
  }
  if (errno != EEXIST) return -1;
  fd = ::open(path.c_str(), O_RDWR | kOpenFlags);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == EISDIR || errno == ETXTBSY)) {
    fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);  // read-only where writing is refused
  }
  if (fd < 0 && (errno == EACCES || errno == EPERM)) {
    // Where reading is refused too: open for writing alone; every read of it
    // then fails at its step.
    fd = ::open(path.c_str(), O_WRONLY | kOpenFlags);
  }
  return fd;
}

// What can be opened: an input file must be a plain file (a device can be
// endless, and a record has no length limit); a byte-wise one may also be a
// device, as its reader asks for so many bytes. Folders, named pipes and
// sockets cannot be opened.
bool can_be_opened(mode_t type, FileMode mode) {
  if (S_ISREG(type)) return true;
  return mode == FileMode::binary && (S_ISCHR(type) || S_ISBLK(type));
}

// True when `path` names something that `mode` cannot open. It is looked at
// before the open, for opening a named pipe is not harmless: it releases a
// writer that waits in its own open for a reader, and once the pipe is closed
// again that writer's first write kills it (SIGPIPE). A path that cannot be
// looked at is left to the open, which reports why.
bool refused_before_open(const std::string& path, FileMode mode) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !can_be_opened(info.st_mode, mode);
}

// Moves the position of a byte-wise file on by `count` bytes, copying them
// to `out` when given (zeros past the end). Returns 0 or the errno of a read
// that failed.
int advance(OpenFile& file, std::uint8_t* out, std::size_t count) {
  std::size_t done = 0;
  while (done < count && !file.read_past_end) {
    const int failure = file.buffer.fill(std::min(count - done, ReadBuffer::kCapacity));
    if (failure != 0) return failure;
    const std::span<const std::uint8_t> ahead = file.buffer.ahead();
    if (ahead.empty()) break;  // the end of the file
    const std::size_t taken = std::min(ahead.size(), count - done);
    if (out != nullptr) std::memcpy(out + done, ahead.data(), taken);
    file.buffer.take(taken);
    done += taken;
  }
  if (done < count) {
    if (out != nullptr) std::memset(out + done, 0, count - done);
    file.read_past_end = true;
  }
  return 0;
}

OpenFile* find_byte_wise(int number) {
  OpenFile* file = find(number);
  return file != nullptr && file->mode == FileMode::binary ? file : nullptr;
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
  if (refused_before_open(path, mode)) {
    raise_error(kFileNotFound);
    return;
  }
  bool created = false;
  const int fd = mode == FileMode::input ? ::open(path.c_str(), O_RDONLY | kOpenFlags) : open_for_bytes(path, created);
  if (fd < 0) {
    raise_error(open_error(errno, path));
    return;
  }
  auto file = std::make_unique<OpenFile>(fd, mode);
  file->created = created;
  // Looked at again: the name may have been given to another file between
  // the look and the open.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !can_be_opened(info.st_mode, mode)) {
    raise_error(kFileNotFound);
    return;
  }
  file->regular = S_ISREG(info.st_mode);
  if (mode == FileMode::input) {
    // The reader looks at the first byte (a byte 26 there ends the file at
    // once), so a file that cannot be read fails here.
    file->source.emplace(file->buffer);
    file->items.emplace(*file->source);
    if (file->items->failed()) {
      raise_error(read_error(file->source->failure()));
      return;
    }
  }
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
  switch (file->items->read_item(item)) {
    case TextItemReader::Result::read: break;
    case TextItemReader::Result::past_end: raise_error(kInputPastEndOfFile); break;
    case TextItemReader::Result::failed: raise_error(read_error(file->source->failure())); break;
  }
}

void file_read_bytes(int number, void* into, std::size_t count) {
  if (error_pending()) return;
  OpenFile* file = find_byte_wise(number);
  if (file == nullptr) {
    raise_error(kBadFileNameOrNumber);
    return;
  }
  auto* out = static_cast<std::uint8_t*>(into);
  const std::span<const std::uint8_t> ahead = file->buffer.ahead();
  if (count == 1 && !ahead.empty()) {  // the picture reader takes its data a byte at a time
    *out = ahead[0];
    file->buffer.take(1);
    return;
  }
  const int failure = advance(*file, out, count);
  if (failure != 0) raise_error(read_error(failure));
}

BytesAhead file_bytes_ahead(int number, std::size_t wanted) {
  if (error_pending()) return {};
  OpenFile* file = find_byte_wise(number);
  if (file == nullptr) return {};
  if (!file->read_past_end) file->buffer.prefetch(wanted);
  return {file->buffer.ahead(), file->buffer.end_seen()};
}

void file_skip_bytes(int number, std::size_t count) {
  if (error_pending()) return;
  OpenFile* file = find_byte_wise(number);
  if (file == nullptr) {
    raise_error(kBadFileNameOrNumber);
    return;
  }
  const int failure = advance(*file, nullptr, count);
  if (failure != 0) raise_error(read_error(failure));
}

std::int64_t file_length(int number) {
  if (error_pending()) return 0;
  OpenFile* file = find(number);
  if (file == nullptr) {
    raise_error(kBadFileNameOrNumber);
    return 0;
  }
  if (file->regular) {
    struct stat info {};
    return ::fstat(file->buffer.fd(), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : 0;
  }
  // A device: the bytes it has given so far, read or at hand, which is what
  // is known of it without reading it to an end it may not have; the zeros
  // read past its end are not among them. A failed read is left for the read
  // that needs the byte.
  if (!file->read_past_end) file->buffer.prefetch(1);
  return static_cast<std::int64_t>(file->buffer.taken() + file->buffer.ahead().size());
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
