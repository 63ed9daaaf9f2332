// Stand-ins for the SDL functions that the frame presenter names, for a test
// built without SDL's library: a headless test must call nothing of SDL (the
// library may not be loaded there). Each stand-in only notes that it was
// called.
#pragma once

#include <string>

namespace test {

// The SDL functions called since the last time this was asked, one line
// each: its name and how often ("SDL_GetTicks64 x3"); empty when none was.
std::string take_sdl_calls();

}  // namespace test
