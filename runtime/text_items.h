// Reading the fields of a text data file: records separated by commas and
// line ends, optionally quoted, ended by the file's last byte or a byte 26.
//
// Rules, for one record: blanks and tabs are skipped; a record that begins
// with a double quote runs to the next double quote (commas and line ends
// included, the rest of the field up to a comma or line end dropped; with no
// closing quote it takes the rest of the file); any other record runs to a
// comma, CR, LF or the end and loses its trailing blanks and tabs. The
// separator is consumed: a comma, or a line end (CR LF and LF CR count as one).
// After a line end the next byte is looked at, so that the end right after it
// counts; after a comma nothing is looked at.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// Where a TextItemReader takes its bytes from, a piece at a time.
class TextByteSource {
 public:
  virtual ~TextByteSource() = default;
  // The bytes that follow those of the last window, every one of which the
  // reader has taken; an empty window at the end of the file. False when
  // the read fails.
  virtual bool next_window(std::string_view& window) = 0;
};

class TextItemReader {
 public:
  enum class Result {
    read,      // a record
    past_end,  // only blanks and tabs before the end: "Input past end of file"
    failed,    // the source could not be read
  };

  // Reads from `source`, which must outlive the reader. The first byte is
  // looked at here: failed() tells whether that could be done.
  explicit TextItemReader(TextByteSource& source);
  // Reads `data`, the whole file, which must outlive the reader.
  explicit TextItemReader(std::string_view data);
  TextItemReader(const TextItemReader&) = delete;
  TextItemReader& operator=(const TextItemReader&) = delete;

  // True when no further record can be read: the position is past the last
  // byte, or a read (or the look after a line end) met the end: the last
  // byte, or a byte 26. False once the source has failed.
  bool at_end() const;
  // True once the source has failed: every later read fails too, as the
  // file cannot be read on from where it failed.
  bool failed() const { return failed_; }
  // Reads the next record into `item`. On past_end the item is empty and the
  // reader is at its end; on failed the item is left as it was.
  Result read_item(std::string& item);

 private:
  // The whole of a file held in memory, as one window.
  class WholeText : public TextByteSource {
   public:
    explicit WholeText(std::string_view data) : data_(data) {}
    bool next_window(std::string_view& window) override;

   private:
    std::string_view data_;
    bool given_ = false;
  };

  static constexpr int kEnd = -1;     // peek: no byte left
  static constexpr int kFailed = -2;  // peek: the source failed

  // The byte at the position (0-255), kEnd or kFailed.
  int peek() {
    if (at_ < window_.size()) [[likely]] return static_cast<unsigned char>(window_[at_]);
    return peek_next_window();
  }
  int peek_next_window();
  bool next_is_end();  // at the end of the data or at a byte 26 (or failed)
  // Appends to `item` (when given) the bytes from the position up to the
  // first for which `stop` is true, or up to the end or a byte 26.
  template <typename Stop>
  void take_until(Stop stop, std::string* item);
  void consume_separator();  // the comma or line end after a record

  WholeText whole_{{}};
  TextByteSource* source_;
  std::string_view window_;
  std::size_t at_ = 0;  // the position within window_
  bool source_ended_ = false;
  bool failed_ = false;
  bool end_met_ = false;
  std::string record_;  // the record being read; handed over once whole
};

}  // namespace rt
