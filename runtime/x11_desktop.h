// What the window thread asks the X server directly, where SDL has no call
// for it: whether a window manager runs, and which keys are held down. On
// other video drivers the answers are "a window manager runs" and "no key".
#pragma once

#include <SDL_video.h>

#include <array>
#include <cstdint>

namespace rt {

// True when a window manager that says so (by the desktop standard's
// _NET_SUPPORTING_WM_CHECK) manages the screen of `window`. Without one,
// nobody places a dialog over its owner.
bool window_manager_running(SDL_Window* window);

// A set of keys (X key codes) held down, modifiers left out.
class HeldKeys {
 public:
  // The keys held down on the X server now.
  static HeldKeys now(SDL_Window* window);
  // Those of these keys that are still held down.
  HeldKeys still_down(SDL_Window* window) const;
  bool any() const;

 private:
  std::array<std::uint8_t, 32> bits_{};  // one bit a key code, as XQueryKeymap gives them
};

}  // namespace rt
