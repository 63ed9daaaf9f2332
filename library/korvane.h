// The subroutine library shared by the lesson programs: the text data file
// reader, the text printers, the GIF87a picture reader and the timed wait.
//
// Every routine takes its arguments by reference, as the programs pass them;
// a routine may change the caller's variable where noted.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The unit name that error reports give for steps of these routines.
inline constexpr const char* kLibraryUnit = "KORVANE";

// ---- Text data file ------------------------------------------------------
inline constexpr int kMaxTextRecords = 250;
// Entry n holds record n of the data file after the load; entry 0 stays empty.
extern std::array<std::string, kMaxTextRecords + 1> text_record_table;
// -1 once a load has reached the end of the file; 0 before.
extern std::int16_t text_records_loaded;

// Record n of the text data file `file` (loaded whole on the first call).
std::string read_text_record(const std::string& file, const std::int16_t& n);

// ---- Printers -------------------------------------------------------------
// Prints `text` word-wrapped from (row, column); continuation lines start at
// column + 2. Interprets colour markup (0xFA and two digits) and '' (a double
// quote). `row` advances by one for every line added.
void print_wrapped(float& row, const float& column, const std::string& text);
// Prints `text` centred on `row` in `colour`, markup bytes as they stand.
void print_centered(const float& row, const std::string& text, const float& colour);
// Prints `text` at the cursor in `colour`, then sets the foreground back to 15.
void print_colored(const std::string& text, const std::int16_t& colour);

// ---- Pictures -------------------------------------------------------------
// Draws the first image of the GIF87a file `name` with its top left corner at
// (x, y). ".GIF" is appended to a name without a ".", and `name` keeps it.
// A file it cannot draw ends the program with a one-line message.
void show_gif(std::string& name, const std::int16_t& x, const std::int16_t& y);
std::int16_t gif_read_bit();
std::int16_t gif_read_code(const std::int16_t& code_size);

// ---- Timed wait -----------------------------------------------------------
void wait_seconds(const double& seconds);

// Back to the state at program start (every table and variable of the
// library zero or empty); for tests that run several programs in one process.
void reset_library_state();
