/*
 * Keeps the program's identity, its folder and its start name, under a mutex, and a close flag
 * that any thread can set and wait on. enter_program_folder derives the folder from /proc/self/exe
 * and records both values; program_run then builds its path from that folder. program_run on
 * success and program_end both throw ProgramExit, which run_main_routine turns into the returned
 * exit code.
 */
#include "runtime/program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <mutex>
#include <vector>

#include "runtime/critical_errors.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/front_end.h"
#include "runtime/keyboard.h"
#include "runtime/own_environment.h"
#include "runtime/screen.h"

namespace rt {
namespace {

struct Identity {
  std::mutex mutex;
  // Until the identity is set, program_run builds the relative path "./" plus the file name.
  std::string folder = ".";
  std::string name;
};

Identity& identity() {
  static Identity id;
  return id;
}

std::atomic<bool> g_close_requested{false};

std::string base_name(const std::string& path) {
  const auto cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// readlink does not end the text with a null byte, so only `length` bytes are used. A failure
// gives an empty path, which enter_program_folder treats as no folder because it contains no '/'.
std::string executable_path() {
  char buffer[PATH_MAX + 1] = {};
  const ssize_t length = ::readlink("/proc/self/exe", buffer, PATH_MAX);
  if (length <= 0) return {};
  std::string path(buffer, static_cast<std::size_t>(length));
  const std::string deleted = " (deleted)";
  // Linux reports an executable that was removed while running with " (deleted)" after its path;
  // the suffix is cut so the folder can still be found.
  if (path.size() > deleted.size() && path.ends_with(deleted)) path.resize(path.size() - deleted.size());
  return path;
}

}  // namespace

std::string program_folder() {
  std::lock_guard lock(identity().mutex);
  return identity().folder;
}

std::string program_name() {
  std::lock_guard lock(identity().mutex);
  return identity().name;
}

void set_program_identity(const std::string& folder, const std::string& name) {
  std::lock_guard lock(identity().mutex);
  identity().folder = folder;
  identity().name = name;
}

bool enter_program_folder(const char* argv0) {
  const std::string exe = executable_path();
  const auto cut = exe.find_last_of('/');
  if (cut == std::string::npos) return false;
  // An executable directly in the root folder has its slash at 0, so the folder is "/" and not
  // empty.
  const std::string folder = cut == 0 ? "/" : exe.substr(0, cut);
  if (::chdir(folder.c_str()) != 0) return false;
  const std::string started_as = argv0 != nullptr && *argv0 != '\0' ? argv0 : exe;
  set_program_identity(folder, base_name(started_as));
  return true;
}

void request_close() {
  // The store comes before notify_all, so a thread woken in wait_for_close_request sees true.
  g_close_requested.store(true);
  g_close_requested.notify_all();
  detail::check_needed.store(true);
  notify_input();
}

bool close_requested() { return g_close_requested.load(); }
void reset_close_request() { g_close_requested.store(false); }
// Returns at once if a close was already requested.
void wait_for_close_request() { g_close_requested.wait(false); }

void program_run(const std::string& file_name) {
  if (error_pending()) return;
  // An explicit path in our own folder: never a PATH search, never the
  // caller's current folder.
  const std::string path = program_folder() + "/" + file_name;

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all_signals;
  sigfillset(&all_signals);
  sigset_t no_signals;
  sigemptyset(&no_signals);
  // Every signal goes back to its default action in the started program and none stays blocked;
  // these take effect only with the matching flags below.
  posix_spawnattr_setsigdefault(&attributes, &all_signals);
  posix_spawnattr_setsigmask(&attributes, &no_signals);
  // A session of its own, so that the started program outlives us untouched.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Closes every descriptor from 3 up in the child, so only stdin, stdout and stderr stay open.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);  // none of our descriptors

  std::string argv0 = file_name;
  // posix_spawn takes non-const char*, hence the local copy of the name.
  char* argv[] = {argv0.data(), nullptr};
  std::vector<char*> environment = environment_for_started_program();
  pid_t child = 0;
  const int result = ::posix_spawn(&child, path.c_str(), &actions, &attributes, argv, environment.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // Any failure to start, whatever its cause, is reported as file not found.
  if (result != 0) {
    raise_error(kFileNotFound);
    return;
  }
  throw ProgramExit{0};
}

void program_end() {
  using namespace std::chrono_literals;
  file_close_all();
  // The bottom row alone becomes the text region; an empty line scrolls it
  // blank in the current colours.
  clear_error();
  text_region(kTextRows, kTextRows);
  print_string("", true);
  print_string("Press any key to continue");
  // Keys pressed before the prompt are dropped, so only a later key ends the wait.
  key_queue_clear();
  for (;;) {
    if (FrontEnd* fe = front_end()) {
      // Waits at most 100 ms per pass, so a close request or an end of the pause is seen within
      // that time.
      fe->idle_wait(100ms);
    } else {
      wait_for_input(100ms);
    }
    if (close_requested()) throw ProgramExit{0};
    if (!program_paused() && keys_waiting() > 0) break;
  }
  // Drops the key that ended the wait.
  key_queue_clear();
  throw ProgramExit{0};
}

int run_main_routine(MainRoutine main_routine) {
  // The start that every main routine performs.
  install_division_fault_handler();
  try {
    main_routine();
  } catch (const ProgramExit& exit) {
    // Only ProgramExit is caught here; any other exception passes on to the caller.
    return exit.code;
  }
  return 0;
}

}  // namespace rt
