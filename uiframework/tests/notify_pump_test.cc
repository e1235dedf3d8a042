// Tests of CNotifyPump: map lookup by type and sender name, base maps and virtual windows.
#include "uiframework/core/notify_pump.h"

#include <gtest/gtest.h>

#include <vector>

#include "uiframework/control/control.h"
#include "uiframework/tests/ui_string_printer.h"

namespace uifw {
namespace {

// A pump whose map records which handler ran, over a base map of its own.
class BasePump : public CNotifyPump {
 public:
  // messageMap names the static member of the class this function is written in, so each class
  // with its own map needs its own override. Without one, the search would start at the parent
  // class's map.
  const NotifyMessageMap* GetMessageMap() const override { return &messageMap; }
  void OnBaseClick(NotifyMessage& /*msg*/) { calls.push_back(L"base click"); }

  static const NotifyMessageMap messageMap;
  std::vector<CUIString> calls;
};

class RecordingPump : public BasePump {
 public:
  const NotifyMessageMap* GetMessageMap() const override { return &messageMap; }
  void OnAnyClick(NotifyMessage& /*msg*/) { calls.push_back(L"any click"); }
  void OnOkClick(NotifyMessage& /*msg*/) { calls.push_back(L"ok click"); }
  void OnLateAnyClick(NotifyMessage& /*msg*/) { calls.push_back(L"late any click"); }
  void OnSelect(WPARAM wParam, LPARAM lParam) {
    calls.push_back(L"select");
    // Both values are kept so that a test can tell them apart and would notice them swapped or
    // dropped.
    params = {wParam, lParam};
  }

  static const NotifyMessageMap messageMap;
  std::pair<WPARAM, LPARAM> params;
};

// The map is given no length, so the end entry has to stay last to mark where the entries stop.
const NotifyMapEntry kBaseEntries[] = {
    NotifyRecordEntry<BasePump>(L"click", L"", &BasePump::OnBaseClick),
    NotifyRecordEntry<BasePump>(L"killfocus", L"", &BasePump::OnBaseClick),
    NotifyEndEntry(),
};
// The first value links to the map searched next when this one has no match. The chain here runs
// from RecordingPump to BasePump to CNotifyPump.
const NotifyMessageMap BasePump::messageMap = {&CNotifyPump::messageMap, kBaseEntries};

// Entry order matters to the tests. The two click entries with an empty name differ only in their
// handler, which reveals whether the first or the last was chosen. The "ok" entry stands between
// them, so its position alone cannot explain why it wins.
const NotifyMapEntry kRecordingEntries[] = {
    NotifyRecordEntry<RecordingPump>(L"click", L"", &RecordingPump::OnAnyClick),
    NotifyRecordEntry<RecordingPump>(L"click", L"ok", &RecordingPump::OnOkClick),
    NotifyRecordEntry<RecordingPump>(L"click", L"", &RecordingPump::OnLateAnyClick),
    NotifyParamsEntry<RecordingPump>(L"itemselect", L"", &RecordingPump::OnSelect),
    NotifyEndEntry(),
};
const NotifyMessageMap RecordingPump::messageMap = {&BasePump::messageMap, kRecordingEntries};

// Only type and sender are filled in. Tests that need parameters or a virtual window name set them
// on the result.
NotifyMessage MakeNotify(LPCTSTR type, CControlUI* sender) {
  NotifyMessage msg;
  msg.sType = type;
  msg.pSender = sender;
  return msg;
}

TEST(NotifyPumpTest, ExactSenderNameWinsOverTheLastEntryForAnyControl) {
  struct Case {
    LPCTSTR sender_name;
    LPCTSTR type;
    bool handled;
    LPCTSTR call;
  };
  const Case cases[] = {
      {L"ok", L"click", true, L"ok click"},
      {L"cancel", L"click", true, L"late any click"},
      // The derived map has no entry: the base map answers.
      {L"cancel", L"killfocus", true, L"base click"},
      {L"ok", L"CLICK", false, nullptr},  // types compare with case
      {L"ok", L"setfocus", false, nullptr},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh pump, so one recorded call means that exactly one handler ran for
    // this notification.
    RecordingPump pump;
    CControlUI sender;
    sender.SetName(c.sender_name);
    NotifyMessage msg = MakeNotify(c.type, &sender);
    EXPECT_EQ(pump.LoopDispatch(msg), c.handled) << c.sender_name << " " << c.type;
    if (c.call == nullptr) {
      EXPECT_TRUE(pump.calls.empty());
    } else {
      ASSERT_EQ(pump.calls.size(), 1u);
      EXPECT_EQ(pump.calls[0], c.call);
    }
  }
}

TEST(NotifyPumpTest, ParamsHandlerTakesTheNotificationsParameters) {
  RecordingPump pump;
  NotifyMessage msg = MakeNotify(L"itemselect", nullptr);
  msg.wParam = 3;
  msg.lParam = 7;
  EXPECT_TRUE(pump.LoopDispatch(msg));
  EXPECT_EQ(pump.params.first, 3u);
  EXPECT_EQ(pump.params.second, 7);
}

TEST(NotifyPumpTest, SenderlessNotificationTakesTheFirstEntryForAnyControl) {
  // A queued notification whose sender went away has no sender and so an empty name.
  RecordingPump pump;
  // The map is the one that answers a click from "cancel" with its last unnamed entry. Here the
  // sender's empty name equals the entry's empty name, and the first such entry answers.
  NotifyMessage msg = MakeNotify(L"click", nullptr);
  EXPECT_TRUE(pump.LoopDispatch(msg));
  ASSERT_EQ(pump.calls.size(), 1u);
  EXPECT_EQ(pump.calls[0], L"any click");
}

TEST(NotifyPumpTest, VirtualWindowPumpTriesFirstWithoutCase) {
  RecordingPump outer;
  RecordingPump inner;
  ASSERT_TRUE(outer.AddVirtualWnd(L"Page", &inner));
  EXPECT_FALSE(outer.AddVirtualWnd(L"Page", &inner));
  NotifyMessage msg = MakeNotify(L"click", nullptr);
  // The window was registered as "Page", so this spelling finds it only if case is ignored, unlike
  // notification types.
  msg.sVirtualWnd = L"PAGE";
  outer.NotifyPump(msg);
  EXPECT_EQ(inner.calls.size(), 1u);
  EXPECT_TRUE(outer.calls.empty());

  // Not handled by the virtual window's pump: this pump tries.
  NotifyMessage other = MakeNotify(L"setfocus", nullptr);
  other.sVirtualWnd = L"page";
  outer.NotifyPump(other);
  EXPECT_TRUE(outer.calls.empty());

  EXPECT_TRUE(outer.RemoveVirtualWnd(L"Page"));
  // The message still names the removed window, so it now falls to the outer pump's own map.
  outer.NotifyPump(msg);
  EXPECT_EQ(outer.calls.size(), 1u);
}

// A window-like class whose pump is not its first base, so handlers need the this-adjustment.
class OtherBase {
 public:
  virtual ~OtherBase() = default;
  // The handler adds 1 to this value. A handler called with an unadjusted pointer would not read
  // 41 here, and the test would miss its 42.
  int other_value = 41;
};

class SecondBasePump : public OtherBase, public CNotifyPump {
 public:
  const NotifyMessageMap* GetMessageMap() const override { return &messageMap; }
  void OnClick(NotifyMessage& /*msg*/) { seen = other_value + 1; }
  void OnSelect(WPARAM wParam, LPARAM /*lParam*/) { seen = static_cast<int>(wParam); }

  static const NotifyMessageMap messageMap;
  int seen = 0;
};

const NotifyMapEntry kSecondBaseEntries[] = {
    NotifyRecordEntry<SecondBasePump>(L"click", L"", &SecondBasePump::OnClick),
    NotifyParamsEntry<SecondBasePump>(L"itemselect", L"", &SecondBasePump::OnSelect),
    NotifyEndEntry(),
};
const NotifyMessageMap SecondBasePump::messageMap = {&CNotifyPump::messageMap, kSecondBaseEntries};

TEST(NotifyPumpTest, HandlersOfAClassWithThePumpAsSecondBaseSeeTheirWholeObject) {
  SecondBasePump window;
  // Dispatching through the base reference hides the full type from the caller, so the step back
  // to SecondBasePump must happen inside the map entry's call.
  CNotifyPump& pump = window;
  NotifyMessage click = MakeNotify(L"click", nullptr);
  EXPECT_TRUE(pump.LoopDispatch(click));
  EXPECT_EQ(window.seen, 42);
  NotifyMessage select = MakeNotify(L"itemselect", nullptr);
  // 9 differs from the 42 left by the click, so a stale value cannot satisfy the last check.
  select.wParam = 9;
  EXPECT_TRUE(pump.LoopDispatch(select));
  EXPECT_EQ(window.seen, 9);
}

TEST(NotifyPumpTest, PlainPumpHandlesNothing) {
  CNotifyPump pump;
  NotifyMessage msg = MakeNotify(L"click", nullptr);
  EXPECT_FALSE(pump.LoopDispatch(msg));
}

}  // namespace
}  // namespace uifw
