// Settings the runtime makes in its own environment for the libraries it
// loads. The programs it starts are other programs, with libraries and
// wishes of their own: they get the environment without these settings.
#pragma once

#include <vector>

namespace rt {

// Sets NAME=VALUE for this process only, unless NAME is set already (the
// user's choice stands). True when NAME now holds our setting. Any thread
// may read the environment at any moment: call it before a second thread
// starts.
bool set_for_this_process_only(const char* name, const char* value);

// The environment as a program we start gets it: ours without the settings
// made by set_for_this_process_only, ending in a null pointer. The pointers
// stay valid while the environment is not changed.
std::vector<char*> environment_for_started_program();

}  // namespace rt
