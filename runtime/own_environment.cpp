#include "runtime/own_environment.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

extern char** environ;

namespace rt {
namespace {

std::mutex g_mutex;
std::vector<std::string> g_own_names;

// The number of threads the process runs (field 20 of /proc/self/stat),
// or 0 where that cannot be read. Plain reads: it runs as the program
// starts, where the streams' first use would cost milliseconds.
long thread_count() {
  const int file = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
  if (file < 0) return 0;
  char stat[1024];
  const ssize_t length = ::read(file, stat, sizeof stat - 1);
  ::close(file);
  if (length <= 0) return 0;
  stat[length] = '\0';
  // The name in parentheses (field 2) may hold blanks and parentheses.
  const char* field = std::strrchr(stat, ')');
  if (field == nullptr) return 0;
  // Field 3 begins after ") "; 17 blanks further on, field 20.
  for (int number = 2; number < 20; ++number) {
    field = std::strchr(field + 1, ' ');
    if (field == nullptr) return 0;
  }
  return std::strtol(field + 1, nullptr, 10);
}

bool names_own_setting(const char* entry) {
  for (const std::string& name : g_own_names) {
    if (std::strncmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=') return true;
  }
  return false;
}

}  // namespace

bool set_for_this_process_only(const char* name, const char* value) {
  std::lock_guard lock(g_mutex);
  for (const std::string& own : g_own_names) {
    if (own == name) return true;
  }
  if (std::getenv(name) != nullptr || thread_count() != 1) return false;
  if (::setenv(name, value, 0) != 0) return false;
  g_own_names.emplace_back(name);
  return true;
}

std::vector<char*> environment_for_started_program() {
  std::lock_guard lock(g_mutex);
  std::vector<char*> environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    if (!names_own_setting(*entry)) environment.push_back(*entry);
  }
  environment.push_back(nullptr);
  return environment;
}

}  // namespace rt
