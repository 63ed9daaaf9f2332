// The box over the window: the one the window draws itself (drawn_box.h),
// laid over the frame and answered with the window's events.
#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include <string>

#include "runtime/drawn_box.h"
#include "runtime/frame_presenter.h"
#include "runtime/window_picture.h"

namespace rt {

// The drawn box as the frame presenter lays it over the frame.
class DrawnBoxOverlay final : public FramePresenter::Overlay {
 public:
  explicit DrawnBoxOverlay(const DrawnBox& box) : box_(box) {}
  void draw(std::span<std::uint32_t> picture) const override { box_.draw(picture); }

 private:
  const DrawnBox& box_;
};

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
