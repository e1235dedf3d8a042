// Tests of the Skia drawing primitives: gradients by direction, image placement and drawing.
#include "uiextension/views/skiacontrol/skia_draw_primitives.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "SkBlurImageFilter.h"
#include "SkGraphics.h"
#include "base/strings/sys_string_conversions.h"
#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiextension/views/skiacontrol/canvas_over_bitmap.h"
#include "uiextension/views/skiacontrol/dib_bitmap.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiextension/views/skiacontrol/tests/pixel_probe.h"

namespace uiext {
namespace {

// Checks gradient filling, image alignment and image drawing by reading single pixels back from
// in-memory bitmaps. The gradient tests draw straight onto a canvas laid over their own bitmap.
// The image tests go through the shared canvas manager instead: a target canvas is pushed over the
// fixture's bitmap, the draw call finds it through the paint manager, and the pixels are read from
// that bitmap. Pushes and pops on the manager must stay paired, since it is shared by the whole
// process. Sample points lie a little inside the edges and away from colour boundaries, where
// blending would blur the result.
constexpr SkColor kRed = 0xFFFF0000;
constexpr SkColor kGreen = 0xFF00FF00;
constexpr SkColor kBlue = 0xFF0000FF;

bool IsReddish(DWORD p) { return Red(p) > 200 && Blue(p) < 55; }
bool IsBluish(DWORD p) { return Blue(p) > 200 && Red(p) < 55; }
// Accepts a roughly even mix, about 127 of each colour. The lower bound on red rejects a
// transparent pixel, whose red and blue are equal too, at 0.
bool IsBetween(DWORD p) { return std::abs(Red(p) - Blue(p)) < 60 && Red(p) > 60; }

struct Point {
  int x;
  int y;
};

class GradientTest : public testing::Test {
 protected:
  // The canvas draws into the memory of dib_, so dib_ has to be declared first: members are built
  // in declaration order and destroyed in reverse.
  GradientTest() : dib_(100, 100), canvas_(CreateCanvasOverBitmap(dib_.bitmap())) {}

  DWORD At(Point p) const { return PixelAt(dib_.GetBits(), 100, p.x, p.y); }

  DibBitmap dib_;
  std::unique_ptr<SkCanvas> canvas_;
};

TEST_F(GradientTest, DirectionsRunFromFirstToLastColour) {
  struct Case {
    const wchar_t* direction;
    Point red;
    Point blue;
  };
  // One pixel in from an edge the ramp has hardly moved: at x = 98 of 100 it is about 98.5 %
  // along, so blue is near 251 and red near 4, well within the thresholds.
  const Point top{50, 1}, bottom{50, 98}, left{1, 50}, right{98, 50};
  // Each row names where the first and the last colour must appear. Angles wrap at a full turn, so
  // 450deg acts as 90deg and -90deg as 270deg. Words match in either case, but the deg suffix does
  // not. Empty or unknown text falls back to top to bottom.
  const Case cases[] = {
      {L"0deg", bottom, top},
      {L"90deg", left, right},
      {L"180deg", top, bottom},
      {L"270deg", right, left},
      {L"450deg", left, right},
      {L"-90deg", right, left},
      {L"45deg", {1, 98}, {98, 1}},
      {L"135deg", {1, 1}, {98, 98}},
      {L"hor", left, right},
      {L"HOR", left, right},
      {L"45DEG", top, bottom},  // not an angle: the default
      {L"leftbottom", {98, 1}, {1, 98}},
      {L"rightbottom", {1, 1}, {98, 98}},
      {L"", top, bottom},
      {L"diagonal", top, bottom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << cr_base::SysWideToUTF8(c.direction));
    // Wipes the previous row's gradient, so that a fill which draws nothing cannot pass on old
    // pixels.
    canvas_->drawColor(0, SkXfermode::kClear_Mode);
    ASSERT_TRUE(FillLinearGradientRect(canvas_.get(), {kRed, kBlue}, SkRect::MakeWH(100, 100),
                                       c.direction, 1.0f, {}));
    EXPECT_TRUE(IsReddish(At(c.red))) << std::hex << At(c.red);
    EXPECT_TRUE(IsBluish(At(c.blue))) << std::hex << At(c.blue);
    EXPECT_EQ(Alpha(At({50, 50})), 255);
  }
}

TEST_F(GradientTest, FortyFiveDegreesMeetsHalfwayAtTheOtherCorners) {
  ASSERT_TRUE(FillLinearGradientRect(canvas_.get(), {kRed, kBlue}, SkRect::MakeWH(100, 100),
                                     L"45deg", 1.0f, {}));
  // On a square the 45deg line runs from bottom left to top right, so the two remaining corners
  // both project onto its midpoint and get the half-and-half mix.
  EXPECT_TRUE(IsBetween(At({1, 1}))) << std::hex << At({1, 1});
  EXPECT_TRUE(IsBetween(At({98, 98}))) << std::hex << At({98, 98});
}

TEST_F(GradientTest, EmptyAngleDrawsNothing) {
  // A deg suffix with no number before it is refused, unlike unknown words, which get the default
  // direction. An empty colour list is refused as well, and the pixel check below shows that
  // neither call touched the canvas.
  EXPECT_FALSE(FillLinearGradientRect(canvas_.get(), {kRed, kBlue}, SkRect::MakeWH(100, 100),
                                      L"deg", 1.0f, {}));
  EXPECT_FALSE(
      FillLinearGradientRect(canvas_.get(), {}, SkRect::MakeWH(100, 100), L"90deg", 1.0f, {}));
  EXPECT_EQ(At({50, 50}), 0u);
  SkPoint points[2];
  EXPECT_FALSE(GradientEndPoints(SkRect::MakeWH(10, 10), L"deg", GradientDiagonals::kNone, points));
}

TEST_F(GradientTest, BordersTakeTheDiagonalsAsTopToBottom) {
  SkPoint points[2];
  // With kNone the diagonal word is not honoured: the line drops down the left edge from (10, 20)
  // to (10, 70), whereas the background fill in the direction test runs it corner to corner.
  ASSERT_TRUE(GradientEndPoints(SkRect::MakeLTRB(10, 20, 110, 70), L"leftbottom",
                                GradientDiagonals::kNone, points));
  EXPECT_EQ(points[0], SkPoint::Make(10, 20));
  EXPECT_EQ(points[1], SkPoint::Make(10, 70));
  ASSERT_TRUE(GradientEndPoints(SkRect::MakeLTRB(10, 20, 110, 70), L"90deg",
                                GradientDiagonals::kNone, points));
  EXPECT_EQ(points[0], SkPoint::Make(10, 20));
  EXPECT_EQ(points[1], SkPoint::Make(110, 20));
}

TEST_F(GradientTest, NegativeAngleTakesItsTurnFromTheNumberItself) {
  // On 100 x 50: -30deg is 300deg, from the bottom-right corner up and to the left, the line
  // 50 sin 30 + 100 cos 30 = 111.60 long (330deg would end at (19.85, -44.33)).
  struct Case {
    const wchar_t* direction;
    SkPoint end;
  };
  // The end point is the start plus the length along the angle. For 300deg, x = 100 - 111.60 x
  // 0.866 = 3.35 and y = 50 - 111.60 x 0.5 = -5.80. A further full turn, as in -390deg, changes
  // nothing. For -90deg the line is 100 long and ends at (0, 50).
  const Case cases[] = {{L"-30deg", {3.35f, -5.80f}},
                        {L"300deg", {3.35f, -5.80f}},
                        {L"-390deg", {3.35f, -5.80f}},
                        {L"-90deg", {0.0f, 50.0f}}};
  for (const Case& c : cases) {
    // Numeric angles must give the same points in both modes; the mode matters for the diagonal
    // words.
    for (GradientDiagonals diagonals : {GradientDiagonals::kNone, GradientDiagonals::kBackground}) {
      SCOPED_TRACE(testing::Message() << c.direction);
      SkPoint points[2];
      ASSERT_TRUE(GradientEndPoints(SkRect::MakeWH(100, 50), c.direction, diagonals, points));
      EXPECT_EQ(points[0], SkPoint::Make(100, 50));
      EXPECT_NEAR(points[1].fX, c.end.fX, 0.01f);
      EXPECT_NEAR(points[1].fY, c.end.fY, 0.01f);
    }
  }
}

TEST_F(GradientTest, OneColourFillsFlatWithTruncatedOpacity) {
  // The single position 0.3 must have no effect: with one colour there is no ramp, so both
  // opposite corners of the rectangle read the same.
  ASSERT_TRUE(FillLinearGradientRect(canvas_.get(), {kGreen}, SkRect::MakeLTRB(10, 10, 60, 60),
                                     L"90deg", 0.5f, {0.3f}));
  // 255 x 0.5 truncates to 127; the colour is stored premultiplied.
  EXPECT_EQ(At({12, 12}), 0x7F007F00u);
  EXPECT_EQ(At({58, 58}), 0x7F007F00u);
  EXPECT_EQ(At({5, 5}), 0u);
  // An opacity beyond 1 is clamped.
  ASSERT_TRUE(FillLinearGradientRect(canvas_.get(), {kGreen}, SkRect::MakeLTRB(70, 70, 90, 90), L"",
                                     3.0f, {}));
  EXPECT_EQ(At({80, 80}), 0xFF00FF00u);
}

TEST_F(GradientTest, PositionsCountOnlyOnePerColour) {
  // Green at 10 % of the height.
  ASSERT_TRUE(FillLinearGradientRect(canvas_.get(), {kRed, kGreen, kBlue}, SkRect::MakeWH(100, 100),
                                     L"180deg", 1.0f, {0.0f, 0.1f, 1.0f}));
  // Row 10 lies at about 10.5 %, next to the green stop. By row 50 the ramp is 0.405 / 0.9 = 45 %
  // of the way on to blue, leaving green near 140, below the limit of 180.
  EXPECT_GT(Green(At({50, 10})), 220);
  EXPECT_LT(Green(At({50, 50})), 180);
  // Too few positions: the stops are spaced evenly, green in the middle.
  ASSERT_TRUE(FillLinearGradientRect(canvas_.get(), {kRed, kGreen, kBlue}, SkRect::MakeWH(100, 100),
                                     L"180deg", 1.0f, {0.0f, 0.1f}));
  EXPECT_GT(Green(At({50, 50})), 220);
  EXPECT_TRUE(IsReddish(At({50, 1})));
}

TEST(RectToSkRectTest, KeepsTheEdges) {
  EXPECT_EQ(RectToSkRect(RECT{-3, 4, 10, 20}), SkRect::MakeLTRB(-3, 4, 10, 20));
}

TEST(AlignImageRectTest, PlacesTheSizeByTheAlignWords) {
  struct Case {
    const wchar_t* align;
    SIZE size;
    RECT padding;
    RECT start;
    RECT expected;
  };
  const RECT item = {0, 0, 100, 40};
  // Right alignment gives 100 - 16 = 84 and vertical centring (40 - 16) / 2 = 12. Padding shifts
  // the image in from the side it is aligned to: 100 - 4 - 16 = 80. A size wider than the item is
  // cut at 100. The last row uses words that are not recognised, the match being case-sensitive,
  // so the start rectangle keeps its left and top and just takes the new size.
  const Case cases[] = {
      {L"right|vcenter", {16, 16}, {0, 0, 0, 0}, item, {84, 12, 100, 28}},
      {L"left|top", {16, 16}, {0, 0, 0, 0}, item, {0, 0, 16, 16}},
      {L"center | bottom", {16, 16}, {0, 0, 0, 0}, item, {42, 24, 58, 40}},
      {L"left|top", {16, 16}, {2, 3, 0, 0}, item, {2, 3, 18, 19}},
      {L"right|bottom", {16, 16}, {0, 0, 4, 5}, item, {80, 19, 96, 35}},
      {L"left|top", {200, 10}, {0, 0, 0, 0}, item, {0, 0, 100, 10}},
      {L"Right|middle", {16, 16}, {0, 0, 0, 0}, {10, 10, 30, 30}, {10, 10, 26, 26}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(cr_base::SysWideToUTF8(c.align));
    // The rectangle is both input and output, so each row starts from its own copy.
    RECT rect = c.start;
    EXPECT_TRUE(AlignImageRect(item, c.size, c.align, c.padding, &rect));
    EXPECT_EQ(rect.left, c.expected.left);
    EXPECT_EQ(rect.top, c.expected.top);
    EXPECT_EQ(rect.right, c.expected.right);
    EXPECT_EQ(rect.bottom, c.expected.bottom);
  }
}

// A window-less paint manager whose canvas is a pushed 200 x 200 target, and an image file of
// 20 x 20 pixels: red on the left half, blue on the right.
class SkiaDrawImageTest : public testing::Test {
 protected:
  static constexpr int kSize = 200;

  void SetUp() override {
    folder_ = dir_.path().string();
    // The vector starts zeroed, which leaves the green byte at 0 without writing it.
    std::vector<unsigned char> rgba(20 * 20 * 4);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        unsigned char* p = &rgba[(y * 20 + x) * 4];
        p[0] = x < 10 ? 255 : 0;
        p[2] = x < 10 ? 0 : 255;
        p[3] = 255;
      }
    }
    image_path_ = folder_ + "/halves.png";
    ASSERT_NE(stbi_write_png(image_path_.c_str(), 20, 20, 4, rgba.data(), 20 * 4), 0);
    // Image names resolve inside the resource folder only.
    uifw::CPaintManagerUI::SetResourcePath(std::wstring(folder_.begin(), folder_.end()).c_str());
    // The manager draws straight into target_'s memory, so this push must be undone in TearDown,
    // while that memory still exists.
    SkiaCanvasManager::GetInstance()->PushTargetCanvas(kSize, kSize, target_.GetBits());
    memory_dc_ = CreateCompatibleDC(nullptr);
  }

  void TearDown() override {
    SkiaCanvasManager::GetInstance()->PopTargetCanvas();
    DeleteDC(memory_dc_);
    uifw::CPaintManagerUI::SetResourcePath(L"");
    // The tiling test changes this global and a failed assertion can leave its loop early, so the
    // value is put back here for the tests that follow.
    g_bMultiThreadRender = true;
  }

  std::wstring Image(const std::wstring& extra = L"") const {
    return L"file='halves.png' " + extra;
  }

  bool Draw(const std::wstring& image, const RECT& item, const ImageDrawOptions& options = {}) {
    // The item also serves as the paint rectangle, so the clip test has an overlap to find. Tests
    // that need the two to differ call SkiaDrawImage directly.
    return SkiaDrawImage(&pm_, memory_dc_, item, item, image.c_str(), options);
  }

  DWORD At(int x, int y) const { return PixelAt(target_.GetBits(), kSize, x, y); }

  uifw::CPaintManagerUI pm_;
  DibBitmap target_{kSize, kSize};
  HDC memory_dc_ = nullptr;
  ScopedTempFolder dir_;
  std::string folder_;
  std::string image_path_;
};

TEST_F(SkiaDrawImageTest, StretchesTheImageOverTheItem) {
  ASSERT_TRUE(Draw(Image(), {0, 0, 40, 40}));
  // Stretched from 20 to 40 pixels, the colour boundary moves to x = 20, and both samples keep 15
  // pixels away from it.
  EXPECT_EQ(At(5, 20), 0xFFFF0000u);
  EXPECT_EQ(At(35, 20), 0xFF0000FFu);
  EXPECT_EQ(At(45, 20), 0u);
}

TEST_F(SkiaDrawImageTest, PlacesByTheImageRectangles) {
  struct Case {
    const wchar_t* modifiers;
    Point transparent;
    Point red;
    Point blue;
  };
  // Row one is cut to x 10-30, y 10-40, with the colours meeting at x = 20. In row two the source
  // shrinks to columns 10-20, which are all blue; -1 marks that no red is expected, and x = 100 is
  // the first column past the item. Row three lands at x 84-100, y 12-28, with the colours meeting
  // at x = 92.
  const Case cases[] = {
      // dest is relative to the item and clamped to it.
      {L"dest='10,10,30,60'", {5, 5}, {12, 20}, {28, 35}},
      // source reaching outside the image is clamped: only the blue half is drawn.
      {L"source='10,0,40,20'", {100, 20}, {-1, -1}, {50, 20}},
      {L"size='16,16' align='right|vcenter'", {80, 20}, {86, 20}, {98, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(cr_base::SysWideToUTF8(c.modifiers));
    SkiaCanvasManager::GetInstance()->GetCanvas(&pm_)->drawColor(0, SkXfermode::kClear_Mode);
    ASSERT_TRUE(Draw(Image(c.modifiers), {0, 0, 100, 40}));
    EXPECT_EQ(At(c.transparent.x, c.transparent.y), 0u);
    if (c.red.x >= 0) {
      EXPECT_EQ(At(c.red.x, c.red.y), 0xFFFF0000u);
    }
    EXPECT_EQ(At(c.blue.x, c.blue.y), 0xFF0000FFu);
  }
}

TEST_F(SkiaDrawImageTest, FadeAndOpacityMultiply) {
  struct Case {
    const wchar_t* modifiers;
    float opacity;
    int alpha;
  };
  // Fade and opacity combine as a product: 200 x 0.5 = 100. A negative opacity is clamped to 0,
  // and the call still reports success.
  const Case cases[] = {
      {L"", 0.5f, 128},  // 127.5 rounds away from zero
      {L"fade='128'", 1.0f, 128},
      {L"fade='200'", 0.5f, 100},
      {L"", -2.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(cr_base::SysWideToUTF8(c.modifiers));
    SkiaCanvasManager::GetInstance()->GetCanvas(&pm_)->drawColor(0, SkXfermode::kClear_Mode);
    ImageDrawOptions options;
    options.opacity = c.opacity;
    ASSERT_TRUE(Draw(Image(c.modifiers), {0, 0, 40, 40}, options));
    EXPECT_NEAR(Alpha(At(5, 20)), c.alpha, 1);
    // Pixels are stored premultiplied, so full red under alpha 128 also reads 128. The tolerance
    // of 1 allows for rounding while blending.
    EXPECT_NEAR(Red(At(5, 20)), c.alpha, 1);
  }
}

TEST_F(SkiaDrawImageTest, FailuresDrawNothingAndReleaseTheFilter) {
  SkImageFilter* filter = SkBlurImageFilter::Create(2, 2);
  // The draw call takes over the reference from Create, even when it fails. With this second one
  // the count goes from 2 to 1, so unique() proves the release and the filter is still alive to be
  // asked.
  filter->ref();  // the test's own reference
  ImageDrawOptions options;
  options.imageFilter = filter;
  EXPECT_FALSE(Draw(L"file='missing.png'", {0, 0, 40, 40}, options));
  EXPECT_TRUE(filter->unique());
  filter->unref();

  ImageDrawOptions clipped;
  // With the clip test on, a paint rectangle of 50-60 that misses the 0-40 item makes the call
  // return false before anything is drawn.
  clipped.clipToItem = 1;
  EXPECT_FALSE(
      SkiaDrawImage(&pm_, memory_dc_, {0, 0, 40, 40}, {50, 50, 60, 60}, Image().c_str(), clipped));
  // Without the clip test the paint rectangle does not matter.
  EXPECT_EQ(At(5, 20), 0u);
  EXPECT_TRUE(SkiaDrawImage(&pm_, memory_dc_, {0, 0, 40, 40}, {50, 50, 60, 60}, Image().c_str(),
                            ImageDrawOptions()));
  EXPECT_EQ(At(5, 20), 0xFFFF0000u);
}

TEST_F(SkiaDrawImageTest, WindowWithoutCanvasGetsFalse) {
  SkiaCanvasManager::GetInstance()->PopTargetCanvas();
  EXPECT_FALSE(Draw(Image(), {0, 0, 40, 40}));
  // TearDown pops once more, so the canvas removed above has to be pushed again. The check before
  // this is an EXPECT, which lets a failure still reach this line.
  SkiaCanvasManager::GetInstance()->PushTargetCanvas(kSize, kSize, target_.GetBits());
}

TEST_F(SkiaDrawImageTest, NineGridKeepsCorners) {
  // The 2-pixel corners keep their size while the 16 pixels between them stretch over 96, six
  // times. The colour boundary at source column 10 therefore lands at 2 + 8 x 6 = 50, between the
  // samples at 20 and 80.
  ASSERT_TRUE(Draw(Image(L"corner='2,2,2,2'"), {0, 0, 100, 40}));
  EXPECT_EQ(At(1, 1), 0xFFFF0000u);
  EXPECT_EQ(At(98, 38), 0xFF0000FFu);
  EXPECT_EQ(At(20, 20), 0xFFFF0000u);
  EXPECT_EQ(At(80, 20), 0xFF0000FFu);
}

TEST_F(SkiaDrawImageTest, LargeImagesAreWholeWhetherTiledOrNot) {
  for (bool tiled : {false, true}) {
    SCOPED_TRACE(tiled ? "tiled" : "single");
    // Switches between drawing in one piece and in tiles. The four corner samples would expose a
    // missing or misplaced tile in either mode, and x = 170 lies past the 160-wide item.
    g_bMultiThreadRender = tiled;
    SkiaCanvasManager::GetInstance()->GetCanvas(&pm_)->drawColor(0, SkXfermode::kClear_Mode);
    ASSERT_TRUE(Draw(Image(), {0, 0, 160, 180}));
    EXPECT_EQ(At(10, 10), 0xFFFF0000u);
    EXPECT_EQ(At(150, 10), 0xFF0000FFu);
    EXPECT_EQ(At(10, 170), 0xFFFF0000u);
    EXPECT_EQ(At(150, 170), 0xFF0000FFu);
    EXPECT_EQ(At(170, 100), 0u);
  }
}

TEST_F(SkiaDrawImageTest, SvgIsRasterisedAtTheDestinationSize) {
  const std::string svg_path = folder_ + "/square.svg";
  FILE* svg = fopen(svg_path.c_str(), "w");
  ASSERT_NE(svg, nullptr);
  fputs(
      "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
      "<rect width='10' height='5' fill='#00ff00'/>"
      "<rect y='5' width='10' height='5' fill='#0000ff'/></svg>",
      svg);
  fclose(svg);
  const std::wstring text = L"file='square.svg' dest='0,0,60,40'";
  const bool drawn = Draw(text, {10, 10, 110, 90});
  // The file is removed before the assertion, because a failed ASSERT_TRUE returns at once and
  // would skip the clean-up.
  unlink(svg_path.c_str());
  ASSERT_TRUE(drawn);
  // The destination is offset by the item's origin and covers x 10-70, y 10-50. The green and blue
  // bands meet halfway, at y = 30.
  EXPECT_EQ(At(30, 15), 0xFF00FF00u);
  EXPECT_EQ(At(30, 45), 0xFF0000FFu);
  EXPECT_EQ(At(75, 30), 0u);  // outside the destination
}

TEST_F(SkiaDrawImageTest, FirstDrawLimitsTheGlyphCaches) {
  ASSERT_TRUE(Draw(Image(), {0, 0, 10, 10}));
  // Setting a limit returns the one before it, so 77 is a throwaway value used to read what the
  // draw had set. The limit is process-wide and is therefore restored at the end.
  const int previous = SkGraphics::SetFontCacheCountLimit(77);
  EXPECT_EQ(previous, 500);
  SkGraphics::SetFontCacheCountLimit(previous);
}

// A Skia bitmap drawn whole over the item: the same placement, alpha and failures as an image.
TEST_F(SkiaDrawImageTest, SkBitmapIsDrawnWholeOverTheItem) {
  // 20 x 20, premultiplied BGRA: red on the left half, blue on the right.
  std::vector<uint32_t> pixels(20 * 20);
  for (int i = 0; i < 20 * 20; ++i) pixels[i] = i % 20 < 10 ? 0xFFFF0000u : 0xFF0000FFu;
  SkBitmap bitmap;
  // installPixels refers to the memory without copying it, so the vector must outlive each draw of
  // this bitmap.
  bitmap.installPixels(SkImageInfo::Make(20, 20, kBGRA_8888_SkColorType, kPremul_SkAlphaType),
                       pixels.data(), 20 * 4);
  SkCanvas* canvas = SkiaCanvasManager::GetInstance()->GetCanvas(&pm_);
  const RECT item = {10, 10, 50, 50};

  ASSERT_TRUE(DrawSkBitmap(&pm_, memory_dc_, item, item, bitmap, 0, 1.0f, false));
  // Over x 10-50 the colours meet at x = 30. The samples at 5 and 55 lie just outside the item on
  // either side.
  EXPECT_EQ(At(15, 30), 0xFFFF0000u);
  EXPECT_EQ(At(45, 30), 0xFF0000FFu);
  EXPECT_EQ(At(5, 30), 0u);
  EXPECT_EQ(At(55, 30), 0u);

  // 255 x 0.5 rounds to 128.
  canvas->drawColor(0, SkXfermode::kClear_Mode);
  ASSERT_TRUE(DrawSkBitmap(&pm_, memory_dc_, item, item, bitmap, 0, 0.5f, false));
  EXPECT_EQ(At(15, 30), 0x80800000u);

  // Large destinations go through the render pool and still come out whole.
  canvas->drawColor(0, SkXfermode::kClear_Mode);
  ASSERT_TRUE(
      DrawSkBitmap(&pm_, memory_dc_, {0, 0, 180, 160}, {0, 0, 180, 160}, bitmap, 0, 1.0f, false));
  EXPECT_EQ(At(5, 150), 0xFFFF0000u);
  EXPECT_EQ(At(175, 5), 0xFF0000FFu);
  EXPECT_EQ(At(185, 80), 0u);

  // The clip test, an empty bitmap and a window without canvas draw nothing.
  canvas->drawColor(0, SkXfermode::kClear_Mode);
  // The two calls differ in the clip flag alone: with 1 the distant paint rectangle suppresses the
  // draw, with 0 it is ignored.
  EXPECT_FALSE(DrawSkBitmap(&pm_, memory_dc_, item, {60, 60, 70, 70}, bitmap, 1, 1.0f, false));
  EXPECT_TRUE(DrawSkBitmap(&pm_, memory_dc_, item, {60, 60, 70, 70}, bitmap, 0, 1.0f, false));
  EXPECT_EQ(At(15, 30), 0xFFFF0000u);
  EXPECT_FALSE(DrawSkBitmap(&pm_, memory_dc_, item, item, SkBitmap(), 0, 1.0f, false));
  SkiaCanvasManager::GetInstance()->PopTargetCanvas();
  EXPECT_FALSE(DrawSkBitmap(&pm_, memory_dc_, item, item, bitmap, 0, 1.0f, false));
  // Restores the pushed canvas so that the pop in TearDown has its match.
  SkiaCanvasManager::GetInstance()->PushTargetCanvas(kSize, kSize, target_.GetBits());
}

}  // namespace
}  // namespace uiext
