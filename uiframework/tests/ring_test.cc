// Tests of CRingUI: the background image drawn stretched and turned, the turning timer and its
// ticks, interface names.
#include "uiframework/control/ring.h"

#include <gtest/gtest.h>

#include <memory>

#include "image/pixel_budget.h"
#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/tests/cell_bitmap.h"
#include "uiframework/tests/control_events.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"

namespace uifw {
namespace {

// Checks a ring control by its pixels: bitmaps are written to a temporary folder, a window built
// from markup names one of them as a ring's background, and the ring is painted onto a white
// canvas that is then read back. The fixture's Open lays the window out and Paint draws the ring
// at the position that layout gave it, so Open has to come first. No test waits for the timer:
// ticks are sent as events, and StopTimer tells by the kill's result whether one was running.
constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kBlue = 0xFF0000FF;

class RingTest : public ::testing::Test {
 protected:
  // The resource path is set on the class, not on one window, so the destructor puts it back to
  // empty; otherwise later tests would look in this test's folder.
  RingTest() : canvas_(100, 100) {
    CPaintManagerUI::SetResourcePath((dir_.path().wstring() + L"/").c_str());
  }
  ~RingTest() override { CPaintManagerUI::SetResourcePath(L""); }

  void Open(const wchar_t* image) {
    window_ = std::make_unique<MarkupWindow>(
        std::wstring(L"<Window><HorizontalLayout><Ring name=\"r\" width=\"40\" height=\"40\" "
                     L"bkimage=\"") +
        image + L"\"/><Control/></HorizontalLayout></Window>");
    ASSERT_TRUE(window_->Open(100, 100));
    window_->Layout(100, 100);
    ring_ = window_->Find<CRingUI>(L"r");
    ASSERT_NE(ring_, nullptr);
  }
  bool WriteBands() {
    return WriteBandBitmap(dir_.path().string() + "/ring.bmp", 20, 20, {0xFF0000, 0x0000FF});
  }
  void Paint() {
    canvas_.Fill(kWhite);
    ring_->Paint(canvas_.dc(), ring_->GetPos(), nullptr);
  }
  // True while the ring's turning timer runs; stops it.
  bool StopTimer() { return window_->GetPaintManager().KillTimer(ring_, CRingUI::kRingTimerId); }

  ScopedTempFolder dir_;
  DibCanvas canvas_;
  std::unique_ptr<MarkupWindow> window_;
  CRingUI* ring_ = nullptr;
};

TEST_F(RingTest, FirstPaintDrawsTheImageStretchedAndStartsTurning) {
  ASSERT_TRUE(WriteBands());
  Open(L"ring.bmp");
  Paint();
  // The 20-pixel image is doubled to 40, so its red band covers x 0 to 19 and its blue band 20 to
  // 39; x 50 lies beyond the ring.
  EXPECT_EQ(canvas_.Pixel(5, 20), kRed);
  EXPECT_EQ(canvas_.Pixel(34, 20), kBlue);
  EXPECT_EQ(canvas_.Pixel(50, 20), kWhite);
  EXPECT_TRUE(StopTimer());
}

TEST_F(RingTest, TicksTurnByThirtySixDegreesAndWrap) {
  ASSERT_TRUE(WriteBands());
  Open(L"ring.bmp");
  // No paint has come first, so the angle advances on ticks alone: 5 * 36 = 180.
  for (int i = 0; i < 5; ++i) {
    ControlEvent tick = TimerEvent(CRingUI::kRingTimerId);
    ring_->Event(tick);
  }
  EXPECT_FLOAT_EQ(ring_->GetAngle(), 180.0f);
  // Half a turn puts the right band on the left.
  Paint();
  EXPECT_EQ(canvas_.Pixel(5, 20), kBlue);
  EXPECT_EQ(canvas_.Pixel(34, 20), kRed);

  for (int i = 0; i < 5; ++i) {
    ControlEvent tick = TimerEvent(CRingUI::kRingTimerId);
    ring_->Event(tick);
  }
  EXPECT_FLOAT_EQ(ring_->GetAngle(), 360.0f);
  // The angle rests at 360 and wraps with the tick after it, to 36 and not to 396.
  ControlEvent tick = TimerEvent(CRingUI::kRingTimerId);
  ring_->Event(tick);
  EXPECT_FLOAT_EQ(ring_->GetAngle(), 36.0f);

  // Another timer is the label's, which reports it.
  ControlEvent other = TimerEvent(7);
  ring_->Event(other);
  EXPECT_FLOAT_EQ(ring_->GetAngle(), 36.0f);
  ASSERT_FALSE(window_->notifications.empty());
  EXPECT_EQ(window_->notifications.back().type, L"timer");
  EXPECT_EQ(window_->notifications.back().wParam, 7u);
}

TEST_F(RingTest, MissingImageDrawsNothingAndTriesAgainAtTheNextPaint) {
  Open(L"ring.bmp");
  Paint();
  EXPECT_EQ(canvas_.Pixel(5, 20), kWhite);
  // A failed load starts no timer, so the kill finds nothing to stop.
  EXPECT_FALSE(StopTimer());
  ASSERT_TRUE(WriteBands());
  Paint();
  EXPECT_EQ(canvas_.Pixel(5, 20), kRed);
  EXPECT_TRUE(StopTimer());
}

TEST_F(RingTest, NewImageIsLoadedAtTheNextPaint) {
  ASSERT_TRUE(WriteBands());
  ASSERT_TRUE(WriteBandBitmap(dir_.path().string() + "/blue.bmp", 10, 10, {0x0000FF}));
  Open(L"ring.bmp");
  Paint();
  ring_->SetAttribute(L"bkimage", L"blue.bmp");
  EXPECT_STREQ(ring_->GetBkImage(), L"blue.bmp");
  Paint();
  // A ring still holding the old image would show its red band here.
  EXPECT_EQ(canvas_.Pixel(5, 20), kBlue);
}

// Rings naming one file, under any spelling, draw the window's one decoded image.
TEST_F(RingTest, RingsOfOneFileShareTheWindowsImage) {
  ASSERT_TRUE(WriteBands());
  const size_t before = platform_image::PixelBudget::InUse();
  Open(L"ring.bmp");
  Paint();
  const size_t one = platform_image::PixelBudget::InUse();
  EXPECT_GT(one, before);
  MarkupWindow others(
      L"<Window><HorizontalLayout><Ring name=\"a\" bkimage=\"RING.BMP\"/>"
      L"<Ring name=\"b\" bkimage=\"./ring.bmp\"/></HorizontalLayout></Window>");
  ASSERT_TRUE(others.Open(100, 100));
  others.Layout(100, 100);
  // Another window decodes the file for itself, once for both of its rings.
  for (const wchar_t* name : {L"a", L"b"}) {
    CRingUI* ring = others.Find<CRingUI>(name);
    ASSERT_NE(ring, nullptr);
    ring->Paint(canvas_.dc(), ring->GetPos(), nullptr);
  }
  // The first window's growth is the cost of one decoded image. Two rings that grow the count by
  // the same amount share a decode; one copy for each would double it.
  EXPECT_EQ(platform_image::PixelBudget::InUse() - one, one - before);
  EXPECT_TRUE(StopTimer());
}

TEST(RingInterfaceTest, NameIsCaseSensitive) {
  CRingUI ring;
  EXPECT_STREQ(ring.GetClass(), L"RingUI");
  // The ring's own name needs an exact match; the label's name gives the same object.
  EXPECT_EQ(ring.GetInterface(L"Ring"), &ring);
  EXPECT_EQ(ring.GetInterface(L"ring"), nullptr);
  EXPECT_EQ(ring.GetInterface(L"Label"), &ring);
}

}  // namespace
}  // namespace uifw
