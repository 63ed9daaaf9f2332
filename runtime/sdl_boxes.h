// The boxes over the window: the system's message box, and the SDL events
// that answer the box the window draws itself (drawn_box.h) where the
// system's box cannot be shown.
#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include <optional>
#include <string>

#include "runtime/drawn_box.h"
#include "runtime/window_picture.h"

namespace rt {

// Shows the system's message box of `kind` over `window` and waits for its
// answer (closing it counts as No, or OK). nullopt where it cannot be shown;
// SDL_GetError() then says why.
std::optional<BoxAnswer> show_system_box(SDL_Window* window, BoxKind kind, const std::string& title,
                                         const std::string& text);

// What one event did to a drawn box.
struct DrawnBoxEvent {
  bool closes_window = false;  // the close button, or Alt+F4
  bool repaint = false;        // the box (or the window under it) must be painted again
};

// Hands `event` to `box`, drawn over a picture of picture_w x picture_h
// pixels that the window shows in `painted`.
DrawnBoxEvent drawn_box_event(DrawnBox& box, const SDL_Event& event, PictureRect painted, int picture_w,
                              int picture_h);

}  // namespace rt
