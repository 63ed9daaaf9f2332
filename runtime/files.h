// Numbered files: text input by data-file records, and byte-wise access.
//
// Paths are relative to the current folder (the program's folder) with "/"
// as separator. Every function does nothing while a run-time error is pending.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace rt {

inline constexpr int kMaxFileNumber = 255;

enum class FileMode {
  input,   // read records with file_read_item
  binary,  // byte-wise; a missing file is created empty
};

// Errors: 55 when `number` is in use, 53 when the file is missing or is not
// a file that can be read (a folder, a named pipe or socket, and for input a
// device too), 76 when a folder of the path is missing, 70 when access is
// refused; 52 for a number outside 1-255. An input open reads the file's
// first byte: 70 (access refused) or 75 (any other failure) when that read
// fails. A byte-wise open reads nothing; where reading is refused it opens
// the file for writing alone, and then every read gives 75. No open waits,
// and what is not a file that can be read is refused without being opened
// (opening a named pipe would release a program waiting to write to it).
void file_open(const std::string& path, FileMode mode, int number);
// -1 when the file is at its end (the data-file end test for input files;
// for byte-wise ones, once a read has asked for bytes past the last one),
// else 0. Error 52 when the number is not open.
std::int16_t file_eof(int number);
// The next record of an input file; error 62 (item left empty) when only
// blanks and tabs stand before the end; 70 or 75 (item unchanged) when the
// file cannot be read on, at this read and every later one; 52 when not open.
void file_read_item(int number, std::string& item);
// The next `count` bytes at the current position of a byte-wise file into
// `into`; bytes past the end read as 0 without an error. Error 52 when the
// number is not open; 70 or 75 when the system's read fails (`into` and the
// position then stay as they were, for counts up to 64 KiB).
void file_read_bytes(int number, void* into, std::size_t count);
// Reading in place, for a reader that takes many single bytes.
struct BytesAhead {
  std::span<const std::uint8_t> bytes;  // from the current position on
  // The file ends after them: reading on past them gives zeros and no error.
  bool to_end = false;
};
// The bytes of byte-wise file `number` at hand from its current position: at
// least `wanted` (up to 64 KiB) unless the file ends before or a read fails
// (raised by the next read that needs the byte, not here). Nothing when it is
// not open byte-wise or an error is pending. They stay valid until the next
// call on this file. Taking n of them and then calling
// file_skip_bytes(number, n) does what n one-byte file_read_bytes calls do.
BytesAhead file_bytes_ahead(int number, std::size_t wanted);
// Moves the position of byte-wise file `number` on by `count` bytes, as a
// file_read_bytes of `count` bytes would (past the end too); error 52 when the
// number is not open byte-wise, 70 or 75 when a read fails.
void file_skip_bytes(int number, std::size_t count);
// The file's length in bytes; 0 and error 52 when the number is not open.
// A device has no length of its own: it counts the bytes that the device
// has given, those read and those at hand, never the zeros read past its end
// (0 for one that gives none, such as /dev/null, however much is read).
std::int64_t file_length(int number);
// True when the byte-wise open of `number` created the file.
bool file_created_by_open(int number);
bool file_is_open(int number);
void file_close(int number);
void file_close_all();
// Deletes exactly the file of that name (no patterns); 53 when missing, 55 when
// the system refuses (it is held open), 70 when access is refused.
void file_delete(const std::string& path);

}  // namespace rt
