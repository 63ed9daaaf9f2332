// Pixel operations of the 640 x 350 screen: rectangle outlines, saving and
// drawing back pixel blocks, single pixels.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "runtime/errors.h"
#include "runtime/screen_state.h"

namespace rt {
namespace {

using detail::screen;
using detail::screen_mutex;

// Colour numbers are 4 bits, 0 to 15, and a saved block keeps one bit plane for each of those
// bits.
constexpr int kPlanes = 4;

bool on_screen(const Screen& s, int x, int y) { return x >= 0 && y >= 0 && x < s.width_px && y < s.height_px; }

// Stores only the low four bits of `colour`, so 17 is stored as 1, and silently drops a pixel off
// the screen; every drawing path here goes through it or masks the same way.
void put(Screen& s, int x, int y, int colour) {
  if (on_screen(s, x, y)) s.pixels[static_cast<std::size_t>(y * s.width_px + x)] = static_cast<std::uint8_t>(colour & 15);
}

// A saved block: width and height as two 16-bit values, then for every pixel
// row four bit planes of ceil(width / 8) bytes; plane j holds bit j of each
// colour number, the leftmost pixel in the highest bit.
std::size_t row_bytes(int width_px) { return static_cast<std::size_t>((width_px + 7) / 8); }

}  // namespace

// Draws the outline of the rectangle whose opposite corners are the two points, in either order;
// min and max give the edges, and parts off the screen are clipped by put. A single point or a
// flat rectangle still works, with some pixels drawn twice.
void graphics_line(int x1, int y1, int x2, int y2, int colour) {
  if (error_pending()) return;
  {
    std::lock_guard lock(screen_mutex());
    Screen& s = screen();
    if (s.mode == ScreenMode::text) {
      raise_error(kIllegalFunctionCall);
      return;
    }
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    for (int x = left; x <= right; ++x) {
      put(s, x, top, colour);
      put(s, x, bottom, colour);
    }
    for (int y = top; y <= bottom; ++y) {
      put(s, left, y, colour);
      put(s, right, y, colour);
    }
    detail::touch(s);
  }
  // Called only after the lock's scope has closed; an early error return skips both touch and
  // this.
  detail::notify_changed();
}

// Row bytes times rows covers one plane, and times kPlanes covers all four; the +1 before the
// multiply adds four bytes, which is the header of two 16-bit values. Width 10, height 2: (2 * 2 +
// 1) * 4 = 20, which is 4 header bytes plus 2 rows * 4 planes * 2 bytes.
std::size_t pixel_block_bytes(int width_px, int height_px) {
  return (row_bytes(width_px) * static_cast<std::size_t>(height_px) + 1) * kPlanes;
}

void pixel_block_save(int x1, int y1, int x2, int y2, std::span<std::int16_t> buffer) {
  if (error_pending()) return;
  std::lock_guard lock(screen_mutex());
  const Screen& s = screen();
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  const int width = right - left + 1, height = bottom - top + 1;
  // Both corners must lie on the screen and the buffer must hold the whole block, or nothing is
  // written.
  if (s.mode == ScreenMode::text || !on_screen(s, left, top) || !on_screen(s, right, bottom) ||
      pixel_block_bytes(width, height) > buffer.size_bytes()) {
    raise_error(kIllegalFunctionCall);
    return;
  }
  auto* bytes = reinterpret_cast<unsigned char*>(buffer.data());
  // The planes are built only by setting bits, so every byte of the block must start at zero.
  std::memset(bytes, 0, pixel_block_bytes(width, height));
  const std::int16_t header[2] = {static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
  std::memcpy(bytes, header, sizeof header);
  unsigned char* out = bytes + sizeof header;
  const std::size_t stride = row_bytes(width);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t c = s.pixels[static_cast<std::size_t>((top + y) * s.width_px + left + x)];
      for (int plane = 0; plane < kPlanes; ++plane) {
        // Pixel x = 10 with colour 5 (bits 0 and 2) sets bit 0x80 >> 2 = 0x20 in byte 1 of planes
        // 0 and 2.
        if (c & (1 << plane)) out[plane * stride + static_cast<std::size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
      }
    }
    // One pixel row takes four plane rows, so the next row starts kPlanes * stride bytes on.
    out += kPlanes * stride;
  }
}

void pixel_block_draw(int x, int y, std::span<const std::int16_t> buffer, bool invert) {
  if (error_pending()) return;
  {
    std::lock_guard lock(screen_mutex());
    Screen& s = screen();
    std::int16_t header[2] = {0, 0};
    // A buffer too short for the header leaves width and height at 0, which the width < 1 test
    // then rejects.
    if (buffer.size_bytes() >= sizeof header) std::memcpy(header, buffer.data(), sizeof header);
    const int width = header[0], height = header[1];
    // The whole block must fit on the screen at (x, y), and the buffer must hold as many bytes as
    // the header's size needs.
    if (s.mode == ScreenMode::text || width < 1 || height < 1 || pixel_block_bytes(width, height) > buffer.size_bytes() ||
        !on_screen(s, x, y) || !on_screen(s, x + width - 1, y + height - 1)) {
      raise_error(kIllegalFunctionCall);
      return;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(buffer.data()) + sizeof header;
    const std::size_t stride = row_bytes(width);
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        int c = 0;
        for (int plane = 0; plane < kPlanes; ++plane) {
          if (in[plane * stride + static_cast<std::size_t>(column / 8)] & (0x80 >> (column % 8))) c |= 1 << plane;
        }
        // Inverting maps c to 15 - c, so 5 is drawn as 10 and 0 as 15.
        put(s, x + column, y + row, invert ? 15 - c : c);
      }
      in += kPlanes * stride;
    }
    detail::touch(s);
  }
  detail::notify_changed();
}

void pixel_set(int x, int y, int colour) {
  if (error_pending()) return;
  {
    std::lock_guard lock(screen_mutex());
    Screen& s = screen();
    if (s.mode == ScreenMode::text) {
      raise_error(kIllegalFunctionCall);
      return;
    }
    // An off-screen point is no error in graphics mode; it returns without touch or
    // notify_changed.
    if (!on_screen(s, x, y)) return;
    put(s, x, y, colour);
    detail::touch(s);
  }
  detail::notify_changed();
}

void pixel_row_set(int x, int y, std::span<const std::uint8_t> colours) {
  if (error_pending() || colours.empty()) return;
  {
    std::lock_guard lock(screen_mutex());
    Screen& s = screen();
    if (s.mode == ScreenMode::text) {
      raise_error(kIllegalFunctionCall);
      return;
    }
    // Pixels off the screen are ignored, as pixel_set ignores them.
    const long long first = std::max<long long>(x, 0);
    // The sum is done in long long so that a large x plus the span's size cannot overflow int.
    // With x = -3, ten colours and width 640: first 0, last 7, reading from colours + 3, seven
    // pixels.
    const long long last = std::min<long long>(static_cast<long long>(x) + static_cast<long long>(colours.size()), s.width_px);
    if (y < 0 || y >= s.height_px || first >= last) return;
    std::uint8_t* out = &s.pixels[static_cast<std::size_t>(y * s.width_px + first)];
    const std::uint8_t* in = colours.data() + (first - x);
    const auto count = static_cast<std::size_t>(last - first);
    std::size_t i = 0;
    // Eight colours at a time: a picture row is copied here for every row.
    for (; i + 8 <= count; i += 8) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, in + i, sizeof eight);
      // Masks every byte to its low four bits, as put does with & 15.
      eight &= 0x0F0F0F0F0F0F0F0FULL;
      std::memcpy(out + i, &eight, sizeof eight);
    }
    for (; i < count; ++i) out[i] = static_cast<std::uint8_t>(in[i] & 15);
    detail::touch(s);
  }
  detail::notify_changed();
}

bool screen_has_pixels() {
  std::lock_guard lock(screen_mutex());
  return screen().mode != ScreenMode::text;
}

}  // namespace rt
