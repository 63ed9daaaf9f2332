/*
 * The picture reader's program-wide state, and its reset to default-constructed values.
 */
#include "library/gif_state.h"

#include "library/library_state.h"

GifBitReader gif_bit_reader;
LzwTables lzw_tables;
bool gif_quick_way_allowed = true;

void reset_picture_state() {
  gif_bit_reader = GifBitReader{};
  lzw_tables = LzwTables{};
}
