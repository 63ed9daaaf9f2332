// read_text_record: record n of the text data file, from a table that the
// first call fills by reading the whole file.
#include <cstdint>
#include <string>

#include "library/korvane.h"
#include "library/library_check.h"
#include "runtime/errors.h"
#include "runtime/files.h"

namespace {

// Lines of the unit that error reports name for the steps.
constexpr int kLineEntry = 44;
constexpr int kLineLoadedTest = 46;
constexpr int kLineOpen = 47;
constexpr int kLineCountStart = 48;
constexpr int kLineEndTest = 49;
constexpr int kLineCountUp = 50;
constexpr int kLineRead = 51;
constexpr int kLineClose = 53;
constexpr int kLineMarkLoaded = 55;
constexpr int kLineResult = 58;

constexpr int kDataFileNumber = 9;

bool in_table(int index) { return index >= 0 && index <= kMaxTextRecords; }

// Reads every record of the open data file into the table. True when the
// load reached the end of the file.
//
// After Yes to the 251st record the load reads on to the end without storing
// anything more (and without a further report): the table then holds the
// first 250 records, the load has reached the end and counts as done, so the
// program gets one report instead of one at every later call. After Yes to a
// read that failed for another reason the file cannot be read on, and the load
// is given up (not marked, so a later call tries again).
bool load_records() {
  std::int16_t record_count = 0;
  check(kLineCountStart);
  bool overflow_reported = false;
  std::string discarded;
  for (;;) {
    const bool at_end = rt::file_eof(kDataFileNumber) == -1;
    check(kLineEndTest);
    if (at_end) return true;

    // Past the table the count stays at 251, so a long file cannot wrap it.
    if (record_count <= kMaxTextRecords) ++record_count;
    check(kLineCountUp);

    if (!in_table(record_count)) {
      if (!overflow_reported) {
        // The index test fails before the read: this record stays unread
        // until the next pass reads it past the table.
        overflow_reported = true;
        rt::raise_error(rt::kSubscriptOutOfRange);
        check(kLineRead);
        continue;
      }
      rt::file_read_item(kDataFileNumber, discarded);
    } else {
      rt::file_read_item(kDataFileNumber, text_record_table[static_cast<std::size_t>(record_count)]);
    }
    // Error 62 leaves the reader at the end, and the next end test ends the
    // load; any other failure leaves nothing to read on with.
    const bool read_failed = rt::error_pending() && rt::pending_error() != rt::kInputPastEndOfFile;
    check(kLineRead);
    if (read_failed) return false;
  }
}

}  // namespace

std::string read_text_record(const std::string& file, const std::int16_t& n) {
  if (rt::error_pending()) return {};
  check(kLineEntry);

  const bool loaded = text_records_loaded != 0;
  check(kLineLoadedTest);
  if (!loaded) {
    rt::file_open(file, rt::FileMode::input, kDataFileNumber);
    // After Yes to a failed open the load is given up: file number 9 is not
    // ours (error 55) or not open, and the table stays unloaded so that a
    // later call tries again.
    const bool opened = !rt::error_pending();
    check(kLineOpen);
    if (opened) {
      const bool reached_end = load_records();
      rt::file_close(kDataFileNumber);
      check(kLineClose);
      if (reached_end) {
        text_records_loaded = -1;
        check(kLineMarkLoaded);
      }
    }
  }

  std::string result;
  if (in_table(n)) {
    result = text_record_table[static_cast<std::size_t>(n)];
  } else {
    rt::raise_error(rt::kSubscriptOutOfRange);
  }
  check(kLineResult);
  return result;
}
