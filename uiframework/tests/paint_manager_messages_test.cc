// Tests of the paint manager's message handling: mouse, keys, focus, timers and notifications.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "uiframework/control/control.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/layout/vertical_layout.h"
#include "uiframework/tests/ui_string_printer.h"
#include "uiframework/tests/window_fixture.h"

namespace uifw {
namespace {

// Given as a probe's flags to make it a tab stop; probes added without it are passed over when the
// focus moves by tab.
constexpr UINT kTabStop = ControlFlagTabStop;

// A window with a vertical root and probes of 20 pixels each, one below the other.
class PaintManagerMessagesTest : public ::testing::Test {
 protected:
  // The window's place matters to the tests: with its client area at screen 100,100, the screen
  // point 110,105 is the client point 10,5. A fatal failure here keeps the test body from running,
  // so tests may use root_ without a null check.
  void SetUp() override {
    ASSERT_NE(window_.CreateAt(100, 100, 200, 100), nullptr);
    root_ = new CVerticalLayoutUI;
    root_->SetName(L"root");
    window_.Attach(root_);
  }
  void TearDown() override {
    // The pump runs after the window is gone, so that messages left in the thread's queue are
    // drained here and not in the next test.
    if (IsWindow(hwnd())) DestroyWindow(hwnd());
    PumpMessages();
  }

  // The root takes over the probe, so the pointer returned is only borrowed and goes stale once
  // the probe is removed and the queue has run. After a layout the first probe covers y 0 to 19,
  // the second 20 to 39, and so on.
  ProbeControl* AddProbe(LPCTSTR name, UINT flags = 0) {
    auto* probe = new ProbeControl(name, flags);
    probe->SetFixedHeight(20);
    root_->Add(probe);
    return probe;
  }
  HWND hwnd() { return window_.GetHWND(); }
  CPaintManagerUI& pm() { return window_.pm(); }
  // SendMessageW returns only after the window procedure has run, so a test can check a probe's
  // events right away, without pumping.
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(hwnd(), message, wParam, lParam);
  }

  TestWindow window_;
  CVerticalLayoutUI* root_ = nullptr;
};

TEST_F(PaintManagerMessagesTest, MouseMovesEnterAndLeaveControls) {
  ProbeControl* a = AddProbe(L"a");
  ProbeControl* b = AddProbe(L"b");
  // The paint lays the probes out. Without it they would have no rectangles in which a mouse point
  // could find them.
  window_.Paint();

  Send(WM_MOUSEMOVE, 0, MAKELPARAM(10, 5));
  EXPECT_EQ(EventTypes(*a), (std::vector<int>{UIEVENT_MOUSEENTER, UIEVENT_MOUSEMOVE}));
  // y 25 lies in the second probe, so this one message has to send the leave to a as well as the
  // enter and the move to b. The probes' logs add up, which is why a's list repeats its first two
  // events.
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(10, 25));
  EXPECT_EQ(EventTypes(*a),
            (std::vector<int>{UIEVENT_MOUSEENTER, UIEVENT_MOUSEMOVE, UIEVENT_MOUSELEAVE}));
  EXPECT_EQ(EventTypes(*b), (std::vector<int>{UIEVENT_MOUSEENTER, UIEVENT_MOUSEMOVE}));
  EXPECT_EQ(b->events.back().ptMouse.y, 25);
  EXPECT_EQ(pm().GetMousePos().y, 25);
}

TEST_F(PaintManagerMessagesTest, CapturedControlTakesTheMovesUntilTheButtonGoesUp) {
  ProbeControl* a = AddProbe(L"a");
  ProbeControl* b = AddProbe(L"b");
  window_.Paint();

  // The press comes without a move before it: the control is found from the point in the button
  // message itself.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 25));
  EXPECT_TRUE(pm().IsCaptured());
  // The manager's own flag and the Windows capture have to go together. Without the latter, moves
  // outside the window would not arrive during a drag.
  EXPECT_EQ(GetCapture(), hwnd());
  ASSERT_FALSE(b->events.empty());
  EXPECT_EQ(b->events.back().Type, UIEVENT_BUTTONDOWN);
  EXPECT_EQ(b->events.back().wKeyState, MK_LBUTTON);

  a->events.clear();
  b->events.clear();
  // y 5 lies over a, but b was pressed, so b alone hears of the move.
  Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 5));
  EXPECT_TRUE(a->events.empty());  // no enter while the mouse is captured
  EXPECT_EQ(EventTypes(*b), (std::vector<int>{UIEVENT_MOUSEMOVE}));

  // The release is over a too and still goes to b, so that a pressed control gets its button-up
  // wherever the mouse ends.
  Send(WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
  EXPECT_EQ(b->events.back().Type, UIEVENT_BUTTONUP);
  EXPECT_FALSE(pm().IsCaptured());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(PaintManagerMessagesTest, CloseWhileCapturedSendsButtonUp) {
  ProbeControl* a = AddProbe(L"a");
  window_.Paint();
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(10, 5));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
  a->events.clear();
  LRESULT result = 0;
  // The handler is called directly because a WM_CLOSE sent to the window could reach the default
  // procedure, which destroys the window before the probe can be read.
  pm().MessageHandler(WM_CLOSE, 0, 0, result);
  // The press gave the probe the focus, which the window takes back.
  EXPECT_EQ(EventTypes(*a),
            (std::vector<int>{UIEVENT_MOUSELEAVE, UIEVENT_BUTTONUP, UIEVENT_KILLFOCUS}));
}

TEST_F(PaintManagerMessagesTest, OtherButtonsAndTheContextMenuReachTheControlUnderThePoint) {
  ProbeControl* a = AddProbe(L"a");
  window_.Paint();
  struct Case {
    UINT message;
    int event;
    bool captured_after;
  };
  // The rows depend on their order: each press leaves the capture on, which the release after it
  // ends. The double click comes last and has no release, so the mouse is still captured for the
  // context menu step below.
  const Case cases[] = {
      {WM_RBUTTONDOWN, UIEVENT_RBUTTONDOWN, true}, {WM_RBUTTONUP, UIEVENT_RBUTTONUP, false},
      {WM_MBUTTONDOWN, UIEVENT_MBUTTONDOWN, true}, {WM_MBUTTONUP, UIEVENT_MBUTTONUP, false},
      {WM_LBUTTONDBLCLK, UIEVENT_DBLCLICK, true},
  };
  for (const Case& c : cases) {
    a->events.clear();
    Send(c.message, 0, MAKELPARAM(10, 5));
    ASSERT_FALSE(a->events.empty()) << c.message;
    // Only the last event is compared, so that whatever a press sends ahead of it, such as a focus
    // change, does not matter.
    EXPECT_EQ(a->events.back().Type, c.event) << c.message;
    EXPECT_EQ(pm().IsCaptured(), c.captured_after) << c.message;
  }
  // The context menu goes to the pressed control, naming it in lParam, and ends the capture.
  a->events.clear();
  // Unlike the button messages, WM_CONTEXTMENU carries screen coordinates; 110,105 is 10,5 in the
  // client area.
  Send(WM_CONTEXTMENU, 0, MAKELPARAM(110, 105));
  ASSERT_FALSE(a->events.empty());
  EXPECT_EQ(a->events.back().Type, UIEVENT_CONTEXTMENU);
  EXPECT_EQ(a->events.back().lParam, reinterpret_cast<LPARAM>(a));
  EXPECT_FALSE(pm().IsCaptured());
  // Losing the keyboard focus ends a capture too.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
  ASSERT_TRUE(pm().IsCaptured());
  Send(WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(pm().IsCaptured());
}

TEST_F(PaintManagerMessagesTest, MouseLeavingTheWindowEndsTrackingAndHover) {
  ProbeControl* a = AddProbe(L"a");
  window_.Paint();
  SetCursorPos(0, 0);  // outside the window at 100,100
  // The message puts the mouse at 10,5 for the manager while the real cursor stays at the corner
  // of the screen. Windows notices the mismatch as soon as tracking is asked for and posts the
  // leave.
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(10, 5));
  // Tracking asked for WM_MOUSELEAVE, which comes as the cursor is not over the window.
  PumpMessages();
  EXPECT_EQ(a->events.back().Type, UIEVENT_MOUSELEAVE);
  // -1 stands for a mouse that is not in the window, so that no control can lie under the
  // remembered point.
  EXPECT_EQ(pm().GetMousePos().x, -1);
}

TEST_F(PaintManagerMessagesTest, HoverShowsTheToolTipOfTheControlUnderTheMouse) {
  ProbeControl* a = AddProbe(L"a");
  a->SetToolTip(L"tip text");
  window_.Paint();
  // The move makes a the hovered control before the hover message arrives.
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(10, 5));
  LRESULT result = 1;
  // Calling the handler directly gives its return value, which tells whether the message was
  // handled; SendMessageW would hide it.
  EXPECT_TRUE(pm().MessageHandler(WM_MOUSEHOVER, 0, MAKELPARAM(10, 5), result));
  EXPECT_EQ(a->events.back().Type, UIEVENT_MOUSEHOVER);
  // The tooltip window is found from outside: the walk goes through the sibling windows in z-order
  // and stops at the first that the test window owns. If there is none it ends at null, which the
  // assertion after the loop catches.
  HWND tooltip = GetWindow(hwnd(), GW_HWNDFIRST);
  for (; tooltip != nullptr; tooltip = GetWindow(tooltip, GW_HWNDNEXT)) {
    if (GetWindow(tooltip, GW_OWNER) == hwnd()) break;
  }
  ASSERT_NE(tooltip, nullptr);
  EXPECT_TRUE(IsWindowVisible(tooltip));
  // Nothing under the point: not handled.
  EXPECT_FALSE(pm().MessageHandler(WM_MOUSEHOVER, 0, MAKELPARAM(250, 50), result));
}

TEST_F(PaintManagerMessagesTest, WheelEventCarriesDirectionAndDelta) {
  ProbeControl* a = AddProbe(L"a");
  window_.Paint();
  struct Case {
    short delta;
    WORD direction;
  };
  // A negative delta means the wheel was turned towards the user, which scrolls down.
  for (const Case& c : {Case{-120, SB_LINEDOWN}, Case{120, SB_LINEUP}}) {
    a->events.clear();
    // Screen coordinates: the window's client area starts at 100,100.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)), MAKELPARAM(110, 105));
    ASSERT_FALSE(a->events.empty());
    // The wheel event has to be the first one; events after it are not looked at.
    const ControlEvent& wheel = a->events.front();
    EXPECT_EQ(wheel.Type, UIEVENT_SCROLLWHEEL);
    EXPECT_EQ(LOWORD(wheel.wParam), c.direction);
    // The delta sits in an unsigned word, so it needs the cast to get its sign back: -120 is
    // stored as 0xFF88, which would otherwise read as 65416.
    EXPECT_EQ(static_cast<short>(HIWORD(wheel.wParam)), c.delta);
    EXPECT_EQ(wheel.ptMouse.x, 10);
    EXPECT_EQ(wheel.ptMouse.y, 5);
  }
}

TEST_F(PaintManagerMessagesTest, SetCursorIsHandledOnlyOverControlsThatWantIt) {
  ProbeControl* a = AddProbe(L"a", ControlFlagSetCursor);
  AddProbe(L"b");
  window_.Paint();
  LRESULT result = 0;
  // WM_SETCURSOR carries a hit-test code but no point, so the real cursor has to be moved: 110,105
  // is over a.
  SetCursorPos(110, 105);
  // The cursor is over a here as well, but a hit outside the client area is left to Windows.
  EXPECT_FALSE(pm().MessageHandler(WM_SETCURSOR, 0, MAKELPARAM(HTCAPTION, 0), result));
  EXPECT_TRUE(pm().MessageHandler(WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, 0), result));
  EXPECT_EQ(a->events.back().Type, UIEVENT_SETCURSOR);
  // Client y 25 is over b, which lacks the flag.
  SetCursorPos(110, 125);
  EXPECT_FALSE(pm().MessageHandler(WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, 0), result));
}

TEST_F(PaintManagerMessagesTest, KeysGoToTheFocusAndKeyUpToWhereTheKeyWentDown) {
  ProbeControl* a = AddProbe(L"a", kTabStop);
  ProbeControl* b = AddProbe(L"b", kTabStop);
  window_.Paint();
  pm().SetFocus(a);
  a->events.clear();
  Send(WM_KEYDOWN, 'X', 0);
  Send(WM_CHAR, 'x', 0);
  // The focus moves while the key is still down. The key-up below must follow the key to a, or a
  // would think it held down for ever; so a's list has the kill-focus before the key-up.
  pm().SetFocus(b);
  Send(WM_KEYUP, 'X', 0);
  EXPECT_EQ(EventTypes(*a),
            (std::vector<int>{UIEVENT_KEYDOWN, UIEVENT_CHAR, UIEVENT_KILLFOCUS, UIEVENT_KEYUP}));
  EXPECT_EQ(a->events[0].chKey, 'X');
}

TEST_F(PaintManagerMessagesTest, FocusChangesNotifyInOrder) {
  ProbeControl* a = AddProbe(L"a", kTabStop);
  ProbeControl* b = AddProbe(L"b", kTabStop);
  // Drops whatever attaching and adding controls brought, so that the list below holds the focus
  // changes alone.
  window_.notifications.clear();
  pm().SetFocus(a);
  pm().SetFocus(b);
  EXPECT_EQ(pm().GetFocus(), b);
  EXPECT_TRUE(b->IsFocused());
  EXPECT_FALSE(a->IsFocused());
  // The old control is told of its loss before the new one is told of its gain.
  EXPECT_EQ(window_.notifications,
            (std::vector<std::wstring>{L"setfocus:a", L"killfocus:a", L"setfocus:b"}));
  EXPECT_EQ(a->events.back().pSender, b);  // the kill-focus names the new focus

  b->SetEnabled(false);
  // The focus is cleared first, so that the refusal of the disabled b shows as null and not as an
  // old focus left in place.
  pm().SetFocus(nullptr);
  pm().SetFocus(b);
  EXPECT_EQ(pm().GetFocus(), nullptr);
  // This probe was never added under the root, so it does not belong to the window and cannot take
  // its focus.
  ProbeControl stranger(L"stranger");
  pm().SetFocus(&stranger);
  EXPECT_EQ(pm().GetFocus(), nullptr);
}

TEST_F(PaintManagerMessagesTest, TabOrderWrapsBothWays) {
  ProbeControl* a = AddProbe(L"a", kTabStop);
  AddProbe(L"label");
  ProbeControl* b = AddProbe(L"b", kTabStop);
  ProbeControl* hidden = AddProbe(L"hidden", kTabStop);
  // The hidden probe has the tab stop flag and stays in the tree, so only its visibility can keep
  // it out of the order.
  hidden->SetVisible(false);
  ProbeControl* c = AddProbe(L"c", kTabStop);
  // The focus that attaching asks for waits for a paint without a pending layout.
  window_.Paint();
  EXPECT_EQ(pm().GetFocus(), nullptr);
  window_.Paint();
  EXPECT_EQ(pm().GetFocus(), a);

  struct Case {
    bool forward;
    CControlUI* expected;
  };
  // Each step starts where the last one ended. From a, forward gives b, c and then wraps to a;
  // backward wraps at once to c, then gives b and a. The label and the hidden probe are never
  // expected.
  const Case cases[] = {{true, b}, {true, c}, {true, a}, {false, c}, {false, b}, {false, a}};
  for (const Case& step : cases) {
    EXPECT_TRUE(pm().SetNextTabControl(step.forward));
    EXPECT_EQ(pm().GetFocus(), step.expected);
  }
}

TEST_F(PaintManagerMessagesTest, TabWhileALayoutIsPendingWaitsForThePaint) {
  ProbeControl* a = AddProbe(L"a", kTabStop);
  ProbeControl* b = AddProbe(L"b", kTabStop);
  window_.Paint();
  // The second paint is the one that puts the first focus on a, as the layout is no longer
  // pending.
  window_.Paint();
  ASSERT_EQ(pm().GetFocus(), a);
  root_->NeedUpdate();
  // The answer is true although the focus has not moved: the request is accepted and kept for
  // later.
  EXPECT_TRUE(pm().SetNextTabControl(true));
  EXPECT_EQ(pm().GetFocus(), a);
  window_.Paint();  // lays out; the move waits for the next paint
  window_.Paint();
  EXPECT_EQ(pm().GetFocus(), b);
}

TEST_F(PaintManagerMessagesTest, FocusNeededLandsOnTheControlAtALaterPaint) {
  AddProbe(L"a", kTabStop);
  ProbeControl* b = AddProbe(L"b", kTabStop);
  ProbeControl* c = AddProbe(L"c", kTabStop);
  window_.Paint();
  pm().SetFocusNeeded(c);
  // The tab stop before it holds the focus, without events, until a paint moves it on.
  EXPECT_EQ(pm().GetFocus(), b);
  // The place is only a starting point for the move, so b itself must not believe that it is
  // focused.
  EXPECT_FALSE(b->IsFocused());
  window_.Paint();
  // The checks come after two paints, so the test does not pin down which of them makes the move.
  window_.Paint();
  EXPECT_EQ(pm().GetFocus(), c);
  EXPECT_TRUE(c->IsFocused());
}

// Records the Windows timer id of every WM_TIMER without handling it.
class TimerIdFilter : public IMessageFilterUI {
 public:
  // The handled flag is left as it came, so the ticks go on to the control. For WM_TIMER wParam is
  // the id Windows knows, which is not the id the control chose.
  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool&) override {
    if (uMsg == WM_TIMER) ids.push_back(static_cast<UINT>(wParam));
    return 0;
  }
  std::vector<UINT> ids;
};

TEST_F(PaintManagerMessagesTest, TimerTicksReachTheControlWithItsOwnId) {
  ProbeControl* a = AddProbe(L"a");
  TimerIdFilter filter;
  pm().AddMessageFilter(&filter);
  ASSERT_TRUE(pm().SetTimer(a, 7, 10));
  EXPECT_FALSE(pm().SetTimer(a, 7, 10));  // already running
  // The tick comes through the message queue, so the test has to pump until it arrives.
  ASSERT_TRUE(PumpUntil([a] { return !a->events.empty(); }));
  EXPECT_EQ(a->events[0].Type, UIEVENT_TIMER);
  EXPECT_EQ(a->events[0].wParam, 7u);
  ASSERT_FALSE(filter.ids.empty());
  const UINT first_id = filter.ids[0];
  EXPECT_EQ(first_id, 17u);  // the first timer of a manager

  // A killed timer keeps its entry and is re-armed under the same Windows id.
  EXPECT_TRUE(pm().KillTimer(a, 7));
  EXPECT_FALSE(pm().KillTimer(a, 7));
  // Killing a timer does not take back a WM_TIMER that is already queued. The pump flushes it
  // before the logs are cleared, or it could pass for a tick of the re-armed timer.
  PumpMessages();
  filter.ids.clear();
  a->events.clear();
  ASSERT_TRUE(pm().SetTimer(a, 7, 10));
  ASSERT_TRUE(PumpUntil([a] { return !a->events.empty(); }));
  EXPECT_EQ(filter.ids[0], first_id);
  // The filter is a local and dies before the window does, so the manager must let go of it here.
  pm().RemoveMessageFilter(&filter);
}

TEST_F(PaintManagerMessagesTest, TimerIdsCycleAndNeverTakeAHeldId) {
  std::vector<std::unique_ptr<ProbeControl>> owners;
  for (int i = 0; i < 241; ++i) owners.push_back(std::make_unique<ProbeControl>());
  // The ids start at 17, so 223 timers take 17 to 239, the next takes 0 and the last 16 take 1 to
  // 16: 240 in all. At 100 seconds none of them fires during the test.
  for (int i = 0; i < 240; ++i) ASSERT_TRUE(pm().SetTimer(owners[i].get(), 1, 100000)) << i;
  // Id 0 came after 239 with the 224th timer; every id is now held.
  EXPECT_TRUE(::KillTimer(hwnd(), 0) != FALSE);
  // The timer just killed is set again straight through Windows, so that what the manager believes
  // about id 0 stays true.
  ASSERT_TRUE(::SetTimer(hwnd(), 0, 100000, nullptr) != 0);
  EXPECT_FALSE(pm().SetTimer(owners[240].get(), 1, 100000));
  // A killed timer still holds its id for re-arming.
  EXPECT_TRUE(pm().KillTimer(owners[5].get(), 1));
  EXPECT_FALSE(pm().SetTimer(owners[240].get(), 1, 100000));
  // Dropping all of a control's timers frees the id.
  pm().KillTimer(owners[5].get());
  EXPECT_TRUE(pm().SetTimer(owners[240].get(), 1, 100000));
  // The owners are locals, destroyed before the window, so no timer may still point to one of
  // them.
  pm().RemoveAllTimers();
  // Id 17 was the first one given out, to owners[0]; a failed kill shows that its Windows timer is
  // gone.
  EXPECT_FALSE(::KillTimer(hwnd(), 17));
}

// Marks the sender of the notification it is invoked with.
class MarkSenderSeen : public CDelegateBase {
 public:
  MarkSenderSeen() : CDelegateBase(nullptr, nullptr) {}
  // The test adds this delegate as a temporary, so what is kept after that statement has to be a
  // heap copy of the full derived type.
  CDelegateBase* Copy() const override { return new MarkSenderSeen(*this); }
  bool Invoke(LPVOID param) override {
    static_cast<NotifyMessage*>(param)->pSender->SetUserData(L"seen");
    return true;
  }
};

// Records notifications in a shared log under its own name.
class LoggingNotifier : public INotifyUI {
 public:
  LoggingNotifier(std::vector<std::wstring>* log, const wchar_t* name) : log_(log), name_(name) {}
  void Notify(NotifyMessage& msg) override {
    // Builds texts such as "first:sync:1": the notifier's name, the notification's type and its
    // wParam.
    log_->push_back(name_ + L":" + msg.sType.GetData() + L":" +
                    std::to_wstring(static_cast<int>(msg.wParam)));
  }

 private:
  std::vector<std::wstring>* log_;
  std::wstring name_;
};

TEST_F(PaintManagerMessagesTest, NotificationsReachTheSenderFirstThenEveryNotifierInOrder) {
  ProbeControl* a = AddProbe(L"a");
  std::vector<std::wstring> log;
  LoggingNotifier first(&log, L"first");
  LoggingNotifier second(&log, L"second");
  pm().AddNotifier(&first);
  pm().AddNotifier(&second);
  a->OnNotify += MarkSenderSeen();

  // Sent without queueing, so the notifiers have already run when the call returns.
  pm().SendNotify(a, L"sync", 1);
  EXPECT_EQ(log, (std::vector<std::wstring>{L"first:sync:1", L"second:sync:1"}));
  EXPECT_EQ(a->GetUserData(), L"seen");

  log.clear();
  pm().SendNotify(a, L"queued", 2, 0, true);
  pm().SendNotify(a, L"queued", 3, 0, true);
  EXPECT_TRUE(log.empty());
  MSG msg;
  int posted = 0;
  // Takes out only the manager's own queue message, so that posted counts exactly those. One
  // message serves both queued notifications, which come out in the order they went in.
  while (PeekMessageW(&msg, hwnd(), WM_APP + 1, WM_APP + 1, PM_REMOVE)) {
    ++posted;
    DispatchMessageW(&msg);
  }
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(log, (std::vector<std::wstring>{L"first:queued:2", L"second:queued:2",
                                            L"first:queued:3", L"second:queued:3"}));
  EXPECT_TRUE(pm().RemoveNotifier(&first));
  EXPECT_FALSE(pm().RemoveNotifier(&first));
  pm().RemoveNotifier(&second);
}

TEST_F(PaintManagerMessagesTest, QueuedNotificationOfADeletedControlArrivesWithoutSender) {
  ProbeControl* a = AddProbe(L"a");
  pm().SendNotify(a, L"late", 0, 0, true);
  // Removed controls are deleted when the queue runs, before the queued notifications go.
  root_->Remove(a);
  // Cleared after the removal, so that the log holds only what the queue run brings.
  window_.notifications.clear();
  PumpMessages();
  EXPECT_EQ(pm().FindControl(L"a"), nullptr);
  EXPECT_EQ(window_.notifications, (std::vector<std::wstring>{L"late:(null)"}));
}

TEST_F(PaintManagerMessagesTest, FilterThatHandlesAMessageEndsItsProcessing) {
  ProbeControl* a = AddProbe(L"a");
  window_.Paint();
  struct Swallow : IMessageFilterUI {
    LRESULT MessageHandler(UINT uMsg, WPARAM, LPARAM, bool& handled) override {
      // Handled is set for mouse moves only; the filter's 42 counts as the result just when it is
      // true.
      handled = uMsg == WM_MOUSEMOVE;
      return 42;
    }
  } filter;
  pm().AddMessageFilter(&filter);
  LRESULT result = 0;
  EXPECT_TRUE(pm().MessageHandler(WM_MOUSEMOVE, 0, MAKELPARAM(10, 5), result));
  EXPECT_EQ(result, 42);
  EXPECT_TRUE(a->events.empty());
  // The mouse position is kept up to date even for a move that a filter takes, so later lookups do
  // not work from an old point.
  EXPECT_EQ(pm().GetMousePos().x, 10);
  EXPECT_TRUE(pm().RemoveMessageFilter(&filter));
}

TEST_F(PaintManagerMessagesTest, ChildWindowMessagesAreReflectedBack) {
  struct Child : CWindowWnd {
    LPCTSTR GetWindowClassName() const override { return L"UifwReflectChild"; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
      // A reflected message is the original number plus 0x2000, so the child can tell it from a
      // WM_COMMAND of its own.
      if (uMsg == 0x2000 + WM_COMMAND) return 9;
      if (uMsg == 0x2000 + WM_CTLCOLOREDIT) return 0;
      return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    }
  } child;
  HWND child_hwnd = child.Create(hwnd(), L"", WS_CHILD, 0, 0, 0, 10, 10);
  ASSERT_NE(child_hwnd, nullptr);
  LRESULT result = 0;
  EXPECT_TRUE(pm().MessageHandler(WM_COMMAND, 1, reinterpret_cast<LPARAM>(child_hwnd), result));
  EXPECT_EQ(result, 9);
  // The child answers this one with 0, which counts as not handled, so the default colours still
  // apply.
  EXPECT_FALSE(
      pm().MessageHandler(WM_CTLCOLOREDIT, 1, reinterpret_cast<LPARAM>(child_hwnd), result));
  // Without a child window in lParam there is nobody to reflect the message to.
  EXPECT_FALSE(pm().MessageHandler(WM_COMMAND, 1, 0, result));
}

TEST_F(PaintManagerMessagesTest, OptionGroupsHoldEachOptionOnce) {
  ProbeControl* a = AddProbe(L"a");
  ProbeControl* b = AddProbe(L"b");
  EXPECT_TRUE(pm().AddOptionGroup(L"g", a));
  EXPECT_FALSE(pm().AddOptionGroup(L"g", a));
  EXPECT_TRUE(pm().AddOptionGroup(L"g", b));
  ASSERT_NE(pm().GetOptionGroup(L"g"), nullptr);
  EXPECT_EQ(pm().GetOptionGroup(L"g")->GetSize(), 2);
  pm().RemoveOptionGroup(L"g", a);
  pm().RemoveOptionGroup(L"g", b);
  // The group goes with its last option, so the lookup gives null and not an empty list.
  EXPECT_EQ(pm().GetOptionGroup(L"g"), nullptr);
}

TEST_F(PaintManagerMessagesTest, DeletedControlLeavesNoReference) {
  ProbeControl* a = AddProbe(L"a", kTabStop);
  window_.Paint();
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(10, 5));
  // By now a is hovered, pressed and focused, and the next line gives it a timer, so the manager
  // refers to it in every way that the checks below cover.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
  ASSERT_TRUE(pm().SetTimer(a, 1, 100000));
  ASSERT_EQ(pm().GetFocus(), a);
  root_->Remove(a);
  // The deletion waits for the queue, so the references can be checked only after this pump.
  PumpMessages();
  EXPECT_EQ(pm().GetFocus(), nullptr);
  EXPECT_EQ(pm().FindControl(L"a"), nullptr);
  EXPECT_FALSE(::KillTimer(hwnd(), 17));
  // The captured and hover controls are gone too: these reach nobody.
  Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 50));
  Send(WM_LBUTTONUP, 0, MAKELPARAM(10, 50));
  LRESULT result = 0;
  // Closing sends events to the hovered, captured and focused controls; a pointer left over from a
  // would be used here after its deletion.
  pm().MessageHandler(WM_CLOSE, 0, 0, result);
}

}  // namespace
}  // namespace uifw
