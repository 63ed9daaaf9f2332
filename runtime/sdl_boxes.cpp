#include "runtime/sdl_boxes.h"

#include <SDL.h>

#include "runtime/sdl_keys.h"

namespace rt {

DrawnBoxEvent drawn_box_event(DrawnBox& box, const SDL_Event& event, PictureRect painted, int picture_w,
                              int picture_h) {
  const int selected = box.selected();
  DrawnBoxEvent result;
  switch (event.type) {
    case SDL_QUIT:
      box.close();
      result.closes_window = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        box.close();
        result.closes_window = true;
      } else {
        result.repaint = true;
      }
      break;
    case SDL_KEYDOWN: {
      // Only a press that the box saw: a key held down since before it
      // opened (the Return that led to the error) does not answer it by
      // repeating.
      if (event.key.repeat != 0) break;
      const SDL_Keysym& key = event.key.keysym;
      if (key.sym == SDLK_F4 && (key.mod & KMOD_ALT) != 0) {
        box.close();
        result.closes_window = true;
      } else if (const std::optional<BoxKey> pressed = box_key(key.sym)) {
        box.press(*pressed);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT) break;
      const std::optional<PicturePoint> point =
          picture_point(painted, picture_w, picture_h, event.button.x, event.button.y);
      // A release outside the picture still ends the press.
      const PicturePoint at = point.value_or(PicturePoint{-1, -1});
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        box.mouse_down(at.x, at.y);
      } else {
        box.mouse_up(at.x, at.y);
      }
      result.repaint = true;
      break;
    }
    default:
      break;
  }
  if (box.selected() != selected) result.repaint = true;
  return result;
}

}  // namespace rt
