// Turning the emulated screen into the picture a window shows: where it goes
// in a window of any size, the text cursor, and nearest-neighbour scaling.
// Plain pixel arithmetic, kept apart from the window code so it can be tested
// without a display.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "runtime/screen.h"

namespace rt {

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Where a picture of picture_w x picture_h pixels goes in a window of
// window_w x window_h: scaled by the largest whole factor that fits and
// centred; a window smaller than the picture gets it shrunk with its aspect
// kept. Empty for an empty window or picture.
PictureRect picture_fit(int window_w, int window_h, int picture_w, int picture_h);

struct PicturePoint {
  int x = 0;
  int y = 0;
};

// The picture pixel that target pixel (x, y) shows when the picture
// (picture_w x picture_h) is painted into `rect` as paint_scaled does it:
// where a mouse click lands in the picture. nullopt outside `rect`.
std::optional<PicturePoint> picture_point(PictureRect rect, int picture_w, int picture_h, int x, int y);

// The text cell the cursor stands in, in screen pixels.
PictureRect cursor_cell(const Screen& screen);

// Draws the text cursor into `rgb` (the screen as screen_rgb gives it): an
// underline over the two pixel rows above the bottom row of the cursor's
// cell, in the foreground colour.
void draw_text_cursor(const Screen& screen, std::vector<std::uint32_t>& rgb);

// A 32-bit 0x00RRGGBB target: `pitch_px` pixels from one row to the next.
struct PixelTarget {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch_px = 0;
};

// Paints the picture (picture_w x picture_h pixels of 0xRRGGBB) into `rect`
// of the target, nearest neighbour, and the rest of the target black.
void paint_scaled(std::span<const std::uint32_t> picture, int picture_w, int picture_h,
                  PictureRect rect, PixelTarget target);

// The band of whole target rows that shows picture rows top_px to
// top_px + height_px - 1 when the picture is painted into `rect` of a target
// target_w x target_h pixels: what to paint again when only those rows changed.
PictureRect target_rows_showing(PictureRect rect, int picture_h, int top_px, int height_px, int target_w,
                                int target_h);

// paint_scaled for the rows of `band` alone (a band from target_rows_showing).
void paint_scaled_band(std::span<const std::uint32_t> picture, int picture_w, int picture_h, PictureRect rect,
                       PixelTarget target, PictureRect band);

}  // namespace rt
