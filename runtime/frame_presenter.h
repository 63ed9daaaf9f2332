// Frame presenting: the emulated screen as the window shows it. Takes
// snapshots of the screen (at most one a display refresh), blinks the text
// cursor, and paints the picture scaled into the window, with a box laid
// over it while one is open. Window thread only.
//
// Given a clock of its own and no window, it calls nothing of SDL: its
// timing can be tested where SDL is not loaded.
#pragma once

#include <SDL_stdinc.h>
#include <SDL_video.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "runtime/screen.h"
#include "runtime/window_picture.h"

namespace rt {

class FramePresenter {
 public:
  // What is drawn over the frame before it is painted (a box), or nullptr.
  class Overlay {
   public:
    virtual ~Overlay() = default;
    virtual void draw(std::span<std::uint32_t> picture) const = 0;
  };

  // Milliseconds from any fixed start; the default is SDL's ticks.
  using Clock = std::function<Uint64()>;

  FramePresenter();
  explicit FramePresenter(Clock clock_ms) : clock_ms_(std::move(clock_ms)) {}

  // The window to paint into; before it exists, snapshots only record the
  // screen (the window is made in the first snapshot's size and title) and
  // a present paints nothing.
  void attach(SDL_Window* window) { window_ = window; }

  // The screen as it stands now becomes the frame; the window follows its
  // size and title.
  void take_snapshot();
  // take_snapshot() unless the frame already shows the newest screen.
  void catch_up();
  // Paints the whole window now.
  void present();
  // Brings the window up to date: a snapshot when the screen changed and a
  // display refresh has passed since the last present, a blink when due
  // (not under an overlay), then a paint when anything changed.
  void refresh();
  // The whole window must be painted again (exposed, resized, uncovered).
  void invalidate() { present_needed_ = true; }
  // When refresh() next has work (on the clock), or nullopt.
  std::optional<Uint64> next_work_ms() const;

  // Lays `overlay` over the frame from the next paint on (nullptr: none).
  // The cursor stops blinking under it, shown.
  void set_overlay(const Overlay* overlay);

  const Screen& shown() const { return shown_; }
  // Whether the frame shows the text cursor now (it blinks).
  bool cursor_lit() const { return shown_.cursor_visible && cursor_on_; }
  // Where the picture went in the window at the last paint.
  PictureRect painted_rect() const { return painted_rect_; }

 private:
  void blink();
  // Paints `picture`, a frame of the screen's size: the whole window, or with
  // `only_cursor_cell` just the rows of the cursor's cell. Without a window
  // it only counts as done.
  void paint(std::span<const std::uint32_t> picture, bool only_cursor_cell);
  // Where the window cannot be painted (memory is short) it throws
  // std::system_error, the out-of-memory critical error.
  void paint_window(std::span<const std::uint32_t> picture, bool only_cursor_cell);

  Clock clock_ms_;
  SDL_Window* window_ = nullptr;
  const Overlay* overlay_ = nullptr;
  Screen shown_;
  std::uint64_t shown_generation_ = 0;
  std::vector<std::uint32_t> frame_;  // `shown_` through its palette, with the cursor while it is on
  std::vector<std::uint32_t> overlaid_;
  std::vector<std::uint32_t> convert_buffer_;
  bool present_needed_ = true;        // the whole window
  bool cursor_cell_changed_ = false;  // only the cursor's cell (a blink)
  bool cursor_on_ = true;
  Uint64 next_blink_ms_ = 0;
  Uint64 last_present_ms_ = 0;
  PictureRect painted_rect_;
};

}  // namespace rt
