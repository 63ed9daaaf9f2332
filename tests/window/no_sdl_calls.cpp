#include "tests/window/no_sdl_calls.h"

#include <SDL.h>

#include <map>
#include <mutex>

namespace {

std::mutex calls_mutex;
std::map<std::string, int> calls;

void note(const char* name) {
  std::lock_guard lock(calls_mutex);
  ++calls[name];
}

}  // namespace

namespace test {

std::string take_sdl_calls() {
  std::lock_guard lock(calls_mutex);
  std::string made;
  for (const auto& [name, count] : calls) made += name + " x" + std::to_string(count) + "\n";
  calls.clear();
  return made;
}

}  // namespace test

// Declared by SDL's headers with C linkage; the answers are those of a call
// that failed, so that code going on after one does as little as it can.
Uint64 SDL_GetTicks64(void) {
  note("SDL_GetTicks64");
  return 0;
}

Uint32 SDL_GetWindowFlags(SDL_Window*) {
  note("SDL_GetWindowFlags");
  return 0;
}

void SDL_SetWindowSize(SDL_Window*, int, int) { note("SDL_SetWindowSize"); }

void SDL_SetWindowTitle(SDL_Window*, const char*) { note("SDL_SetWindowTitle"); }

SDL_Surface* SDL_GetWindowSurface(SDL_Window*) {
  note("SDL_GetWindowSurface");
  return nullptr;
}

int SDL_LockSurface(SDL_Surface*) {
  note("SDL_LockSurface");
  return -1;
}

void SDL_UnlockSurface(SDL_Surface*) { note("SDL_UnlockSurface"); }

int SDL_ConvertPixels(int, int, Uint32, const void*, int, Uint32, void*, int) {
  note("SDL_ConvertPixels");
  return -1;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window*, const SDL_Rect*, int) {
  note("SDL_UpdateWindowSurfaceRects");
  return -1;
}
