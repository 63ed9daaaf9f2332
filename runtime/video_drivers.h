// Which of SDL's video drivers can show a window here, decided from the
// environment alone. SDL, left to itself, tries every driver it has: where
// no display is named, the Wayland library writes a complaint of its own to
// our stderr on the way, and SDL then settles on drivers that draw nowhere.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace rt {

// The environment variable of that name, or nullptr where it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The drivers to try, as SDL_VIDEODRIVER lists them ("x11,wayland"); empty
// where no display is named. nullopt where the user named the drivers
// (SDL_VIDEODRIVER): SDL follows that.
std::optional<std::string> video_drivers(const EnvironmentLookup& environment);

}  // namespace rt
