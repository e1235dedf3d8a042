// Tests of SVG rasterising: document sizes, stretching, pixels and the raster cache keys.
#include <gtest/gtest.h>

#include "uiframework/core/paint_manager.h"
#include "uiframework/render/draw_engine.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/owned_image.h"

namespace uifw {
namespace {

// SVG files are read from the resource folder, which the fixtures stand in for.
class FixtureFolder : public testing::Environment {
 public:
  // Google Test runs this before the first test, so bare names such as icon24.svg resolve against
  // the fixtures.
  void SetUp() override { CPaintManagerUI::SetResourcePath(FixturePath(L"").c_str()); }
};
// Environments have to be registered before RUN_ALL_TESTS, which initialising a global achieves.
// Google Test takes ownership of the object, so it is not deleted here.
const testing::Environment* const kFixtureFolder =
    testing::AddGlobalTestEnvironment(new FixtureFolder);

// A width or height of 0 leaves that side to the document. release() gives up the loader's
// ownership, so the Image must take it over; a failed load gives an Image that tests false.
Image Load(const wchar_t* name, int width, int height, int scale = 100, DWORD mask = 0) {
  return Image(LoadSvgBitmap(name, width, height, scale, mask).release());
}

TEST(SvgBitmapTest, RedSquareIsStretchedToTheRequestedSize) {
  Image image = Load(L"red_square.svg", 40, 20);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->nX, 40);
  EXPECT_EQ(image->nY, 20);
  // The drawing is 20 wide by itself. Had it been centred at 20 x 20 instead of stretched, it
  // would cover only x from 10 to 30 and both samples would miss it.
  EXPECT_EQ(DibPixel(*image, 5, 5), 0xFFFF0000u);
  EXPECT_EQ(DibPixel(*image, 35, 15), 0xFFFF0000u);
  EXPECT_FALSE(image->bAlpha);
}

TEST(SvgBitmapTest, SizesComeFromTheDocumentAndTheScale) {
  struct Case {
    const wchar_t* name;
    int width;
    int height;
    int scale;
    int expected_width;
    int expected_height;
  };
  // Only a side given as 0 is scaled: icon24 at 150 % is 24 * 1.5 = 36 wide, while a requested
  // height of 10 stays 10. Fractions go to the nearest pixel: 10 x 5 at 125 % is 12.5 x 6.25,
  // which becomes 13 x 6.
  const Case cases[] = {
      {L"icon24.svg", 0, 0, 100, 24, 24},      {L"icon24.svg", 0, 0, 150, 36, 36},
      {L"icon24.svg", 0, 10, 150, 36, 10},     {L"icon24.svg", 7, 9, 200, 7, 9},
      {L"viewbox_only.svg", 0, 0, 100, 10, 5}, {L"viewbox_only.svg", 0, 0, 125, 13, 6},
  };
  for (const Case& c : cases) {
    Image image = Load(c.name, c.width, c.height, c.scale);
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(image->nX, c.expected_width) << c.name << " " << c.scale;
    EXPECT_EQ(image->nY, c.expected_height) << c.name << " " << c.scale;
  }
}

TEST(SvgBitmapTest, TransparentBackgroundAndMask) {
  Image circle = Load(L"icon24.svg", 0, 0);
  ASSERT_TRUE(circle);
  // The circle does not reach the corner, so that pixel stays fully transparent and bAlpha is set.
  EXPECT_EQ(DibPixel(*circle, 0, 0), 0u);
  EXPECT_EQ(DibPixel(*circle, 12, 12), 0xFF0000FFu);
  EXPECT_TRUE(circle->bAlpha);

  // The mask equals the square's own colour, so the sampled pixel is cleared to 0 and an otherwise
  // opaque image gains alpha.
  Image masked = Load(L"red_square.svg", 4, 4, 100, 0xFFFF0000);
  ASSERT_TRUE(masked);
  EXPECT_EQ(DibPixel(*masked, 1, 1), 0u);
  EXPECT_TRUE(masked->bAlpha);
}

TEST(SvgBitmapTest, BadDocumentsGiveNoImage) {
  EXPECT_FALSE(Load(L"zero_size.svg", 0, 0));
  // An explicit size does not rescue a document whose own size is zero.
  EXPECT_FALSE(Load(L"zero_size.svg", 10, 10));
  EXPECT_FALSE(Load(L"corrupt.png", 10, 10));
  EXPECT_FALSE(Load(L"missing.svg", 10, 10));
  // This document loads at 40 x 20, so here it is the requested side that is refused, whether too
  // large or negative.
  EXPECT_FALSE(Load(L"red_square.svg", 40000, 10));
  EXPECT_FALSE(Load(L"red_square.svg", -5, 10));
}

TEST(SvgCacheTest, KeysKeepSizesAndScalesApart) {
  // Joined without separators, both keys of this pair would contain 123, and both of the next pair
  // would read a.svg3232150.
  EXPECT_NE(CPaintManagerUI::SvgImageKey(L"a.svg", 1, 23, 100),
            CPaintManagerUI::SvgImageKey(L"a.svg", 12, 3, 100));
  EXPECT_NE(CPaintManagerUI::SvgImageKey(L"a.svg", 32, 32, 150),
            CPaintManagerUI::SvgImageKey(L"a.svg3", 2, 32, 150));

  CPaintManagerUI manager;
  std::wstring path = L"red_square.svg";
  const ImageEntry* tall = manager.FindOrCacheSvgImage(path.c_str(), 1, 23, 100);
  const ImageEntry* wide = manager.FindOrCacheSvgImage(path.c_str(), 12, 3, 100);
  ASSERT_NE(tall, nullptr);
  ASSERT_NE(wide, nullptr);
  EXPECT_NE(tall, wide);
  EXPECT_EQ(wide->nX, 12);
  // Asking again for a cached size returns the same entry, even after another size of the same
  // file was added.
  EXPECT_EQ(manager.FindOrCacheSvgImage(path.c_str(), 1, 23, 100), tall);
  const ImageEntry* scaled = manager.FindOrCacheSvgImage(path.c_str(), 0, 0, 150);
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(scaled->nX, 30);
  EXPECT_EQ(manager.FindOrCacheSvgImage(L"zero_size.svg", 0, 0, 100), nullptr);
}

TEST(SvgCacheTest, DrawingBySpecRasterisesAtTheDestinationSize) {
  CPaintManagerUI manager;
  DibCanvas canvas(50, 30);
  canvas.Fill(0xFFFFFFFF);
  std::wstring text = L"file='red_square.svg' dest='0,0,40,20'";
  RECT item = {0, 0, 50, 30};
  // The spec draws into 40 x 20 of a 50 x 30 item, so the pixel at (45, 25) keeps the white
  // background.
  ASSERT_TRUE(CDrawEngine::DrawImageString(canvas.dc(), &manager, item, item, text.c_str()));
  EXPECT_EQ(canvas.Pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(canvas.Pixel(35, 15), 0xFFFF0000u);
  EXPECT_EQ(canvas.Pixel(45, 25), 0xFFFFFFFFu);
  // Finding the image under this key shows that it was rasterised and cached at the destination
  // size, not at the document's 20 pixels.
  std::wstring key = CPaintManagerUI::SvgImageKey(L"red_square.svg", 40, 20, 100).GetData();
  EXPECT_NE(manager.GetImage(key.c_str()), nullptr);
}

}  // namespace
}  // namespace uifw
