// Settings the runtime makes for itself: they hold in its own environment
// and stay out of the environment of the programs it starts; a user's own
// setting of the same name stands and is passed on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/own_environment.h"
#include "tests/support/case_name.h"
#include "tests/support/child_process.h"

namespace {

struct Case {
  const char* description;
  const char* users_setting;  // VQ_TEST_OWN before the runtime's, or null
  const char* expected;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.description; }

// What set_for_this_process_only answered, the variable in our environment
// afterwards, and the variables a started program gets whose names begin
// with VQ_TEST_.
std::string outcome(const Case& c) {
  // A longer name that begins with the same letters is not the setting.
  ::setenv("VQ_TEST_OWN_LONGER", "kept", 1);
  if (c.users_setting != nullptr) ::setenv("VQ_TEST_OWN", c.users_setting, 1);
  const bool set = rt::set_for_this_process_only("VQ_TEST_OWN", "ours");
  const char* now = std::getenv("VQ_TEST_OWN");
  std::string text = std::string("set=") + (set ? "yes" : "no") + " now=" + (now != nullptr ? now : "(unset)") +
                     " started:";
  std::vector<std::string> started;
  const std::vector<char*> environment = rt::environment_for_started_program();
  if (environment.empty() || environment.back() != nullptr) return "the environment does not end in a null pointer";
  for (const char* entry : environment) {
    if (entry != nullptr && std::strncmp(entry, "VQ_TEST_", 8) == 0) started.emplace_back(entry);
  }
  std::sort(started.begin(), started.end());
  for (const std::string& entry : started) text += " " + entry;
  return text;
}

class OwnEnvironment : public testing::TestWithParam<Case> {};

TEST_P(OwnEnvironment, HoldsForUsAndNotForStartedPrograms) {
  // Each case in a process of its own: the environment and what the runtime
  // set in it last as long as the process.
  EXPECT_EQ(test::run_in_child({}, [] { return outcome(GetParam()); }), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnEnvironment,
    testing::Values(
        Case{"not set before: ours, kept from started programs", nullptr,
             "set=yes now=ours started: VQ_TEST_OWN_LONGER=kept"},
        Case{"set by the user: the user's, passed on", "user",
             "set=no now=user started: VQ_TEST_OWN=user VQ_TEST_OWN_LONGER=kept"}),
    [](const testing::TestParamInfo<Case>& info) { return test::case_name(info.param.description); });

}  // namespace
