// The signals that ask a program to end from outside: SIGTERM (kill, a
// desktop's log-out), SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal
// gone). Their default action kills the process at once, wherever it
// stands; caught, they end it as closing its window does.
#pragma once

#include <functional>

namespace rt {

// From now on SIGTERM, SIGINT and SIGHUP end the process at once with exit
// code 0, until watch_end_signals hands them to the program. A signal
// ignored when this is called stays ignored (as `nohup` and a shell's
// background jobs ask). Only what is safe before the C++ runtime has
// started: a program calls it before anything else of it runs.
void catch_end_signals();

// From now on the first of SIGTERM, SIGINT and SIGHUP calls `on_end_signal`
// with its number, on a thread of the watch's own (so it may do anything a
// thread may); later ones change nothing. Catches them first where
// catch_end_signals has not been called. Once per process. Throws
// std::system_error when the thread cannot start; an end signal then still
// ends the process at once with exit code 0.
void watch_end_signals(std::function<void(int signal)> on_end_signal);

}  // namespace rt
