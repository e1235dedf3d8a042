// The reference the whole-process targets are measured against: a bare program that starts,
// fills a WIDTH x HEIGHT picture of flat coloured panels (a window's layout without its text)
// and writes it to standard output with stb's PNG writer as it comes.
#include <stb_image_write.h>
#include <stdio.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kMaxSide = 16384;

void Fill(std::vector<uint8_t>* pixels, int width, int left, int top, int right, int bottom,
          uint32_t argb) {
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      uint8_t* pixel = pixels->data() + (static_cast<size_t>(y) * width + x) * 4;
      pixel[0] = static_cast<uint8_t>(argb >> 16);
      pixel[1] = static_cast<uint8_t>(argb >> 8);
      pixel[2] = static_cast<uint8_t>(argb);
      pixel[3] = static_cast<uint8_t>(argb >> 24);
    }
  }
}

void WriteOut(void*, void* data, int size) { fwrite(data, 1, static_cast<size_t>(size), stdout); }

}  // namespace

int main(int argc, char** argv) {
  const int width = argc == 3 ? atoi(argv[1]) : 0;
  const int height = argc == 3 ? atoi(argv[2]) : 0;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    fputs("usage: reference_png WIDTH HEIGHT\n", stderr);
    return 2;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  const int header = height * 8 / 100;
  const int side = width * 18 / 100;
  const int gap = 24;
  Fill(&pixels, width, 0, 0, width, height, 0xFFF2F4F8);
  Fill(&pixels, width, 0, 0, width, header, 0xFF2D7FF9);
  Fill(&pixels, width, 0, header, side, height, 0xFF1E2A3A);
  const int card_width = (width - side - 4 * gap) / 3;
  const uint32_t cards[] = {0xFFE8F0FE, 0xFFFDEBD0, 0xFFE3F6E8};
  for (int i = 0; i < 3; ++i) {
    const int left = side + gap + i * (card_width + gap);
    Fill(&pixels, width, left, header + gap, left + card_width, header + gap + height / 5,
         cards[i]);
  }
  Fill(&pixels, width, side + gap, header + 2 * gap + height / 5, width - gap, height - gap,
       0xFFFFFFFF);
  return stbi_write_png_to_func(&WriteOut, nullptr, width, height, 4, pixels.data(), width * 4) ? 0
                                                                                                : 1;
}
