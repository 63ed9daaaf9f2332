#include "runtime/sdl_boxes.h"

#include <SDL.h>

#include <cstdio>

#include "runtime/sdl_keys.h"
#include "runtime/x11_desktop.h"

namespace rt {

bool SystemBox::usable(SDL_Window* window) const { return !failed_ && window_manager_running(window); }

std::optional<BoxAnswer> SystemBox::show(SDL_Window* window, BoxKind kind, const std::string& title,
                                         const std::string& text) {
  const SDL_MessageBoxButtonData yes_no[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
  };
  const SDL_MessageBoxButtonData ok[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"},
  };
  const bool asks = kind == BoxKind::yes_no;
  const SDL_MessageBoxData data{
      SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
      window,
      title.c_str(),
      text.c_str(),
      asks ? static_cast<int>(SDL_arraysize(yes_no)) : static_cast<int>(SDL_arraysize(ok)),
      asks ? yes_no : ok,
      nullptr,
  };
  int button = -1;  // closing the box counts as No
  if (SDL_ShowMessageBox(&data, &button) != 0) {
    std::fprintf(stderr, "(the system's message box cannot be shown: %s; the window shows the box)\n",
                 SDL_GetError());
    failed_ = true;
    return std::nullopt;
  }
  if (!asks) return BoxAnswer::ok;
  return button == 1 ? BoxAnswer::yes : BoxAnswer::no;
}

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
      // Like the system's box, only a press that the box saw: a key held
      // down before it opened does not answer it by repeating.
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
