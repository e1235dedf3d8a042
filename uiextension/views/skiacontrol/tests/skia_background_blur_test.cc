// Tests of the background blur: what lies under a control redrawn blurred, inside the control
// only, with the snapshot kept at the control's size.
#include "uiextension/views/skiacontrol/skia_background_blur.h"

#include <gtest/gtest.h>

#include <string>

#include "uiextension/views/skiacontrol/tests/pixel_probe.h"
#include "uiextension/views/skiacontrol/tests/skia_control_test_util.h"
#include "uiextension/views/skiacontrol/tests/skia_painter_test_util.h"

namespace uiext {
namespace {

constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kBlue = 0xFF0000FF;
constexpr RECT kPos = {50, 50, 150, 150};

// Under a Skia control at (50,50)-(150,150): red left of x 100, blue right of it, over the
// whole 200 x 200 target.
class BackgroundBlurTest : public testing::Test {
 protected:
  void Build(const std::wstring& attributes, const RECT& pos = kPos) {
    control_ = tree_.Build((L"<ControlEx " + attributes + L"/>").c_str(), 200, 200);
    ASSERT_NE(control_, nullptr);
    control_->SetPos(pos, false);
  }

  void Paint(const RECT& paint) {
    target_.Fill({0, 0, 100, 200}, kRed);
    target_.Fill({100, 0, 200, 200}, kBlue);
    PaintSkiaBkBlur(target_.canvas(), *control_, FieldsOf(control_), target_.hdc(), paint);
  }
  void Paint() { Paint(control_->GetPos()); }

  // The red share along a row, in red-channel units.
  long RedSum(int y, int from, int to) const {
    long sum = 0;
    for (int x = from; x < to; ++x) sum += Red(target_.At(x, y));
    return sum;
  }

  SkiaTree tree_;
  PainterTarget target_{200, 200};
  uifw::CControlUI* control_ = nullptr;
};

TEST_F(BackgroundBlurTest, BlursTheEdgeUnderTheControlOnly) {
  Build(L"bkblur=\"5,5\"");
  Paint();
  // Across the edge inside the control the colours mix; outside the control it stays sharp.
  EXPECT_GT(Red(target_.At(98, 100)), 128);
  EXPECT_LT(Red(target_.At(98, 100)), 250);
  EXPECT_GT(Blue(target_.At(101, 100)), 128);
  EXPECT_LT(Blue(target_.At(101, 100)), 250);
  EXPECT_EQ(target_.At(99, 40), kRed);
  EXPECT_EQ(target_.At(100, 40), kBlue);
  EXPECT_EQ(target_.At(99, 160), kRed);
  // Three sigmas from the edge the colours are whole; the ink is kept along a row.
  EXPECT_EQ(target_.At(80, 100), kRed);
  EXPECT_EQ(target_.At(120, 100), kBlue);
  EXPECT_NEAR(RedSum(100, 60, 140), 40 * 255, 255);
  // Opaque throughout.
  EXPECT_EQ(Alpha(target_.At(100, 100)), 255);
  EXPECT_EQ(Alpha(target_.At(52, 52)), 255);
}

TEST_F(BackgroundBlurTest, BlurValuesScaleWithTheDpi) {
  Build(L"bkblur=\"5,2\"");
  EXPECT_EQ(ScaledBkBlur(FieldsOf(control_), control_->GetManager()), SkVector::Make(5, 2));
  tree_.manager()->GetDpiScaler()->SetDPI(144);
  EXPECT_EQ(ScaledBkBlur(FieldsOf(control_), control_->GetManager()), SkVector::Make(7.5f, 3));
  EXPECT_EQ(ScaledBkBlur(FieldsOf(control_), nullptr), SkVector::Make(5, 2));
  tree_.manager()->GetDpiScaler()->SetDPI(96);
}

TEST_F(BackgroundBlurTest, BlurFollowsEachAxis) {
  Build(L"bkblur=\"0,5\"");
  Paint();
  // Only vertical blur: the vertical edge stays sharp.
  EXPECT_EQ(target_.At(99, 100), kRed);
  EXPECT_EQ(target_.At(100, 100), kBlue);
}

TEST_F(BackgroundBlurTest, NoBlurValuesDrawNothingAndMakeNoSnapshot) {
  Build(L"bkblur=\"0,0\"");
  Paint();
  EXPECT_EQ(target_.At(99, 100), kRed);
  EXPECT_EQ(target_.At(100, 100), kBlue);
  EXPECT_EQ(FieldsOf(control_).m_bkBlurBitmap, nullptr);
}

TEST_F(BackgroundBlurTest, TakesTheRoundShapeOfTheControl) {
  Build(L"bkblur=\"5,5\" roundcorner=\"30\"");
  Paint();
  EXPECT_NE(target_.At(101, 100), kBlue);
  // The corner outside the rounded shape is left as it was, though close to nothing blurred.
  target_.Fill({50, 50, 60, 60}, 0xFF00FF00);
  PaintSkiaBkBlur(target_.canvas(), *control_, FieldsOf(control_), target_.hdc(),
                  control_->GetPos());
  EXPECT_EQ(target_.At(51, 51), 0xFF00FF00u);
  EXPECT_NE(target_.At(58, 58), 0xFF00FF00u);
}

TEST_F(BackgroundBlurTest, PaintRectangleBeyondThePositionCopiesOnlyThePosition) {
  // A shadow widens the paint rectangle past the position; the snapshot holds the position.
  Build(L"bkblur=\"5,5\"");
  Paint(RECT{0, 0, 200, 200});
  EXPECT_EQ(target_.At(40, 100), kRed);
  EXPECT_EQ(target_.At(160, 100), kBlue);
  EXPECT_NE(target_.At(101, 100), kBlue);
  ASSERT_NE(FieldsOf(control_).m_bkBlurBitmap, nullptr);
  EXPECT_EQ(FieldsOf(control_).m_bkBlurBitmap->width(), 100);
}

TEST_F(BackgroundBlurTest, PaintRectangleLimitsTheRedrawnArea) {
  Build(L"bkblur=\"5,5\"");
  Paint(RECT{50, 50, 150, 90});
  EXPECT_NE(target_.At(101, 80), kBlue);
  EXPECT_EQ(target_.At(101, 100), kBlue);
  // Outside the position nothing is painted.
  Paint(RECT{0, 0, 40, 40});
  EXPECT_EQ(target_.At(101, 80), kBlue);
}

TEST_F(BackgroundBlurTest, SnapshotFollowsTheSizeOfThePosition) {
  Build(L"bkblur=\"5,5\"");
  Paint();
  const DibBitmap* first = FieldsOf(control_).m_bkBlurBitmap.get();
  ASSERT_NE(first, nullptr);
  Paint();
  EXPECT_EQ(FieldsOf(control_).m_bkBlurBitmap.get(), first);
  control_->SetPos(RECT{60, 60, 140, 120}, false);
  Paint();
  ASSERT_NE(FieldsOf(control_).m_bkBlurBitmap, nullptr);
  EXPECT_EQ(FieldsOf(control_).m_bkBlurBitmap->width(), 80);
  EXPECT_EQ(FieldsOf(control_).m_bkBlurBitmap->height(), 60);
  EXPECT_NE(target_.At(101, 100), kBlue);
}

TEST_F(BackgroundBlurTest, PositionWithoutSnapshotDrawsNothing) {
  // No bitmap can be made this large: nothing is drawn and the canvas is left as it was.
  Build(L"bkblur=\"5,5\"", RECT{0, 0, 40000, 150});
  const int saves = target_.canvas()->getSaveCount();
  Paint(RECT{0, 0, 200, 200});
  EXPECT_EQ(target_.At(99, 100), kRed);
  EXPECT_EQ(target_.At(100, 100), kBlue);
  EXPECT_EQ(FieldsOf(control_).m_bkBlurBitmap, nullptr);
  EXPECT_EQ(target_.canvas()->getSaveCount(), saves);
}

// Through the template's paint: a control blurs its earlier siblings under it.
TEST(BackgroundBlurPaintTest, RenderedControlBlursWhatLiesUnderIt) {
  SkiaTree tree;
  ASSERT_NE(tree.Build(L"<Container>"
                       L"<Control float=\"true\" pos=\"0,0,100,200\" bkcolor=\"#FFFF0000\"/>"
                       L"<Control float=\"true\" pos=\"100,0,200,200\" bkcolor=\"#FF0000FF\"/>"
                       L"<ControlEx float=\"true\" pos=\"50,50,150,150\" bkblur=\"5,5\"/>"
                       L"</Container>",
                       200, 200),
            nullptr);
  const RenderedPixels pixels = tree.Render();
  EXPECT_GT(BlueOf(pixels.At(98, 100)), 20);
  EXPECT_GT(RedOf(pixels.At(101, 100)), 20);
  EXPECT_EQ(pixels.At(99, 40), 0xFFFF0000u);
  EXPECT_EQ(pixels.At(100, 40), 0xFF0000FFu);
  EXPECT_EQ(pixels.At(80, 100), 0xFFFF0000u);
}

}  // namespace
}  // namespace uiext
