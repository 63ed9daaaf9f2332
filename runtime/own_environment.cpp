/*
 * Tracks the environment variables this process set for itself, so that started programs can be
 * given an environment without them. set_for_this_process_only records a name only when it made
 * the setting itself. environment_for_started_program copies environ's pointers, skipping the
 * recorded names, under the same mutex.
 */
#include "runtime/own_environment.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

extern char** environ;

namespace rt {
namespace {

std::mutex g_mutex;
std::vector<std::string> g_own_names;

bool names_own_setting(const char* entry) {
  for (const std::string& name : g_own_names) {
    // Requires '=' right after the name, so a recorded FOO does not hide FOOBAR.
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
  if (std::getenv(name) != nullptr) return false;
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
