// The system's message box runs in a child process that the window thread
// forks while the box is shown. That child must not outlive us: whatever
// ends our process while a box is up (an end signal, a forced end, a crash,
// SIGKILL), a box left on the screen would answer to nobody.
#pragma once

namespace rt {

// Children that the calling thread forks from now on are killed when the
// process ends. Call it on the window thread, which forks for the box alone
// and keeps running until the process ends. Programs started through
// program_run are not touched: they are started by posix_spawn, which runs
// no fork handlers, and from the program thread.
void end_forks_of_this_thread_with_process();

// True while a child forked by that thread runs (the system's box is
// shown), from any thread. False where the system does not tell a thread's
// children (/proc/PID/task/TID/children).
bool a_fork_of_that_thread_runs();

}  // namespace rt
