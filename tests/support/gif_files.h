// GIF87a files for the picture reader's tests and benchmark: pictures
// written and read back by giflib, and hand-assembled files whose every byte
// the test chooses.
#pragma once

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace gif_files {

// A picture of colour indices, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  int bits_per_pixel = 8;
  std::vector<std::uint8_t> pixels;
};

// Writes `picture` as a GIF87a file with a global colour map and one image.
inline void write_with_giflib(const std::string& path, const Picture& picture) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr) throw std::runtime_error("EGifOpenFileName failed");
  EGifSetGifVersion(gif, false);
  const int colours = 1 << picture.bits_per_pixel;
  std::vector<GifColorType> entries(static_cast<std::size_t>(colours));
  for (int i = 0; i < colours; ++i) {
    entries[static_cast<std::size_t>(i)] = GifColorType{static_cast<GifByteType>(i),
                                                        static_cast<GifByteType>(i * 3),
                                                        static_cast<GifByteType>(i * 7)};
  }
  ColorMapObject* map = GifMakeMapObject(colours, entries.data());
  bool ok = EGifPutScreenDesc(gif, picture.width, picture.height, picture.bits_per_pixel, 0,
                              map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> row(static_cast<std::size_t>(picture.width));
  for (int y = 0; ok && y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      row[static_cast<std::size_t>(x)] =
          picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
    }
    ok = EGifPutLine(gif, row.data(), picture.width) == GIF_OK;
  }
  GifFreeMapObject(map);
  if (EGifCloseFile(gif, &error) != GIF_OK || !ok) throw std::runtime_error("giflib write failed");
}

// giflib's own decoding of the first image of `path`.
inline Picture read_with_giflib(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) throw std::runtime_error("DGifOpenFileName failed");
  if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
    DGifCloseFile(gif, &error);
    throw std::runtime_error("DGifSlurp failed");
  }
  const SavedImage& image = gif->SavedImages[0];
  Picture picture;
  picture.width = image.ImageDesc.Width;
  picture.height = image.ImageDesc.Height;
  picture.bits_per_pixel = gif->SColorMap != nullptr ? gif->SColorMap->BitsPerPixel : 8;
  picture.pixels.assign(image.RasterBits,
                        image.RasterBits + static_cast<std::size_t>(picture.width) *
                                               static_cast<std::size_t>(picture.height));
  DGifCloseFile(gif, &error);
  return picture;
}

// Pixel generators.
inline Picture noise(int width, int height, int bits_per_pixel, unsigned seed) {
  Picture picture{width, height, bits_per_pixel, {}};
  std::mt19937 random(seed);
  picture.pixels.resize(static_cast<std::size_t>(width * height));
  for (auto& pixel : picture.pixels) {
    pixel = static_cast<std::uint8_t>(random() & ((1u << bits_per_pixel) - 1));
  }
  return picture;
}

// Bands, diagonals and a little noise: long repeats and short ones, as a
// drawing has them.
inline Picture drawing(int width, int height, int bits_per_pixel, unsigned seed) {
  Picture picture{width, height, bits_per_pixel, {}};
  std::mt19937 random(seed);
  const unsigned mask = (1u << bits_per_pixel) - 1;
  picture.pixels.resize(static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned value = static_cast<unsigned>((x / 23 + y / 17) ^ ((x + y) / 41));
      if (random() % 29 == 0) value = static_cast<unsigned>(random());
      picture.pixels[static_cast<std::size_t>(y * width + x)] =
          static_cast<std::uint8_t>(value & mask);
    }
  }
  return picture;
}

inline Picture solid(int width, int height, int bits_per_pixel, std::uint8_t colour) {
  return Picture{width, height, bits_per_pixel,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), colour)};
}

inline std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Offset of the LZW minimum code size byte of a plain GIF87a file: header 13,
// colour map, image descriptor 10.
inline std::size_t raster_offset(const std::vector<std::uint8_t>& file) {
  return 13 + 3 * (std::size_t{1} << ((file.at(10) & 7) + 1)) + 10;
}

// The data bytes of the raster sub-blocks, without their length bytes.
inline std::vector<std::uint8_t> raster_data(const std::vector<std::uint8_t>& file) {
  std::vector<std::uint8_t> data;
  std::size_t at = raster_offset(file) + 1;
  while (at < file.size() && file[at] != 0) {
    const std::size_t length = file[at];
    data.insert(data.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 1),
                file.begin() + static_cast<std::ptrdiff_t>(at + 1 + length));
    at += 1 + length;
  }
  return data;
}

// The same file with its raster data cut into sub-blocks of the given sizes
// (used in turn, over and over).
inline std::vector<std::uint8_t> reblock(const std::vector<std::uint8_t>& file,
                                         const std::vector<int>& sizes) {
  const std::size_t start = raster_offset(file);
  std::vector<std::uint8_t> out(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(start + 1));
  const std::vector<std::uint8_t> data = raster_data(file);
  std::size_t at = 0;
  for (std::size_t i = 0; at < data.size(); ++i) {
    const std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(sizes[i % sizes.size()]), data.size() - at);
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  }
  out.push_back(0);
  out.push_back(';');
  return out;
}

// The number of clear codes in the raster data of a well-formed file,
// counting the leading one, found by following the code widths as a standard
// decoder does.
inline int count_clear_codes(const std::vector<std::uint8_t>& file) {
  const int min_code_size = file.at(raster_offset(file));
  const std::vector<std::uint8_t> data = raster_data(file);
  const int clear = 1 << min_code_size;
  int width_bits = min_code_size + 1;
  int next = clear + 2;
  bool after_clear = false;
  int clears = 0;
  std::size_t bit = 0;
  while (bit + static_cast<std::size_t>(width_bits) <= data.size() * 8) {
    int code = 0;
    for (int i = 0; i < width_bits; ++i, ++bit) {
      code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
    }
    if (code == clear) {
      ++clears;
      width_bits = min_code_size + 1;
      next = clear + 2;
      after_clear = true;
    } else if (code == clear + 1) {
      break;
    } else if (after_clear) {
      after_clear = false;
    } else if (next < 4096) {
      ++next;
      if (next >= (1 << width_bits) && width_bits < 12) ++width_bits;
    }
  }
  return clears;
}

// A hand-assembled GIF87a file: every field can be set, including wrong ones.
struct HandGif {
  std::string signature = "GIF87a";
  std::uint8_t screen_packed = 0x81;  // colour map present, 2 bits a pixel
  std::uint8_t reserved = 0;
  std::uint8_t separator = ',';
  std::uint16_t left = 0;
  std::uint16_t top = 0;
  std::uint16_t width = 8;
  std::uint16_t height = 8;
  std::uint8_t image_packed = 0;
  std::uint8_t min_code_size = 2;
  // The raster data as codes; widths follow the decoder's rule (see pack).
  std::vector<int> codes;
  // Raster data bytes used instead of the packed codes when not empty.
  std::vector<std::uint8_t> raw_data;
  // Sub-block sizes for the data, used in turn; 255 when empty.
  std::vector<int> block_sizes;
  bool terminator = true;  // block terminator and trailer after the data

  // The codes packed least significant bit first. The width starts at
  // minimum code size + 1, grows when an entry is made at 2^width - 1 (up to
  // 12 bits) and goes back after a clear code; every code other than clear,
  // end and the one right after a clear makes an entry.
  std::vector<std::uint8_t> pack() const {
    std::vector<std::uint8_t> bytes;
    const int clear = 1 << min_code_size;
    int width_bits = min_code_size + 1;
    int next = clear + 2;
    bool after_clear = false;
    std::uint32_t buffer = 0;
    int buffered = 0;
    for (int code : codes) {
      buffer |= static_cast<std::uint32_t>(code) << buffered;
      buffered += width_bits;
      while (buffered >= 8) {
        bytes.push_back(static_cast<std::uint8_t>(buffer & 0xFF));
        buffer >>= 8;
        buffered -= 8;
      }
      if (code == clear) {
        width_bits = min_code_size + 1;
        next = clear + 2;
        after_clear = true;
      } else if (code == clear + 1) {
        break;
      } else if (after_clear) {
        after_clear = false;
      } else {
        ++next;
        if (next >= (1 << width_bits) && width_bits < 12) ++width_bits;
      }
    }
    if (buffered > 0) bytes.push_back(static_cast<std::uint8_t>(buffer & 0xFF));
    return bytes;
  }

  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> out(signature.begin(), signature.end());
    auto word = [&out](std::uint16_t value) {
      out.push_back(static_cast<std::uint8_t>(value & 0xFF));
      out.push_back(static_cast<std::uint8_t>(value >> 8));
    };
    word(width);
    word(height);
    out.push_back(screen_packed);
    out.push_back(0);  // background colour index
    out.push_back(reserved);
    const std::size_t map_bytes = 3 * (std::size_t{1} << ((screen_packed & 7) + 1));
    for (std::size_t i = 0; i < map_bytes; ++i) out.push_back(static_cast<std::uint8_t>(i));
    out.push_back(separator);
    word(left);
    word(top);
    word(width);
    word(height);
    out.push_back(image_packed);
    out.push_back(min_code_size);
    const std::vector<std::uint8_t> data = raw_data.empty() ? pack() : raw_data;
    std::size_t at = 0;
    for (std::size_t i = 0; at < data.size(); ++i) {
      const int size = block_sizes.empty() ? 255 : block_sizes[i % block_sizes.size()];
      const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(size), data.size() - at);
      out.push_back(static_cast<std::uint8_t>(length));
      out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                 data.begin() + static_cast<std::ptrdiff_t>(at + length));
      at += length;
    }
    if (terminator) {
      out.push_back(0);
      out.push_back(';');
    }
    return out;
  }
};

// The LZW codes of `pixels` as an encoder that clears its table late makes
// them: a clear code first, the end code last. When its table is full (codes
// up to 4095 taken) it sends no clear code but goes on with the table as it
// stands, 12-bit codes; `codes_while_full` codes later it sends a clear code
// and starts a new table, or never when it is negative.
inline std::vector<int> lzw_codes_deferring_clear(const std::vector<std::uint8_t>& pixels,
                                                  int min_code_size, int codes_while_full) {
  constexpr int kFirstUnusable = 4096;
  const int clear = 1 << min_code_size;
  std::vector<int> codes = {clear};
  std::unordered_map<int, int> table;  // prefix code * 256 + pixel -> code
  int next = clear + 2;
  int sent_while_full = 0;
  int current = -1;  // code of the string matched so far
  for (const std::uint8_t pixel : pixels) {
    if (current < 0) {
      current = pixel;
      continue;
    }
    const int key = current * 256 + pixel;
    const auto found = table.find(key);
    if (found != table.end()) {
      current = found->second;
      continue;
    }
    codes.push_back(current);
    if (next < kFirstUnusable) {
      table[key] = next++;
    } else if (codes_while_full >= 0 && ++sent_while_full > codes_while_full) {
      codes.push_back(clear);
      table.clear();
      next = clear + 2;
      sent_while_full = 0;
    }
    current = pixel;
  }
  if (current >= 0) codes.push_back(current);
  codes.push_back(clear + 1);
  return codes;
}

// `picture` as a GIF87a file (a global colour map, one image) whose encoder
// clears its table late, as lzw_codes_deferring_clear says.
inline HandGif deferring_clear(const Picture& picture, int codes_while_full) {
  HandGif gif;
  gif.screen_packed = static_cast<std::uint8_t>(0x80 | (picture.bits_per_pixel - 1));
  gif.width = static_cast<std::uint16_t>(picture.width);
  gif.height = static_cast<std::uint16_t>(picture.height);
  gif.min_code_size = static_cast<std::uint8_t>(std::max(2, picture.bits_per_pixel));
  gif.codes = lzw_codes_deferring_clear(picture.pixels, gif.min_code_size, codes_while_full);
  return gif;
}

}  // namespace gif_files
