// Writes GIF89a files for tests: every frame fills the screen, or a rectangle of it, with one
// colour.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace uifw {

struct GifFrameSpec {
  uint8_t colour;  // index into the palette
  uint16_t delay;  // hundredths of a second
  // The rectangle the frame covers; a width of 0 covers the whole screen.
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t width = 0;
  uint16_t height = 0;
};

// A width x height GIF with a palette of at most four 0xRRGGBB colours. Each pixel is coded after
// a clear code, so the codes stay 3 bits wide and no dictionary is needed.
inline std::string GifBytes(int width, int height, const std::vector<uint32_t>& palette,
                            const std::vector<GifFrameSpec>& frames) {
  std::string gif = "GIF89a";
  auto put16 = [&gif](int value) {
    gif += static_cast<char>(value & 0xFF);
    gif += static_cast<char>((value >> 8) & 0xFF);
  };
  put16(width);
  put16(height);
  gif += static_cast<char>(0x81);  // a global table of four colours
  gif += '\0';
  gif += '\0';
  for (size_t i = 0; i < 4; ++i) {
    const uint32_t rgb = i < palette.size() ? palette[i] : 0;
    gif += static_cast<char>(rgb >> 16);
    gif += static_cast<char>(rgb >> 8);
    gif += static_cast<char>(rgb);
  }
  for (const GifFrameSpec& frame : frames) {
    const int frame_width = frame.width != 0 ? frame.width : width;
    const int frame_height = frame.width != 0 ? frame.height : height;
    gif += "\x21\xF9\x04";
    gif += '\0';
    put16(frame.delay);
    gif += '\0';
    gif += '\0';
    gif += '\x2C';
    put16(frame.x);
    put16(frame.y);
    put16(frame_width);
    put16(frame_height);
    gif += '\0';
    gif += '\x02';  // LZW minimum code size: codes 4 (clear) and 5 (end) follow the colours
    std::vector<uint8_t> data;
    size_t bits = 0;
    auto put_code = [&data, &bits](int code) {
      for (int bit = 0; bit < 3; ++bit, ++bits) {
        if (bits % 8 == 0) data.push_back(0);
        if (code & (1 << bit)) data.back() |= static_cast<uint8_t>(1 << (bits % 8));
      }
    };
    for (int64_t i = 0; i < int64_t{frame_width} * frame_height; ++i) {
      put_code(4);
      put_code(frame.colour);
    }
    put_code(5);
    for (size_t at = 0; at < data.size(); at += 255) {
      const size_t length = std::min<size_t>(255, data.size() - at);
      gif += static_cast<char>(length);
      gif.append(reinterpret_cast<const char*>(data.data() + at), length);
    }
    gif += '\0';
  }
  gif += '\x3B';
  return gif;
}

}  // namespace uifw
