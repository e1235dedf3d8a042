// Tests of image loading (premultiplication, masks, sources) and the image blit's pieces.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "uiframework/core/image_attribute.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/core/resource_catalog.h"
#include "uiframework/core/resource_file.h"
#include "uiframework/render/decoded_image.h"
#include "uiframework/render/draw_engine.h"
#include "uiframework/render/image_bytes.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/log_capture.h"
#include "uiframework/tests/owned_image.h"

namespace uifw {
namespace {

// Canvas pixels are compared as 0xAARRGGBB with the alpha byte included, so these constants also
// demand an opaque result.
constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kBlack = 0xFF000000;

// Moves ownership from the unique_ptr to Image without a moment of two owners. A failed load
// passes through as an empty Image, which is why the tests assert on it before reading its fields.
Image Own(std::unique_ptr<ImageEntry> image) { return Image(image.release()); }

// An opaque image whose pixel colours come from `color_at` (0xRRGGBB).
Image MakeImage(int width, int height, const std::function<DWORD(int, int)>& color_at) {
  // The width is widened to size_t before the multiplication, so the byte count is not computed in
  // int.
  std::vector<BYTE> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      DWORD c = color_at(x, y);
      BYTE* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      // The buffer is in R, G, B, A byte order while the colour is 0xRRGGBB: 0xFF8000 is stored as
      // 255, 128, 0 and then alpha 255.
      p[0] = static_cast<BYTE>(c >> 16);
      p[1] = static_cast<BYTE>(c >> 8);
      p[2] = static_cast<BYTE>(c);
      p[3] = 255;
    }
  }
  return Own(MakeImageEntry(rgba.data(), width, height, 0));
}

CUIString DataFolder() {
  std::wstring path = FixturePath(L"");
  return CUIString(path.c_str());
}

class ImageLoadingTest : public testing::Test {
 protected:
  // The resource path is static state of the paint manager, shared by the whole process, so
  // TearDown sets it again to keep the fixture folder out of later tests.
  void SetUp() override { CPaintManagerUI::SetResourcePath(DataFolder().GetData()); }
  void TearDown() override { CPaintManagerUI::SetResourcePath(L""); }
};

TEST_F(ImageLoadingTest, TranslucentPngIsStoredPremultiplied) {
  Image image = Own(CDrawEngine::LoadImage(L"translucent.png"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->nX, 4);
  EXPECT_EQ(image->nY, 1);
  EXPECT_TRUE(image->bAlpha);
  EXPECT_NE(image->hBitmap, nullptr);
  EXPECT_EQ(DibPixel(*image, 0, 0), 0xFFFF0000u);
  // Premultiplying scales each channel by 128/255: 200 becomes 100 (0x64), 100 becomes 50 (0x32)
  // and 50 becomes 25 (0x19), with the alpha 0x80 on top.
  EXPECT_EQ(DibPixel(*image, 1, 0), 0x80643219u);  // 200,100,50 at alpha 128
  // At alpha 0 the colour channels are scaled away too, so the whole pixel is zero.
  EXPECT_EQ(DibPixel(*image, 2, 0), 0u);
  EXPECT_EQ(DibPixel(*image, 3, 0), 0xFFFF00FFu);
  EXPECT_FALSE(image->pBits);
  EXPECT_FALSE(image->pSrcBits);
}

TEST_F(ImageLoadingTest, MaskColourMakesMatchingPixelsTransparent) {
  struct Case {
    DWORD mask;
    DWORD left;
    bool alpha;
  };
  // The mask is compared with its alpha byte: 0xFFFF00FF matches opaque magenta, the same colour
  // with a zero alpha byte matches nothing, and 0 masks nothing. A match clears the whole pixel
  // and turns bAlpha on, although the JPEG itself has no alpha.
  const Case cases[] = {
      {0xFFFF00FF, 0x00000000, true},
      {0x00FF00FF, 0xFFFF00FF, false},
      {0, 0xFFFF00FF, false},
  };
  for (const Case& c : cases) {
    Image image = Own(CDrawEngine::LoadImage(L"magenta.jpg", nullptr, c.mask));
    ASSERT_TRUE(image);
    // The two probes lie well inside the magenta and the white half, away from the border where
    // JPEG compression mixes the colours.
    EXPECT_EQ(DibPixel(*image, 3, 3), c.left) << std::hex << c.mask;
    EXPECT_EQ(DibPixel(*image, 12, 3), kWhite) << std::hex << c.mask;
    EXPECT_EQ(image->bAlpha, c.alpha) << std::hex << c.mask;
  }
}

// A file that cannot be decoded, a file that is not there, an empty name and an unknown resource
// all end in a null result, from the draw engine as well as from the manager, so callers have one
// failure to test for.
TEST_F(ImageLoadingTest, MissingOrBadImagesGiveNothing) {
  EXPECT_FALSE(CDrawEngine::LoadImage(L"corrupt.png"));
  EXPECT_FALSE(CDrawEngine::LoadImage(L"missing.png"));
  EXPECT_FALSE(CDrawEngine::LoadImage(L""));
  EXPECT_FALSE(CDrawEngine::LoadImage(7u, L"PNG"));
  CPaintManagerUI manager;
  EXPECT_EQ(manager.AddImage(L"logo", L"PNG"), nullptr);
  EXPECT_EQ(manager.AddImage(L"7", L"PNG"), nullptr);
  EXPECT_EQ(manager.GetOrAddImage(L"missing.png"), nullptr);
}

TEST_F(ImageLoadingTest, NamesResolveThroughCatalogAndResourceFolder) {
  CPaintManagerUI::SetResourcePath(DataFolder().GetData());
  Image by_folder = Own(CDrawEngine::LoadImage(L"translucent.png"));
  ASSERT_TRUE(by_folder);
  EXPECT_EQ(by_folder->nX, 4);

  // The catalog is one shared instance and this test does not take the entry out again, so an id
  // used here should not be given another meaning by a test in the same process.
  ASSERT_EQ(CResourceCatalog::GetInstance()->LoadResource(
                L"<Index><Image id=\"logo_image_id\" path=\"magenta.jpg\"/></Index>", nullptr),
            1);
  Image by_id = Own(CDrawEngine::LoadImage(L"logo_image_id"));
  ASSERT_TRUE(by_id);
  // The width tells which file was opened: magenta.jpg is 16 wide and translucent.png is 4, so the
  // id was resolved to the catalog's path.
  EXPECT_EQ(by_id->nX, 16);
}

TEST_F(ImageLoadingTest, GdiplusImagesFromBytesAndAttributeText) {
  std::vector<BYTE> bytes;
  ReadPlainFile(FixturePath(L"translucent.png").c_str(), kMaxResourceBytes, &bytes);
  // An empty buffer means that the read failed; stopping here keeps the decoder checks from
  // running on no data.
  ASSERT_FALSE(bytes.empty());
  // The byte vector is declared before the image and so outlives it, whether or not the decoder
  // goes on reading from it.
  auto image = CDrawEngine::GdiplusImageFromMemory(bytes.data(), static_cast<DWORD>(bytes.size()));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetWidth(), 4u);
  const BYTE junk[] = {1, 2, 3, 4};
  EXPECT_FALSE(CDrawEngine::GdiplusImageFromMemory(junk, sizeof(junk)));

  CPaintManagerUI::SetResourcePath(DataFolder().GetData());
  // The name is taken out of a full attribute text; the dest pair beside it does not change the
  // loaded image, which keeps its height of 8.
  auto loaded = CDrawEngine::LoadGdiplusImage(L"file='magenta.jpg' dest='0,0,1,1'");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetHeight(), 8u);
  EXPECT_FALSE(CDrawEngine::LoadGdiplusImage(L"file='missing.jpg'"));
}

// A 30 x 30 image whose nine 10 x 10 cells each have their own colour.
DWORD NineCellColor(int x, int y) {
  static const DWORD colors[3][3] = {{0xFF0000, 0x00FF00, 0x0000FF},
                                     {0xFFFF00, 0x00FFFF, 0xFF00FF},
                                     {0x800000, 0x008000, 0x000080}};
  // Valid for coordinates 0 to 29. Integer division picks the cell: (25, 5) gives row 0, column 2,
  // which is blue. The nine colours all differ, so a probed pixel names the cell it came from.
  return colors[y / 10][x / 10];
}

class ImageBlitTest : public testing::Test {
 protected:
  // Starts from white, a colour none of the nine cells has, so a pixel that is still white was not
  // drawn.
  ImageBlitTest() : canvas_(100, 60) {
    canvas_.Fill(kWhite);
    CPaintManagerUI::SetResourcePath(DataFolder().GetData());
  }
  ~ImageBlitTest() override { CPaintManagerUI::SetResourcePath(L""); }

  DibCanvas canvas_;
};

TEST_F(ImageBlitTest, NineGridKeepsCornersAndStretchesTheRest) {
  struct Case {
    bool hole;
    bool alpha;
  };
  // With corners of 10, the 100 by 60 destination keeps four 10 by 10 corners and leaves a middle
  // of 80 by 40, stretched from a 10 by 10 cell.
  Image image = MakeImage(30, 30, NineCellColor);
  for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    // Repainted for each variant, as the hole must show this background and not the middle of the
    // run before.
    canvas_.Fill(kWhite);
    RECT dest = {0, 0, 100, 60};
    CDrawEngine::DrawImage(canvas_.dc(), image->hBitmap, dest, dest, {0, 0, 30, 30},
                           {10, 10, 10, 10}, c.alpha, 255, c.hole);
    // Pairs a canvas point with the image point whose colour it must show. Along the top edge, x
    // 50 is 40 of 80 pixels into the stretch, so it comes from image column 10 + 5 = 15.
    const struct {
      int x, y, cell_x, cell_y;
    } probes[] = {{5, 5, 5, 5},     {50, 5, 15, 5},   {95, 5, 25, 5},
                  {5, 30, 5, 15},   {95, 30, 25, 15}, {5, 55, 5, 25},
                  {50, 55, 15, 25}, {95, 55, 25, 25}, {9, 9, 9, 9}};
    for (const auto& probe : probes) {
      EXPECT_EQ(canvas_.Pixel(probe.x, probe.y),
                0xFF000000 | NineCellColor(probe.cell_x, probe.cell_y))
          << probe.x << "," << probe.y << " hole " << c.hole << " alpha " << c.alpha;
    }
    // The middle cell is cyan; with a hole it is skipped and the white background stays.
    EXPECT_EQ(canvas_.Pixel(50, 30), c.hole ? kWhite : 0xFF00FFFF) << c.hole;
  }
}

TEST_F(ImageBlitTest, OnlyPiecesMeetingThePaintRectangleAreDrawn) {
  Image image = MakeImage(30, 30, NineCellColor);
  RECT dest = {0, 0, 100, 60};
  CDrawEngine::DrawImage(canvas_.dc(), image->hBitmap, dest, {0, 0, 5, 5}, {0, 0, 30, 30},
                         {10, 10, 10, 10}, false);
  // The paint rectangle ends before pixel 5, yet this pixel is red: a corner that meets the
  // rectangle is drawn whole, not cut to it.
  EXPECT_EQ(canvas_.Pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(canvas_.Pixel(50, 30), kWhite);
  EXPECT_EQ(canvas_.Pixel(95, 55), kWhite);
}

TEST_F(ImageBlitTest, CornersLargerThanTheDestinationStillDrawWhole) {
  Image image = MakeImage(30, 30, NineCellColor);
  // Two corners of 10 do not fit into 12, so they overlap: the left ones cover 0 to 9 and the
  // right ones 2 to 11. Pixel 1 belongs to the left corner alone and pixel 11 to the right one
  // alone.
  RECT dest = {0, 0, 12, 12};
  CDrawEngine::DrawImage(canvas_.dc(), image->hBitmap, dest, dest, {0, 0, 30, 30}, {10, 10, 10, 10},
                         false);
  EXPECT_EQ(canvas_.Pixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(canvas_.Pixel(11, 1), 0xFF0000FFu);  // the top-right corner drawn over the top-left
  EXPECT_EQ(canvas_.Pixel(11, 11), 0xFF000080u);
}

// Middle column 0 red, the other nine blue; 10-pixel grey corners on both sides.
DWORD TileColor(int x, int) {
  if (x < 10 || x >= 20) return 0x808080;
  // The single red column marks where a tile starts, so the probes can tell a tile boundary from
  // the inside of a tile.
  return x == 10 ? 0xFF0000 : 0x0000FF;
}

TEST_F(ImageBlitTest, HorizontalTilesAreCutNotSqueezed) {
  Image image = MakeImage(30, 10, TileColor);
  // The middle runs from 10 to 35, which is 25 pixels for tiles of 10: they start at 10, 20 and
  // 30, and the last is cut to 5. Its columns are then red and four blues, up to the grey corner
  // at 35.
  RECT dest = {0, 0, 45, 10};
  for (bool alpha : {false, true}) {
    canvas_.Fill(kWhite);
    CDrawEngine::DrawImage(canvas_.dc(), image->hBitmap, dest, dest, {0, 0, 30, 10}, {10, 0, 10, 0},
                           alpha, 255, false, true, false);
    const struct {
      int x;
      DWORD color;
    } probes[] = {{5, 0xFF808080},  {10, 0xFFFF0000}, {15, 0xFF0000FF}, {20, 0xFFFF0000},
                  {30, 0xFFFF0000}, {34, 0xFF0000FF}, {35, 0xFF808080}, {44, 0xFF808080}};
    for (const auto& probe : probes) {
      EXPECT_EQ(canvas_.Pixel(probe.x, 5), probe.color) << probe.x << " alpha " << alpha;
    }
  }
}

TEST_F(ImageBlitTest, VerticalAndBothWayTiles) {
  Image image =
      MakeImage(10, 10, [](int x, int y) { return x == 0 && y == 0 ? 0xFF0000 : 0x0000FF; });
  // Tiles of 10 start at 0, 10 and 20 on both axes, and the last is cut to 5. The single red pixel
  // at a tile's origin shows up again at each start.
  RECT dest = {0, 0, 25, 25};
  CDrawEngine::DrawImage(canvas_.dc(), image->hBitmap, dest, dest, {0, 0, 10, 10}, {0, 0, 0, 0},
                         false, 255, false, true, true);
  EXPECT_EQ(canvas_.Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(canvas_.Pixel(10, 0), 0xFFFF0000u);
  EXPECT_EQ(canvas_.Pixel(20, 20), 0xFFFF0000u);
  EXPECT_EQ(canvas_.Pixel(5, 5), 0xFF0000FFu);
  // The right edge is exclusive, so the cut tile stops at column 24.
  EXPECT_EQ(canvas_.Pixel(25, 5), kWhite);

  canvas_.Fill(kWhite);
  // The destination is as wide as the tile, so the untiled axis is not stretched and the red
  // marker stays one pixel wide. The paint rectangle is larger than the destination and must not
  // extend it.
  CDrawEngine::DrawImage(canvas_.dc(), image->hBitmap, {0, 0, 10, 25}, {0, 0, 100, 60},
                         {0, 0, 10, 10}, {0, 0, 0, 0}, false, 255, false, false, true);
  EXPECT_EQ(canvas_.Pixel(0, 10), 0xFFFF0000u);
  EXPECT_EQ(canvas_.Pixel(0, 20), 0xFFFF0000u);
  EXPECT_EQ(canvas_.Pixel(0, 25), kWhite);
}

TEST_F(ImageBlitTest, FadeBlendsAndFullFadeCopies) {
  // White over black makes the result equal to the fade itself: 255 times 128/255 is 128. The
  // tolerance of 2 allows for rounding in the blend.
  Image image = MakeImage(10, 10, [](int, int) { return 0xFFFFFF; });
  RECT dest = {0, 0, 10, 10};
  canvas_.Fill(kBlack);
  CDrawEngine::DrawImage(canvas_.dc(), image->hBitmap, dest, dest, {0, 0, 10, 10}, {0, 0, 0, 0},
                         false, 128);
  DWORD faded = canvas_.Pixel(5, 5);
  // Blending an opaque image into an opaque canvas must leave the alpha byte at 255.
  EXPECT_EQ(faded >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>(faded & 0xFF), 128, 2);

  canvas_.Fill(kBlack);
  // A fade of 255 on an image drawn without alpha needs no blending. The paint rectangle covers
  // columns 0 to 4, half of the destination.
  CDrawEngine::DrawImage(canvas_.dc(), image->hBitmap, dest, {0, 0, 5, 10}, {0, 0, 10, 10},
                         {0, 0, 0, 0}, false, 255);
  EXPECT_EQ(canvas_.Pixel(4, 5), kWhite);
  EXPECT_EQ(canvas_.Pixel(5, 5), kBlack);  // the copy path copies only what meets the paint
}

TEST_F(ImageBlitTest, TranslucentPixelsBlendOverTheTarget) {
  Image image = Own(CDrawEngine::LoadImage(L"translucent.png"));
  ASSERT_TRUE(image);
  canvas_.Fill(kWhite);
  // Same size as the image, so no scaling mixes neighbours and each canvas pixel shows one image
  // pixel.
  RECT dest = {0, 0, 4, 1};
  CDrawEngine::DrawImage(canvas_.dc(), image->hBitmap, dest, dest, {0, 0, 4, 1}, {0, 0, 0, 0},
                         image->bAlpha);
  EXPECT_EQ(canvas_.Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(canvas_.Pixel(2, 0), kWhite);
  DWORD mixed = canvas_.Pixel(1, 0);
  // The stored red is already multiplied, 100, and the white below adds 255 times (255 - 128)/255
  // = 127, giving 227. For blue it is 25 + 127 = 152. Multiplying by alpha a second time would
  // give a visibly darker result.
  EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 100 + 127, 2);
  EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 25 + 127, 2);
}

// An image whose neighbouring pixels all differ; with `translucent` their alpha differs too.
Image MakeVariedImage(int width, int height, bool translucent) {
  std::vector<BYTE> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      BYTE* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      // The casts wrap at 256, so column 7 of row 0 has red 259 - 256 = 3. One step across changes
      // red by 37 and one step down by 11, which makes a tile shifted by a single pixel show up.
      p[0] = static_cast<BYTE>(x * 37 + y * 11);
      p[1] = static_cast<BYTE>(x * 13 + y * 29 + 50);
      p[2] = static_cast<BYTE>((x * 7) ^ (y * 23));
      // Alpha starts from 0 at the origin and varies with both coordinates, so a translucent image
      // holds clear as well as partly covered pixels.
      p[3] = translucent ? static_cast<BYTE>(x * 53 + y * 19) : 255;
    }
  }
  return Own(MakeImageEntry(rgba.data(), width, height, 0));
}

// A translucent background that differs from pixel to pixel, so that every blend shows.
void PaintVariedBackground(DibCanvas& canvas) {
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      // Runs from 128 to 255. The value depends on the position alone, so two canvases of the same
      // size get identical backgrounds.
      const DWORD alpha = 128 + (x * 3 + y * 5) % 128;
      // Arithmetic binds tighter than the shifts, and the shifts tighter than the bitwise or, so
      // each channel is computed first and then moved into its byte.
      canvas.SetPixel(x, y,
                      alpha << 24 | (x * alpha / 255) << 16 | (y % 200) * alpha / 255 << 8 |
                          ((x + y) % 256) * alpha / 255);
    }
  }
}

// The tiled middle as a draw per tile: every tile that meets the paint rectangle is drawn whole
// by one blit, at its own size along a tiled axis (the last tile cut, its source cut to match)
// and stretched across the middle along an untiled one.
void DrawTilesOneByOne(HDC target, HBITMAP bitmap, const RECT& middle, const RECT& paint,
                       const RECT& tile_source, bool blend, BYTE fade, bool xtiled, bool ytiled) {
  const int sw = tile_source.right - tile_source.left;
  const int sh = tile_source.bottom - tile_source.top;
  // The tile size is the loop step along a tiled axis; a zero or negative step would keep the
  // loops below from ending.
  if (sw <= 0 || sh <= 0) return;
  HDC source = CreateCompatibleDC(target);
  HGDIOBJ old = SelectObject(source, bitmap);
  // The comparison with the engine is exact to the pixel, so the stretch mode is part of the
  // expected result and not a matter of quality.
  SetStretchBltMode(target, HALFTONE);
  // Along an untiled axis the step is the whole middle, so that loop runs once and the single
  // piece is stretched.
  const int step_x = xtiled ? sw : middle.right - middle.left;
  const int step_y = ytiled ? sh : middle.bottom - middle.top;
  for (int y = middle.top; y < middle.bottom; y += step_y) {
    for (int x = middle.left; x < middle.right; x += step_x) {
      // Cuts the last tile to the middle. For a middle from 3 to 110 and tiles of 23, the starts
      // are 3, 26, 49, 72 and 95, and the last tile is 15 wide.
      const RECT tile = {x, y, std::min<LONG>(x + step_x, middle.right),
                         std::min<LONG>(y + step_y, middle.bottom)};
      RECT met;
      // The intersection serves just as a test. The draw below uses the whole tile, because
      // stretching a cut part would sample other source pixels.
      if (!IntersectRect(&met, &tile, &paint)) continue;
      const int w = tile.right - tile.left;
      const int h = tile.bottom - tile.top;
      if (blend) {
        // Along a tiled axis the source is as long as the piece drawn, so it is copied at its own
        // scale even when cut; along the other axis the full source is stretched. The fade is
        // multiplied with each pixel's own alpha.
        AlphaBlend(target, x, y, w, h, source, tile_source.left, tile_source.top, xtiled ? w : sw,
                   ytiled ? h : sh, BLENDFUNCTION{AC_SRC_OVER, 0, fade, AC_SRC_ALPHA});
      } else {
        StretchBlt(target, x, y, w, h, source, tile_source.left, tile_source.top, xtiled ? w : sw,
                   ytiled ? h : sh, SRCCOPY);
      }
    }
  }
  // Takes the image's bitmap out of the DC before the DC goes; a bitmap that is still selected
  // cannot be deleted by its owner.
  SelectObject(source, old);
  DeleteDC(source);
}

// Tiles drawn as one pattern give exactly the pixels of a draw per tile: copied and blended,
// stretched along an untiled axis, with fades, parts and corners, partial last tiles, paint
// rectangles that cut tiles (which are still drawn whole), clips, viewport origins, tiles of one
// pixel and tiles taller than a strip of the pattern.
TEST(ImageTilingTest, OnePatternDrawsWhatATileAtATimeDrew) {
  struct Case {
    const char* name;
    SIZE canvas;
    SIZE image;
    RECT dest;
    RECT paint;
    RECT source;
    RECT corners;
    bool translucent;
    BYTE fade;
    bool xtiled;
    bool ytiled;
    bool clipped = false;  // to two bands of the canvas, in device coordinates
    POINT viewport = {0, 0};
  };
  const SIZE small = {120, 90};
  const SIZE large = {1100, 2100};
  // Does not divide the destination evenly: 107 pixels hold four tiles of 23 and 15 more, and 76
  // hold four of 17 and 8 more. Both axes therefore end in a partial tile.
  const SIZE varied = {23, 17};
  // Reaches beyond all the canvases, so the paint rectangle cuts nothing.
  const RECT whole = {-5000, -5000, 5000, 5000};
  // Cuts through tiles on all four sides: with the common destination it meets the columns
  // starting at 26 and 49 and the rows starting at 21 and 38, and those four tiles are still drawn
  // whole.
  const RECT cut = {30, 25, 61, 52};
  const RECT image_part = {0, 0, 23, 17};
  const RECT none = {0, 0, 0, 0};
  const RECT dest = {3, 4, 110, 80};
  const RECT large_dest = {3, 5, 1097, 2095};
  // Covers rows 700 to 1499 of the large canvas, so that drawing starts and stops far from both
  // ends of the destination.
  const RECT band = {0, 700, 1100, 1500};
  // clang-format off
  const Case cases[] = {
      {"x, stretched down",
       small, varied, dest, whole, image_part, none, false, 255, true, false},
      {"y, stretched across",
       small, varied, dest, whole, image_part, none, false, 255, false, true},
      {"both ways",
       small, varied, dest, whole, image_part, none, false, 255, true, true},
      {"both ways, translucent",
       small, varied, dest, whole, image_part, none, true, 255, true, true},
      {"x, faded",
       small, varied, dest, whole, image_part, none, false, 100, true, false},
      {"y, translucent and faded",
       small, varied, dest, whole, image_part, none, true, 200, false, true},
      {"both, paint cuts tiles",
       small, varied, dest, cut, image_part, none, false, 255, true, true},
      {"x, paint cuts tiles, translucent",
       small, varied, dest, cut, image_part, none, true, 255, true, false},
      {"y, paint cuts tiles",
       small, varied, dest, cut, image_part, none, false, 255, false, true},
      {"part and corners, off the canvas",
       small, varied, {-5, -7, 100, 85}, whole, {2, 1, 21, 16}, {3, 2, 4, 3},
       true, 255, true, true},
      {"tile of one pixel",
       small, varied, {1, 2, 119, 88}, whole, {5, 5, 6, 6}, none, true, 255, true, true},
      {"column of one pixel, stretched",
       small, varied, {1, 2, 119, 88}, cut, {5, 5, 6, 8}, none, false, 255, true, false},
      {"tile larger than the middle",
       small, varied, {10, 10, 20, 18}, whole, image_part, none, false, 255, true, true},
      {"x, shrunk down",
       small, varied, {0, 0, 120, 9}, whole, image_part, none, false, 255, true, false},
      {"clip and viewport origin",
       small, varied, {-4, 0, 110, 80}, cut, image_part, none,
       true, 255, true, true, true, {7, -3}},
      {"clip, x, copied",
       small, varied, dest, whole, image_part, none, false, 255, true, false, true},
      {"tiles taller than a strip",
       large, {7, 1000}, large_dest, whole, {0, 0, 7, 1000}, none, false, 255, true, true},
      {"y, tiles taller than a strip, translucent",
       large, {7, 1000}, large_dest, whole, {0, 0, 7, 1000}, none, true, 255, false, true},
      {"many strips, translucent",
       large, varied, large_dest, whole, image_part, none, true, 255, true, true},
      {"x over many strips, stretched",
       large, varied, large_dest, band, image_part, none, false, 255, true, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Adds the case's name to a failure, which the pixel position alone would not reveal.
    SCOPED_TRACE(c.name);
    Image image = MakeVariedImage(c.image.cx, c.image.cy, c.translucent);
    ASSERT_TRUE(image);
    DibCanvas drawn(c.canvas.cx, c.canvas.cy);
    DibCanvas reference(c.canvas.cx, c.canvas.cy);
    // Both canvases get the same background, origin and clip, so a difference can come just from
    // the way the tiles were drawn.
    for (DibCanvas* canvas : {&drawn, &reference}) {
      PaintVariedBackground(*canvas);
      SetViewportOrgEx(canvas->dc(), c.viewport.x, c.viewport.y, nullptr);
      if (c.clipped) {
        // The first band is rows 10 to 39 over the full width, the second columns 20 to 69 from
        // row 55 down. The rows between them must keep their background.
        HRGN region = CreateRectRgn(0, 10, c.canvas.cx, 40);
        HRGN band = CreateRectRgn(20, 55, 70, c.canvas.cy);
        CombineRgn(region, region, band, RGN_OR);
        // The DC takes a copy of the region, so both regions can be deleted at once.
        SelectClipRgn(canvas->dc(), region);
        DeleteObject(band);
        DeleteObject(region);
      }
    }
    // Follows the choice between copying and blending: an opaque image at full fade is copied, and
    // either translucency or a lower fade needs a blend.
    const bool blend = c.translucent || c.fade < 255;
    CDrawEngine::DrawImage(drawn.dc(), image->hBitmap, c.dest, c.paint, c.source, c.corners,
                           c.translucent, c.fade, false, c.xtiled, c.ytiled);
    // The border pieces alone, then the middle a tile at a time.
    CDrawEngine::DrawImage(reference.dc(), image->hBitmap, c.dest, c.paint, c.source, c.corners,
                           c.translucent, c.fade, true, c.xtiled, c.ytiled);
    // The destination less its corners. For {-5, -7, 100, 85} with corners {3, 2, 4, 3} this is
    // {-2, -5, 96, 82}, which still starts off the canvas.
    const RECT middle = {c.dest.left + c.corners.left, c.dest.top + c.corners.top,
                         c.dest.right - c.corners.right, c.dest.bottom - c.corners.bottom};
    // The source part is reduced by the same corners: {2, 1, 21, 16} becomes {5, 3, 17, 13}, a
    // tile of 12 by 10.
    const RECT tile_source = {c.source.left + c.corners.left, c.source.top + c.corners.top,
                              c.source.right - c.corners.right, c.source.bottom - c.corners.bottom};
    DrawTilesOneByOne(reference.dc(), image->hBitmap, middle, c.paint, tile_source, blend, c.fade,
                      c.xtiled, c.ytiled);
    // A third canvas with the background alone. Without it a case would pass when both ways of
    // drawing left the canvas as it was.
    DibCanvas untouched(c.canvas.cx, c.canvas.cy);
    PaintVariedBackground(untouched);
    int changed = 0;
    for (int y = 0; y < c.canvas.cy; ++y) {
      for (int x = 0; x < c.canvas.cx; ++x) {
        // Stops at the first difference; the large canvas has 2,310,000 pixels, and a report for
        // each would be useless.
        ASSERT_EQ(drawn.Pixel(x, y), reference.Pixel(x, y)) << "at " << x << "," << y;
        changed += drawn.Pixel(x, y) != untouched.Pixel(x, y) ? 1 : 0;
      }
    }
    EXPECT_GT(changed, 0) << "the tiles drew nothing";
  }
}

TEST(ImageAlignTest, PlacesBySubstringWordsAndPadding) {
  struct Case {
    const wchar_t* align;
    RECT padding;
    RECT expected;
  };
  const RECT item = {0, 0, 100, 50};
  // For a 16 by 16 image in the 100 by 50 item, right gives 100 - 16 = 84 and bottom 50 - 16 = 34.
  // The word center is also found inside vcenter, so vcenter alone centres both ways: (100 - 16)/2
  // = 42 and (50 - 16)/2 = 17. In the left vcenter row left decides the horizontal place, and the
  // paddings 2 and 3 then move the image to -2 and 14.
  const Case cases[] = {
      {L"right bottom", {0, 0, 0, 0}, {84, 34, 100, 50}},
      {L"right bottom", {2, 0, 0, 0}, {86, 34, 100, 50}},
      {L"left top", {0, 0, 0, 0}, {0, 0, 16, 16}},
      {L"center", {0, 0, 0, 0}, {42, 5, 58, 45}},
      {L"vcenter", {0, 0, 0, 0}, {42, 17, 58, 33}},
      {L"left vcenter", {0, 0, 2, 3}, {-2, 14, 14, 30}},
      {L"", {0, 0, 0, 0}, {5, 5, 95, 45}},
  };
  for (const Case& c : cases) {
    // Starts from values no alignment here produces, so sides that were left alone can be told
    // apart: center keeps 5 and 45 vertically, and an empty text keeps all four.
    RECT rc = {5, 5, 95, 45};
    EXPECT_TRUE(CDrawEngine::ApplyImageAlign(item, {16, 16}, c.align, c.padding, &rc));
    EXPECT_EQ(rc.left, c.expected.left) << c.align;
    EXPECT_EQ(rc.top, c.expected.top) << c.align;
    EXPECT_EQ(rc.right, c.expected.right) << c.align;
    EXPECT_EQ(rc.bottom, c.expected.bottom) << c.align;
  }
}

class DrawImageStringTest : public testing::Test {
 protected:
  DrawImageStringTest() : canvas_(20, 10) {
    canvas_.Fill(kWhite);
    CPaintManagerUI::SetResourcePath(DataFolder().GetData());
  }
  ~DrawImageStringTest() override { CPaintManagerUI::SetResourcePath(L""); }

  DibCanvas canvas_;
  CPaintManagerUI manager_;
};

TEST_F(DrawImageStringTest, DestinationIsAnOffsetInTheItem) {
  // The item begins at (2, 2), so dest 1,1,5,2 lands on columns 3 to 6 of row 3. That is the
  // image's own size, and its first and last pixel sit at the two ends.
  RECT item = {2, 2, 20, 10};
  EXPECT_TRUE(CDrawEngine::DrawImageString(canvas_.dc(), &manager_, item, item,
                                           L"file='translucent.png' dest='1,1,5,2'"));
  EXPECT_EQ(canvas_.Pixel(3, 3), 0xFFFF0000u);
  EXPECT_EQ(canvas_.Pixel(6, 3), 0xFFFF00FFu);
  EXPECT_EQ(canvas_.Pixel(2, 3), kWhite);
  EXPECT_EQ(canvas_.Pixel(3, 4), kWhite);
}

TEST_F(DrawImageStringTest, SourcePartsAreCutToTheImage) {
  struct Case {
    const wchar_t* text;
    DWORD first;
  };
  // An all-zero source stands for the whole image, a width of 100 is cut to the image's 4 columns,
  // and 3,0,4,1 picks the last column, which is magenta.
  const Case cases[] = {
      {L"file='translucent.png' source='0,0,0,0'", 0xFFFF0000},
      {L"file='translucent.png' source='0,0,100,1'", 0xFFFF0000},
      {L"file='translucent.png' source='3,0,4,1'", 0xFFFF00FF},
  };
  for (const Case& c : cases) {
    canvas_.Fill(kWhite);
    RECT item = {0, 0, 8, 1};
    EXPECT_TRUE(CDrawEngine::DrawImageString(canvas_.dc(), &manager_, item, item, c.text));
    EXPECT_EQ(canvas_.Pixel(0, 0), c.first) << c.text;
  }
}

TEST_F(DrawImageStringTest, FailsWithoutImageOrManager) {
  RECT item = {0, 0, 10, 10};
  EXPECT_FALSE(CDrawEngine::DrawImageString(canvas_.dc(), &manager_, item, item, L"missing.png"));
  EXPECT_FALSE(CDrawEngine::DrawImageString(canvas_.dc(), &manager_, item, item, L""));
  EXPECT_FALSE(CDrawEngine::DrawImageString(canvas_.dc(), nullptr, item, item, L"translucent.png"));
  // The return value tells whether the image was found, not whether anything was painted: this
  // destination lies outside the item and the call still succeeds.
  EXPECT_TRUE(CDrawEngine::DrawImageString(canvas_.dc(), &manager_, item, item,
                                           L"file='translucent.png' dest='30,30,40,40'"));
  EXPECT_EQ(canvas_.Pixel(0, 0), kWhite);
}

// An image text and its modifier are read to their first 65,536 characters: a pair that ends
// within them is applied, one past them is not, and each cut text logs one line however often it
// is drawn. The image's first pixel is red; the wider destination reaches pixel 1.
TEST_F(DrawImageStringTest, TextsAreReadToTheirBound) {
  constexpr DWORD kRed = 0xFFFF0000;
  const size_t bound = ImageDrawSpec::kMaxTextLength;
  // Comes after the dest already in the text and replaces it when it is read, so the width of the
  // drawn red shows whether this pair was applied.
  const std::wstring wider = L" dest='0,0,8,1'";
  // Pairs that change nothing, appended while the text stays within `length` characters.
  const auto padded = [](std::wstring text, size_t length) {
    while (text.size() + 13 <= length) text += L" hole='false'";
    return text;
  };
  const std::wstring image = L"file='translucent.png' source='0,0,1,1' dest='0,0,1,1'";
  struct Case {
    std::wstring image;
    std::wstring modify;
    DWORD second;
    size_t log_lines;
  };
  // The first form leaves room for the wider pair, so the text fits the bound. In the second the
  // padding ends at most 12 characters below the bound and the 15 characters of the pair run past
  // it, so the pair is cut and the old destination stays. The same two forms are then tried on the
  // modifier.
  const Case cases[] = {
      {padded(image, bound - wider.size()) + wider, L"", kRed, 0},
      {padded(image, bound) + wider, L"", kWhite, 1},
      {image, padded(L"hole='false'", bound - wider.size()) + wider, kRed, 0},
      {image, padded(L"hole='false'", bound) + wider, kWhite, 1},
  };
  for (const Case& c : cases) {
    canvas_.Fill(kWhite);
    // Made anew for each case, so the lines counted belong to this text alone.
    LogCapture log;
    const RECT item = {0, 0, 8, 1};
    // Drawn twice so that a line logged per draw would show up as a count of 2.
    for (int draw = 0; draw < 2; ++draw) {
      EXPECT_TRUE(CDrawEngine::DrawImageString(canvas_.dc(), &manager_, item, item, c.image.c_str(),
                                               c.modify.c_str()));
    }
    EXPECT_EQ(canvas_.Pixel(0, 0), kRed) << c.image.size() << "+" << c.modify.size();
    // The source is a single red pixel: stretched over 8 columns it also covers column 1, while
    // the unchanged destination leaves that column white.
    EXPECT_EQ(canvas_.Pixel(1, 0), c.second) << c.image.size() << "+" << c.modify.size();
    EXPECT_EQ(log.messages().size(), c.log_lines) << c.image.size() << "+" << c.modify.size();
  }
}

// Values at the ends of the int range in corners, parts, destinations, sizes and paddings are
// cut to the image and to the item: the blit draws what the cut values name and never overflows
// (a sanitizer build halts on any overflow). The image is red, a blend, clear and magenta.
TEST_F(DrawImageStringTest, ExtremeValuesAreCutToTheImage) {
  constexpr DWORD kRed = 0xFFFF0000;
  constexpr DWORD kMagenta = 0xFFFF00FF;
  struct Probe {
    int x;
    DWORD color;
  };
  struct Case {
    const wchar_t* attributes;
    std::vector<Probe> probes;
  };
  // Oversized corners are cut to the image's 4 columns, and with a left corner that large nothing
  // is left for the middle, so column 4 stays white. Negative corners count as zero, which
  // stretches the image over the item, two columns to a pixel. In the tiled row the start,
  // -1073741824, is a multiple of 4, so tiles begin again exactly at columns 0 and 4.
  const Case cases[] = {
      // Every corner is the whole image: it is drawn at both ends.
      {L"corner='2147483647,2147483647,2147483647,2147483647'",
       {{0, kRed}, {3, kMagenta}, {4, kRed}, {7, kMagenta}}},
      {L"corner='2147483647,0,0,0' xtiled='true'", {{0, kRed}, {3, kMagenta}, {4, kWhite}}},
      {L"corner='-2147483648,-2147483648,-2147483648,-2147483648'",
       {{0, kRed}, {1, kRed}, {7, kMagenta}}},
      {L"source='2147483600,0,2147483647,1'", {{0, kWhite}, {7, kWhite}}},
      {L"source='-2147483648,-2147483648,2147483647,2147483647'", {{0, kRed}, {7, kMagenta}}},
      // Stretched from far to the left: the item shows the image's last column.
      {L"dest='-1073741824,-1073741824,8,1'", {{0, kMagenta}, {7, kMagenta}}},
      {L"dest='-1073741824,-1073741824,8,1' xtiled='true' ytiled='true'",
       {{0, kRed}, {2, kWhite}, {3, kMagenta}, {4, kRed}}},
      {L"dest='2147483647,2147483647,2147483647,2147483647'", {{0, kWhite}, {7, kWhite}}},
      {L"size='2147483647,2147483647' align='center'", {{7, kMagenta}}},
      {L"size='2147483647,2147483647' align='right bottom' padding='2147483647,2147483647,0,0'",
       {{0, kWhite}, {7, kWhite}}},
  };
  const RECT item = {0, 0, 8, 1};
  for (const Case& c : cases) {
    canvas_.Fill(kWhite);
    const std::wstring text = std::wstring(L"file='translucent.png' ") + c.attributes;
    // Success is expected in all rows, including those whose parts or destinations leave nothing
    // to draw.
    EXPECT_TRUE(CDrawEngine::DrawImageString(canvas_.dc(), &manager_, item, item, text.c_str()));
    for (const Probe& probe : c.probes) {
      EXPECT_EQ(canvas_.Pixel(probe.x, 0), probe.color) << c.attributes << " at " << probe.x;
    }
  }

  // The blit itself with rectangles at the ends of the range, tiled from far to the left.
  Image image = Own(CDrawEngine::LoadImage(L"translucent.png"));
  ASSERT_TRUE(image);
  // The width from INT_MIN to INT_MAX is 4,294,967,295, more than an int holds, so the blit cannot
  // simply subtract the edges.
  const RECT everything = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  canvas_.Fill(kWhite);
  CDrawEngine::DrawImage(canvas_.dc(), image->hBitmap, everything, everything, {0, 0, 4, 1},
                         {0, 0, 0, 0}, true, 255, false, true, true);
  // INT_MIN is a multiple of the tile width 4, so the tiling is in step with column 0: red at 0
  // and 4, magenta at 3.
  EXPECT_EQ(canvas_.Pixel(0, 0), kRed);
  EXPECT_EQ(canvas_.Pixel(3, 0), kMagenta);
  // The image is one pixel high, so tiling downwards repeats the same row to the last one of the
  // canvas.
  EXPECT_EQ(canvas_.Pixel(4, 9), kRed);
}

}  // namespace
}  // namespace uifw
