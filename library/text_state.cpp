// The record table of the text data file and its loaded flag.
#include "library/korvane.h"
#include "library/library_state.h"

std::array<std::string, kMaxTextRecords + 1> text_record_table{};
std::int16_t text_records_loaded = 0;

void reset_text_state() {
  for (std::string& entry : text_record_table) entry.clear();
  text_records_loaded = 0;
}
