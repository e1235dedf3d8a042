// Tests of CSliderUI: the thumb's rectangle and the value of a point, in steps; the mouse and
// wheel with their notifications; the value kept within the range; the bar and thumb painted.
#include "uiframework/control/slider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/tests/cell_bitmap.h"
#include "uiframework/tests/control_events.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/expect_rect.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/ui_string_printer.h"

namespace uifw {
namespace {

constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kBlue = 0xFF0000FF;
constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kGreen = 0xFF00FF00;
constexpr DWORD kYellow = 0xFFFFFF00;

// A slider at `pos` without a window: sizes stay as written.
std::unique_ptr<CSliderUI> MakeSlider(RECT pos, bool horizontal, int step, int value = 50) {
  auto slider = std::make_unique<CSliderUI>();
  slider->SetHorizontal(horizontal);
  slider->SetStep(step);
  slider->SetValue(value);
  slider->SetPos(pos, false);
  return slider;
}

TEST(SliderTest, IdentityAndAttributes) {
  CSliderUI slider;
  EXPECT_STREQ(slider.GetClass(), L"SliderUI");
  EXPECT_EQ(slider.GetInterface(L"SLIDER"), &slider);
  EXPECT_EQ(slider.GetInterface(L"Progress"), &slider);
  EXPECT_EQ(slider.GetTextStyle(), static_cast<UINT>(DT_CENTER | DT_SINGLELINE));
  EXPECT_EQ(slider.GetStep(), 1);
  EXPECT_EQ(slider.GetThumbSize().cx, 10);
  slider.SetAttribute(L"ThumbSize", L"12,8");
  slider.SetAttribute(L"step", L"5");
  slider.SetAttribute(L"sendmove", L"TRUE");
  slider.SetAttribute(L"thumbimage", L"t.png");
  slider.SetAttribute(L"thumbhotimage", L"h.png");
  slider.SetAttribute(L"thumbpushedimage", L"p.png");
  slider.SetAttribute(L"max", L"40");
  EXPECT_EQ(slider.GetThumbSize().cx, 12);
  EXPECT_EQ(slider.GetThumbSize().cy, 8);
  EXPECT_EQ(slider.GetStep(), 5);
  EXPECT_TRUE(slider.IsSendMove());
  EXPECT_STREQ(slider.GetThumbImage(), L"t.png");
  EXPECT_STREQ(slider.GetThumbHotImage(), L"h.png");
  EXPECT_STREQ(slider.GetThumbPushedImage(), L"p.png");
  EXPECT_EQ(slider.GetMaxValue(), 40);
}

TEST(SliderTest, ThumbSitsAtTheValueOnTheTrack) {
  auto h = MakeSlider(RECT{0, 0, 200, 20}, true, 1);
  ExpectRect(h->ComputeThumbRect(), 95, 5, 105, 15);
  h->SetValue(100);
  ExpectRect(h->ComputeThumbRect(), 190, 5, 200, 15);
  // Vertical: the minimum is at the bottom.
  auto v = MakeSlider(RECT{0, 0, 20, 200}, false, 1, 25);
  ExpectRect(v->ComputeThumbRect(), 5, 143, 15, 153);
  v->SetValue(0);
  ExpectRect(v->ComputeThumbRect(), 5, 190, 15, 200);
  // Without a range the thumb rests at the minimum's end.
  v->SetMaxValue(0);
  ExpectRect(v->ComputeThumbRect(), 5, 190, 15, 200);
}

TEST(SliderTest, PointsMapToValuesInStepsRoundedHalfAwayFromZero) {
  struct Case {
    bool horizontal;
    int step;
    int min;
    int max;
    int x_or_y;
    long long value;
  };
  const Case cases[] = {
      {true, 1, 0, 100, 100, 50},    // (100 - 5) * 100 / 190 = 50
      {true, 20, 0, 100, 100, 60},   // 50 / 20 = 2.5 rounds to 3
      {true, 20, 0, 100, 80, 40},    // 39.47 / 20 rounds to 2
      {true, 1, 0, 100, 196, 100},   // past right - half: the maximum
      {true, 1, 0, 100, 195, 100},   // right - half itself
      {true, 1, 0, 100, 4, 0},       // before left + half: the minimum
      {true, 1, -50, 50, 100, 0},    // from the minimum
      {true, 6, 0, 10, 190, 12},     // the last step overshoots the maximum
      {true, 0, 0, 100, 101, 51},    // a step of 0 counts as 1
      {false, 1, 0, 100, 196, 0},    // the bottom end is the minimum
      {false, 1, 0, 100, 4, 100},    // the top end the maximum
      {false, 1, 0, 100, 100, 50},   // (200 - 5 - 100) * 100 / 190 = 50
      {false, 25, 0, 100, 140, 25},  // 28.9 / 25 rounds to 1
  };
  for (const Case& c : cases) {
    auto slider =
        MakeSlider(c.horizontal ? RECT{0, 0, 200, 20} : RECT{0, 0, 20, 200}, c.horizontal, c.step);
    slider->SetMinValue(c.min);
    slider->SetMaxValue(c.max);
    const POINT pt = c.horizontal ? POINT{c.x_or_y, 10} : POINT{10, c.x_or_y};
    EXPECT_EQ(slider->ValueOfPoint(pt), c.value)
        << (c.horizontal ? "horizontal " : "vertical ") << c.x_or_y << " step " << c.step;
  }
  // An empty range gives the minimum.
  auto empty = MakeSlider(RECT{0, 0, 200, 20}, true, 1);
  empty->SetMinValue(7);
  empty->SetMaxValue(7);
  EXPECT_EQ(empty->ValueOfPoint(POINT{100, 10}), 7);
}

class SliderWindowTest : public ::testing::Test {
 protected:
  SliderWindowTest() : canvas_(300, 100) {}
  ~SliderWindowTest() override { CPaintManagerUI::SetResourcePath(L""); }

  // A `dpi` other than 0 builds the window at that scale.
  void Open(const std::wstring& attributes, int dpi = 0) {
    window_ = std::make_unique<MarkupWindow>(
        L"<Window><VerticalLayout><Slider name=\"s\" width=\"200\" height=\"20\" " + attributes +
            L"/><Control/></VerticalLayout></Window>",
        dpi);
    ASSERT_TRUE(window_->Open(300, 100));
    window_->Layout(300, 100);
  }
  CSliderUI* Slider() { return window_->Find<CSliderUI>(L"s"); }
  void Send(int type, int x, WPARAM wParam = 0) {
    ControlEvent event = MouseEvent(type, POINT{x, 10});
    event.wParam = wParam;
    Slider()->Event(event);
  }
  std::vector<std::wstring> Notifications() {
    std::vector<std::wstring> types;
    for (const std::wstring& type : window_->NotificationTypes()) {
      if (type == L"valuechanged" || type == L"movevaluechanged") types.push_back(type);
    }
    return types;
  }
  void Paint() {
    canvas_.Fill(kWhite);
    Slider()->Paint(canvas_.dc(), Slider()->GetPos(), nullptr);
  }

  DibCanvas canvas_;
  std::unique_ptr<MarkupWindow> window_;
};

TEST_F(SliderWindowTest, PressDragAndReleaseSetTheValue) {
  Open(L"sendmove=\"true\"");
  Send(UIEVENT_BUTTONDOWN, 100);
  EXPECT_EQ(Slider()->GetValue(), 50);
  EXPECT_EQ(Slider()->GetThumbState(), CSliderUI::kThumbCaptured);
  EXPECT_TRUE(Notifications().empty());
  // Held, the thumb ignores the value set from outside.
  Slider()->SetValue(10);
  EXPECT_EQ(Slider()->GetValue(), 50);
  Send(UIEVENT_MOUSEMOVE, 43);  // (43 - 5) * 100 / 190 = 20
  EXPECT_EQ(Slider()->GetValue(), 20);
  EXPECT_EQ(Slider()->GetThumbState(), CSliderUI::kThumbCaptured | CSliderUI::kThumbHot);
  Send(UIEVENT_BUTTONUP, 196);
  EXPECT_EQ(Slider()->GetValue(), 100);
  EXPECT_EQ(Slider()->GetThumbState() & CSliderUI::kThumbCaptured, 0u);
  EXPECT_EQ(Notifications(), (std::vector<std::wstring>{L"movevaluechanged", L"valuechanged"}));
  // A release at the same value still tells.
  Send(UIEVENT_BUTTONUP, 199);
  EXPECT_EQ(Notifications().size(), 3u);
  Send(UIEVENT_MOUSELEAVE, 0);
  EXPECT_EQ(Slider()->GetThumbState(), 0u);
}

TEST_F(SliderWindowTest, TheValueStaysWithinTheRangeWhateverTheMouseSays) {
  Open(L"max=\"10\" step=\"6\"");
  // Near the right end the step lands on 12, past the maximum.
  Send(UIEVENT_BUTTONDOWN, 100);
  EXPECT_EQ(Slider()->GetValue(), 6);
  Send(UIEVENT_MOUSEMOVE, 190);
  EXPECT_EQ(Slider()->GetValue(), 6);
  Send(UIEVENT_BUTTONUP, 190);
  EXPECT_EQ(Slider()->GetValue(), 6);
  EXPECT_TRUE(Notifications().empty());
  // Past right - half it is the maximum itself.
  Send(UIEVENT_BUTTONUP, 199);
  EXPECT_EQ(Slider()->GetValue(), 10);
}

TEST_F(SliderWindowTest, TheWheelStepsAndAlwaysTells) {
  Open(L"value=\"95\" step=\"5\"");
  Send(UIEVENT_SCROLLWHEEL, 0, MAKEWPARAM(SB_LINEUP, 120));
  EXPECT_EQ(Slider()->GetValue(), 100);
  Send(UIEVENT_SCROLLWHEEL, 0, MAKEWPARAM(SB_LINEUP, 120));  // at the maximum already
  EXPECT_EQ(Slider()->GetValue(), 100);
  Send(UIEVENT_SCROLLWHEEL, 0, MAKEWPARAM(SB_LINEDOWN, 120));
  EXPECT_EQ(Slider()->GetValue(), 95);
  // Held, the wheel changes nothing but still tells.
  Send(UIEVENT_BUTTONDOWN, 4);
  EXPECT_EQ(Slider()->GetValue(), 0);
  Send(UIEVENT_SCROLLWHEEL, 0, MAKEWPARAM(SB_LINEUP, 120));
  EXPECT_EQ(Slider()->GetValue(), 0);
  EXPECT_EQ(Notifications().size(), 4u);
  // Disabled, a captured and hot slider lets go of both.
  Send(UIEVENT_MOUSEMOVE, 3);
  ASSERT_EQ(Slider()->GetThumbState(), CSliderUI::kThumbCaptured | CSliderUI::kThumbHot);
  Slider()->SetEnabled(false);
  EXPECT_EQ(Slider()->GetThumbState(), 0u);
  Send(UIEVENT_SCROLLWHEEL, 0, MAKEWPARAM(SB_LINEUP, 120));
  Send(UIEVENT_BUTTONDOWN, 100);
  EXPECT_EQ(Slider()->GetValue(), 0);
  EXPECT_EQ(Notifications().size(), 4u);
}

TEST_F(SliderWindowTest, MarkupKeepsTheValueWithinTheRange) {
  struct Case {
    const wchar_t* attributes;
    int min;
    int max;
    int value;
  };
  const Case cases[] = {
      {L"value=\"80\" max=\"50\"", 0, 50, 50},
      {L"max=\"50\" value=\"80\"", 0, 50, 0},
      {L"max=\"-5\" min=\"-10\"", -10, -5, -5},
      {L"value=\"30\" min=\"40\"", 40, 100, 40},
  };
  for (const Case& c : cases) {
    Open(c.attributes);
    EXPECT_EQ(Slider()->GetMinValue(), c.min) << c.attributes;
    EXPECT_EQ(Slider()->GetMaxValue(), c.max) << c.attributes;
    EXPECT_EQ(Slider()->GetValue(), c.value) << c.attributes;
  }
}

TEST_F(SliderWindowTest, BarAndThumbArePaintedByState) {
  ScopedTempFolder dir;
  ASSERT_TRUE(WriteBandBitmap(dir.path().string() + "/thumb.bmp", 10, 10, {0xFF0000}));
  ASSERT_TRUE(WriteBandBitmap(dir.path().string() + "/hot.bmp", 10, 10, {0x00FF00}));
  ASSERT_TRUE(WriteBandBitmap(dir.path().string() + "/pushed.bmp", 10, 10, {0xFFFF00}));
  CPaintManagerUI::SetResourcePath((dir.path().wstring() + L"/").c_str());
  Open(
      L"value=\"50\" forecolor=\"#FF0000FF\" thumbimage=\"thumb.bmp\" thumbhotimage=\"hot.bmp\" "
      L"thumbpushedimage=\"pushed.bmp\"");
  Paint();
  // The bar is filled to 100; the thumb covers 95..105 x 5..15.
  EXPECT_EQ(canvas_.Pixel(50, 10), kBlue);
  EXPECT_EQ(canvas_.Pixel(97, 2), kBlue);
  EXPECT_EQ(canvas_.Pixel(150, 10), kWhite);
  EXPECT_EQ(canvas_.Pixel(94, 10), kBlue);
  EXPECT_EQ(canvas_.Pixel(95, 5), kRed);
  EXPECT_EQ(canvas_.Pixel(104, 14), kRed);
  EXPECT_EQ(canvas_.Pixel(105, 10), kWhite);
  Send(UIEVENT_MOUSEMOVE, 100);
  Paint();
  EXPECT_EQ(canvas_.Pixel(100, 10), kGreen);
  Send(UIEVENT_BUTTONDOWN, 100);
  Paint();
  EXPECT_EQ(canvas_.Pixel(100, 10), kYellow);
  // The thumb follows the value.
  Send(UIEVENT_BUTTONUP, 4);
  Send(UIEVENT_MOUSELEAVE, 0);
  Paint();
  EXPECT_EQ(canvas_.Pixel(3, 10), kRed);
  EXPECT_EQ(canvas_.Pixel(100, 10), kWhite);
}

// At 150 % the thumb covers exactly the pixels computed for it, wherever the value puts it:
// 142 and 7 are pixels that no whole markup value scales to.
TEST_F(SliderWindowTest, TheThumbLandsOnItsPixelsAtOneAndAHalfScale) {
  ScopedTempFolder dir;
  ASSERT_TRUE(WriteBandBitmap(dir.path().string() + "/thumb@150.bmp", 15, 15, {0xFF0000}));
  ASSERT_TRUE(WriteBandBitmap(dir.path().string() + "/hot@150.bmp", 15, 15, {0x00FF00}));
  CPaintManagerUI::SetResourcePath((dir.path().wstring() + L"/").c_str());
  Open(L"thumbimage=\"thumb.bmp\" thumbhotimage=\"hot.bmp\"", 144);
  struct Case {
    int value;
    RECT thumb;
  };
  // A 300 x 30 track with a 15 x 15 thumb: left = value * 285 / 100, top = 7.
  const Case cases[] = {{50, {142, 7, 157, 22}}, {0, {0, 7, 15, 22}}, {33, {94, 7, 109, 22}}};
  for (const Case& c : cases) {
    Slider()->SetValue(c.value);
    const RECT& want = c.thumb;
    const RECT computed = Slider()->ComputeThumbRect();
    ExpectRect(computed, want.left, want.top, want.right, want.bottom);
    Paint();
    const DibCanvas::Extent thumb = canvas_.ExtentOf(kRed);
    ExpectRect(thumb.bounds, want.left, want.top, want.right, want.bottom);
    EXPECT_EQ(thumb.count, 15 * 15) << c.value;
  }
  // The hot image takes the same place.
  Send(UIEVENT_MOUSEMOVE, 100);
  ASSERT_EQ(Slider()->GetThumbState(), CSliderUI::kThumbHot);
  Paint();
  const DibCanvas::Extent hot = canvas_.ExtentOf(kGreen);
  ExpectRect(hot.bounds, 94, 7, 109, 22);
  EXPECT_EQ(hot.count, 15 * 15);
}

}  // namespace
}  // namespace uifw
