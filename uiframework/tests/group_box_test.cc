// Tests of CGroupBoxUI: caption keys, the default inset, and the painted frame and caption.
#include "uiframework/control/group_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"

namespace uifw {
namespace {

// Paints a CGroupBoxUI onto a white canvas and reads back single pixels to find its frame and
// caption. The frame is drawn in pure red and the caption in blue, so the two can be told apart
// where they overlap. The fixture's Open parses the markup, lays it out and paints once, so tests
// look at the canvas straight afterwards. The attribute test needs no window.
constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kRed = 0xFFFF0000;

// Smoothed glyph edges blend into the background, so blue only has to lead clearly. Half blue over
// white, about (128, 128, 255), counts because 128 is below 195; a faint (200, 200, 255) does not,
// and neither does the red frame.
bool IsBluish(DWORD pixel) {
  const int r = (pixel >> 16) & 0xFF;
  const int g = (pixel >> 8) & 0xFF;
  const int b = pixel & 0xFF;
  return b > 150 && r < b - 60 && g < b - 60;
}

TEST(GroupBoxTest, CaptionKeysSetTheCaptionAndReachTheLayoutToo) {
  CGroupBoxUI box;
  EXPECT_STREQ(box.GetClass(), L"GroupBoxUI");
  EXPECT_EQ(box.GetInterface(L"groupbox"), &box);
  EXPECT_EQ(box.GetInterface(L"VerticalLayout"), &box);
  // No paint manager is attached, so an unset colour reads as 0 here instead of the window's
  // default.
  EXPECT_EQ(box.GetTextColor(), 0u);
  EXPECT_EQ(box.GetFont(), -1);
  box.SetAttribute(L"TextColor", L"#FF0000FF");
  box.SetAttribute(L"disabledtextcolor", L"#80102030");
  box.SetAttribute(L"font", L"3");
  EXPECT_EQ(box.GetTextColor(), 0xFF0000FFu);
  EXPECT_EQ(box.GetDisabledTextColor(), 0x80102030u);
  EXPECT_EQ(box.GetFont(), 3);
  // The layout does not know them either, so it keeps them as custom attributes.
  EXPECT_STREQ(box.GetCustomAttribute(L"font"), L"3");
  // The group box leaves this key to its base class, which must still receive it.
  box.SetAttribute(L"bordersize", L"2");
  EXPECT_EQ(box.GetBorderSize(), 2);
}

class GroupBoxPaintTest : public ::testing::Test {
 protected:
  GroupBoxPaintTest() : canvas_(200, 120) {}

  // The given attributes are added to a box that already has a name and a caption. box_ belongs to
  // window_ and is valid only until the next Open.
  void Open(const wchar_t* attributes, const wchar_t* children = L"") {
    window_ = std::make_unique<MarkupWindow>(
        std::wstring(L"<Window><GroupBox name=\"g\" text=\"Caption\" ") + attributes + L">" +
        children + L"</GroupBox></Window>");
    ASSERT_TRUE(window_->Open(200, 120));
    window_->Layout(200, 120);
    box_ = window_->Find<CGroupBoxUI>(L"g");
    ASSERT_NE(box_, nullptr);
    canvas_.Fill(kWhite);
    box_->Paint(canvas_.dc(), box_->GetPos(), nullptr);
  }
  // The caption's ink: its columns, and whether any of it is in the given colour family.
  std::pair<int, int> CaptionColumns() {
    int first = -1;
    int last = -1;
    for (int x = 0; x < canvas_.width(); ++x) {
      // The scan covers rows 0 to 24, the strip above the default top inset of 25, so nothing in
      // the content area counts as caption.
      for (int y = 0; y < 25; ++y) {
        if (!IsBluish(canvas_.Pixel(x, y))) continue;
        // The first hit fixes the left end, while every hit moves the right end. One inked pixel
        // settles a column, and without any ink both stay -1.
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
    return {first, last};
  }

  DibCanvas canvas_;
  std::unique_ptr<MarkupWindow> window_;
  CGroupBoxUI* box_ = nullptr;
};

TEST_F(GroupBoxPaintTest, FrameLiesFiveInsideAndTheCaptionCutsItsTopLine) {
  Open(
      L"bordersize=\"1\" bordercolor=\"#FFFF0000\" bkcolor=\"#FFFFFFFF\" "
      L"textcolor=\"#FF0000FF\"");
  // Left, right and bottom lines of the frame.
  EXPECT_EQ(canvas_.Pixel(5, 60), kRed);
  // In a 200 x 120 box the frame spans 5 to 195 and 5 to 115 with exclusive ends, so its last
  // column is 194 and its last row 114.
  EXPECT_EQ(canvas_.Pixel(194, 60), kRed);
  EXPECT_EQ(canvas_.Pixel(100, 114), kRed);
  EXPECT_EQ(canvas_.Pixel(4, 60), kWhite);
  EXPECT_EQ(canvas_.Pixel(6, 60), kWhite);
  // The top line runs up to the caption, which starts 15 into the frame.
  EXPECT_EQ(canvas_.Pixel(12, 5), kRed);
  const std::pair<int, int> caption = CaptionColumns();
  // The frame starts at 5 and the caption 15 further, at 20. Up to 3 more pixels are allowed
  // because a glyph's ink may begin a little after its origin.
  ASSERT_GE(caption.first, 20);
  EXPECT_LT(caption.first, 24);
  // On the white background the line does not show through the caption.
  for (int x = caption.first; x <= caption.second; ++x) {
    EXPECT_NE(canvas_.Pixel(x, 5), kRed) << x;
  }
  // A few pixels past the last ink, the top line must have resumed.
  EXPECT_EQ(canvas_.Pixel(caption.second + 8, 5), kRed);
}

TEST_F(GroupBoxPaintTest, WithoutABackgroundTheLineShowsThroughTheCaption) {
  Open(L"bordersize=\"1\" bordercolor=\"#FFFF0000\" textcolor=\"#FF0000FF\"");
  const std::pair<int, int> caption = CaptionColumns();
  ASSERT_GE(caption.first, 20);
  int red = 0;
  // Glyphs may cover parts of the line in row 5, so the test counts red pixels and asks only for
  // some.
  for (int x = caption.first; x <= caption.second; ++x) red += canvas_.Pixel(x, 5) == kRed;
  EXPECT_GT(red, 0);
}

TEST_F(GroupBoxPaintTest, WithoutABorderSizeOnlyTheCaptionIsDrawn) {
  Open(L"bordercolor=\"#FFFF0000\" textcolor=\"#FF0000FF\"");
  EXPECT_GE(CaptionColumns().first, 20);
  for (int y = 0; y < canvas_.height(); ++y) {
    for (int x = 0; x < canvas_.width(); ++x) ASSERT_NE(canvas_.Pixel(x, y), kRed) << x << "," << y;
  }
}

TEST_F(GroupBoxPaintTest, RoundedFrameLeavesItsCornersOpen) {
  Open(L"bordersize=\"1\" bordercolor=\"#FFFF0000\" borderround=\"20,20\" text=\"\"");
  EXPECT_EQ(canvas_.Pixel(5, 60), kRed);
  // The outermost corner pixels lie outside the rounded curve, although the straight edge checked
  // above is still drawn.
  EXPECT_NE(canvas_.Pixel(5, 5), kRed);
  EXPECT_NE(canvas_.Pixel(194, 114), kRed);
}

TEST_F(GroupBoxPaintTest, AnUnsetCaptionColourTakesTheWindowDefault) {
  Open(L"bordersize=\"1\"", L"<Control name=\"child\"/>");
  // With a window attached, the getters give the manager's defaults in place of the unset 0.
  EXPECT_EQ(box_->GetTextColor(), window_->GetPaintManager().GetDefaultFontColor());
  EXPECT_EQ(box_->GetDisabledTextColor(), window_->GetPaintManager().GetDefaultDisabledColor());
  // The child sits inside the default inset.
  const RECT child = window_->Find(L"child")->GetPos();
  // These edges are insets of 20 left, 25 top, 20 right and 20 bottom, since 200 - 20 = 180 and
  // 120 - 20 = 100. The larger top leaves room for the caption.
  EXPECT_EQ(child.left, 20);
  EXPECT_EQ(child.top, 25);
  EXPECT_EQ(child.right, 180);
  EXPECT_EQ(child.bottom, 100);
}

}  // namespace
}  // namespace uifw
