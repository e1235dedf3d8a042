// Tests of CAnimationTabLayoutUI: a page change slides the layout back into place tick by tick,
// horizontally or vertically, with the new page hidden until the first tick.
#include "uiframework/layout/animation_tab_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "uiframework/core/control_factory.h"
#include "uiframework/tests/expect_rect.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/timer_ticks.h"

namespace uifw {
namespace {

// Loads a 400 x 300 window whose tab layout holds three pages, selects pages and dispatches window
// timers one at a time, comparing the layout's rectangle with the arithmetic of the slide.
// SelectItem starts the slide and hides the new page; the first tick shows it, fifteen ticks move
// the layout, and a sixteenth puts it exactly in place and ends the animation. Open has to run
// before the other helpers, since they use the pointers it sets.
class AnimationTabLayoutTest : public ::testing::Test {
 protected:
  // The attributes are pasted into the tag as they stand, so they need their own quotes around
  // values.
  void Open(const std::wstring& attributes = L"") {
    window_ = std::make_unique<MarkupWindow>(
        L"<Window><AnimationTabLayout name=\"tab\" " + attributes +
        L"><Control name=\"p0\"/><Control name=\"p1\"/><Control name=\"p2\"/>"
        L"</AnimationTabLayout></Window>");
    ASSERT_TRUE(window_->Open(400, 300));
    window_->Layout(400, 300);
    tab_ = window_->Find<CAnimationTabLayoutUI>(L"tab");
    ASSERT_NE(tab_, nullptr);
  }
  CControlUI* Page(int i) { return tab_->GetItemAt(i); }
  void Tick() { ASSERT_TRUE(DispatchNextTimer(window_->GetHWND())); }
  bool Sliding() { return tab_->IsAnimationRunning(CAnimationTabLayoutUI::kTabAnimationId); }
  // Ticks a whole slide: 15 steps and the end.
  void RunSlide() {
    // Counting from 0 to kTabAnimationFrames inclusive gives 16 ticks, the last being the one that
    // ends the animation.
    for (int i = 0; i <= CAnimationTabLayoutUI::kTabAnimationFrames; ++i) Tick();
    ASSERT_FALSE(Sliding());
  }

  std::unique_ptr<MarkupWindow> window_;
  CAnimationTabLayoutUI* tab_ = nullptr;
};

TEST_F(AnimationTabLayoutTest, LaterPageSlidesInFromTheRight) {
  Open();
  window_->notifications.clear();
  ASSERT_TRUE(tab_->SelectItem(2));
  EXPECT_EQ(tab_->GetCurSel(), 2);
  ASSERT_TRUE(Sliding());
  EXPECT_FALSE(Page(0)->IsVisible());
  EXPECT_FALSE(Page(2)->IsVisible()) << "hidden until the first tick";
  ASSERT_FALSE(window_->notifications.empty());
  const Notification& select = window_->notifications.back();
  EXPECT_EQ(select.type, L"tabselect");
  EXPECT_EQ(select.wParam, 2u);
  EXPECT_EQ(select.lParam, 0);

  // Starts at (348, 0, 748, 300) and moves 400 / 15 = 26 pixels a step; the left edge stops at
  // its place while the right one goes on.
  for (int step = 1; step <= 15; ++step) {
    Tick();
    EXPECT_TRUE(Page(2)->IsVisible());
    SCOPED_TRACE(step);
    ExpectRect(tab_->GetPos(), std::max(348 - 26 * step, 0), 0, 748 - 26 * step, 300);
    EXPECT_EQ(Page(2)->GetPos().left, tab_->GetPos().left);
  }
  // The left edge is clamped from step 14 on, where 348 - 364 would give -16. After step 15 the
  // right edge is at 748 - 390 = 358, 42 short of its place, so one more tick must restore the
  // full width.
  ExpectRect(tab_->GetPos(), 0, 0, 358, 300);
  Tick();
  EXPECT_FALSE(Sliding());
  ExpectRect(tab_->GetPos(), 0, 0, 400, 300);
  ExpectRect(Page(2)->GetPos(), 0, 0, 400, 300);
}

TEST_F(AnimationTabLayoutTest, EarlierPageSlidesInFromTheLeft) {
  Open();
  ASSERT_TRUE(tab_->SelectItem(2));
  RunSlide();
  ASSERT_TRUE(tab_->SelectItem(0));
  EXPECT_FALSE(Page(0)->IsVisible());
  for (int step = 1; step <= 15; ++step) {
    Tick();
    SCOPED_TRACE(step);
    // The mirror image: from (-348, 0, 52, 300) the right edge overshoots to 442 at step 15, and
    // the end tick brings it back to 400.
    ExpectRect(tab_->GetPos(), std::min(-348 + 26 * step, 0), 0, 52 + 26 * step, 300);
  }
  Tick();
  ExpectRect(tab_->GetPos(), 0, 0, 400, 300);
  EXPECT_TRUE(Page(0)->IsVisible());
  EXPECT_FALSE(Page(2)->IsVisible());
}

TEST_F(AnimationTabLayoutTest, VerticalSlideStartsAFullHeightAway) {
  Open(L"animation_direction=\"Vertical\"");
  EXPECT_TRUE(tab_->IsVerticalDirection());
  EXPECT_STREQ(tab_->GetCustomAttribute(L"animation_direction"), L"Vertical");
  ASSERT_TRUE(tab_->SelectItem(1));
  for (int step = 1; step <= 15; ++step) {
    Tick();
    SCOPED_TRACE(step);
    // 300 / 15 divides evenly, so step 15 already lands on (0, 0, 400, 300) and the end tick moves
    // nothing.
    ExpectRect(tab_->GetPos(), 0, 300 - 20 * step, 400, 600 - 20 * step);
  }
  Tick();
  ExpectRect(tab_->GetPos(), 0, 0, 400, 300);
}

TEST_F(AnimationTabLayoutTest, OtherDirectionValuesKeepTheHorizontalSlide) {
  Open(L"animation_direction=\"up\"");
  EXPECT_FALSE(tab_->IsVerticalDirection());
}

TEST_F(AnimationTabLayoutTest, CurrentOrMissingPageStartsNoSlide) {
  Open();
  // Selecting the page already shown counts as success though nothing moves; -1 and 3 lie outside
  // the indexes 0 to 2 and fail.
  EXPECT_TRUE(tab_->SelectItem(0));
  EXPECT_FALSE(tab_->SelectItem(-1));
  EXPECT_FALSE(tab_->SelectItem(3));
  EXPECT_FALSE(Sliding());
  EXPECT_TRUE(Page(0)->IsVisible());
  EXPECT_FALSE(DispatchNextTimer(window_->GetHWND(), 40));
}

TEST_F(AnimationTabLayoutTest, SelectedIdInMarkupSlides) {
  Open(L"selectedid=\"1\"");
  EXPECT_EQ(tab_->GetCurSel(), 1);
  EXPECT_TRUE(Sliding());
  EXPECT_FALSE(Page(1)->IsVisible());
  RunSlide();
  EXPECT_TRUE(Page(1)->IsVisible());
}

TEST_F(AnimationTabLayoutTest, PageRemovedDuringTheSlideIsLeftAlone) {
  Open();
  // The removed page is deleted at once.
  tab_->SetDelayedDestroy(false);
  ASSERT_TRUE(tab_->SelectItem(2));
  // Page 2 is still hidden, waiting for the first tick to show it, so the ticks that follow must
  // cope with a target page that no longer exists.
  ASSERT_TRUE(tab_->RemoveAt(2));
  RunSlide();
  ExpectRect(tab_->GetPos(), 0, 0, 400, 300);
  EXPECT_EQ(tab_->GetCount(), 2);
}

TEST_F(AnimationTabLayoutTest, OtherTimersReachTheWindowAsNotifications) {
  Open();
  ControlEvent tick;
  tick.Type = UIEVENT_TIMER;
  tick.wParam = 7;
  tab_->Event(tick);
  ASSERT_FALSE(window_->notifications.empty());
  EXPECT_EQ(window_->notifications.back().type, L"timer");
  EXPECT_EQ(window_->notifications.back().wParam, 7u);
}

TEST(AnimationTabLayoutIdentityTest, FactoryKeyClassAndInterface) {
  // The caller owns the new control. The factory key carries a leading C that GetClass leaves out.
  std::unique_ptr<CControlUI> control(
      CControlFactory::GetInstance()->CreateControl(L"CAnimationTabLayoutUI"));
  ASSERT_NE(control, nullptr);
  EXPECT_STREQ(control->GetClass(), L"AnimationTabLayoutUI");
  EXPECT_EQ(control->GetInterface(L"animationtablayout"), control.get());
  EXPECT_EQ(control->GetInterface(L"TabLayout"), control.get());
  EXPECT_EQ(control->GetInterface(L"Button"), nullptr);
}

}  // namespace
}  // namespace uifw
