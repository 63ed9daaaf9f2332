// Where the picture harnesses draw an input: at the column and row that the
// file's logical screen width and height fields hold. show_gif reads those
// two fields and uses neither, so a seed chooses its place and a mutation
// moves it without changing what is decoded; the screen's edges, columns
// and rows that wrap around, and places far off the screen are reached so.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

struct PicturePlace {
  std::int16_t x = 0;
  std::int16_t y = 0;
};

inline PicturePlace picture_place(const std::uint8_t* data, std::size_t size) {
  const auto word_at = [data, size](std::size_t at) {
    return size < at + 2 ? std::int16_t{0} : static_cast<std::int16_t>(data[at] | data[at + 1] << 8);
  };
  return {word_at(6), word_at(8)};
}

}  // namespace fuzz
