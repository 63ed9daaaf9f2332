/*
 * Resets the library's state area by area: text, then pictures, then the wait.
 */
#include "library/library_state.h"
#include "library/korvane.h"

void reset_library_state() {
  reset_text_state();
  reset_picture_state();
  reset_wait_state();
}
