// The program's life: its folder and name, starting other programs, the end
// prompt, and the entry that runs a main routine in a real window.
#pragma once

#include <string>

namespace rt {

// The folder that holds the running executable (from /proc/self/exe); made the
// current folder before the program's first step.
std::string program_folder();
// The name the program was started under, without its folder (error boxes).
std::string program_name();
// Tests set both without a real start.
void set_program_identity(const std::string& folder, const std::string& name);

// The window has been closed (close button or Alt+F4); any thread.
void request_close();
bool close_requested();
void reset_close_request();
// Blocks the calling thread until a close is requested.
void wait_for_close_request();

// Starts `file_name` from the program's folder by its explicit path (never a
// PATH search), with no arguments and none of our descriptors, detached. On
// success the program ends at once: throws ProgramExit{0}. On failure raises
// error 53 and returns.
void program_run(const std::string& file_name);

// Closes every file, shows "Press any key to continue" on the bottom row,
// drops waiting keys, waits for a key and throws ProgramExit{0}.
[[noreturn]] void program_end();

using MainRoutine = void (*)();

// Program start: makes the folder of the running executable the current
// folder and records the name the program was started under (`argv0` without
// its folder). False when the folder cannot be found or entered.
bool enter_program_folder(const char* argv0);
// Runs `main_routine` on the calling thread until it ends (ProgramExit, or a
// return, which counts as exit code 0); returns the exit code. Installs the
// division-fault handler first.
int run_main_routine(MainRoutine main_routine);

// Runs `main_routine` on its own program thread with a real window on the
// calling (main) thread; returns the process exit code. Where no window can
// be opened, says so on stderr and returns 1. SIGTERM, SIGINT and SIGHUP
// end the program as closing its window does. A thread that cannot start
// or a failure of the window thread ends it with its critical box, or,
// where no box can be shown, with a line on stderr and exit code 1.
int run_program(int argc, char** argv, MainRoutine main_routine);

}  // namespace rt
