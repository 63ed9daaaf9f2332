// What every routine of the library shares: the check after each of its
// steps, which names the step's line in this unit, and the foreground every
// print leaves behind.
#pragma once

#include "library/korvane.h"
#include "runtime/errors.h"

inline constexpr int kLibraryForeground = 15;

inline void check(int line) { rt::statement_check(line, kLibraryUnit); }
