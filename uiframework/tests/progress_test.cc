// Tests of CProgressUI: range attributes and their order, the fore colour and fore image cut by
// the value, the percentage text.
#include "uiframework/control/progress.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/tests/cell_bitmap.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/ui_string_printer.h"

namespace uifw {
namespace {

// Checks how a progress bar turns its range and value into a filled share, a fore image modifier
// and a percentage text. Most tests build a window from markup with Open, find the bar by name and
// paint it alone onto a white canvas, where pixels show the edge of the fill. Painting also
// changes state: it repairs an invalid range, clamps the value and writes the modifier. So the
// tests read the getters before or after Paint on purpose.
constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kBlue = 0xFF0000FF;
constexpr DWORD kRed = 0xFFFF0000;

class ProgressTest : public ::testing::Test {
 protected:
  ProgressTest() : canvas_(400, 300) {}
  // Clears the static resource path even when a failed assertion has ended the test early.
  ~ProgressTest() override { CPaintManagerUI::SetResourcePath(L""); }

  // Replaces the window of an earlier call, so a bar found before must be looked up again. The
  // layout size matches the canvas, which lets control positions serve as pixel coordinates.
  void Open(const std::wstring& controls) {
    window_ = std::make_unique<MarkupWindow>(L"<Window><VerticalLayout>" + controls +
                                             L"</VerticalLayout></Window>");
    ASSERT_TRUE(window_->Open());
    window_->Layout(400, 300);
  }
  CProgressUI* Bar(LPCTSTR name = L"p") { return window_->Find<CProgressUI>(name); }
  // Refills the canvas each time, so pixels from a bar painted earlier cannot pass for this one's.
  void Paint(CControlUI* control) {
    canvas_.Fill(kWhite);
    control->Paint(canvas_.dc(), control->GetPos(), nullptr);
  }

  DibCanvas canvas_;
  std::unique_ptr<MarkupWindow> window_;
};

TEST_F(ProgressTest, IdentityAndDefaults) {
  CProgressUI bar;
  EXPECT_STREQ(bar.GetClass(), L"ProgressUI");
  EXPECT_EQ(bar.GetInterface(L"progress"), &bar);
  EXPECT_EQ(bar.GetInterface(L"Label"), &bar);
  EXPECT_EQ(bar.GetTextStyle(), static_cast<UINT>(DT_CENTER | DT_SINGLELINE));
  EXPECT_TRUE(bar.IsHorizontal());
  EXPECT_TRUE(bar.IsStretchForeImage());
  EXPECT_EQ(bar.GetMaxValue(), 100);

  Open(L"<Progress name=\"p\"/><Control/>");
  const RECT pos = Bar()->GetPos();
  // Without a height attribute the bar takes 12 and leaves the rest to the plain control below it,
  // while its width follows the layout.
  EXPECT_EQ(pos.bottom - pos.top, 12);
  EXPECT_EQ(pos.right - pos.left, 400);
}

TEST_F(ProgressTest, ForeColourCoversTheValueShare) {
  Open(
      L"<Progress name=\"h\" width=\"200\" height=\"20\" value=\"25\" forecolor=\"#FF0000FF\"/>"
      L"<Progress name=\"v\" width=\"20\" height=\"150\" hor=\"false\" value=\"25\" "
      L"forecolor=\"#FF0000FF\"/><Progress name=\"none\" width=\"200\" height=\"20\" "
      L"value=\"50\"/>");
  Paint(Bar(L"h"));
  EXPECT_EQ(canvas_.Pixel(0, 10), kBlue);
  // 25 of 100 on a width of 200 gives 50 columns, 0 to 49.
  EXPECT_EQ(canvas_.Pixel(49, 10), kBlue);
  EXPECT_EQ(canvas_.Pixel(50, 10), kWhite);

  // The vertical bar fills from top + 112 down to its bottom.
  const RECT v = Bar(L"v")->GetPos();
  ASSERT_EQ(v.bottom - v.top, 150);
  Paint(Bar(L"v"));
  EXPECT_EQ(canvas_.Pixel(10, v.top + 111), kWhite);
  // 25 of 100 on 150 rows gives 37.5, and the fill takes 38 of them, rows 112 to 149.
  EXPECT_EQ(canvas_.Pixel(10, v.top + 112), kBlue);
  EXPECT_EQ(canvas_.Pixel(10, v.bottom - 1), kBlue);

  // Without a fore colour nothing is filled.
  CProgressUI* none = Bar(L"none");
  Paint(none);
  EXPECT_EQ(canvas_.Pixel(10, none->GetPos().top + 10), kWhite);
}

TEST_F(ProgressTest, RangeAttributesApplyInDocumentOrder) {
  // The field value is what the getter returns after parsing; the painted fields are what the
  // getters return once Paint has put the range in order.
  struct Case {
    const wchar_t* attributes;
    int value;
    int painted_min;
    int painted_max;
    int painted_value;
  };
  // A value is checked against the range in force when it is read, with a default maximum of 100.
  // So 80 after max 50 is refused and stays 0, while 80 before max 50 is kept until painting
  // clamps it to 50. A maximum not above the minimum becomes minimum + 1, as with 10 and 10, which
  // give 10 to 11.
  const Case cases[] = {
      {L"max=\"50\" value=\"80\"", 0, 0, 50, 0},
      {L"value=\"80\" max=\"50\"", 80, 0, 50, 50},
      {L"value=\"150\" max=\"200\"", 0, 0, 200, 0},
      {L"min=\"10\" max=\"10\"", 0, 10, 11, 10},
      {L"max=\"0\"", 0, 0, 1, 0},
      {L"min=\"-5\" value=\"-3\"", -3, -5, 100, -3},
  };
  for (const Case& c : cases) {
    Open(std::wstring(L"<Progress name=\"p\" height=\"20\" forecolor=\"#FF0000FF\" ") +
         c.attributes + L"/>");
    CProgressUI* bar = Bar();
    // Must come before Paint, which would already have clamped the value.
    EXPECT_EQ(bar->GetValue(), c.value) << c.attributes;
    Paint(bar);
    EXPECT_EQ(bar->GetMinValue(), c.painted_min) << c.attributes;
    EXPECT_EQ(bar->GetMaxValue(), c.painted_max) << c.attributes;
    EXPECT_EQ(bar->GetValue(), c.painted_value) << c.attributes;
  }
}

TEST_F(ProgressTest, ExtremeRangesFillWithoutOverflow) {
  Open(
      L"<Progress name=\"p\" width=\"200\" height=\"20\" min=\"-2147483648\" "
      L"max=\"2147483647\" forecolor=\"#FF0000FF\"/>");
  CProgressUI* bar = Bar();
  // The range spans 2^32 - 1, more than an int holds. Zero lies in its middle, so about 100 of the
  // 200 columns are filled; the checks at 98 and 101 leave room for rounding.
  bar->SetValue(0);
  Paint(bar);
  EXPECT_EQ(canvas_.Pixel(98, 10), kBlue);
  EXPECT_EQ(canvas_.Pixel(101, 10), kWhite);
  bar->SetMinValue(2147483647);
  bar->SetMaxValue(2147483647);
  Paint(bar);
  // With both ends at INT_MAX the maximum cannot be raised by one, so the check asks only that the
  // two end up in order.
  EXPECT_LT(bar->GetMinValue(), bar->GetMaxValue());
}

TEST_F(ProgressTest, BarsAsWideAsTheIntRangeFillAndCutTheirShare) {
  const auto open_row = [this](const wchar_t* row_inset, const wchar_t* bar) {
    window_ =
        std::make_unique<MarkupWindow>(std::wstring(L"<Window><HorizontalLayout inset=\"") +
                                       row_inset + L"\">" + bar + L"</HorizontalLayout></Window>");
    ASSERT_TRUE(window_->Open());
    window_->Layout(400, 300);
  };
  // A bar across the whole int range: its width alone is past the int range.
  open_row(L"0,0,0,0", L"<Progress name=\"p\" height=\"20\" forecolor=\"#FF0000FF\"/>");
  CProgressUI* bar = Bar();
  // Sets the position directly, past the layout, to get a width of 2^32 - 1.
  bar->SetPos(RECT{INT_MIN, 0, INT_MAX, 20}, false);
  struct Case {
    int value;
    DWORD at_origin;
  };
  // Column 10 lies 2^31 + 10 from the bar's left edge, just over half its width. A share of 49
  // therefore ends left of the canvas and 51 covers the pixel.
  for (const Case& c : {Case{0, kWhite}, Case{49, kWhite}, Case{51, kBlue}, Case{100, kBlue}}) {
    bar->SetValue(c.value);
    Paint(bar);
    EXPECT_EQ(canvas_.Pixel(10, 10), c.at_origin) << c.value;
  }

  // A float share of INT_MAX rounds to 2^31, one past the int range.
  open_row(L"0,0,0,0",
           L"<Progress name=\"p\" width=\"2147483647\" maxwidth=\"2147483647\" height=\"20\" "
           L"value=\"100\" isstretchfore=\"false\" foreimage=\"missing.bmp\"/>");
  Paint(Bar());
  // The width must stop at 2147483647 and not wrap to a negative number. The modifier is written
  // even though the image file does not exist.
  EXPECT_EQ(Bar()->GetForeImageModify(), L"dest='0,0,2147483647,20' source='0,0,2147483647,20'");
}

TEST_F(ProgressTest, ForeImageIsCutOrSqueezedByTheValue) {
  ScopedTempFolder dir;
  // Two bands of 100 columns each, red on the left and blue on the right, show which part of the
  // image was drawn.
  ASSERT_TRUE(WriteBandBitmap(dir.path().string() + "/bands.bmp", 200, 20, {0xFF0000, 0x0000FF}));
  CPaintManagerUI::SetResourcePath((dir.path().wstring() + L"/").c_str());
  Open(
      L"<Progress name=\"cut\" width=\"200\" height=\"20\" value=\"50\" isstretchfore=\"false\" "
      L"foreimage=\"bands.bmp\"/><Progress name=\"squeezed\" width=\"200\" height=\"20\" "
      L"value=\"50\" foreimage=\"bands.bmp\"/>");

  CProgressUI* cut = Bar(L"cut");
  Paint(cut);
  EXPECT_EQ(cut->GetForeImageModify(), L"dest='0,0,100,20' source='0,0,100,20'");
  EXPECT_EQ(canvas_.Pixel(25, 10), kRed);
  // Source and dest are cut alike, so only the red half is drawn, at its own size.
  EXPECT_EQ(canvas_.Pixel(75, 10), kRed);
  EXPECT_EQ(canvas_.Pixel(150, 10), kWhite);

  CProgressUI* squeezed = Bar(L"squeezed");
  const int top = squeezed->GetPos().top;
  Paint(squeezed);
  EXPECT_EQ(squeezed->GetForeImageModify(), L"dest='0,0,100,20'");
  EXPECT_EQ(canvas_.Pixel(25, top + 10), kRed);
  // Without a source part the whole image is pressed into 100 columns: red up to 50, blue from
  // there to 100.
  EXPECT_EQ(canvas_.Pixel(75, top + 10), kBlue);
  EXPECT_EQ(canvas_.Pixel(150, top + 10), kWhite);
}

// At 144 DPI the bar is 300 pixels wide and half of it is 150, but the modifier says 100, because
// the pixels are converted back to markup units.
TEST_F(ProgressTest, ForeImageModifierIsInMarkupUnitsAtAnyScale) {
  window_ = std::make_unique<MarkupWindow>(
      L"<Window><VerticalLayout><Progress name=\"p\" width=\"200\" height=\"20\" value=\"50\" "
      L"isstretchfore=\"false\" foreimage=\"missing.bmp\"/><Control/></VerticalLayout></Window>",
      144);
  ASSERT_TRUE(window_->Open(600, 400));
  window_->Layout(600, 400);
  CProgressUI* bar = Bar();
  ASSERT_EQ(bar->GetPos().right - bar->GetPos().left, 300);
  Paint(bar);
  EXPECT_EQ(bar->GetForeImageModify(), L"dest='0,0,100,20' source='0,0,100,20'");
}

TEST_F(ProgressTest, ShownTextIsThePercentage) {
  CProgressUI bar;
  bar.SetMinValue(0);
  bar.SetMaxValue(200);
  bar.SetValue(50);
  EXPECT_EQ(bar.GetText(), L"");
  bar.SetShowText(true);
  // 50 in a range of 0 to 200 is 25 percent. The text is empty until it is switched on, and then
  // follows the value.
  EXPECT_EQ(bar.GetText(), L"25%");
  bar.SetValue(100);
  EXPECT_EQ(bar.GetText(), L"50%");
}

}  // namespace
}  // namespace uifw
