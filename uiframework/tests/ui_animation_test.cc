// Tests of CUIAnimation: starting and refusing animations, the hooks called tick by tick as the
// window's timer messages arrive, loops, frame setting and stopping.
#include "uiframework/control/ui_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uiframework/layout/vertical_layout.h"
#include "uiframework/tests/timer_ticks.h"
#include "uiframework/tests/window_fixture.h"

namespace uifw {
namespace {

// A control animating itself, recording every hook call.
class AnimatedProbe : public CControlUI, public CUIAnimation {
 public:
  // The probe is both the control and its own animation owner. Without this call StartAnimation
  // would refuse, as it does for the ownerless object below.
  AnimatedProbe() { Attach(this); }
  void DoEvent(ControlEvent& event) override {
    // The timer's id arrives in wParam and serves as the animation id. Without this forwarding no
    // tick would reach the animation and no hook would run.
    if (event.Type == UIEVENT_TIMER) OnAnimationElapse(static_cast<int>(event.wParam));
    CControlUI::DoEvent(event);
  }
  void OnAnimationStart(int id, bool first_loop) override {
    calls.push_back("start " + std::to_string(id) + " " + std::to_string(first_loop));
  }
  void OnAnimationStep(int total, int frame, int id) override {
    // The order is total, frame, id, so "step 3 0 1" means frame 0 of 3 for animation 1.
    calls.push_back("step " + std::to_string(total) + " " + std::to_string(frame) + " " +
                    std::to_string(id));
    // Stops the animation while OnAnimationElapse is still running further up the stack.
    if (stop_in_step) StopAnimation(id);
  }
  void OnAnimationStop(int id) override { calls.push_back("stop " + std::to_string(id)); }

  std::vector<std::string> calls;
  bool stop_in_step = false;
};

class UIAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(window_.CreateAt(0, 0, 100, 100), nullptr);
    auto* root = new CVerticalLayoutUI;
    probe_ = new AnimatedProbe;
    // The probe has to end up in a window before a test starts an animation: a probe outside one
    // is refused.
    root->Add(probe_);
    window_.Attach(root);
  }
  void TearDown() override {
    if (IsWindow(hwnd())) DestroyWindow(hwnd());
    PumpMessages();
  }
  HWND hwnd() { return window_.GetHWND(); }
  // Dispatches `count` ticks of the window's timers.
  void Tick(int count) {
    // A failed ASSERT leaves Tick alone, and the calling test carries on with its own checks.
    for (int i = 0; i < count; ++i) ASSERT_TRUE(DispatchNextTimer(hwnd())) << "tick " << i;
  }

  TestWindow window_;
  AnimatedProbe* probe_ = nullptr;
};

TEST_F(UIAnimationTest, StartIsRefusedForBadArgumentsARunningIdOrNoOwner) {
  EXPECT_TRUE(probe_->StartAnimation(10, 15, 1, false));
  // The first row repeats the running id 1. The others use the free id 2, so the zero or negative
  // argument is the sole ground for refusal.
  struct Case {
    int elapse, frames, id;
  } refused[] = {{10, 15, 1}, {0, 15, 2}, {-5, 15, 2}, {10, 0, 2}, {10, -1, 2}};
  for (const Case& c : refused) {
    EXPECT_FALSE(probe_->StartAnimation(c.elapse, c.frames, c.id, false))
        << c.elapse << " " << c.frames << " " << c.id;
  }
  EXPECT_FALSE(probe_->IsAnimationRunning(2));

  CUIAnimation ownerless;
  EXPECT_FALSE(ownerless.StartAnimation(10, 15, 1, false));
  EXPECT_FALSE(ownerless.IsAnimationRunning(1));
  // Attached to itself but placed in no window, so having an owner is not enough to start.
  AnimatedProbe unmanaged;
  EXPECT_FALSE(unmanaged.StartAnimation(10, 15, 1, false));
  EXPECT_FALSE(unmanaged.IsAnimationRunning(1));
}

TEST_F(UIAnimationTest, RunOfThreeFramesTakesFourTicksThenKillsItsTimer) {
  ASSERT_TRUE(probe_->StartAnimation(10, 3, 1, false));
  EXPECT_EQ(probe_->GetCurrentFrame(1), 0);
  Tick(1);
  EXPECT_EQ(probe_->calls, (std::vector<std::string>{"start 1 1", "step 3 0 1"}));
  EXPECT_EQ(probe_->GetCurrentFrame(1), 1);
  // Ticks 2 and 3 play frames 1 and 2. The run still counts as active, because the end is noticed
  // on the tick after the last frame: 3 steps plus 1 stop make 4 ticks.
  Tick(2);
  EXPECT_TRUE(probe_->IsAnimationRunning(1));
  Tick(1);
  EXPECT_EQ(probe_->calls, (std::vector<std::string>{"start 1 1", "step 3 0 1", "step 3 1 1",
                                                     "step 3 2 1", "stop 1"}));
  EXPECT_FALSE(probe_->IsAnimationRunning(1));
  EXPECT_EQ(probe_->GetCurrentFrame(1), -1);
  EXPECT_FALSE(window_.pm().KillTimer(probe_, 1)) << "the timer is already killed";
  EXPECT_FALSE(DispatchNextTimer(hwnd(), 60));
  // The same id may start again.
  EXPECT_TRUE(probe_->StartAnimation(10, 3, 1, false));
}

TEST_F(UIAnimationTest, LoopRestartsAtFrameOneWithoutStartHook) {
  ASSERT_TRUE(probe_->StartAnimation(10, 2, 5, true));
  // Tick 1 gives the start hook and frame 0, tick 2 frame 1, tick 3 the stop hook. The next pass
  // resumes at frame 1, so tick 4 steps and tick 5 stops again.
  Tick(5);
  EXPECT_EQ(probe_->calls, (std::vector<std::string>{"start 5 1", "step 2 0 5", "step 2 1 5",
                                                     "stop 5", "step 2 1 5", "stop 5"}));
  EXPECT_TRUE(probe_->IsAnimationRunning(5));
  probe_->StopAnimation(5);
  EXPECT_FALSE(probe_->IsAnimationRunning(5));
}

TEST_F(UIAnimationTest, CurrentFrameCanBeSetWithinTheRun) {
  ASSERT_TRUE(probe_->StartAnimation(10, 4, 3, false));
  EXPECT_FALSE(probe_->SetCurrentFrame(-1, 3));
  EXPECT_FALSE(probe_->SetCurrentFrame(5, 3));
  EXPECT_FALSE(probe_->SetCurrentFrame(1, 4)) << "no such animation";
  EXPECT_EQ(probe_->GetCurrentFrame(4), -1);
  EXPECT_EQ(probe_->GetCurrentFrame(3), 0);
  // The frame count itself is accepted: the next tick ends the run.
  EXPECT_TRUE(probe_->SetCurrentFrame(4, 3));
  Tick(1);
  // Jumping from frame 0 straight to 4 skips the start hook as well as the steps, so a stop can
  // arrive without a start.
  EXPECT_EQ(probe_->calls, (std::vector<std::string>{"stop 3"}));
  EXPECT_FALSE(probe_->IsAnimationRunning(3));
}

TEST_F(UIAnimationTest, StoppingIdZeroKillsEveryTimerWithoutHooks) {
  ASSERT_TRUE(probe_->StartAnimation(10, 15, 1, false));
  ASSERT_TRUE(probe_->StartAnimation(20, 15, 2, true));
  probe_->StopAnimation(0);
  EXPECT_FALSE(probe_->IsAnimationRunning(1));
  EXPECT_FALSE(probe_->IsAnimationRunning(2));
  EXPECT_FALSE(window_.pm().KillTimer(probe_, 1));
  EXPECT_FALSE(window_.pm().KillTimer(probe_, 2));
  EXPECT_FALSE(DispatchNextTimer(hwnd(), 60));
  // StopAnimation is silent: the stop hook belongs to a run that reaches its last frame, not to
  // one cut short.
  EXPECT_TRUE(probe_->calls.empty());
}

TEST_F(UIAnimationTest, StoppingOneIdLeavesTheOthersRunning) {
  ASSERT_TRUE(probe_->StartAnimation(10, 15, 1, false));
  ASSERT_TRUE(probe_->StartAnimation(10, 15, 2, false));
  probe_->StopAnimation(1);
  EXPECT_FALSE(probe_->IsAnimationRunning(1));
  EXPECT_TRUE(probe_->IsAnimationRunning(2));
  // Both animations had the same interval, yet the single tick belongs to id 2, since the timer of
  // id 1 went with its animation.
  Tick(1);
  EXPECT_EQ(probe_->calls, (std::vector<std::string>{"start 2 1", "step 15 0 2"}));
}

TEST_F(UIAnimationTest, HookMayStopItsOwnAnimation) {
  probe_->stop_in_step = true;
  ASSERT_TRUE(probe_->StartAnimation(10, 3, 1, false));
  Tick(1);
  // No "stop 1" follows, even though the stop came from inside a hook. The tick in progress must
  // cope with its animation disappearing under it.
  EXPECT_EQ(probe_->calls, (std::vector<std::string>{"start 1 1", "step 3 0 1"}));
  EXPECT_FALSE(probe_->IsAnimationRunning(1));
  EXPECT_FALSE(DispatchNextTimer(hwnd(), 40));
}

}  // namespace
}  // namespace uifw
