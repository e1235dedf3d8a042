// Tests of CColorPaletteUI: its keys, the colours rendered into its bitmap and painted into
// place, and presses and drags that move the thumbs and pick the colour.
#include "uiframework/control/color_palette.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/tests/cell_bitmap.h"
#include "uiframework/tests/control_events.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"

namespace uifw {
namespace {

constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kGreen = 0xFF00FF00;
// Hue 180 at full saturation and half lightness: blue comes out as 0.99999994 and truncates.
constexpr DWORD kStartColour = 0xFF00FFFE;

void ExpectNear(DWORD got, DWORD expected, int tolerance, const char* where) {
  for (int shift : {24, 16, 8, 0}) {
    const int g = static_cast<int>((got >> shift) & 0xFF);
    const int e = static_cast<int>((expected >> shift) & 0xFF);
    EXPECT_LE(std::abs(g - e), tolerance)
        << where << std::hex << " got " << got << " expected " << expected;
  }
}

TEST(ColorPaletteTest, StartsAtHue180AndTakesItsKeysExactly) {
  CColorPaletteUI palette;
  EXPECT_EQ(palette.GetSelectedColor(), kStartColour);
  EXPECT_STREQ(palette.GetClass(), L"ColorPaletteUI");
  EXPECT_EQ(palette.GetInterface(L"ColorPalette"), &palette);
  EXPECT_EQ(palette.GetInterface(L"colorpalette"), nullptr);
  EXPECT_EQ(palette.GetInterface(L"Control"), &palette);

  palette.SetAttribute(L"barheight", L"300");
  EXPECT_EQ(palette.GetBarHeight(), 150);
  palette.SetAttribute(L"barheight", L"-4");
  EXPECT_EQ(palette.GetBarHeight(), -4);
  palette.SetAttribute(L"palletheight", L"5000");
  EXPECT_EQ(palette.GetPaletteHeight(), 5000);
  palette.SetAttribute(L"PalletHeight", L"7");
  EXPECT_EQ(palette.GetPaletteHeight(), 5000);
  EXPECT_STREQ(palette.GetCustomAttribute(L"PalletHeight"), L"7");
  palette.SetAttribute(L"thumbimage", L"thumb.png");
  EXPECT_STREQ(palette.GetThumbImage(), L"thumb.png");
  // Without a window there is no bitmap, and building it does nothing.
  palette.SetPos(RECT{0, 0, 360, 220}, false);
  EXPECT_EQ(palette.GetBitmapPixel(0, 100), 0u);
}

class ColorPaletteWindowTest : public ::testing::Test {
 protected:
  ColorPaletteWindowTest() : canvas_(360, 220) {}
  ~ColorPaletteWindowTest() override { CPaintManagerUI::SetResourcePath(L""); }

  void Open(const wchar_t* attributes = L"") {
    window_ = std::make_unique<MarkupWindow>(
        std::wstring(L"<Window><VerticalLayout><ColorPalette name=\"p\" ") + attributes +
        L"/></VerticalLayout></Window>");
    ASSERT_TRUE(window_->Open(360, 220));
    window_->Layout(360, 220);
    palette_ = window_->Find<CColorPaletteUI>(L"p");
    ASSERT_NE(palette_, nullptr);
  }
  void Paint() {
    canvas_.Fill(0);
    palette_->Paint(canvas_.dc(), palette_->GetPos(), nullptr);
  }
  void Mouse(int type, int x, int y) {
    ControlEvent event = MouseEvent(type, POINT{x, y});
    palette_->Event(event);
  }

  DibCanvas canvas_;
  std::unique_ptr<MarkupWindow> window_;
  CColorPaletteUI* palette_ = nullptr;
};

TEST_F(ColorPaletteWindowTest, BitmapHoldsHueAcrossLightnessDownAndTheSaturationBar) {
  Open();
  struct Case {
    int x;
    int y;
    DWORD colour;
  };
  const Case cases[] = {
      {0, 100, kRed},        // hue 0 at half lightness
      {120, 100, kGreen},    // hue 120
      {0, 200, 0xFF010000},  // black is kept as red 1
      {359, 200, 0xFF010000},
      {0, 210, 0xFF7F7F7F},  // the bar: no saturation at half lightness is grey
      {0, 0, 0},             // never written
      {0, 205, 0},
      {360, 100, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(palette_->GetBitmapPixel(c.x, c.y), c.colour) << c.x << "," << c.y;
  }
  // The top row is nearly white, every written pixel opaque.
  ExpectNear(palette_->GetBitmapPixel(200, 1), 0xFFFFFFFF, 3, "top row");
  ExpectNear(palette_->GetBitmapPixel(199, 219), kStartColour, 3, "bar end");
}

TEST_F(ColorPaletteWindowTest, PaintsThePaletteOverTheBackgroundAndTheBarAtTheBottom) {
  ScopedTempFolder dir;
  ASSERT_TRUE(WriteBandBitmap(dir.path().string() + "/uifw_palette_thumb.bmp", 8, 8, {0xFF00FF}));
  Open(L"bkcolor=\"#FF0000FF\" thumbimage=\"uifw_palette_thumb.bmp\"");
  CPaintManagerUI::SetResourcePath((dir.path().wstring() + L"/").c_str());
  Paint();
  // Rows 1 to 200 of the bitmap fill the palette's 200 rows one to one.
  EXPECT_EQ(canvas_.Pixel(0, 99), kRed);
  EXPECT_EQ(canvas_.Pixel(120, 99), kGreen);
  EXPECT_EQ(canvas_.Pixel(300, 199), 0xFF010000u);
  // Between palette and bar the background colour is not painted: nothing is there.
  EXPECT_EQ(canvas_.Pixel(100, 205), 0u);
  // The 200 bar steps are stretched over the 360 columns of the bottom 10 rows.
  ExpectNear(canvas_.Pixel(1, 215), 0xFF808080, 3, "bar start");
  ExpectNear(canvas_.Pixel(350, 215), kStartColour, 4, "bar end");
  // The 8 x 8 thumbs: the palette's at hue 180 and lightness 100, the bar's at full saturation.
  for (const POINT pt : {POINT{176, 96}, POINT{183, 103}, POINT{356, 211}, POINT{359, 218}}) {
    EXPECT_EQ(canvas_.Pixel(pt.x, pt.y), 0xFFFF00FFu) << pt.x << "," << pt.y;
  }
  for (const POINT pt : {POINT{175, 100}, POINT{184, 100}, POINT{355, 215}, POINT{357, 219}}) {
    EXPECT_NE(canvas_.Pixel(pt.x, pt.y), 0xFFFF00FFu) << pt.x << "," << pt.y;
  }
}

TEST_F(ColorPaletteWindowTest, PressAndDragInThePaletteMoveItsThumbAndPickTheColour) {
  Open();
  EXPECT_EQ(palette_->GetPaletteThumbPoint().x, 180);
  EXPECT_EQ(palette_->GetPaletteThumbPoint().y, 100);
  Mouse(UIEVENT_BUTTONDOWN, 90, 50);
  EXPECT_EQ(palette_->GetHue(), 90);
  EXPECT_EQ(palette_->GetLightness(), 150);
  EXPECT_EQ(palette_->GetPaletteThumbPoint().x, 90);
  EXPECT_EQ(palette_->GetPaletteThumbPoint().y, 50);
  // The bar follows the new hue and lightness.
  ExpectNear(palette_->GetBitmapPixel(0, 210), 0xFFBFBFBF, 1, "bar after press");

  Mouse(UIEVENT_MOUSEMOVE, 0, 100);
  EXPECT_EQ(palette_->GetHue(), 0);
  EXPECT_EQ(palette_->GetLightness(), 100);
  EXPECT_EQ(palette_->GetSelectedColor(), kRed);
  // Outside the palette the drag stops updating it.
  Mouse(UIEVENT_MOUSEMOVE, 100, 215);
  EXPECT_EQ(palette_->GetHue(), 0);
  EXPECT_EQ(palette_->GetPaletteThumbPoint().y, 100);
  // Its edges still count: the thumb stops at them.
  Mouse(UIEVENT_MOUSEMOVE, 360, 200);
  EXPECT_EQ(palette_->GetHue(), 360);
  EXPECT_EQ(palette_->GetLightness(), 0);
  EXPECT_EQ(palette_->GetPaletteThumbPoint().x, 360);

  Mouse(UIEVENT_BUTTONUP, 360, 200);
  ASSERT_EQ(window_->notifications.size(), 1u);
  EXPECT_EQ(window_->notifications[0].type, L"colorchanged");
  EXPECT_EQ(window_->notifications[0].wParam, palette_->GetSelectedColor());
  // Released, moves change nothing.
  Mouse(UIEVENT_MOUSEMOVE, 10, 10);
  EXPECT_EQ(palette_->GetHue(), 360);
}

TEST_F(ColorPaletteWindowTest, DraggingInTheBarSetsSaturationClampedAtItsEnds) {
  Open();
  Mouse(UIEVENT_BUTTONDOWN, 0, 215);
  EXPECT_EQ(palette_->GetSaturation(), 0);
  // The palette turns grey.
  EXPECT_EQ(palette_->GetBitmapPixel(0, 100), 0xFF7F7F7Fu);
  EXPECT_EQ(palette_->GetBitmapPixel(200, 100), 0xFF7F7F7Fu);
  Mouse(UIEVENT_MOUSEMOVE, 180, 20);
  EXPECT_EQ(palette_->GetSaturation(), 100);
  EXPECT_EQ(palette_->GetHue(), 180);
  Mouse(UIEVENT_MOUSEMOVE, -50, 215);
  EXPECT_EQ(palette_->GetSaturation(), 0);
  Mouse(UIEVENT_MOUSEMOVE, 1000, 215);
  EXPECT_EQ(palette_->GetSaturation(), 200);
  // The bar's thumb follows: painted at the right end.
  Paint();
  EXPECT_EQ(palette_->GetSelectedColor(), kStartColour);
}

TEST_F(ColorPaletteWindowTest, APressWherePaletteAndBarOverlapSetsBothAndStaysInTheBar) {
  Open(L"palletheight=\"220\" barheight=\"20\"");
  Mouse(UIEVENT_BUTTONDOWN, 90, 210);
  EXPECT_EQ(palette_->GetHue(), 90);
  EXPECT_EQ(palette_->GetLightness(), 200 - 210 * 200 / 220);
  EXPECT_EQ(palette_->GetSaturation(), 50);
  // A drag now moves the saturation only.
  Mouse(UIEVENT_MOUSEMOVE, 180, 100);
  EXPECT_EQ(palette_->GetSaturation(), 100);
  EXPECT_EQ(palette_->GetHue(), 90);
}

TEST_F(ColorPaletteWindowTest, ReleaseNotifiesWhileEnabledEvenWithoutAPress) {
  Open();
  Mouse(UIEVENT_BUTTONUP, 5, 5);
  EXPECT_EQ(window_->NotificationTypes(), std::vector<std::wstring>{L"colorchanged"});
  EXPECT_EQ(window_->notifications[0].wParam, kStartColour);
  palette_->SetEnabled(false);
  Mouse(UIEVENT_BUTTONDOWN, 90, 50);
  EXPECT_EQ(palette_->GetHue(), 90);  // presses are not checked
  Mouse(UIEVENT_BUTTONUP, 90, 50);
  EXPECT_EQ(window_->notifications.size(), 1u);
}

}  // namespace
}  // namespace uifw
