#include "runtime/video_drivers.h"

namespace rt {

namespace {

bool set(const char* value) { return value != nullptr && value[0] != '\0'; }

// An X server is named by DISPLAY.
bool x11_named(const EnvironmentLookup& environment) { return set(environment("DISPLAY")); }

// A Wayland compositor is reached by a socket handed over (WAYLAND_SOCKET),
// by an absolute path in WAYLAND_DISPLAY, or by a name in WAYLAND_DISPLAY
// inside XDG_RUNTIME_DIR; without XDG_RUNTIME_DIR the Wayland library can
// reach no compositor by name (and says so on stderr).
bool wayland_named(const EnvironmentLookup& environment) {
  if (set(environment("WAYLAND_SOCKET"))) return true;
  const char* display = environment("WAYLAND_DISPLAY");
  if (!set(display)) return false;
  return display[0] == '/' || set(environment("XDG_RUNTIME_DIR"));
}

}  // namespace

std::optional<std::string> video_drivers(const EnvironmentLookup& environment) {
  if (set(environment("SDL_VIDEODRIVER"))) return std::nullopt;
  // SDL's own order: X11 first.
  std::string drivers;
  if (x11_named(environment)) drivers = "x11";
  if (wayland_named(environment)) drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

}  // namespace rt
