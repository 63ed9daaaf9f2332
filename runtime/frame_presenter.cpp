#include "runtime/frame_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <system_error>

namespace rt {

namespace {

// The cursor shows and hides every 250 ms (a 2 Hz blink, as on a PC).
constexpr Uint64 kBlinkHalfPeriodMs = 250;
// At most one present per display refresh of 60 Hz; a change that comes
// sooner waits for the rest of that refresh.
constexpr Uint64 kFrameMs = 16;

// A window that cannot be painted would stand blank and wait: where its
// surface cannot be had (memory is short), that is the out-of-memory
// critical error.
[[noreturn]] void cannot_paint(const char* what) {
  throw std::system_error(std::make_error_code(std::errc::not_enough_memory),
                          std::string("the window cannot be painted: ") + what + ": " + SDL_GetError());
}

}  // namespace

FramePresenter::FramePresenter() : clock_ms_([] { return SDL_GetTicks64(); }) {}

void FramePresenter::take_snapshot() {
  const int old_width = shown_.width_px;
  const int old_height = shown_.height_px;
  const std::string old_title = shown_.title;
  shown_ = screen_snapshot();
  shown_generation_ = shown_.generation;
  frame_ = screen_rgb(shown_);
  // The cursor shows at once after a change, so typing is never invisible.
  cursor_on_ = true;
  next_blink_ms_ = clock_ms_() + kBlinkHalfPeriodMs;
  if (shown_.cursor_visible) draw_text_cursor(shown_, frame_);
  present_needed_ = true;
  if (window_ == nullptr) return;
  if (shown_.width_px != old_width || shown_.height_px != old_height) {
    // The window takes the new screen size unless the user made it fill the desktop.
    if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) == 0) {
      SDL_SetWindowSize(window_, shown_.width_px, shown_.height_px);
    }
  }
  if (shown_.title != old_title) SDL_SetWindowTitle(window_, shown_.title.c_str());
}

void FramePresenter::catch_up() {
  if (screen_generation() != shown_generation_) take_snapshot();
}

void FramePresenter::blink() {
  cursor_on_ = !cursor_on_;
  const PictureRect cell = cursor_cell(shown_);
  // The cell as the screen has it, then the cursor over it while it is on.
  for (int y = cell.y; y < cell.y + cell.height && y < shown_.height_px; ++y) {
    const auto start = static_cast<std::size_t>(y) * static_cast<std::size_t>(shown_.width_px) +
                       static_cast<std::size_t>(cell.x);
    for (std::size_t i = start; i < start + static_cast<std::size_t>(cell.width); ++i) {
      frame_[i] = shown_.palette[shown_.pixels[i] & 15u];
    }
  }
  if (cursor_on_) draw_text_cursor(shown_, frame_);
  cursor_cell_changed_ = true;
}

void FramePresenter::set_overlay(const Overlay* overlay) {
  overlay_ = overlay;
  if (overlay_ != nullptr && shown_.cursor_visible && !cursor_on_) blink();
  present_needed_ = true;
}

void FramePresenter::present() {
  if (overlay_ == nullptr) {
    paint(frame_, false);
    return;
  }
  overlaid_ = frame_;
  overlay_->draw(overlaid_);
  paint(overlaid_, false);
}

void FramePresenter::paint(std::span<const std::uint32_t> picture, bool only_cursor_cell) {
  if (window_ != nullptr) paint_window(picture, only_cursor_cell);
  last_present_ms_ = clock_ms_();
  present_needed_ = false;
  cursor_cell_changed_ = false;
}

void FramePresenter::paint_window(std::span<const std::uint32_t> picture, bool only_cursor_cell) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) cannot_paint("no window surface");
  const PictureRect rect = picture_fit(surface->w, surface->h, shown_.width_px, shown_.height_px);
  painted_rect_ = rect;
  const Uint32 format = surface->format->format;
  const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) cannot_paint("the window surface cannot be locked");
  const PixelTarget target{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
                           surface->pitch / 4};
  PictureRect band{0, 0, surface->w, surface->h};
  if (direct && only_cursor_cell) {
    const PictureRect cell = cursor_cell(shown_);
    band = target_rows_showing(rect, shown_.height_px, cell.y, cell.height, surface->w, surface->h);
    paint_scaled_band(picture, shown_.width_px, shown_.height_px, rect, target, band);
  } else if (direct) {
    paint_scaled(picture, shown_.width_px, shown_.height_px, rect, target);
  } else {
    convert_buffer_.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    paint_scaled(picture, shown_.width_px, shown_.height_px, rect,
                 {convert_buffer_.data(), surface->w, surface->h, surface->w});
    SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_RGB888, convert_buffer_.data(), surface->w * 4,
                      format, surface->pixels, surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  const SDL_Rect shown_rows{band.x, band.y, band.width, band.height};
  if (band.height > 0 && SDL_UpdateWindowSurfaceRects(window_, &shown_rows, 1) != 0) {
    cannot_paint("the window surface cannot be shown");
  }
}

void FramePresenter::refresh() {
  const Uint64 now_ms = clock_ms_();
  if (screen_generation() != shown_generation_ && now_ms >= last_present_ms_ + kFrameMs) take_snapshot();
  // A box over the screen holds the cursor as it stands.
  if (shown_.cursor_visible && overlay_ == nullptr && now_ms >= next_blink_ms_) {
    blink();
    next_blink_ms_ = now_ms + kBlinkHalfPeriodMs;
  }
  if (present_needed_) {
    present();
  } else if (cursor_cell_changed_) {
    paint(frame_, true);
  }
}

std::optional<Uint64> FramePresenter::next_work_ms() const {
  std::optional<Uint64> next;
  if (screen_generation() != shown_generation_) next = last_present_ms_ + kFrameMs;
  if (shown_.cursor_visible && overlay_ == nullptr) next = std::min(next.value_or(next_blink_ms_), next_blink_ms_);
  return next;
}

}  // namespace rt
