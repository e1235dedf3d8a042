// Tests of CGifAnimUI: frames loaded from the background image step on their own delays as the
// window's timer messages arrive, autosize and autoplay, reloading, and images that load as none.
#include "uiframework/control/gif_anim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/core/control_factory.h"
#include "uiframework/tests/cell_bitmap.h"
#include "uiframework/tests/control_events.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/gif_bytes.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/timer_ticks.h"
#include "uiframework/tests/zip_fixture.h"

namespace uifw {
namespace {

// Plays small generated images through CGifAnimUI and compares frame state and painted pixels. The
// fixture makes a temporary folder the resource path, so a test first writes its file there, then
// opens a window whose markup names it, and then paints onto a white canvas. Frames advance either
// by dispatching the window's real timer messages or by handing the control a timer event
// directly. A pixel that is still white was not painted.
constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kGreen = 0xFF00FF00;
constexpr DWORD kBlue = 0xFF0000FF;

// Red, green and blue frames shown for 100 ms, the default (stored 0) and 50 ms.
std::string ThreeFrameGif() {
  // Each pair is a palette index and a delay in hundredths of a second, so 10 means 100 ms and 5
  // means 50 ms.
  return GifBytes(4, 4, {0xFF0000, 0x00FF00, 0x0000FF}, {{0, 10}, {1, 0}, {2, 5}});
}

class GifAnimTest : public ::testing::Test {
 protected:
  // The path ends in a slash and is set before any window opens, so that bare file names in the
  // markup resolve to the temporary folder.
  GifAnimTest() : canvas_(100, 100) {
    CPaintManagerUI::SetResourcePath((dir_.path().wstring() + L"/").c_str());
  }
  // The resource path is static and outlives the fixture, so it is cleared before the folder goes
  // away.
  ~GifAnimTest() override { CPaintManagerUI::SetResourcePath(L""); }

  void Write(const std::string& name, const std::string& bytes) {
    WriteFileBytes(dir_.path().string() + "/" + name, bytes);
  }
  // Attributes are pasted into the markup as they are. gif_ points into window_, so calling Open
  // again replaces both, and older pointers must not be kept.
  void Open(const std::wstring& attributes) {
    window_ =
        std::make_unique<MarkupWindow>(L"<Window><HorizontalLayout><GifAnim name=\"g\" " +
                                       attributes + L"/><Control/></HorizontalLayout></Window>");
    ASSERT_TRUE(window_->Open(200, 200));
    window_->Layout(200, 200);
    gif_ = window_->Find<CGifAnimUI>(L"g");
    ASSERT_NE(gif_, nullptr);
  }
  // The colour painted at (20, 20), inside a 40 x 40 control.
  DWORD Paint() {
    // Wiping the canvas first keeps an earlier paint from passing for this one.
    canvas_.Fill(kWhite);
    gif_->Paint(canvas_.dc(), gif_->GetPos(), nullptr);
    return canvas_.Pixel(20, 20);
  }
  // KillTimer succeeds only if the timer existed, so asking also stops the animation's timer. Call
  // it only when no further ticks are needed.
  bool TimerRuns() { return window_->GetPaintManager().KillTimer(gif_, CGifAnimUI::kGifTimerId); }

  ScopedTempFolder dir_;
  DibCanvas canvas_;
  std::unique_ptr<MarkupWindow> window_;
  CGifAnimUI* gif_ = nullptr;
};

TEST_F(GifAnimTest, FramesStepOnTheirOwnDelaysAndWrap) {
  Write("anim.gif", ThreeFrameGif());
  Open(L"width=\"40\" height=\"40\" bkimage=\"anim.gif\"");
  EXPECT_EQ(gif_->GetFrameCount(), 3u);
  EXPECT_TRUE(gif_->IsPlaying());
  EXPECT_EQ(gif_->GetCurrentFrame(), 0u);
  // A stored 0 and a frame past the stored values take the default.
  EXPECT_EQ(gif_->GetFrameDelay(0), 100u);
  EXPECT_EQ(gif_->GetFrameDelay(1), 100u);
  EXPECT_EQ(gif_->GetFrameDelay(2), 50u);
  EXPECT_EQ(gif_->GetFrameDelay(3), 100u);
  EXPECT_EQ(Paint(), kRed);

  const HWND hwnd = window_->GetHWND();
  ASSERT_TRUE(DispatchNextTimer(hwnd));
  EXPECT_EQ(gif_->GetCurrentFrame(), 1u);
  // Each frame's timer runs at least that frame's delay before the next step.
  const UINT expected_next[] = {2, 0, 1};
  for (UINT next : expected_next) {
    const UINT delay = gif_->GetFrameDelay(gif_->GetCurrentFrame());
    const ULONGLONG start = GetTickCount64();
    ASSERT_TRUE(DispatchNextTimer(hwnd));
    // The timer was set during the previous dispatch, a little before start was read, so 5 ms of
    // slack is allowed.
    EXPECT_GE(GetTickCount64() - start + 5, delay) << next;
    EXPECT_EQ(gif_->GetCurrentFrame(), next);
  }
  EXPECT_TRUE(TimerRuns());
}

// A paint draws the frame selected earlier and only then selects the current one. After the tick
// to frame 1, the first paint is still red and the second is green.
TEST_F(GifAnimTest, PaintShowsTheFrameChosenByThePaintBefore) {
  Write("anim.gif", ThreeFrameGif());
  Open(L"width=\"40\" height=\"40\" bkimage=\"anim.gif\"");
  EXPECT_EQ(Paint(), kRed);
  ASSERT_TRUE(DispatchNextTimer(window_->GetHWND()));
  EXPECT_EQ(Paint(), kRed);
  EXPECT_EQ(Paint(), kGreen);
  ASSERT_TRUE(DispatchNextTimer(window_->GetHWND()));
  // This paint still draws green; its purpose is to select frame 2 for the next one.
  Paint();
  EXPECT_EQ(Paint(), kBlue);
  // Stretched over the control and nowhere else.
  EXPECT_EQ(canvas_.Pixel(1, 1), kBlue);
  EXPECT_EQ(canvas_.Pixel(38, 38), kBlue);
  EXPECT_EQ(canvas_.Pixel(45, 20), kWhite);
}

// Controls naming one file, however they spell it, share one decoded image, and each goes on
// showing its own frame.
TEST_F(GifAnimTest, ControlsOfOneFileShareOneDecodeAndKeepTheirOwnFrames) {
  Write("anim.gif", ThreeFrameGif());
  // The second control spells the name in capitals and adds a dest rectangle, and both must still
  // lead to the same cached image.
  window_ = std::make_unique<MarkupWindow>(
      L"<Window><HorizontalLayout>"
      L"<GifAnim name=\"a\" width=\"40\" height=\"40\" bkimage=\"anim.gif\"/>"
      L"<GifAnim name=\"b\" width=\"40\" height=\"40\" bkimage=\"file='ANIM.GIF' dest='0,0,4,4'\"/>"
      L"<Control/></HorizontalLayout></Window>");
  ASSERT_TRUE(window_->Open(200, 200));
  window_->Layout(200, 200);
  CGifAnimUI* a = window_->Find<CGifAnimUI>(L"a");
  CGifAnimUI* b = window_->Find<CGifAnimUI>(L"b");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const std::shared_ptr<Gdiplus::Image> image =
      window_->GetPaintManager().GetSharedGdiplusImage(L"Anim.gif");
  ASSERT_NE(image, nullptr);
  // A count of 3 leaves no room for an owning reference in the paint manager, so the image lives
  // only as long as its users.
  EXPECT_EQ(image.use_count(), 3) << "the two controls and this test hold the one image";

  // The sample point moves with the control: 20 for the first one and 60 for the second, which
  // starts at 40.
  auto paint = [this](CGifAnimUI* gif) {
    canvas_.Fill(kWhite);
    gif->Paint(canvas_.dc(), gif->GetPos(), nullptr);
    return canvas_.Pixel(gif->GetPos().left + 20, 20);
  };
  // Ticks are sent by hand, so each control steps exactly when the test says and no waiting is
  // involved.
  ControlEvent tick = TimerEvent(CGifAnimUI::kGifTimerId);
  a->Event(tick);
  EXPECT_EQ(paint(a), kRed);
  EXPECT_EQ(paint(b), kRed);
  EXPECT_EQ(paint(a), kGreen);
  EXPECT_EQ(paint(b), kRed) << "the other control's frame is its own";
  // The first control moves to frame 2 and the second to frame 1. Each one's next paint still
  // shows its earlier frame, red or green, and the paint after that shows the new one. Alternating
  // the paints would expose a frame selection leaking through the shared image.
  a->Event(tick);
  b->Event(tick);
  EXPECT_EQ(paint(b), kRed);
  EXPECT_EQ(paint(a), kGreen);
  EXPECT_EQ(paint(b), kGreen);
  EXPECT_EQ(paint(a), kBlue);
}

TEST_F(GifAnimTest, AutosizeTakesTheImageSize) {
  Write("big.gif", GifBytes(120, 80, {0xFF0000, 0x00FF00}, {{0, 10}, {1, 10}}));
  Open(L"autosize=\"true\" bkimage=\"big.gif\"");
  EXPECT_EQ(gif_->GetFixedWidth(), 120);
  EXPECT_EQ(gif_->GetFixedHeight(), 80);
  // Another layout pass shows that the fixed size taken from the image also decides the control's
  // position.
  window_->Layout(200, 200);
  const RECT pos = gif_->GetPos();
  EXPECT_EQ(pos.right - pos.left, 120);
  EXPECT_EQ(pos.bottom - pos.top, 80);
}

TEST_F(GifAnimTest, WithoutAutoplayShowingAgainStartsPlaying) {
  Write("anim.gif", ThreeFrameGif());
  Open(L"width=\"40\" height=\"40\" autoplay=\"false\" bkimage=\"anim.gif\"");
  EXPECT_EQ(gif_->GetFrameCount(), 3u);
  EXPECT_FALSE(gif_->IsPlaying());
  // The 150 is longer than the first frame's 100 ms, so a running timer would have had time to
  // fire.
  EXPECT_FALSE(DispatchNextTimer(window_->GetHWND(), 150));
  gif_->SetVisible(false);
  gif_->SetVisible(true);
  EXPECT_TRUE(gif_->IsPlaying());
  ASSERT_TRUE(DispatchNextTimer(window_->GetHWND()));
  EXPECT_EQ(gif_->GetCurrentFrame(), 1u);
  // Hiding stops and goes back to the first frame.
  gif_->SetVisible(false);
  EXPECT_FALSE(gif_->IsPlaying());
  EXPECT_EQ(gif_->GetCurrentFrame(), 0u);
  EXPECT_FALSE(TimerRuns());
}

TEST_F(GifAnimTest, NewBackgroundImageStopsAndReloadsAtTheNextPaint) {
  Write("anim.gif", ThreeFrameGif());
  Write("other.gif", GifBytes(2, 2, {0x0000FF, 0xFF0000}, {{0, 10}, {1, 10}}));
  Open(L"width=\"40\" height=\"40\" bkimage=\"anim.gif\"");
  gif_->SetBkImage(L"anim.gif");
  EXPECT_TRUE(gif_->IsPlaying()) << "the same text changes nothing";
  EXPECT_EQ(gif_->GetFrameCount(), 3u);

  // The key is spelled in mixed case, and setting it as an attribute resets the animation just as
  // a direct call with new text would.
  gif_->SetAttribute(L"BkImage", L"other.gif");
  EXPECT_STREQ(gif_->GetBkImage(), L"other.gif");
  EXPECT_FALSE(gif_->IsPlaying());
  // The old frames are dropped at once, while the new file is read only by the paint below. Until
  // then the control has no frames and no timer.
  EXPECT_EQ(gif_->GetFrameCount(), 0u);
  EXPECT_FALSE(TimerRuns());
  // The first palette entry of the new file is blue, so blue proves that this paint loaded it.
  EXPECT_EQ(Paint(), kBlue);
  EXPECT_EQ(gif_->GetFrameCount(), 2u);
  EXPECT_TRUE(gif_->IsPlaying());
}

TEST_F(GifAnimTest, StillImageIsDrawnStretchedAndNeverPlays) {
  ASSERT_TRUE(WriteBandBitmap(dir_.path().string() + "/bands.bmp", 4, 4, {0xFF0000, 0x0000FF}));
  Open(L"width=\"40\" height=\"40\" bkimage=\"bands.bmp\"");
  EXPECT_EQ(gif_->GetFrameCount(), 1u);
  EXPECT_FALSE(gif_->IsPlaying());
  Paint();
  // Two bands across 4 columns, stretched to 40, put red in 0 to 19 and blue in 20 to 39. The
  // samples stay well away from the seam, where scaling may blend the colours.
  EXPECT_EQ(canvas_.Pixel(5, 20), kRed);
  EXPECT_EQ(canvas_.Pixel(34, 20), kBlue);
}

TEST_F(GifAnimTest, OnlyTheImageIsPainted) {
  Open(
      L"width=\"40\" height=\"40\" bkcolor=\"#FF00FF00\" bordersize=\"4\" "
      L"bordercolor=\"#FF0000FF\" bkimage=\"missing.gif\"");
  // The file does not exist yet. White here means that neither the green background nor the blue
  // border is drawn in the image's place.
  EXPECT_EQ(Paint(), kWhite);
  EXPECT_EQ(canvas_.Pixel(1, 1), kWhite);
  // Every paint tries the load again.
  Write("missing.gif", ThreeFrameGif());
  EXPECT_EQ(Paint(), kRed);
}

TEST_F(GifAnimTest, BrokenGifsLoadAsNoImage) {
  const std::string good = ThreeFrameGif();
  // The signature takes 6 bytes, the screen descriptor 7 and the four-colour table 12, so 25 bytes
  // end just before the first frame. The trailer byte then closes the file properly.
  std::string no_frames = good.substr(0, 25) + "\x3B";
  std::string bad_codes = good;
  // The first frame's data starts with a clear code; 7 is a code no dictionary holds yet.
  const size_t data = good.find('\x2C') + 12;
  // 0x3F is 00111111 in binary. Read from the low end in 3-bit codes it gives 7 and 7, where the
  // clear code 4 and colour 0 stood.
  bad_codes[data] = '\x3F';
  std::string huge = good;
  // Bytes 6 to 9 hold the screen width and height, low byte first, so both become 0x7FFF, or
  // 32767.
  huge[6] = huge[8] = '\xFF';
  huge[7] = huge[9] = '\x7F';
  std::string outside = good;
  outside[good.find('\x2C') + 1] = '\x10';  // the first frame starts 16 pixels right
  // The last case keeps 40 bytes: 25 up to the palette, 8 of the graphic control extension, and 7
  // of the 10 in the first frame's descriptor.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {{"no frames", no_frames},
               {"bad codes", bad_codes},
               {"huge screen", huge},
               {"frame outside the screen", outside},
               {"cut short", good.substr(0, 40)}};
  for (const Case& c : cases) {
    // Every case overwrites the same file and opens a new window, so no state of the previous
    // control carries over.
    Write("broken.gif", c.bytes);
    Open(L"width=\"40\" height=\"40\" bkimage=\"broken.gif\"");
    EXPECT_EQ(gif_->GetFrameCount(), 0u) << c.name;
    EXPECT_FALSE(gif_->IsPlaying()) << c.name;
    EXPECT_EQ(Paint(), kWhite) << c.name;
  }
}

TEST_F(GifAnimTest, OtherEventsAreDropped) {
  Write("anim.gif", ThreeFrameGif());
  Open(L"width=\"40\" height=\"40\" bkimage=\"anim.gif\"");
  // Drops whatever opening the window reported, so the check below sees only what this event
  // causes.
  window_->notifications.clear();
  ControlEvent other = TimerEvent(7);
  gif_->Event(other);
  EXPECT_EQ(gif_->GetCurrentFrame(), 0u);
  EXPECT_TRUE(window_->notifications.empty()) << "no timer notification";
}

TEST(GifAnimIdentityTest, FactoryKeyClassAndInterface) {
  // The factory key carries the leading C that GetClass leaves out. The caller owns the created
  // control.
  std::unique_ptr<CControlUI> control(CControlFactory::GetInstance()->CreateControl(L"CGifAnimUI"));
  ASSERT_NE(control, nullptr);
  EXPECT_STREQ(control->GetClass(), L"GifAnimUI");
  EXPECT_EQ(control->GetInterface(L"gifanim"), control.get());
  EXPECT_EQ(control->GetInterface(L"Control"), control.get());
}

}  // namespace
}  // namespace uifw
