// Tests of CShadowUI: setting limits, computed pixels and the window that follows its host.
#include "uiframework/core/shadow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "uiframework/core/paint_manager.h"
#include "uiframework/tests/window_fixture.h"

namespace uifw {
namespace {

// Checks a shadow at three levels: the setters and their limits, the pixels computed for a small
// host, and the real window kept around a host window. The pixel tests hand the shadow a plain
// memory buffer, so exact alpha values can be compared without reading the screen. In the window
// tests the shadow is switched on before the root control is attached, and from then on it reacts
// to what happens to the host: showing, painting, moving, sizing, minimising and destruction. With
// size 9, the window expected there is the host's rectangle widened by 9 pixels on each side.
TEST(ShadowTest, SettersRefuseValuesOutOfRange) {
  struct Case {
    // Lambdas that capture nothing convert to plain function pointers, so setters with different
    // parameters fit one table.
    bool (*set)(CShadowUI&);
    bool accepted;
  };
  const Case cases[] = {
      {[](CShadowUI& s) { return s.SetSize(100); }, true},
      {[](CShadowUI& s) { return s.SetSize(-100); }, true},
      {[](CShadowUI& s) { return s.SetSize(101); }, false},
      {[](CShadowUI& s) { return s.SetSize(-101); }, false},
      {[](CShadowUI& s) { return s.SetSharpness(100); }, true},
      {[](CShadowUI& s) { return s.SetSharpness(101); }, false},
      {[](CShadowUI& s) { return s.SetDarkness(255); }, true},
      {[](CShadowUI& s) { return s.SetDarkness(256); }, false},
      {[](CShadowUI& s) { return s.SetPosition(-100, 100); }, true},
      {[](CShadowUI& s) { return s.SetPosition(0, -101); }, false},
      {[](CShadowUI& s) { return s.SetPosition(101, 0); }, false},
      {[](CShadowUI& s) { return s.SetImage(nullptr); }, false},
      {[](CShadowUI& s) {
         return s.SetShadowCorner({0, 0, 0, -1});
       },
       false},
      {[](CShadowUI& s) {
         return s.SetShadowRect({-1, 0, 0, 0});
       },
       false},
      {[](CShadowUI& s) {
         return s.SetShadowRect({1, 2, 3, 4});
       },
       true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    CShadowUI shadow;
    EXPECT_EQ(cases[i].set(shadow), cases[i].accepted) << "case " << i;
  }
  CShadowUI shadow;
  shadow.SetSize(7);
  EXPECT_FALSE(shadow.SetSize(120));
  EXPECT_EQ(shadow.GetSize(), 7);  // a refused value changes nothing
  EXPECT_FALSE(shadow.IsImageMode());
  EXPECT_TRUE(shadow.SetImage(L"shadow.png"));
  EXPECT_TRUE(shadow.IsImageMode());
}

TEST(ShadowTest, WindowClassIsRegisteredOnce) {
  CPaintManagerUI manager;  // registers the class
  EXPECT_FALSE(CShadowUI::Initialize(nullptr));
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"VorrelShadowWnd", &wc));
  // The window class itself has just the default procedure; the shadow follows its host through
  // the host's procedure, which it replaces.
  EXPECT_EQ(wc.lpfnWndProc, &DefWindowProcW);
}

TEST(ShadowTest, CopyCarriesTheSettingsOfTheMode) {
  CShadowUI computed;
  computed.ShowShadow(true);
  computed.SetSize(-5);
  computed.SetDarkness(90);
  CShadowUI target;
  EXPECT_TRUE(computed.CopyShadow(&target));
  EXPECT_EQ(target.GetSize(), -5);
  EXPECT_TRUE(target.IsShowShadow());
  EXPECT_FALSE(target.IsImageMode());

  CShadowUI image;
  image.SetImage(L"bk\\shadow.png");
  image.SetShadowCorner({3, 3, 3, 3});
  image.SetShadowRect({9, 9, 9, 9});
  CShadowUI image_target;
  image.CopyShadow(&image_target);
  EXPECT_TRUE(image_target.IsImageMode());
  EXPECT_EQ(image_target.GetImage(), CUIString(L"bk\\shadow.png"));
  EXPECT_EQ(image_target.GetShadowCorner().left, 3);
  EXPECT_EQ(image_target.GetShadowRect().left, 0);  // the extent is not copied
}

// The computed shadow of a 40x30 host, read top-down.
class ShadowPixelsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(host_.CreateAt(0, 0, 40, 30), nullptr); }
  void TearDown() override { DestroyWindow(host_.GetHWND()); }

  // The size is added on both sides, so 9 gives 58 x 48 and -4 gives 32 x 22. The buffer is zeroed
  // and must hold that many pixels before MakeShadow writes into it.
  void Make(CShadowUI& shadow) {
    int size = shadow.GetSize();
    width_ = 40 + 2 * size;
    height_ = 30 + 2 * size;
    pixels_.assign(static_cast<size_t>(width_) * height_, 0);
    RECT host = {0, 0, 40, 30};
    shadow.MakeShadow(pixels_.data(), host_.GetHWND(), host);
  }
  // Rows are stored bottom-up, as in a DIB with positive height, so y is flipped: with height 48,
  // y 0 reads row 47.
  uint32_t At(int x, int y) const { return pixels_[(height_ - 1 - y) * width_ + x]; }

  TestWindow host_;
  std::vector<uint32_t> pixels_;
  int width_ = 0;
  int height_ = 0;
};

TEST_F(ShadowPixelsTest, SoftEdgeFallsOffWithDistanceAndTheHostShowsThrough) {
  CShadowUI shadow;
  shadow.SetSize(9);
  shadow.SetSharpness(5);
  shadow.SetDarkness(150);
  Make(shadow);
  struct Case {
    int x;
    int y;
    // The top byte is alpha: 0x96 is 150 and 0x7D is 125. The colour bytes are 0 because the
    // shadow is black here.
    uint32_t expected;
  };
  // The host sits at 9,9 .. 49,39. The kernel keeps alpha 150 closer than 4 pixels, then falls
  // by 150/6 a pixel and is gone beyond 9.
  const Case cases[] = {
      {8, 20, 0x96000000},   // 1 pixel left of the host
      {4, 20, 0x7D000000},   // 5 pixels: (1 - 1/6) * 150 = 125
      {0, 20, 0x18000000},   // 9 pixels: 25 less a rounding error, truncated
      {20, 0, 0x18000000},   // 9 pixels above
      {20, 20, 0x00000000},  // the host's own area
      {9, 9, 0x00000000},    // the host's corner
      {0, 0, 0x00000000},    // more than 9 pixels from the corner
      {57, 47, 0x00000000},  // the far corner
  };
  for (const Case& c : cases) {
    EXPECT_EQ(At(c.x, c.y), c.expected) << c.x << "," << c.y;
  }
}

TEST_F(ShadowPixelsTest, ColourIsPremultipliedAndOffsetsMoveTheCutOut) {
  CShadowUI shadow;
  shadow.SetSize(9);
  // Red sits in bits 16 to 23, not in the low byte as in a COLORREF.
  shadow.SetColor(0x00FF0000);  // red
  shadow.SetPosition(2, 3);
  Make(shadow);
  // The window moves by the offsets, so the host sits at 7,6 in the shadow's bitmap: its area
  // is cut out there, and the solid shadow shows beyond its right edge.
  EXPECT_EQ(At(6, 20), 0x96960000u);
  // Alpha 150 scales the red of 255 to 150 as well, which makes both bytes 0x96 in the shadow. The
  // host starts at 9 - 2 = 7 and is 40 wide, so x 7 to 46 is cut out.
  EXPECT_EQ(At(7, 20), 0u);
  EXPECT_EQ(At(46, 20), 0u);
  EXPECT_EQ(At(47, 20), 0x96960000u);
  EXPECT_EQ(At(20, 5), 0x96960000u);
  EXPECT_EQ(At(20, 6), 0u);
}

TEST_F(ShadowPixelsTest, SharpnessAboveTheSizeErodesTheShape) {
  CShadowUI shadow;
  shadow.SetSize(2);
  shadow.SetSharpness(6);
  shadow.SetDarkness(120);
  Make(shadow);
  // Eroded by 4 and blurred over 6: a pixel just outside the host is faint, not dark.
  EXPECT_GT(At(1, 17), 0u);
  // The shift leaves the alpha, to compare with the darkness of 120.
  EXPECT_LT(At(1, 17) >> 24, 120u);
  EXPECT_EQ(At(20, 17), 0u);
}

TEST_F(ShadowPixelsTest, NegativeSizeStaysInsideTheBitmap) {
  CShadowUI shadow;
  shadow.SetSize(-4);
  shadow.SetSharpness(3);
  // A buffer of 704 pixels is smaller than the host's 1200, so loops that ran over the host's size
  // would leave it.
  Make(shadow);  // 32 x 22: every write must land inside
  EXPECT_EQ(width_, 32);
}

// A host window with a computed shadow of size 9, shown once the host shows.
class ShadowWindowTest : public ::testing::Test {
 protected:
  // At the end of the setup the shadow window exists but is hidden, because the host has not been
  // shown yet.
  void SetUp() override {
    window_ = std::make_unique<TestWindow>();
    ASSERT_NE(window_->CreateAt(100, 100, 200, 100), nullptr);
    shadow()->ShowShadow(true);
    shadow()->SetSize(9);
    window_->Attach(new CControlUI);
  }
  void TearDown() override {
    // Some tests have already destroyed the host or freed its object, so both are checked first.
    if (window_ && IsWindow(window_->GetHWND())) DestroyWindow(window_->GetHWND());
    PumpMessages();
  }

  CShadowUI* shadow() { return window_->pm().GetShadow(); }
  HWND host() { return window_->GetHWND(); }
  RECT ShadowRect() {
    RECT rc = {};
    GetWindowRect(shadow()->GetHWND(), &rc);
    return rc;
  }

  std::unique_ptr<TestWindow> window_;
};

TEST_F(ShadowWindowTest, ShadowWaitsForTheHostToShowAndPaint) {
  ASSERT_NE(shadow()->GetHWND(), nullptr);
  EXPECT_EQ(shadow()->GetStatus(), SS_ENABLED);
  EXPECT_FALSE(IsWindowVisible(shadow()->GetHWND()));
  EXPECT_NE(GetWindowLongW(shadow()->GetHWND(), GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
  // Windows destroys an owned window with its owner and keeps it above the owner.
  EXPECT_EQ(GetWindow(shadow()->GetHWND(), GW_OWNER), host());

  ShowWindow(host(), SW_SHOWNOACTIVATE);
  EXPECT_TRUE(IsWindowVisible(shadow()->GetHWND()));
  EXPECT_EQ(shadow()->GetStatus(), SS_ENABLED | SS_VISABLE | SS_PARENTVISIBLE);
  window_->Paint();
  RECT rc = ShadowRect();
  // The host covers 100,100 to 300,200; 9 pixels more on each side give 91,91 to 309,209.
  EXPECT_EQ(rc.left, 91);
  EXPECT_EQ(rc.top, 91);
  EXPECT_EQ(rc.right, 309);
  EXPECT_EQ(rc.bottom, 209);
}

TEST_F(ShadowWindowTest, ShadowFollowsMovesAndSizes) {
  ShowWindow(host(), SW_SHOWNOACTIVATE);
  window_->Paint();

  SetWindowPos(host(), nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A pure move needs no paint: 300 - 9 = 291 and 200 - 9 = 191.
  EXPECT_EQ(ShadowRect().left, 291);
  EXPECT_EQ(ShadowRect().top, 191);

  // Growing waits for the host's next paint; shrinking updates at once.
  SetWindowPos(host(), nullptr, 0, 0, 300, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Still the old 200 + 18, though the host is 300 wide by now.
  EXPECT_EQ(ShadowRect().right - ShadowRect().left, 218);
  window_->Paint();
  EXPECT_EQ(ShadowRect().right - ShadowRect().left, 318);
  SetWindowPos(host(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(ShadowRect().right - ShadowRect().left, 118);
}

TEST_F(ShadowWindowTest, MinimisingHidesAndRestoringShows) {
  ShowWindow(host(), SW_SHOWNOACTIVATE);
  window_->Paint();
  ShowWindow(host(), SW_MINIMIZE);
  EXPECT_FALSE(IsWindowVisible(shadow()->GetHWND()));
  ShowWindow(host(), SW_RESTORE);
  // Restoring brings the shadow back without a Paint call from the test.
  EXPECT_TRUE(IsWindowVisible(shadow()->GetHWND()));
  ShowWindow(host(), SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(shadow()->GetHWND()));
}

TEST_F(ShadowWindowTest, DisablingHidesAndEnablingShowsAgain) {
  ShowWindow(host(), SW_SHOWNOACTIVATE);
  shadow()->DisableShadow(true);
  EXPECT_FALSE(IsWindowVisible(shadow()->GetHWND()));
  shadow()->DisableShadow(false);
  EXPECT_TRUE(IsWindowVisible(shadow()->GetHWND()));
  // The test has not called Paint, yet the window already has its full width of 200 + 18.
  EXPECT_EQ(ShadowRect().right - ShadowRect().left, 218);
}

TEST_F(ShadowWindowTest, HostDestructionTakesTheShadowWindowAlong) {
  // The handle is read first, because the shadow may no longer hold it once the host is gone.
  HWND shadow_window = shadow()->GetHWND();
  DestroyWindow(host());
  EXPECT_FALSE(IsWindow(shadow_window));
}

TEST_F(ShadowWindowTest, FreedWindowObjectLeavesTheHostWithItsOwnProcedure) {
  HWND host_window = host();
  HWND shadow_window = shadow()->GetHWND();
  ASSERT_EQ(GetWindowLongPtrW(host_window, GWLP_WNDPROC),
            reinterpret_cast<LONG_PTR>(&CShadowUI::ParentProc));
  // Frees the object but not the host window, which lives on and still takes messages. The
  // shadow's procedure must be off the window by then, or the next message would run on freed
  // memory.
  window_.reset();
  EXPECT_EQ(GetWindowLongPtrW(host_window, GWLP_WNDPROC),
            reinterpret_cast<LONG_PTR>(&CWindowWnd::WindowProc));
  EXPECT_FALSE(IsWindow(shadow_window));
  // Nothing reaches the freed objects any more.
  SetWindowPos(host_window, nullptr, 10, 10, 50, 50, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(host_window, SW_SHOWNOACTIVATE);
  EXPECT_TRUE(DestroyWindow(host_window));
}

TEST(ShadowSizeTest, ComputedShadowOfSizeZeroIsNeverDrawn) {
  TestWindow window;
  ASSERT_NE(window.CreateAt(100, 100, 200, 100), nullptr);
  window.pm().GetShadow()->ShowShadow(true);
  window.Attach(new CControlUI);
  ShowWindow(window.GetHWND(), SW_SHOWNOACTIVATE);
  window.Paint();
  RECT rc = {};
  GetWindowRect(window.pm().GetShadow()->GetHWND(), &rc);
  // The shadow window exists, but with nothing to draw it has no width.
  EXPECT_EQ(rc.right - rc.left, 0);
  DestroyWindow(window.GetHWND());
}

TEST(ShadowImageTest, ImageShadowSpansTheExtentAroundTheHost) {
  // The empty wide literal in front makes the joined string wide.
  CPaintManagerUI::SetResourcePath(L"" SKINSHOT_TEST_DATA_DIR);
  TestWindow window;
  ASSERT_NE(window.CreateAt(100, 100, 200, 100), nullptr);
  CShadowUI* shadow = window.pm().GetShadow();
  shadow->ShowShadow(true);
  shadow->SetImage(L"magenta.jpg");
  shadow->SetShadowCorner({2, 2, 2, 2});
  shadow->SetShadowRect({5, 6, 7, 8});
  window.Attach(new CControlUI);
  ShowWindow(window.GetHWND(), SW_SHOWNOACTIVATE);
  window.Paint();
  RECT rc = {};
  GetWindowRect(shadow->GetHWND(), &rc);
  // Each side has its own extent: 100 - 5, 100 - 6, 300 + 7 and 200 + 8.
  EXPECT_EQ(rc.left, 95);
  EXPECT_EQ(rc.top, 94);
  EXPECT_EQ(rc.right, 307);
  EXPECT_EQ(rc.bottom, 208);

  // A missing image leaves the shadow window as it was.
  shadow->SetImage(L"missing.png");
  SetWindowPos(window.GetHWND(), nullptr, 0, 0, 100, 50, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(shadow->GetHWND(), &rc);
  // 212 is 200 + 5 + 7 from the last image; a redrawn shadow would be 100 + 12 = 112 wide.
  EXPECT_EQ(rc.right - rc.left, 212);
  DestroyWindow(window.GetHWND());
  CPaintManagerUI::SetResourcePath(L"");
}

}  // namespace
}  // namespace uifw
