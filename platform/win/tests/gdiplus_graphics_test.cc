/*
 * Checks what GDI+ drawing calls leave in the pixels of a 40 x 40 bitmap or of a DIB section
 * behind a device context, and which calls are refused. Fixture tests on the bitmap draw through
 * graphics() and then read with Pixel(), which destroys the Graphics before locking, so smoothing
 * modes and transforms do not outlast the first read. Device context tests that check pixels read
 * the DIB memory directly, after an inner scope has ended the Graphics.
 */
#include <gdiplus.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Gdiplus;

// Opaque colours have the same value straight and premultiplied, so these fit either pixel format.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;

uint8_t Alpha(uint32_t pixel) { return pixel >> 24; }

// Drawing into a 40 x 40 premultiplied bitmap, read back through LockBits.
class GdiplusGraphicsTest : public ::testing::Test {
 protected:
  // A reference taken from graphics() dangles after this call, so finish drawing before the first
  // read. Later drawing needs graphics() again, which gives a Graphics with default settings on
  // the same pixels.
  uint32_t Pixel(int x, int y) {
    graphics_.reset();  // write everything back first
    BitmapData data;
    Rect rect(x, y, 1, 1);
    EXPECT_EQ(bitmap_.LockBits(&rect, ImageLockModeRead, PixelFormat32bppPARGB, &data), Ok);
    uint32_t pixel = *static_cast<uint32_t*>(data.Scan0);
    bitmap_.UnlockBits(&data);
    return pixel;
  }
  Graphics& graphics() {
    if (!graphics_) graphics_ = std::make_unique<Graphics>(&bitmap_);
    return *graphics_;
  }

  // Declared before `graphics_` so that it is destroyed after the Graphics that draws into it.
  Bitmap bitmap_{40, 40, PixelFormat32bppPARGB};
  std::unique_ptr<Graphics> graphics_;
};

// The far edges are exclusive: x 5 plus width 10 covers 5 to 14, and y 6 plus height 8 covers 6 to
// 13.
TEST_F(GdiplusGraphicsTest, FillRectangleCoversExactlyItsPixels) {
  SolidBrush red(Color(255, 255, 0, 0));
  ASSERT_EQ(graphics().FillRectangle(&red, 5, 6, 10, 8), Ok);
  struct Case {
    int x, y;
    uint32_t expected;
  } cases[] = {{5, 6, kRed}, {14, 13, kRed}, {10, 10, kRed}, {4, 6, 0},
               {5, 5, 0},    {15, 13, 0},    {14, 14, 0}};
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(GdiplusGraphicsTest, AntiAliasedEdgesStraddlePixelCentres) {
  // With smoothing, whole coordinates are pixel centres: a fill from 5 to 15 covers half of
  // pixels 5 and 15.
  SolidBrush red(Color(255, 255, 0, 0));
  graphics().SetSmoothingMode(SmoothingModeAntiAlias);
  graphics().FillRectangle(&red, 5, 5, 10, 10);
  EXPECT_EQ(Pixel(10, 10), kRed);
  EXPECT_EQ(Pixel(14, 10), kRed);
  // Pixel 5 spans 4.5 to 5.5 and the fill starts at 5, so half of it is covered and its alpha is
  // near 127.5. Pixel 4 ends at 4.5 and stays empty.
  EXPECT_NEAR(Alpha(Pixel(5, 10)), 128, 2);
  EXPECT_NEAR(Alpha(Pixel(15, 10)), 128, 2);
  EXPECT_EQ(Pixel(4, 10), 0u);
}

TEST_F(GdiplusGraphicsTest, TranslucentFillCompositesSourceOver) {
  SolidBrush blue(Color(255, 0, 0, 255));
  SolidBrush half_red(Color(128, 255, 0, 0));
  graphics().FillRectangle(&blue, 0, 0, 10, 10);
  graphics().FillRectangle(&half_red, 0, 0, 20, 10);
  // Over blue, 128 of red joins 255 * (255 - 128) / 255 = 127 of blue, and alpha is 128 + 127 =
  // 255. Over nothing, red is stored as 255 * 128 / 255 = 128.
  uint32_t over_blue = Pixel(5, 5);
  EXPECT_EQ(Alpha(over_blue), 255);
  EXPECT_NEAR((over_blue >> 16) & 0xFF, 128, 1);
  EXPECT_NEAR(over_blue & 0xFF, 127, 1);
  uint32_t over_nothing = Pixel(15, 5);
  EXPECT_EQ(Alpha(over_nothing), 128);
  EXPECT_EQ((over_nothing >> 16) & 0xFF, 128) << "premultiplied";
}

TEST_F(GdiplusGraphicsTest, OnePixelPenOutlinesWholePixels) {
  Pen green(Color(255, 0, 255, 0), 1);
  // The outline runs through pixel centres at x 2 and 2 + 9 = 11, y 3 and 3 + 6 = 9, so the frame
  // is one pixel wider and higher than a fill with the same numbers.
  ASSERT_EQ(graphics().DrawRectangle(&green, 2, 3, 9, 6), Ok);
  struct Case {
    int x, y;
    uint32_t expected;
  } cases[] = {{2, 3, kGreen}, {11, 3, kGreen}, {2, 9, kGreen}, {11, 9, kGreen}, {6, 3, kGreen},
               {2, 6, kGreen}, {6, 6, 0},       {1, 3, 0},      {12, 9, 0},      {6, 10, 0}};
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(GdiplusGraphicsTest, InsetPenStaysInsideTheRectangle) {
  Pen blue(Color(255, 0, 0, 255), 3);
  blue.SetAlignment(PenAlignmentInset);
  // The outline runs from 10 to 10 + 19 = 29 and the pen's three pixels lie inward of it. A
  // centred pen would also paint 9 and 30.
  ASSERT_EQ(graphics().DrawRectangle(&blue, 10, 10, 19, 19), Ok);
  for (int x : {10, 11, 12, 27, 28, 29}) EXPECT_EQ(Pixel(x, 20), kBlue) << x;
  for (int x : {9, 13, 26, 30}) EXPECT_EQ(Pixel(x, 20), 0u) << x;
  EXPECT_EQ(Pixel(20, 12), kBlue);
  EXPECT_EQ(Pixel(20, 13), 0u);
}

TEST_F(GdiplusGraphicsTest, RoundedPathFillsInsideItsCorners) {
  // The rounded outline the drawing engine builds: edges and quarter arcs of radius 6.
  const float x = 5, y = 5, w = 30, h = 20, r = 6, d = 2 * r;
  GraphicsPath path;
  path.AddLine(x + r, y, x + w - r, y);
  // Angles run clockwise from the positive x axis, and the box is that of the whole circle. This
  // one is centred on (29, 11): 270 degrees is (29, 5), where the line above ends, and 90 more
  // reach (35, 11), where the next line starts.
  path.AddArc(x + w - d, y, d, d, 270, 90);
  path.AddLine(x + w, y + r, x + w, y + h - r);
  path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
  path.AddLine(x + w - r, y + h, x + r, y + h);
  path.AddArc(x, y + h - d, d, d, 90, 90);
  path.AddLine(x, y + h - r, x, y + r);
  path.AddArc(x, y, d, d, 180, 90);
  ASSERT_EQ(path.GetLastStatus(), Ok);
  SolidBrush red(Color(255, 255, 0, 0));
  graphics().SetSmoothingMode(SmoothingModeHighQuality);
  ASSERT_EQ(graphics().FillPath(&red, &path), Ok);
  EXPECT_EQ(Pixel(20, 15), kRed);
  EXPECT_EQ(Pixel(20, 6), kRed) << "middle of the top edge";
  EXPECT_EQ(Pixel(6, 15), kRed) << "middle of the left edge";
  EXPECT_EQ(Pixel(5, 5), 0u) << "cut-off corner";
  EXPECT_EQ(Pixel(35, 25), 0u) << "cut-off corner";
  EXPECT_EQ(Pixel(20, 27), 0u);
}

TEST_F(GdiplusGraphicsTest, FullArcMakesACircle) {
  GraphicsPath path;
  ASSERT_EQ(path.AddArc(10, 10, 20, 20, 0, 360), Ok);
  SolidBrush blue(Color(255, 0, 0, 255));
  graphics().FillPath(&blue, &path);
  EXPECT_EQ(Pixel(20, 20), kBlue);
  EXPECT_EQ(Pixel(28, 20), kBlue);
  EXPECT_EQ(Pixel(20, 12), kBlue);
  EXPECT_EQ(Pixel(11, 11), 0u);
  EXPECT_EQ(Pixel(29, 29), 0u);
  EXPECT_EQ(path.AddArc(0, 0, 0, 10, 0, 90), InvalidParameter);
}

TEST_F(GdiplusGraphicsTest, StrokedPathUsesPenWidthAndJoin) {
  GraphicsPath path;
  path.AddLine(5, 20, 35, 20);
  path.AddLine(35, 20, 35, 35);
  Pen pen(Color(255, 255, 255, 255), 5);
  pen.SetLineJoin(LineJoinRound);
  ASSERT_EQ(graphics().DrawPath(&pen, &path), Ok);
  for (int y : {18, 20, 22}) EXPECT_EQ(Pixel(20, y), kWhite) << y;
  for (int y : {17, 23}) EXPECT_EQ(Pixel(20, y), 0u) << y;
  EXPECT_EQ(Pixel(37, 28), kWhite);
  // A pen 5 wide reaches 2.5 from the line. (37, 18) is 2.83 from the corner (35, 20), so a round
  // join misses it, while a miter would extend to (37.5, 17.5).
  EXPECT_EQ(Pixel(37, 18), 0u) << "a round join does not fill the miter corner";
}

TEST_F(GdiplusGraphicsTest, FillModeAlternateLeavesInnerFigureEmpty) {
  GraphicsPath path;  // FillModeAlternate
  for (float inset : {2.0f, 10.0f}) {
    float a = inset, b = 38 - inset;
    path.AddLine(a, a, b, a);
    path.AddLine(b, a, b, b);
    path.AddLine(b, b, a, b);
    // Adds the fourth side and ends the figure; without it the next AddLine would join the inner
    // square to the outer one. The centre lies inside both squares, an even count, which alternate
    // filling leaves empty.
    path.CloseFigure();
  }
  SolidBrush red(Color(255, 255, 0, 0));
  graphics().FillPath(&red, &path);
  EXPECT_EQ(Pixel(5, 20), kRed);
  EXPECT_EQ(Pixel(20, 20), 0u);
}

// A 2 x 2 image: red, green / blue, white.
std::unique_ptr<Bitmap> FourColours() {
  auto image = std::make_unique<Bitmap>(2, 2, PixelFormat32bppARGB);
  BitmapData data;
  image->LockBits(nullptr, ImageLockModeWrite, PixelFormat32bppARGB, &data);
  const uint32_t colours[] = {kRed, kGreen, kBlue, kWhite};
  for (int y = 0; y < 2; ++y) {
    std::memcpy(static_cast<uint8_t*>(data.Scan0) + y * data.Stride, &colours[y * 2], 8);
  }
  image->UnlockBits(&data);
  return image;
}

TEST_F(GdiplusGraphicsTest, DrawImageStretchesOverTheRectangle) {
  std::unique_ptr<Bitmap> image = FourColours();
  // Nearest neighbour keeps the colours unmixed: each source pixel becomes a 10 x 10 block, so red
  // turns to green between x 19 and 20.
  graphics().SetInterpolationMode(InterpolationModeNearestNeighbor);
  ASSERT_EQ(graphics().DrawImage(image.get(), 10, 10, 20, 20), Ok);
  struct Case {
    int x, y;
    uint32_t expected;
  } cases[] = {{10, 10, kRed},  {19, 19, kRed},   {20, 10, kGreen}, {29, 19, kGreen},
               {10, 29, kBlue}, {29, 29, kWhite}, {9, 10, 0},       {30, 30, 0}};
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(GdiplusGraphicsTest, RotationAboutTheCentreTurnsTheImageClockwise) {
  std::unique_ptr<Bitmap> image = FourColours();
  Graphics& g = graphics();
  g.SetInterpolationMode(InterpolationModeNearestNeighbor);
  const float cx = 20, cy = 20;
  // Calls are prepended by default, so the last one acts on the points first: move the centre to
  // the origin, turn, move back. (14, 25) becomes (-6, 5), then (-5, -6), then (15, 14), which
  // brings blue to the top left.
  g.TranslateTransform(cx, cy);
  g.RotateTransform(90);
  g.TranslateTransform(-cx, -cy);
  ASSERT_EQ(g.DrawImage(image.get(), 10, 10, 20, 20), Ok);
  // A quarter turn clockwise: the bottom-left quadrant comes to the top left.
  struct Case {
    int x, y;
    uint32_t expected;
  } cases[] = {{14, 14, kBlue}, {25, 14, kRed}, {25, 25, kGreen}, {14, 25, kWhite}};
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(GdiplusGraphicsTest, AppendedTransformAppliesAfterTheCurrentOne) {
  SolidBrush red(Color(255, 255, 0, 0));
  Graphics& g = graphics();
  g.RotateTransform(90);                           // (x, y) -> (-y, x)
  // In the default order the move would come first and the fill would land on x -5..0, y 30..40,
  // off the bitmap.
  g.TranslateTransform(30, 0, MatrixOrderAppend);  // then moved right
  g.FillRectangle(&red, 0, 0, 10, 5);              // lands on x 25..30, y 0..10
  EXPECT_EQ(Pixel(27, 5), kRed);
  EXPECT_EQ(Pixel(22, 5), 0u);
  EXPECT_EQ(Pixel(27, 12), 0u);
}

TEST_F(GdiplusGraphicsTest, NullArgumentsAreRefused) {
  Graphics& g = graphics();
  Pen pen(Color(255, 0, 0, 0));
  EXPECT_EQ(g.FillRectangle(static_cast<const Brush*>(nullptr), 0, 0, 5, 5), InvalidParameter);
  EXPECT_EQ(g.DrawRectangle(static_cast<const Pen*>(nullptr), 0, 0, 5, 5), InvalidParameter);
  EXPECT_EQ(g.DrawPath(&pen, nullptr), InvalidParameter);
  EXPECT_EQ(g.DrawImage(static_cast<Image*>(nullptr), 0, 0, 5, 5), InvalidParameter);
  EXPECT_EQ(g.SetSmoothingMode(SmoothingModeInvalid), InvalidParameter);
  EXPECT_EQ(g.GetLastStatus(), InvalidParameter);
  EXPECT_EQ(g.GetLastStatus(), Ok);
}

TEST(GdiplusGraphicsImageTest, StraightAlphaBitmapKeepsStraightColours) {
  Bitmap bitmap(4, 4, PixelFormat32bppARGB);
  {
    Graphics g(&bitmap);
    SolidBrush half_red(Color(128, 255, 0, 0));
    g.FillRectangle(&half_red, 0, 0, 4, 4);
  }
  BitmapData data;
  ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
  // Red stays 255 beside alpha 128; premultiplied, the pixel would read 0x80800000.
  EXPECT_EQ(*static_cast<uint32_t*>(data.Scan0), 0x80FF0000u);
  bitmap.UnlockBits(&data);
}

TEST(GdiplusGraphicsImageTest, LockedImageRefusesGraphics) {
  Bitmap bitmap(4, 4, PixelFormat32bppPARGB);
  BitmapData data;
  ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data), Ok);
  Graphics g(&bitmap);
  EXPECT_EQ(g.GetLastStatus(), WrongState);
  bitmap.UnlockBits(&data);
}

// Drawing through a memory DC over a top-down DIB section.
class GdiplusDcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 40;
    // A negative height puts the top row first in memory; a positive one stores the bottom row
    // first.
    info.bmiHeader.biHeight = top_down_ ? -40 : 40;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dib_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib_, nullptr);
    bits_ = static_cast<uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, dib_);
  }
  void TearDown() override {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    // Deleting the DIB section also frees the memory behind `bits_`.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(dib_);
  }
  uint32_t Pixel(int x, int y) const { return bits_[(top_down_ ? y : 39 - y) * 40 + x]; }

  bool top_down_ = true;
  HBITMAP dib_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
};

TEST_F(GdiplusDcTest, FillObeysViewportOriginAndClip) {
  SetViewportOrgEx(dc_, 10, 5, nullptr);
  // Clip regions are in device coordinates and ignore the viewport origin. The fill's device area
  // cut by this region leaves pixels 12 to 19 across and 7 to 14 down.
  HRGN clip = CreateRectRgn(12, 7, 30, 30);
  SelectClipRgn(dc_, clip);
  DeleteObject(clip);
  {
    Graphics g(dc_);
    SolidBrush red(Color(255, 255, 0, 0));
    ASSERT_EQ(g.FillRectangle(&red, 0, 0, 10, 10), Ok);  // device 10..20 x 5..15
  }
  struct Case {
    int x, y;
    uint32_t expected;
  } cases[] = {{12, 7, kRed}, {19, 14, kRed}, {11, 8, 0}, {13, 6, 0}, {20, 14, 0}, {19, 15, 0}};
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(GdiplusDcTest, DcWithoutBitmapMeasuresButDrawsNothing) {
  HDC empty = CreateCompatibleDC(nullptr);
  Graphics g(empty);
  EXPECT_EQ(g.GetLastStatus(), Ok);
  SolidBrush red(Color(255, 255, 0, 0));
  EXPECT_EQ(g.FillRectangle(&red, 0, 0, 10, 10), Ok);
  DeleteDC(empty);
}

TEST(GdiplusDcHandleTest, UnknownDcIsRefused) {
  Graphics g(reinterpret_cast<HDC>(uintptr_t{0x1234}));
  EXPECT_EQ(g.GetLastStatus(), InvalidParameter);
  SolidBrush red(Color(255, 255, 0, 0));
  // The read above has cleared the stored status, so this is a fresh refusal and not the old error
  // repeated.
  EXPECT_EQ(g.FillRectangle(&red, 0, 0, 10, 10), InvalidParameter);
}

class GdiplusBottomUpDcTest : public GdiplusDcTest {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which reads the flag to choose the sign of the height.
    top_down_ = false;
    GdiplusDcTest::SetUp();
  }
};

TEST_F(GdiplusBottomUpDcTest, RowsLandUpright) {
  {
    Graphics g(dc_);
    SolidBrush blue(Color(255, 0, 0, 255));
    g.FillRectangle(&blue, 0, 0, 40, 3);
  }
  EXPECT_EQ(Pixel(5, 0), kBlue);
  EXPECT_EQ(Pixel(5, 2), kBlue);
  EXPECT_EQ(Pixel(5, 3), 0u);
  // Reads the memory without the row flip in Pixel(), so the layout is checked independently of
  // it.
  EXPECT_EQ(bits_[39 * 40 + 5], kBlue) << "the top row is the last in memory";
}

}  // namespace
