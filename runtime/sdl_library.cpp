/*
 * Makes SDL 2 reachable without linking it: one list of SDL functions is expanded three times,
 * into a table of null function pointers, into functions under SDL's own C names that forward
 * through that table, and into the dlsym lookups that fill it. load_sdl opens the library once per
 * process and fills the table only when every function was found, so any forwarder called before a
 * successful load_sdl aborts instead of jumping through a null pointer. The rest of the front end
 * calls SDL by name and must call load_sdl first.
 */
#include "runtime/sdl_library.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

// The SDL functions the runtime calls, each with its parameters as written
// in the call and as passed on. The compiler checks every definition below
// against SDL's own declaration of the function.
#define VQ_SDL_FUNCTIONS(X)                                                                                    \
  X(int, SDL_Init, (Uint32 flags), (flags))                                                                    \
  X(int, SDL_InitSubSystem, (Uint32 flags), (flags))                                                           \
  X(void, SDL_QuitSubSystem, (Uint32 flags), (flags))                                                          \
  X(void, SDL_Quit, (void), ())                                                                                \
  X(const char*, SDL_GetError, (void), ())                                                                     \
  X(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))                               \
  X(const char*, SDL_GetCurrentVideoDriver, (void), ())                                                        \
  X(Uint64, SDL_GetTicks64, (void), ())                                                                        \
  X(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),             \
    (title, x, y, w, h, flags))                                                                                \
  X(void, SDL_HideWindow, (SDL_Window * window), (window))                                                     \
  X(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))                                               \
  X(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))                              \
  X(void, SDL_SetWindowTitle, (SDL_Window * window, const char* title), (window, title))                       \
  X(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window))                                       \
  X(int, SDL_UpdateWindowSurfaceRects, (SDL_Window * window, const SDL_Rect* rects, int count),                \
    (window, rects, count))                                                                                    \
  X(int, SDL_LockSurface, (SDL_Surface * surface), (surface))                                                  \
  X(void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))                                               \
  X(int, SDL_ConvertPixels,                                                                                    \
    (int width, int height, Uint32 src_format, const void* src, int src_pitch, Uint32 dst_format, void* dst,   \
     int dst_pitch),                                                                                           \
    (width, height, src_format, src, src_pitch, dst_format, dst, dst_pitch))                                   \
  X(void, SDL_StopTextInput, (void), ())                                                                       \
  X(Uint32, SDL_RegisterEvents, (int count), (count))                                                          \
  X(int, SDL_PushEvent, (SDL_Event * event), (event))                                                          \
  X(int, SDL_PollEvent, (SDL_Event * event), (event))                                                          \
  X(int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout_ms), (event, timeout_ms))                       \
  X(void, SDL_PumpEvents, (void), ())                                                                          \
  X(void, SDL_FlushEvents, (Uint32 min_type, Uint32 max_type), (min_type, max_type))                           \
  X(const Uint8*, SDL_GetKeyboardState, (int* count), (count))                                                 \
  X(SDL_AudioDeviceID, SDL_OpenAudioDevice,                                                                    \
    (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,                 \
     int allowed_changes),                                                                                     \
    (device, iscapture, desired, obtained, allowed_changes))                                                   \
  X(int, SDL_GetNumAudioDevices, (int iscapture), (iscapture))                                                 \
  X(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID device), (device))                                          \
  X(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID device, int pause_on), (device, pause_on))                  \
  X(SDL_AudioStatus, SDL_GetAudioDeviceStatus, (SDL_AudioDeviceID device), (device))                           \
  X(int, SDL_QueueAudio, (SDL_AudioDeviceID device, const void* data, Uint32 length), (device, data, length))  \
  X(Uint32, SDL_GetQueuedAudioSize, (SDL_AudioDeviceID device), (device))

namespace {

// The loaded functions, found once by load_sdl.
struct Functions {
// Each pointer starts null, and a null pointer is how the forwarders tell that loading has not
// succeeded.
#define VQ_SDL_POINTER(result, name, parameters, arguments) decltype(&::name) name = nullptr;
  VQ_SDL_FUNCTIONS(VQ_SDL_POINTER)
#undef VQ_SDL_POINTER
};
// Assigned once, as a whole, inside load_sdl's call_once; until then every field is null.
Functions g_sdl;

// Only this soname is tried; an installed copy that lacks a listed function is refused by the
// lookup in load_sdl, not by dlopen.
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// A call before load_sdl succeeded is a fault of the runtime itself.
[[noreturn]] void not_loaded(const char* name) {
  // Reports with fprintf rather than through SDL, since SDL is exactly what is not there; abort
  // ends the process at once, without unwinding.
  std::fprintf(stderr, "%s called before SDL was loaded\n", name);
  std::abort();
}

}  // namespace

// Defines each listed SDL function under its own C name, so the front end's plain SDL calls link
// to these forwarders, and each call passes its arguments on unchanged to the pointer in g_sdl.
#define VQ_SDL_FORWARD(result, name, parameters, arguments) \
  extern "C" result name parameters {                       \
    if (g_sdl.name == nullptr) not_loaded(#name);           \
    return g_sdl.name arguments;                            \
  }
VQ_SDL_FUNCTIONS(VQ_SDL_FORWARD)
#undef VQ_SDL_FORWARD

namespace rt {

bool load_sdl(std::string& error) {
  // The outcome and reason of the first attempt are kept for the whole process: a failed load is
  // never retried, and later calls only report it again.
  static std::once_flag once;
  static bool loaded = false;
  static std::string why;
  // Concurrent callers block until the first attempt has finished, then all read the same outcome.
  std::call_once(once, [] {
    // RTLD_NOW resolves all of the library's own symbols now, so a broken install fails here
    // rather than at some later call; RTLD_LOCAL keeps SDL's symbols out of those seen by
    // libraries loaded afterwards.
    void* library = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      // dlerror can return null, and then the library's name alone serves as the reason.
      const char* reason = dlerror();
      why = reason != nullptr ? reason : kSdlLibrary;
      return;
    }
    // Filled into a local copy, so g_sdl stays all null unless every function is found; a partial
    // table never becomes visible.
    Functions found;
    bool complete = true;
// The lookup goes on past a missing name, but only the first missing one is reported: `complete`
// stops later misses from overwriting `why`.
#define VQ_SDL_FIND(result, name, parameters, arguments)                                          \
  found.name = reinterpret_cast<decltype(found.name)>(dlsym(library, #name));                    \
  if (found.name == nullptr && complete) {                                                       \
    why = std::string(kSdlLibrary) + " has no " #name ": a newer SDL 2 is needed";                \
    complete = false;                                                                            \
  }
    VQ_SDL_FUNCTIONS(VQ_SDL_FIND)
#undef VQ_SDL_FIND
    if (!complete) return;
    g_sdl = found;
    loaded = true;
  });
  // On success `error` is left as the caller gave it.
  if (!loaded) error = why;
  return loaded;
}

}  // namespace rt
