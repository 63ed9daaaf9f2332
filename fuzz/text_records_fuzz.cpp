// Any bytes as a text data file: read_text_record must load it to its end
// with at most two reports (the 251st record, and a read that finds only
// blanks before the end), each answered Yes, and its table must hold exactly
// the records that the record rules give, one entry each, the first 250. The
// rules must give the same records read whole and read in pieces.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_file.h"
#include "library/korvane.h"
#include "runtime/files.h"
#include "runtime/headless.h"
#include "runtime/program.h"
#include "runtime/text_items.h"
#include "tests/support/text_pieces.h"

namespace {

constexpr const char* kDataName = "FUZZ.DAT";
const std::string* g_data_file = nullptr;  // its full path
std::string g_first_record;
std::string g_last_entry;
bool g_file_left_open = false;

void load_table() {
  const std::int16_t first = 1;
  const std::int16_t last = kMaxTextRecords;
  g_first_record = read_text_record(*g_data_file, first);
  g_file_left_open = rt::file_is_open(9);
  g_last_entry = read_text_record("NOT-THERE.DAT", last);  // loaded: the name is ignored
}

// The records the rules give, read the way the loader reads them; a read
// that finds the end gives an empty record and ends the file.
std::vector<std::string> expected_records(rt::TextItemReader& reader) {
  std::vector<std::string> records;
  while (!reader.at_end()) {
    std::string item;
    const bool read = reader.read_item(item) == rt::TextItemReader::Result::read;
    records.push_back(item);
    if (!read) break;
  }
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  g_data_file = &fuzz::make_scratch_file("text_records_fuzz", kDataName);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::write_input(*g_data_file, data, size);

  reset_library_state();
  rt::HeadlessFrontEnd front_end;
  front_end.answer_boxes({true, true});
  const rt::HeadlessRun run = rt::run_headless(load_table, front_end);
  // More than two reports, or a No, would have ended the run early.
  if (run.script_ended || run.exit_code != 0) ::abort();
  if (text_records_loaded != -1 || g_file_left_open) ::abort();

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  rt::TextItemReader whole(bytes);
  const std::vector<std::string> records = expected_records(whole);
  // The same records whichever bytes come together in one piece.
  test::PiecesSource pieces(bytes, 1 + size % 7);
  rt::TextItemReader in_pieces(pieces);
  if (expected_records(in_pieces) != records) ::abort();
  for (std::size_t n = 1; n <= static_cast<std::size_t>(kMaxTextRecords); ++n) {
    const std::string& expected = n <= records.size() ? records[n - 1] : std::string();
    if (text_record_table[n] != expected) ::abort();
  }
  if (!text_record_table[0].empty()) ::abort();
  if (g_first_record != text_record_table[1] || g_last_entry != text_record_table[kMaxTextRecords]) ::abort();
  return 0;
}
