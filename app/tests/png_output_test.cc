// The PNG encoding of rendered pixels, pinned to the bytes of stb's stock writer.
#include "app/png_output.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <stb_image.h>

#include <cstdlib>

namespace {

// The deflate the stock writer is given: libdeflate at the level the writer asks for.
unsigned char* LibdeflateZlib(unsigned char* data, int size, int* out_size, int level) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
  const size_t bound = libdeflate_zlib_compress_bound(compressor, static_cast<size_t>(size));
  auto* out = static_cast<unsigned char*>(std::malloc(bound));
  *out_size = static_cast<int>(
      libdeflate_zlib_compress(compressor, data, static_cast<size_t>(size), out, bound));
  libdeflate_free_compressor(compressor);
  return out;
}

}  // namespace

// stb's writer as it comes, its own filter choice and chunks, in this file only.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_ZLIB_COMPRESS LibdeflateZlib
#include <stb_image_write.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "app/main_window.h"
#include "app/png_row_filter.h"
#include "app/run_renderer.h"
#include "app/tests/skinshot_test_util.h"
#include "base/strings/sys_string_conversions.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiframework/core/paint_manager.h"

namespace app {
namespace {

HBITMAP MakeDib(int width, int height, void** bits, bool top_down = true) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = top_down ? -height : height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

TEST(PngOutputTest, BitmapEncodesAsFourChannelPng) {
  void* bits = nullptr;
  HBITMAP dib = MakeDib(3, 2, &bits);
  ASSERT_NE(dib, nullptr);
  auto* pixels = static_cast<uint8_t*>(bits);
  const uint8_t top_left[4] = {0, 0, 128, 128};
  const uint8_t bottom_right[4] = {255, 0, 0, 255};
  std::memcpy(pixels, top_left, 4);
  std::memcpy(pixels + 5 * 4, bottom_right, 4);

  std::string png;
  ASSERT_TRUE(EncodeBitmapAsPng(dib, &png));
  DeleteObject(dib);
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* decoded =
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                            static_cast<int>(png.size()), &width, &height, &channels, 0);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(channels, 4);
  const std::vector<uint8_t> first(decoded, decoded + 4);
  const std::vector<uint8_t> last(decoded + 20, decoded + 24);
  EXPECT_EQ(first, (std::vector<uint8_t>{255, 0, 0, 128}));
  EXPECT_EQ(last, (std::vector<uint8_t>{0, 0, 255, 255}));
  stbi_image_free(decoded);
}

TEST(PngOutputTest, SomethingThatIsNoDibEncodesNothing) {
  std::string png = "kept?";
  EXPECT_FALSE(EncodeBitmapAsPng(nullptr, &png));
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_FALSE(EncodeBitmapAsPng(reinterpret_cast<HBITMAP>(brush), &png));
  DeleteObject(brush);
}

std::vector<uint8_t> DecodePng(const std::string& png, int* width, int* height) {
  int channels = 0;
  stbi_uc* decoded =
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                            static_cast<int>(png.size()), width, height, &channels, 4);
  if (decoded == nullptr) return {};
  std::vector<uint8_t> rgba(decoded, decoded + static_cast<size_t>(*width) * *height * 4);
  stbi_image_free(decoded);
  return rgba;
}

// Documents with flat areas, text, gradients, rounded and shadowed (partly transparent) edges,
// and every registered element.
std::vector<std::string> TestDocuments() {
  return {
      ReadFile(DataPath("every_element.xml")),
      "<Window size=\"200,100\"><VerticalLayout bkcolor=\"#FF102030\"/></Window>",
      "<Window size=\"320,200\"><VerticalLayout bkcolor=\"#80FFFFFF\" roundcorner=\"24\" "
      "inset=\"12,12,12,12\" childpadding=\"6\"><Label text=\"Quick brown fox 0123\" "
      "height=\"24\" textcolor=\"#FF202020\"/><Text text=\"\u5fae\u8f6f\u96c5\u9ed1 mixed "
      "text that wraps over more than one line\" multiline=\"true\" height=\"48\" "
      "font=\"1\"/><RoundButton height=\"60\" roundcorner=\"12\" shadowblursize=\"8\" "
      "shadowoffset=\"0,3\" shadowbkcolor=\"#60000000\" "
      "bkgradientcolors=\"#C0FF8000,#400080FF\" gradient=\"30deg\" text=\"Go\"/>"
      "</VerticalLayout></Window>",
  };
}

// The rendered document as a 32-bit DIB section.
HBITMAP RenderDocument(const std::string& markup) {
  RegisterControlClasses();
  uifw::CControlUI* root = nullptr;
  std::unique_ptr<MainWindow> window =
      CreateWindowForMarkup(ParseMarkup(cr_base::SysUTF8ToWide(markup)), false, &root);
  if (!window) return nullptr;
  PlaceRoot(window->GetHWND(), root);
  return uiext::SkiaCanvasManager::GetInstance()->RenderToBitmap(root);
}

// The PNG that stb's writer makes of the pixels, converted to straight RGBA, with its default
// settings and its deflate done by libdeflate at the level it asks for.
std::string StockPng(const uint8_t* top_row, int width, int height, int64_t stride) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    ConvertToStraightRgba(top_row + stride * y, width, rgba.data() + size_t{4} * width * y);
  }
  std::string png;
  EXPECT_NE(stbi_write_png_to_func(&AppendPngChunk, &png, width, height, 4, rgba.data(), width * 4),
            0);
  return png;
}

// Pictures a rendering makes: flat panels, gradients, glyph-like noise, areas as in the row above
// beside changing ones, translucent edges, rows equal to the one above, rows of zeros, and widths
// from one pixel to many blocks.
std::vector<uint8_t> SyntheticPicture(int kind, int width, int height) {
  std::mt19937 random(static_cast<unsigned>(kind * 1000 + width));
  std::vector<uint8_t> bgra(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = bgra.data() + (static_cast<size_t>(y) * width + x) * 4;
      uint8_t alpha = 255;
      uint8_t value[3] = {0, 0, 0};
      switch (kind) {
        case 0:  // flat panels, the top rows transparent black
          alpha = y < 2 ? 0 : 255;
          value[0] = alpha == 0 ? 0 : static_cast<uint8_t>(x < width / 3 ? 0x3A : 0xF8);
          value[1] = alpha == 0 ? 0 : static_cast<uint8_t>(y < height / 2 ? 0x2A : 0xF4);
          value[2] = alpha == 0 ? 0 : 0x1E;
          break;
        case 1:  // gradients
          value[0] = static_cast<uint8_t>(x * 255 / width);
          value[1] = static_cast<uint8_t>(y * 255 / height);
          value[2] = static_cast<uint8_t>((x * 7 + y * 3) & 0xFF);
          break;
        case 2:  // text-like noise on white
          for (uint8_t& v : value) v = random() % 5 == 0 ? static_cast<uint8_t>(random()) : 255;
          break;
        case 3:  // columns as in the row above beside a band whose colour changes every row
          for (uint8_t& v : value) {
            v = static_cast<uint8_t>(x < width / 3 ? (x % 4 < 2 ? 30 : 220) : y * 20 + 10);
          }
          break;
        case 4:  // translucent: premultiplied, and some colours above alpha
          alpha = static_cast<uint8_t>(random());
          for (uint8_t& v : value) v = static_cast<uint8_t>(random() % (alpha + 8u));
          break;
        default:  // noise everywhere
          alpha = static_cast<uint8_t>(random());
          for (uint8_t& v : value) v = static_cast<uint8_t>(random());
          break;
      }
      pixel[0] = value[0];
      pixel[1] = value[1];
      pixel[2] = value[2];
      pixel[3] = alpha;
    }
  }
  return bgra;
}

TEST(PngOutputTest, PngBytesAreThoseOfTheStockWriter) {
  for (int kind = 0; kind < 6; ++kind) {
    for (const int width : {1, 2, 3, 4, 5, 7, 17, 64, 301}) {
      const int height = kind == 0 ? 40 : 9;
      SCOPED_TRACE(testing::Message() << "kind " << kind << ", width " << width);
      const std::vector<uint8_t> bgra = SyntheticPicture(kind, width, height);
      std::string png;
      ASSERT_TRUE(EncodePixelsAsPng(bgra.data(), width, height, width * 4, &AppendPngChunk, &png));
      EXPECT_TRUE(png == StockPng(bgra.data(), width, height, width * 4));
    }
  }
}

// Rows as a rendering makes them and as the encoder's shortcuts see them: new (noise or one
// colour), equal to the row above, one byte off it (a byte that may not change the converted
// row, or only its alpha), the row above with a band of one colour painted over it, or zeros;
// of opaque, transparent and translucent pixels.
std::vector<uint8_t> RandomRows(std::mt19937& random, int width, int height) {
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> bgra(row_bytes * height);
  const auto random_pixel = [&random](uint8_t* pixel) {
    const unsigned kind = random() % 3;
    for (int i = 0; i < 3; ++i) pixel[i] = static_cast<uint8_t>(random());
    pixel[3] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(random());
  };
  // The first row, as the PNG filters see it, lies below a row of zeros.
  const std::vector<uint8_t> zeros(row_bytes);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bgra.data() + row_bytes * y;
    const uint8_t* above = y == 0 ? zeros.data() : row - row_bytes;
    switch (random() % 6) {
      case 0:  // noise
        for (int x = 0; x < width; ++x) random_pixel(row + x * 4);
        break;
      case 1:  // one colour
        random_pixel(row);
        for (int x = 1; x < width; ++x) std::memcpy(row + x * 4, row, 4);
        break;
      case 2:  // as above
        std::memcpy(row, above, row_bytes);
        break;
      case 3:  // one byte off the row above
        std::memcpy(row, above, row_bytes);
        row[random() % row_bytes] += random() % 2 == 0 ? 1 : 255;
        break;
      case 4: {  // a band over the row above
        std::memcpy(row, above, row_bytes);
        const int from = static_cast<int>(random() % width);
        const int to = from + 1 + static_cast<int>(random() % (width - from));
        random_pixel(row + from * 4);
        for (int x = from + 1; x < to; ++x) std::memcpy(row + x * 4, row + from * 4, 4);
        break;
      }
      default:  // zeros
        break;
    }
  }
  return bgra;
}

TEST(PngOutputTest, RandomRowsEncodeAsTheStockWriterEncodesThem) {
  std::mt19937 random(43);
  std::vector<int> widths;
  for (int width = 1; width <= 72; ++width) widths.push_back(width);
  for (int i = 0; i < 24; ++i) widths.push_back(73 + static_cast<int>(random() % 1500));
  for (const int width : widths) {
    for (int picture = 0; picture < 4; ++picture) {
      const int height = 1 + static_cast<int>(random() % 12);
      SCOPED_TRACE(testing::Message() << width << " x " << height << ", picture " << picture);
      const std::vector<uint8_t> bgra = RandomRows(random, width, height);
      std::string png;
      ASSERT_TRUE(EncodePixelsAsPng(bgra.data(), width, height, width * 4, &AppendPngChunk, &png));
      ASSERT_TRUE(png == StockPng(bgra.data(), width, height, width * 4));
    }
  }
}

TEST(PngOutputTest, RenderingsEncodeAsTheStockWriterEncodesThem) {
  for (const std::string& document : TestDocuments()) {
    SCOPED_TRACE(document.substr(0, 80));
    HBITMAP bitmap = RenderDocument(document);
    ASSERT_NE(bitmap, nullptr);
    std::string png;
    ASSERT_TRUE(EncodeBitmapAsPng(bitmap, &png));
    BITMAP record = {};
    ASSERT_NE(GetObjectW(bitmap, sizeof(record), &record), 0);
    const auto* bits = static_cast<const uint8_t*>(record.bmBits);
    const std::string stock = StockPng(bits, record.bmWidth, record.bmHeight, record.bmWidthBytes);
    EXPECT_TRUE(png == stock);

    // And it decodes to the straight pixels.
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = DecodePng(png, &width, &height);
    ASSERT_EQ(width, record.bmWidth);
    ASSERT_EQ(height, record.bmHeight);
    std::vector<uint8_t> expected(static_cast<size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
      ConvertToStraightRgba(bits + int64_t{record.bmWidthBytes} * y, width, expected.data());
      ASSERT_EQ(std::memcmp(pixels.data() + expected.size() * y, expected.data(), expected.size()),
                0)
          << "row " << y;
    }
    DeleteObject(bitmap);
  }
}

TEST(PngOutputTest, RowsOfEitherOrderEncodeTopRowFirst) {
  for (const bool top_down : {true, false}) {
    void* bits = nullptr;
    HBITMAP dib = MakeDib(5, 3, &bits, top_down);
    ASSERT_NE(dib, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    const struct {
      RECT rect;
      COLORREF colour;
    } bands[] = {{{0, 0, 5, 1}, RGB(255, 0, 0)}, {{0, 2, 5, 3}, RGB(0, 0, 255)}};
    for (const auto& band : bands) {
      HBRUSH brush = CreateSolidBrush(band.colour);
      FillRect(dc, &band.rect, brush);
      DeleteObject(brush);
    }
    SelectObject(dc, old);
    DeleteDC(dc);

    std::string png;
    ASSERT_TRUE(EncodeBitmapAsPng(dib, &png));
    DeleteObject(dib);
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = DecodePng(png, &width, &height);
    ASSERT_EQ(width, 5);
    ASSERT_EQ(height, 3);
    const std::vector<uint8_t> top(pixels.begin(), pixels.begin() + 4);
    const std::vector<uint8_t> middle(pixels.begin() + 20, pixels.begin() + 24);
    const std::vector<uint8_t> bottom(pixels.begin() + 40, pixels.begin() + 44);
    EXPECT_EQ(top, (std::vector<uint8_t>{255, 0, 0, 255})) << top_down;
    EXPECT_EQ(middle, (std::vector<uint8_t>{0, 0, 0, 0})) << top_down;
    EXPECT_EQ(bottom, (std::vector<uint8_t>{0, 0, 255, 255})) << top_down;
  }
}

TEST(PngOutputTest, RowPaddingAndTheBitmapAreLeftAlone) {
  // Two pixels per row, rows 12 bytes apart.
  const std::vector<uint8_t> rows = {0, 0, 128, 128, 4, 5, 6, 255, 99, 99, 99, 99,
                                     7, 8, 9,   255, 1, 1, 1, 255, 99, 99, 99, 99};
  std::vector<uint8_t> kept = rows;
  std::string png;
  ASSERT_TRUE(EncodePixelsAsPng(kept.data(), 2, 2, 12, &AppendPngChunk, &png));
  EXPECT_EQ(kept, rows);
  int width = 0, height = 0;
  const std::vector<uint8_t> pixels = DecodePng(png, &width, &height);
  EXPECT_EQ(pixels,
            (std::vector<uint8_t>{255, 0, 0, 128, 6, 5, 4, 255, 9, 8, 7, 255, 1, 1, 1, 255}));
  // Rows narrower than the pixels they claim are refused.
  EXPECT_FALSE(EncodePixelsAsPng(kept.data(), 4, 2, 12, &AppendPngChunk, &png));
}

TEST(PngOutputTest, ChunksAppendInOrder) {
  std::string sink;
  char first[] = "ab";
  char second[] = "cd";
  AppendPngChunk(&sink, first, 2);
  AppendPngChunk(&sink, second, 1);
  AppendPngChunk(&sink, second, 0);
  EXPECT_EQ(sink, "abc");
}

}  // namespace
}  // namespace app
