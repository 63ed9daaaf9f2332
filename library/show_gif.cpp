// show_gif: opens a GIF87a file, checks and reads its header, screen
// descriptor, colour map and image descriptor (lines 124 to 180), has the
// raster data decoded and drawn (gif_lzw.cpp), and closes every file (250).
#include <string>

#include "library/gif_state.h"
#include "library/korvane.h"
#include "library/library_check.h"
#include "runtime/files.h"
#include "runtime/program.h"
#include "runtime/screen.h"

namespace {

// The name without trailing, then leading, blanks (byte 32 only).
bool is_blank(const std::string& name) {
  return name.find_first_not_of(' ') == std::string::npos;
}

void print_message(const char* message, int line) {
  rt::print_fit(message);
  rt::print_string(message, true);
  check(line);
}

[[noreturn]] void refuse(const char* message, int line) {
  print_message(message, line);
  rt::program_end();
}

// A two-byte little-endian field straight into a 16-bit value.
std::int16_t read_word(int line) {
  std::int16_t value = 0;
  rt::file_read_bytes(1, &value, 2);
  check(line);
  return value;
}

std::int16_t read_byte(int line) {
  const std::int16_t value = gif_read_one_byte();
  check(line);
  return value;
}

}  // namespace

void show_gif(std::string& name, const std::int16_t& x, const std::int16_t& y) {
  // Called while an error is pending, the routine does nothing: the error is
  // the caller's to report, and its name stays as it was.
  if (rt::error_pending()) return;
  GifCodeLimits limits;
  gif_table_setup(limits);

  const bool blank = is_blank(name);
  check(124);
  if (blank) rt::program_end();

  const bool has_point = name.find('.') != std::string::npos;
  if (!has_point) name += ".GIF";
  check(126);

  rt::file_open(name, rt::FileMode::binary, 1);
  // Asked before the open's error (if any) is reported: a failed open, or a
  // file number that the caller already holds, created nothing.
  const bool created_here = !rt::error_pending() && rt::file_created_by_open(1);
  check(128);

  const bool empty = rt::file_length(1) == 0;
  check(129);
  if (empty) {
    print_message("File not found!", 129);
    rt::file_close_all();
    check(129);
    if (created_here) {
      rt::file_delete(name);
      check(129);
    }
    rt::program_end();
  }

  std::string signature;
  for (int i = 1; i <= 6; ++i) {
    read_byte(131);
    signature += static_cast<char>(gif_bit_reader.one_byte);
    check(132);
  }
  const bool wrong_protocol = signature != "GIF87a";
  check(135);
  if (wrong_protocol) refuse("Incorrect protocol.", 136);

  read_word(140);  // logical screen width
  read_word(141);  // logical screen height

  std::int16_t packed = read_byte(143);
  const std::int16_t bits_per_pixel = wrap16((packed & 7) + 1);
  check(144);

  read_byte(146);  // background colour index
  const bool reserved_set = read_byte(147) != 0;
  check(149);
  if (reserved_set) refuse("Bad file.", 150);

  // The global colour map is skipped whatever the packed byte's bit 7 says;
  // its colours are not applied to the screen.
  const int last_index = (1 << bits_per_pixel) - 1;
  check(154);
  for (int i = 0; i <= last_index; ++i) {
    read_byte(155);
    read_byte(156);
    read_byte(157);
    check(158);
  }

  const bool not_image = read_byte(161) != ',';
  check(162);
  if (not_image) refuse("Bad file.", 163);

  read_word(167);  // image left: the picture goes at (x, y) instead
  read_word(168);  // image top
  const std::int16_t image_width = read_word(169);
  read_word(170);  // image height: there is no bottom edge

  GifPlacement place;
  place.x = x;
  place.y = y;
  place.bits_per_pixel = bits_per_pixel;
  place.right_edge = wrap16(image_width + x - 1);
  check(171);

  packed = read_byte(173);
  check(174);
  const bool local_colour_map = (packed & 128) != 0;
  check(175);
  if (local_colour_map) refuse("Local colormap encounteRed%.", 176);
  const bool interlaced = (packed & 64) != 0;
  check(178);
  if (interlaced) refuse("Image is interlaced!", 179);

  gif_decode(place, limits);

  rt::file_close_all();
  check(250);
}
