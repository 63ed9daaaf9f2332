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

class TextItemReader {
 public:
  // `data` is the whole file; it must outlive the reader.
  explicit TextItemReader(std::string_view data);

  // True when no further record can be read: the position is past the last
  // byte, or a read (or the look after a line end) met the end: the last
  // byte, or a byte 26.
  bool at_end() const;
  // Reads the next record into `item`. Returns false (item empty) when only
  // blanks and tabs stand before the end: "Input past end of file". The
  // reader is at its end afterwards.
  bool read_item(std::string& item);

 private:
  bool next_is_end() const;  // position at the end of the data or at a byte 26
  void consume_separator();  // the comma or line end after a record
  std::string_view data_;
  std::size_t position_ = 0;
  bool end_met_ = false;
};

}  // namespace rt
