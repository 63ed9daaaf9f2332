// Which video drivers the window may use, by the environment alone: only
// those whose display is named, so that no library is left to find out (and
// complain on stderr) that there is none.
#include "runtime/video_drivers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Case {
  std::map<std::string, std::string> environment;
  const char* drivers;  // nullptr: SDL decides
};

std::string described(const Case& c) {
  std::string text;
  for (const auto& [name, value] : c.environment) text += name + "=" + value + " ";
  text += "-> ";
  text += c.drivers == nullptr ? "(SDL decides)" : (c.drivers[0] == '\0' ? "(none)" : c.drivers);
  return text;
}

TEST(VideoDrivers, OnlyThoseWhoseDisplayIsNamed) {
  const std::vector<Case> cases = {
      {{}, ""},
      {{{"DISPLAY", ""}}, ""},
      {{{"DISPLAY", ":0"}}, "x11"},
      {{{"XDG_RUNTIME_DIR", "/run/user/1000"}}, ""},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, ""},
      {{{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}}, "wayland"},
      {{{"WAYLAND_DISPLAY", "/run/user/1000/wayland-0"}}, "wayland"},
      {{{"WAYLAND_SOCKET", "5"}}, "wayland"},
      {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}},
       "x11,wayland"},
      {{{"SDL_VIDEODRIVER", "offscreen"}}, nullptr},
      {{{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ":0"}}, nullptr},
      {{{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ":0"}}, "x11"},
  };
  std::string expected;
  std::string actual;
  for (const Case& c : cases) {
    expected += described(c) + "\n";
    const std::optional<std::string> drivers = rt::video_drivers([&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    Case seen = c;
    seen.drivers = drivers ? drivers->c_str() : nullptr;
    actual += described(seen) + "\n";
  }
  EXPECT_EQ(actual, expected);
}

}  // namespace
