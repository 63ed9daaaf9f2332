// SDL, loaded when the program is about to open its window instead of named
// by the executable. Named, it would be mapped by the system's loader, with
// the fifty libraries it needs, before the program's first instruction:
// about ten milliseconds in which an end signal would still kill the process
// by its default action (see end_signals.h). Loaded here, it comes after the
// program has caught those signals.
//
// The SDL functions the runtime calls are defined in sdl_library.cpp and
// forward to the loaded library: the rest of the front-end calls SDL as
// usual, once load_sdl() has succeeded.
#pragma once

#include <string>

namespace rt {

// Loads SDL 2 (the system's libSDL2-2.0.so.0) and finds every function the
// runtime calls. False, with the reason in `error`, where it cannot: no SDL
// installed, or one older than the runtime needs. Once per process; later
// calls say what the first one did.
bool load_sdl(std::string& error);

}  // namespace rt
