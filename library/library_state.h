// Resets of the library's program-wide state, one per area; reset_library_state
// (korvane.h) calls every one of them.
#pragma once

void reset_text_state();
void reset_picture_state();
void reset_wait_state();
