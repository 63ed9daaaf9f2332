#include "runtime/own_environment.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>

extern char** environ;

namespace rt {
namespace {

std::mutex g_mutex;
std::vector<std::string> g_own_names;

// The number of threads the process runs (field 20 of /proc/self/stat),
// or 0 where that cannot be read.
long thread_count() {
  std::ifstream stat_file("/proc/self/stat");
  const std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
  // The name in parentheses (field 2) may hold blanks and parentheses.
  const auto name_end = stat.rfind(')');
  if (name_end == std::string::npos) return 0;
  std::istringstream fields(stat.substr(name_end + 1));
  std::string field;
  for (int number = 3; number < 20 && fields >> field; ++number) {
  }
  long threads = 0;
  fields >> threads;
  return threads;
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
