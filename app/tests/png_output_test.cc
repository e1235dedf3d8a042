// Straight-alpha conversion of rendered pixels and their PNG encoding.
#include "app/png_output.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "app/run_renderer.h"
#include "app/tests/skinshot_test_util.h"
#include "base/strings/sys_string_conversions.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiframework/core/paint_manager.h"

namespace app {
namespace {

TEST(PngOutputTest, PixelsBecomeStraightRgba) {
  struct Case {
    uint8_t bgra[4];
    uint8_t rgba[4];
  };
  const Case cases[] = {
      {{0, 0, 128, 128}, {255, 0, 0, 128}},
      {{10, 20, 30, 255}, {30, 20, 10, 255}},
      // Fully transparent pixels keep their bytes.
      {{7, 8, 9, 0}, {9, 8, 7, 0}},
      {{0, 0, 1, 2}, {128, 0, 0, 2}},
      // Colour above alpha (not premultiplied as it should be) saturates.
      {{0, 0, 200, 100}, {255, 0, 0, 100}},
      {{64, 32, 16, 64}, {64, 128, 255, 64}},
  };
  for (const Case& c : cases) {
    uint8_t pixel[4];
    std::memcpy(pixel, c.bgra, 4);
    ConvertToStraightRgba(pixel, 1, 1, 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(pixel[i], c.rgba[i]) << int(c.bgra[0]) << "," << int(c.bgra[1]) << ","
                                     << int(c.bgra[2]) << "," << int(c.bgra[3]) << " byte " << i;
    }
  }
}

TEST(PngOutputTest, RowPaddingIsLeftAlone) {
  // Two pixels per row, rows 12 bytes apart.
  std::vector<uint8_t> rows = {1, 2, 3, 255, 4, 5, 6, 255, 99, 99, 99, 99,
                               7, 8, 9, 255, 1, 1, 1, 255, 99, 99, 99, 99};
  ConvertToStraightRgba(rows.data(), 2, 2, 12);
  EXPECT_EQ(rows[0], 3);
  EXPECT_EQ(rows[8], 99);
  EXPECT_EQ(rows[12], 9);
  EXPECT_EQ(rows[23], 99);
}

HBITMAP MakeDib(int width, int height, void** bits) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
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
      CreateWindowForMarkup(cr_base::SysUTF8ToWide(markup), false, &root);
  if (!window) return nullptr;
  PlaceRoot(window->GetHWND(), root);
  return uiext::SkiaCanvasManager::GetInstance()->RenderToBitmap(root);
}

void AppendToString(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
}

TEST(PngOutputTest, DeflateThroughLibdeflateKeepsThePixelsOfTheBuiltInWriter) {
  for (const std::string& document : TestDocuments()) {
    SCOPED_TRACE(document.substr(0, 80));
    HBITMAP bitmap = RenderDocument(document);
    ASSERT_NE(bitmap, nullptr);
    std::string png;
    ASSERT_TRUE(EncodeBitmapAsPng(bitmap, &png));
    // The bitmap now holds the straight RGBA rows the writer was given; the library's own
    // writer, with its built-in deflate, encodes the same rows.
    BITMAP record = {};
    ASSERT_NE(GetObjectW(bitmap, sizeof(record), &record), 0);
    std::string reference;
    ASSERT_NE(
        stbi_write_png_to_func(&AppendToString, &reference, record.bmWidth,
                               std::abs(record.bmHeight), 4, record.bmBits, record.bmWidthBytes),
        0);
    DeleteObject(bitmap);

    int width = 0, height = 0, reference_width = 0, reference_height = 0;
    const std::vector<uint8_t> pixels = DecodePng(png, &width, &height);
    const std::vector<uint8_t> reference_pixels =
        DecodePng(reference, &reference_width, &reference_height);
    ASSERT_FALSE(reference_pixels.empty());
    EXPECT_EQ(width, reference_width);
    EXPECT_EQ(height, reference_height);
    EXPECT_TRUE(pixels == reference_pixels);
    EXPECT_LE(png.size(), reference.size());
  }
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
