#include "runtime/x11_desktop.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace rt {

namespace {

// The X connection of `window`, or nullptr on another video driver.
Display* x_display(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  return info.info.x11.display;
}

// The window that property `check` of `owner` names, or None.
Window named_window(Display* display, Window owner, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long bytes_after = 0;
  unsigned char* data = nullptr;
  Window named = None;
  if (XGetWindowProperty(display, owner, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &bytes_after,
                         &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return named;
}

// Ignores the error of a request about a window that is gone (a window
// manager that left a stale property behind); any other error goes to the
// handler that was there before.
XErrorHandler g_previous_handler = nullptr;
int ignore_bad_window(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  return g_previous_handler != nullptr ? g_previous_handler(display, error) : 0;
}

}  // namespace

bool window_manager_running(SDL_Window* window) {
  Display* display = x_display(window);
  if (display == nullptr) return true;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Window root = DefaultRootWindow(display);
  const Window announced = named_window(display, root, check);
  if (announced == None) return false;
  // The root names the manager's own window, which names itself while the
  // manager runs; a manager that ended leaves the root's property stale.
  XSync(display, False);
  g_previous_handler = XSetErrorHandler(ignore_bad_window);
  const Window confirmed = named_window(display, announced, check);
  XSync(display, False);
  XSetErrorHandler(g_previous_handler);
  return confirmed == announced;
}

HeldKeys HeldKeys::now(SDL_Window* window) {
  HeldKeys held;
  Display* display = x_display(window);
  if (display == nullptr) return held;
  char keys[32] = {};
  XQueryKeymap(display, keys);
  std::copy(std::begin(keys), std::end(keys), held.bits_.begin());
  // Modifiers type nothing: a Shift held down holds back no key.
  if (XModifierKeymap* modifiers = XGetModifierMapping(display); modifiers != nullptr) {
    for (int i = 0; i < 8 * modifiers->max_keypermod; ++i) {
      const KeyCode code = modifiers->modifiermap[i];
      if (code != 0) held.bits_[code / 8] &= static_cast<std::uint8_t>(~(1u << (code % 8)));
    }
    XFreeModifiermap(modifiers);
  }
  return held;
}

HeldKeys HeldKeys::still_down(SDL_Window* window) const {
  HeldKeys down = now(window);
  for (std::size_t i = 0; i < bits_.size(); ++i) down.bits_[i] &= bits_[i];
  return down;
}

bool HeldKeys::any() const {
  return std::any_of(bits_.begin(), bits_.end(), [](std::uint8_t byte) { return byte != 0; });
}

}  // namespace rt
