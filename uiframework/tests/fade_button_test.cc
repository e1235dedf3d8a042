// Tests of CFadeButtonUI: entering and leaving cross-fade the normal and hot images tick by
// tick, and the state image ignores the hot bit.
#include "uiframework/control/fade_button.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/core/control_factory.h"
#include "uiframework/tests/cell_bitmap.h"
#include "uiframework/tests/control_events.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/timer_ticks.h"

namespace uifw {
namespace {

// Drives a real CFadeButtonUI inside a small markup window and judges it by one pixel painted at
// its centre. Each fixture test calls Open first, which builds the window and finds the button;
// mouse messages or direct events then start a fade, Tick advances it by one timer, and Paint
// reads the colour on a freshly whitened canvas. The images are single-colour bitmaps written to a
// temporary folder, so a colour tells which image was drawn and a mixture tells how far the fade
// has come. The last test needs no window and checks how the control is created and identified.
constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kBlue = 0xFF0000FF;
constexpr DWORD kGreen = 0xFF00FF00;
constexpr DWORD kYellow = 0xFFFFFF00;

class FadeButtonTest : public ::testing::Test {
 protected:
  // The resource path has to point at the folder before a window loads an image by its bare name.
  // EXPECT is used because gtest's ASSERT macros return from the function, which a constructor
  // does not allow.
  FadeButtonTest() : canvas_(100, 100) {
    CPaintManagerUI::SetResourcePath((dir_.path().wstring() + L"/").c_str());
    const struct {
      const char* name;
      DWORD rgb;
    } files[] = {{"red.bmp", 0xFF0000},
                 {"blue.bmp", 0x0000FF},
                 {"green.bmp", 0x00FF00},
                 {"yellow.bmp", 0xFFFF00}};
    for (const auto& file : files) {
      EXPECT_TRUE(WriteBandBitmap(dir_.path().string() + "/" + file.name, 8, 8, {file.rgb}));
    }
  }
  // The path is static and outlives the fixture, so it is reset before dir_ is destroyed.
  ~FadeButtonTest() override { CPaintManagerUI::SetResourcePath(L""); }

  // Calling it again replaces the window, and button_ with it: the pointer belongs to the window
  // and must not be kept across calls. The result goes into button_ because ASSERT macros need a
  // void function.
  void Open(const std::wstring& attributes =
                L"normalimage=\"red.bmp\" hotimage=\"blue.bmp\" pushedimage=\"yellow.bmp\"") {
    // The button covers the left 40 pixels, so (20, 20) is inside it and (80, 80) outside.
    window_ = std::make_unique<MarkupWindow>(
        L"<Window><HorizontalLayout><FadeButton name=\"b\" width=\"40\" height=\"40\" " +
        attributes + L"/><Control/></HorizontalLayout></Window>");
    ASSERT_TRUE(window_->Open(100, 100));
    window_->Layout(100, 100);
    button_ = window_->Find<CFadeButtonUI>(L"b");
    ASSERT_NE(button_, nullptr);
  }
  // The colour painted in the middle of the button.
  DWORD Paint() {
    // Without the white fill, a half-transparent image would blend with the previous picture, and
    // the sums in ExpectCrossFade would not hold.
    canvas_.Fill(kWhite);
    button_->Paint(canvas_.dc(), button_->GetPos(), nullptr);
    return canvas_.Pixel(20, 20);
  }
  void MoveMouse(int x, int y) {
    SendMessageW(window_->GetHWND(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  }
  void Tick() { ASSERT_TRUE(DispatchNextTimer(window_->GetHWND())); }
  void RunFade() {
    // One tick more than there are frames, because the first tick shows the starting step and the
    // last one ends the fade.
    for (int i = 0; i <= CFadeButtonUI::kFadeFrames; ++i) Tick();
  }
  bool FadingIn() { return button_->IsAnimationRunning(CFadeButtonUI::kFadeInId); }
  bool FadingOut() { return button_->IsAnimationRunning(CFadeButtonUI::kFadeOutId); }

  ScopedTempFolder dir_;
  DibCanvas canvas_;
  std::unique_ptr<MarkupWindow> window_;
  CFadeButtonUI* button_ = nullptr;
};

// Red over white at 255 - alpha, then blue over that at alpha, each channel within 3.
void ExpectCrossFade(DWORD pixel, int alpha) {
  // Worked for alpha 34: red covers 221/255, leaving 34 of the white in green and blue. Blue then
  // covers 34/255, giving r = 221, g = 29 and b = 63.
  const double red = (255 - alpha) / 255.0;
  const double blue = alpha / 255.0;
  const double g_after_red = 255 * (1 - red);
  const int r = static_cast<int>(255 * (1 - blue) + 0.5);
  const int g = static_cast<int>(g_after_red * (1 - blue) + 0.5);
  const int b = static_cast<int>(g_after_red * (1 - blue) + 255 * blue + 0.5);
  EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), r, 3) << alpha;
  EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), g, 3) << alpha;
  EXPECT_NEAR(static_cast<int>(pixel & 0xFF), b, 3) << alpha;
}

TEST_F(FadeButtonTest, EnteringFadesFromTheNormalToTheHotImage) {
  Open();
  EXPECT_EQ(Paint(), kRed);
  MoveMouse(20, 20);
  ASSERT_TRUE(FadingIn());
  EXPECT_EQ(button_->GetButtonState() & ButtonStateHot, 0u) << "the enter stops at the fade";
  EXPECT_EQ(button_->GetFadeAlpha(), 0);
  EXPECT_EQ(Paint(), kRed);

  // The first tick shows 10, and from then on alpha is 255 * frame / 30 rounded down: 8, 17, 25,
  // 34 for frames 1 to 4.
  const int alphas[] = {10, 8, 17, 25, 34};
  for (int alpha : alphas) {
    Tick();
    EXPECT_EQ(button_->GetFadeAlpha(), alpha);
    ExpectCrossFade(Paint(), alpha);
  }
  // These 25 ticks follow the five above, so the thirtieth tick shows frame 29: 255 * 29 / 30 =
  // 246.5, cut to 246.
  for (int frame = 5; frame < CFadeButtonUI::kFadeFrames; ++frame) Tick();
  EXPECT_EQ(button_->GetFadeAlpha(), 246);  // frame 29 of 30
  Tick();
  EXPECT_FALSE(FadingIn());
  EXPECT_EQ(Paint(), kBlue);
  EXPECT_FALSE(DispatchNextTimer(window_->GetHWND(), 40));
}

TEST_F(FadeButtonTest, LeavingDuringAFadeInFadesBack) {
  Open();
  MoveMouse(20, 20);
  Tick();
  Tick();
  MoveMouse(80, 80);
  EXPECT_FALSE(FadingIn());
  ASSERT_TRUE(FadingOut());
  // The two ticks had brought alpha to 8; leaving starts a new count from 0 instead of running
  // that one backwards.
  EXPECT_EQ(button_->GetFadeAlpha(), 0);
  // The hot image fades out from full, the normal one in from nothing.
  EXPECT_EQ(Paint(), kBlue);
  RunFade();
  EXPECT_FALSE(FadingOut());
  EXPECT_EQ(Paint(), kRed);
}

TEST_F(FadeButtonTest, SecondEnterDuringTheFadeReachesTheButton) {
  Open();
  ControlEvent enter = MouseEvent(UIEVENT_MOUSEENTER, POINT{20, 20});
  button_->Event(enter);
  EXPECT_EQ(button_->GetButtonState() & ButtonStateHot, 0u);
  // The same event again, now with the fade running: it gets through and sets the hot bit, and the
  // fade goes on.
  button_->Event(enter);
  EXPECT_NE(button_->GetButtonState() & ButtonStateHot, 0u);
  EXPECT_TRUE(FadingIn());
}

TEST_F(FadeButtonTest, DisabledButtonDoesNotFade) {
  Open();
  button_->SetEnabled(false);
  MoveMouse(20, 20);
  EXPECT_FALSE(FadingIn());
  EXPECT_EQ(Paint(), kRed) << "no disabled image: the last image";
}

// Each row opens a new window, so no state carries over. A hot bit alone leaves the normal image,
// or bare white if there is none; a pushed image that can't be loaded falls back to the normal
// one.
TEST_F(FadeButtonTest, StateImageLooksOnlyAtDisabledPushedAndFocusedBits) {
  struct Case {
    const wchar_t* attributes;
    UINT state;
    bool enabled;
    DWORD expected;
  } cases[] = {
      {L"normalimage=\"red.bmp\" hotimage=\"blue.bmp\"", ButtonStateHot, true, kRed},
      {L"normalimage=\"red.bmp\" pushedimage=\"yellow.bmp\"", ButtonStatePushed, true, kYellow},
      {L"normalimage=\"red.bmp\" disabledimage=\"green.bmp\"", 0, false, kGreen},
      {L"normalimage=\"red.bmp\" pushedimage=\"missing.bmp\"", ButtonStatePushed, true, kRed},
      {L"hotimage=\"blue.bmp\"", ButtonStateHot, true, kWhite},
      {L"pushedimage=\"yellow.bmp\"", ButtonStatePushed, true, kYellow},
  };
  for (const Case& c : cases) {
    Open(c.attributes);
    button_->SetEnabled(c.enabled);
    // Set last, so the row's bits are in force when painting. The green row passes 0 and depends
    // on the enabled flag alone.
    button_->SetButtonState(c.state);
    EXPECT_EQ(Paint(), c.expected) << c.attributes;
  }
}

TEST(FadeButtonIdentityTest, FactoryKeyClassAndCaseSensitiveInterface) {
  std::unique_ptr<CControlUI> control(
      CControlFactory::GetInstance()->CreateControl(L"CFadeButtonUI"));
  ASSERT_NE(control, nullptr);
  EXPECT_STREQ(control->GetClass(), L"FadeButtonUI");
  EXPECT_EQ(control->GetInterface(L"FadeButton"), control.get());
  EXPECT_EQ(control->GetInterface(L"fadebutton"), nullptr);
  // The button interface is answered too, so code that looks for a plain button also finds this
  // one.
  EXPECT_EQ(control->GetInterface(L"Button"), control.get());
}

}  // namespace
}  // namespace uifw
