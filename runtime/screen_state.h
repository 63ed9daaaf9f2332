// Inside the runtime: the one screen, its lock, and the drawing primitives the
// print and pixel functions share. Callers hold screen_mutex().
#pragma once

#include <cstdint>
#include <mutex>

#include "runtime/screen.h"

namespace rt::detail {

Screen& screen();
std::mutex& screen_mutex();
// Marks a change: bumps the generation (caller holds the lock).
void touch(Screen& s);
// Tells the front-end to present (call without the lock).
void notify_changed();

void draw_cell(Screen& s, int row, int column, std::uint8_t code);
void fill_row(Screen& s, int row, std::uint8_t colour);
// Column 1 of the next row, scrolling the text region at its bottom.
void line_end(Screen& s);

}  // namespace rt::detail
