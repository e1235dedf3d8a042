// Tests of the base control: attributes, attribute lists and styles, scaling, events, the
// invalidation entry and painting in layers.
#include "uiframework/control/control.h"

#include <detours.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/control/container.h"
#include "uiframework/core/control_factory.h"
#include "uiframework/tests/cell_bitmap.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/expect_rect.h"
#include "uiframework/tests/ui_string_printer.h"
#include "uiframework/tests/window_fixture.h"
#include "uiframework/utils/delegate.h"

namespace uifw {
namespace {

TEST(ControlAttributeTest, AppliesTheBaseAttributes) {
  struct Case {
    const wchar_t* name;
    const wchar_t* value;
    std::function<void(const CControlUI&)> check;
  };
  // Numbers are read as far as they go, so 12abc gives 12 and x gives 0. A negative width becomes
  // 0, while a negative maximum leaves the default of 9999. For visible, a word other than true,
  // such as yes, counts as false. In floatalign, later words on the same axis replace earlier
  // ones, so "right center" leaves only the centring.
  const Case cases[] = {
      {L"pos", L"10,20,110,70",
       [](const CControlUI& c) {
         EXPECT_EQ(c.GetFixedXY().cx, 10);
         EXPECT_EQ(c.GetFixedXY().cy, 20);
         EXPECT_EQ(c.GetFixedWidth(), 100);
         EXPECT_EQ(c.GetFixedHeight(), 50);
       }},
      {L"pos", L"-1,-1,100,40",
       [](const CControlUI& c) {
         // With left and top negative, the position is taken from the right and bottom values
         // instead. The size is still the plain difference: 100 - (-1) = 101.
         EXPECT_EQ(c.GetFixedXY().cx, 100);
         EXPECT_EQ(c.GetFixedXY().cy, 40);
         EXPECT_EQ(c.GetFixedWidth(), 101);
         EXPECT_EQ(c.GetFixedHeight(), 41);
       }},
      {L"pos", L"-2147483648,0,2147483647,5",
       [](const CControlUI& c) {
         // The difference of 4294967295 does not fit an int and stops at the largest one.
         EXPECT_EQ(c.GetFixedWidth(), 2147483647);
         EXPECT_EQ(c.GetFixedHeight(), 5);
       }},
      {L"float", L"0.5,0,1,1",
       [](const CControlUI& c) {
         EXPECT_TRUE(c.IsFloat());
         EXPECT_DOUBLE_EQ(c.GetFloatPercent().left, 0.5);
         EXPECT_DOUBLE_EQ(c.GetFloatPercent().right, 1.0);
       }},
      {L"float", L"nan,inf,1e999,0.25",
       [](const CControlUI& c) {
         // Not-a-number, infinity and a value too large for a double all read as 0. The sound
         // fourth number is still taken, so one bad field does not spoil the rest.
         EXPECT_DOUBLE_EQ(c.GetFloatPercent().left, 0);
         EXPECT_DOUBLE_EQ(c.GetFloatPercent().top, 0);
         EXPECT_DOUBLE_EQ(c.GetFloatPercent().right, 0);
         EXPECT_DOUBLE_EQ(c.GetFloatPercent().bottom, 0.25);
       }},
      {L"FLOAT", L"TRUE", [](const CControlUI& c) { EXPECT_TRUE(c.IsFloat()); }},
      {L"floatalign", L"center,bottom",
       [](const CControlUI& c) { EXPECT_EQ(c.GetFloatAlign(), kAlignCenter | kAlignBottom); }},
      {L"floatalign", L"right center",
       [](const CControlUI& c) { EXPECT_EQ(c.GetFloatAlign(), kAlignCenter); }},
      {L"floatalign", L"vcenter,,bogus  null",
       [](const CControlUI& c) { EXPECT_EQ(c.GetFloatAlign(), 0u); }},
      {L"padding", L"1,2,3",
       [](const CControlUI& c) {
         const RECT p = c.GetPadding();
         EXPECT_EQ(p.left, 1);
         EXPECT_EQ(p.top, 2);
         // Three numbers fill left, top and right; the missing fourth stays 0.
         EXPECT_EQ(p.right, 3);
         EXPECT_EQ(p.bottom, 0);
       }},
      {L"bkcolor1", L"#FF102030",
       [](const CControlUI& c) { EXPECT_EQ(c.GetBkColor(), 0xFF102030u); }},
      {L"bkcolor3", L"#11223344",
       [](const CControlUI& c) { EXPECT_EQ(c.GetBkColor3(), 0x11223344u); }},
      {L"bordersize", L"2",
       [](const CControlUI& c) {
         // One number sets the border of the whole rectangle and four set the sides one by one.
         // Each form leaves the other's value at 0.
         EXPECT_EQ(c.GetBorderSize(), 2);
         EXPECT_EQ(c.GetBorderRectSize().bottom, 0);
       }},
      {L"bordersize", L"0,0,0,1",
       [](const CControlUI& c) {
         EXPECT_EQ(c.GetBorderSize(), 0);
         EXPECT_EQ(c.GetBorderRectSize().bottom, 1);
       }},
      {L"borderround", L"4,6",
       [](const CControlUI& c) {
         EXPECT_EQ(c.GetBorderRound().cx, 4);
         EXPECT_EQ(c.GetBorderRound().cy, 6);
       }},
      {L"width", L"-5", [](const CControlUI& c) { EXPECT_EQ(c.GetFixedWidth(), 0); }},
      {L"minwidth", L"12abc", [](const CControlUI& c) { EXPECT_EQ(c.GetMinWidth(), 12); }},
      {L"maxheight", L"x", [](const CControlUI& c) { EXPECT_EQ(c.GetMaxHeight(), 0); }},
      {L"maxwidth", L"-3", [](const CControlUI& c) { EXPECT_EQ(c.GetMaxWidth(), 9999); }},
      {L"text", L"a{\\n}b", [](const CControlUI& c) { EXPECT_EQ(c.GetText(), L"a\nb"); }},
      {L"tooltip", L"a<n>b", [](const CControlUI& c) { EXPECT_EQ(c.GetToolTip(), L"a\r\nb"); }},
      {L"shortcut", L"Qx", [](const CControlUI& c) { EXPECT_EQ(c.GetShortcut(), L'Q'); }},
      {L"enabled", L"false", [](const CControlUI& c) { EXPECT_FALSE(c.IsEnabled()); }},
      {L"visible", L"yes", [](const CControlUI& c) { EXPECT_FALSE(c.IsVisible()); }},
      {L"mouse", L"false", [](const CControlUI& c) { EXPECT_FALSE(c.IsMouseEnabled()); }},
      {L"menu", L"true", [](const CControlUI& c) { EXPECT_TRUE(c.IsContextMenuUsed()); }},
      {L"cursor", L"hand", [](const CControlUI& c) { EXPECT_EQ(c.GetCursor(), 32649); }},
      {L"cursor", L"pointer", [](const CControlUI& c) { EXPECT_EQ(c.GetCursor(), 0); }},
      {L"virtualwnd", L"page", [](const CControlUI& c) { EXPECT_EQ(c.GetVirtualWnd(), L"page"); }},
      {L"gradient", L"hor", [](const CControlUI& c) { EXPECT_EQ(c.GetGradient(), L"hor"); }},
      {L"style", L"nosuchstyle",
       [](const CControlUI& c) { EXPECT_STREQ(c.GetCustomAttribute(L"style"), L"nosuchstyle"); }},
      {L"myattr", L"1",
       [](const CControlUI& c) { EXPECT_STREQ(c.GetCustomAttribute(L"myattr"), L"1"); }},
  };
  for (const Case& c : cases) {
    // A new control for each case keeps one attribute's effect from hiding or faking another's.
    CControlUI control;
    control.SetAttribute(c.name, c.value);
    // The trace names the failing pair. Narrowing the wide text character by character works
    // because the table is plain ASCII.
    SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + wcslen(c.name)) << "="
                                    << std::string(c.value, c.value + wcslen(c.value)));
    c.check(control);
  }
}

TEST(ControlAttributeTest, CustomAttributeKeepsTheFirstValue) {
  CControlUI control;
  control.SetAttribute(L"tag1", L"first");
  control.SetAttribute(L"tag1", L"second");
  // An empty value is not stored, so asking for it gives null just as for a name that was never
  // set.
  control.AddCustomAttribute(L"empty", L"");
  EXPECT_STREQ(control.GetCustomAttribute(L"tag1"), L"first");
  EXPECT_EQ(control.GetCustomAttribute(L"empty"), nullptr);
  EXPECT_EQ(control.GetCustomAttribute(L""), nullptr);
  EXPECT_EQ(control.GetCustomAttribute(nullptr), nullptr);
  control.RemoveAllCustomAttribute();
  EXPECT_EQ(control.GetCustomAttribute(L"tag1"), nullptr);
}

TEST(ControlAttributeTest, AttributeListReadsQuotedPairs) {
  CControlUI control;
  // A single blank or comma is skipped between pairs, and &quot; is read as a quotation mark,
  // which is why the text needs no real ones.
  control.ApplyAttributeList(L"name=\"a\" width=\"30\",text=&quot;hi&quot;  height=\"5\"");
  EXPECT_EQ(control.GetName(), L"a");
  EXPECT_EQ(control.GetFixedWidth(), 30);
  EXPECT_EQ(control.GetText(), L"hi");
  // The second blank belongs to the next name, which no class knows.
  EXPECT_EQ(control.GetFixedHeight(), 0);
  EXPECT_STREQ(control.GetCustomAttribute(L" height"), L"5");
}

TEST(ControlAttributeTest, MalformedAttributeListsStopWhereTheyBreak) {
  // Each list starts with a sound pair and then breaks in its own way: no quotes, an open quote, a
  // wrong separator, a missing value, a missing name, or nothing after the blank. The width must
  // survive and the name must stay empty.
  const wchar_t* lists[] = {
      L"width=\"30\" name=unquoted", L"width=\"30\" name=\"open", L"width=\"30\";name=\"x\"",
      L"width=\"30\" name",          L"width=\"30\" =",           L"width=\"30\" ",
  };
  for (const wchar_t* list : lists) {
    CControlUI control;
    control.ApplyAttributeList(list);
    EXPECT_EQ(control.GetFixedWidth(), 30);
    EXPECT_EQ(control.GetName(), L"");
  }
}

class ControlWithManagerTest : public testing::Test {
 protected:
  // The control gets only the manager: no parent, and no initialisation.
  void Attach(CControlUI& control) { control.SetManager(&manager_, nullptr, false); }

  CPaintManagerUI manager_;
};

TEST_F(ControlWithManagerTest, StylesApplyAndCyclesEnd) {
  // The first style refers to the second, so setting one attribute has to bring both the width and
  // the height.
  manager_.AddStyle(L"wide", L"width=\"40\" style=\"tall\"");
  manager_.AddStyle(L"tall", L"height=\"20\"");
  // Eight references to itself: unbounded, this would never end.
  manager_.AddStyle(L"loop",
                    L"name=\"looped\" innerstyle=\"loop\" style=\"loop\" style=\"loop\" "
                    L"style=\"loop\" style=\"loop\" style=\"loop\" style=\"loop\" style=\"loop\"");
  manager_.AddStyle(L"self", L"self");
  CControlUI control;
  Attach(control);
  control.SetAttribute(L"style", L"wide");
  EXPECT_EQ(control.GetFixedWidth(), 40);
  EXPECT_EQ(control.GetFixedHeight(), 20);

  // An attribute list that is just a style's name stands for that style. The name is applied once,
  // and the references back to the same style have to end.
  control.ApplyAttributeList(L"loop");
  EXPECT_EQ(control.GetName(), L"looped");
  control.ApplyAttributeList(L"self");
  control.SetAttribute(L"style", L"self");
  // An ordinary attribute still takes effect after the cycles, so cutting them off leaves nothing
  // blocked.
  control.SetAttribute(L"width", L"7");
  EXPECT_EQ(control.GetFixedWidth(), 7);
  control.SetManager(nullptr, nullptr, false);
}

TEST_F(ControlWithManagerTest, SizesScaleWithTheWindowDpi) {
  // 144 DPI is one and a half times the standard 96.
  manager_.GetDpiScaler()->SetDPI(144);
  CControlUI control;
  // The values are set before the manager is known and are kept unscaled. Scaling happens when
  // they are read, so the same control reports 100 now and 150 once attached.
  control.SetAttribute(L"width", L"100");
  control.SetAttribute(L"padding", L"1,1,3,3");
  EXPECT_EQ(control.GetFixedWidth(), 100);
  EXPECT_EQ(control.GetMaxWidth(), 9999);
  Attach(control);
  EXPECT_EQ(control.GetFixedWidth(), 150);
  // The default maximum is scaled too: 9999 * 1.5 = 14998.5, rounded up.
  EXPECT_EQ(control.GetMaxWidth(), 14999);
  EXPECT_EQ(control.EstimateSize(SIZE{1, 1}).cx, 150);
  const RECT padding = control.GetPadding();
  EXPECT_EQ(padding.left, 2);   // 1.5 rounds to 2
  EXPECT_EQ(padding.right, 5);  // scaled left + scaled (3 - 1)
  control.SetManager(nullptr, nullptr, false);
}

// Counts the invalidations that reach a hooked entry.
std::vector<CControlUI*>* g_invalidated = nullptr;
// The hooked entry is a plain function and finds its vector through the global, which must be set
// before the hook goes in. The original is not called, so invalidations are only noted while the
// hook is active.
void RecordInvalidate(CControlUI* control) { g_invalidated->push_back(control); }

// Routes CControlUI::Invalidate through the hooking calls and puts the original back.
class InvalidateHook {
 public:
  explicit InvalidateHook(InvalidateProc replacement) {
    original_ = *CControlUI::InvalidateEntry();
    // DetourAttach may rewrite the pointer it is given, so it works on a copy and original_ keeps
    // the function to restore.
    PVOID target = original_;
    DetourTransactionBegin();
    DetourUpdateThread(GetCurrentThread());
    attach_result_ = DetourAttach(&target, reinterpret_cast<PVOID>(replacement));
    DetourTransactionCommit();
    // The entry is read only after the commit, since an attach takes effect there and not at the
    // call.
    replaced_ = *CControlUI::InvalidateEntry();
  }
  ~InvalidateHook() {
    PVOID current = *CControlUI::InvalidateEntry();
    DetourTransactionBegin();
    // The original is put back by attaching it over whatever the entry holds now, the same way the
    // replacement went in, rather than by detaching.
    DetourAttach(&current, original_);
    DetourTransactionCommit();
  }
  LONG attach_result() const { return attach_result_; }
  PVOID replaced() const { return replaced_; }
  PVOID original() const { return original_; }

 private:
  PVOID original_ = nullptr;
  PVOID replaced_ = nullptr;
  // Starting from a value other than NO_ERROR keeps an attach that never ran from looking like a
  // success.
  LONG attach_result_ = -1;
};

TEST(ControlInvalidateTest, EveryInvalidationRunsThroughTheHookableEntry) {
  std::vector<CControlUI*> invalidated;
  g_invalidated = &invalidated;
  CControlUI control;
  {
    InvalidateHook hook(&RecordInvalidate);
    EXPECT_EQ(hook.attach_result(), NO_ERROR);
    EXPECT_EQ(hook.original(), reinterpret_cast<PVOID>(&CControlUI::InvalidateControl));
    EXPECT_EQ(hook.replaced(), reinterpret_cast<PVOID>(&RecordInvalidate));
    control.SetText(L"changed");
    control.SetText(L"changed");  // unchanged: no repaint
    control.SetBkColor(0xFF00FF00);
    control.Invalidate();
  }
  // The three entries are the first SetText, SetBkColor and the direct Invalidate. The second
  // SetText brings the same text and adds none.
  EXPECT_EQ(invalidated, (std::vector<CControlUI*>{&control, &control, &control}));
  control.SetText(L"after");
  // The hook is gone at the end of its scope, so the last SetText goes to the original and the
  // vector does not grow.
  EXPECT_EQ(invalidated.size(), 3u);
  EXPECT_EQ(*CControlUI::InvalidateEntry(),
            reinterpret_cast<PVOID>(&CControlUI::InvalidateControl));
  // The vector is local to the test, so the global must not keep pointing to it.
  g_invalidated = nullptr;
}

// A delegate over a std::function, for the control's event sources.
class FunctionDelegate : public CDelegateBase {
 public:
  // Only a pointer to the function is kept, here and in each copy. The std::function must
  // therefore outlive the control that it is subscribed to.
  explicit FunctionDelegate(std::function<bool(void*)>* fn) : CDelegateBase(fn, nullptr), fn_(fn) {}
  CDelegateBase* Copy() const override { return new FunctionDelegate(fn_); }
  bool Invoke(LPVOID param) override { return (*fn_)(param); }

 private:
  std::function<bool(void*)>* fn_;
};

// Records the events that reach DoEvent.
class RecordingControl : public CControlUI {
 public:
  void DoEvent(ControlEvent& event) override {
    // The type is noted before the base class acts on the event, so the record shows what arrived,
    // whether or not it was then handled.
    types.push_back(event.Type);
    CControlUI::DoEvent(event);
  }
  std::vector<int> types;
};

TEST(ControlEventTest, EventSourceFiltersAndUnhandledEventsGoToTheParent) {
  RecordingControl parent;
  CControlUI child;
  child.SetManager(nullptr, &parent, false);

  bool pass = false;
  // The filter reads `pass` by reference, so the test can switch it from blocking to passing
  // without subscribing again.
  std::function<bool(void*)> filter = [&pass](void*) { return pass; };
  child.OnEvent += FunctionDelegate(&filter);

  ControlEvent event;
  event.Type = UIEVENT_BUTTONDOWN;
  // When the event source answers false, Event gives false and the event goes no further, so the
  // parent sees nothing. Once the source answers true, the unhandled button event climbs to the
  // parent.
  EXPECT_FALSE(child.Event(event));
  EXPECT_TRUE(parent.types.empty());
  pass = true;
  EXPECT_TRUE(child.Event(event));
  EXPECT_EQ(parent.types, std::vector<int>{UIEVENT_BUTTONDOWN});

  event.Type = UIEVENT_SETFOCUS;
  child.Event(event);
  EXPECT_TRUE(child.IsFocused());
  event.Type = UIEVENT_KILLFOCUS;
  child.Event(event);
  EXPECT_FALSE(child.IsFocused());
  event.Type = UIEVENT_CONTEXTMENU;
  child.Event(event);  // not used: passed on
  child.SetContextMenuUsed(true);
  child.Event(event);  // used: kept
  // Neither of the focus events reaches the parent, because the child handles them, and of the two
  // context menu events only the first does.
  EXPECT_EQ(parent.types, (std::vector<int>{UIEVENT_BUTTONDOWN, UIEVENT_CONTEXTMENU}));
}

// A control that takes no mouse input hands every mouse event to its parent, whatever its
// class does with the mouse otherwise.
TEST(ControlEventTest, ControlsWithoutMouseInputHandMouseEventsToTheirParent) {
  for (const wchar_t* name :
       {L"CControlUI", L"CContainerUI", L"CButtonUI", L"COptionUI", L"CCheckBoxUI", L"CEditUI",
        L"CHotKeyUI", L"CDateTimeUI", L"CIPAddressUI", L"CSliderUI", L"CComboUI", L"CComboBoxUI",
        L"CListUI", L"CRichEditUI", L"CTextUI", L"CListHeaderItemUI",
        L"CListContainerHeaderItemUI"}) {
    SCOPED_TRACE(testing::Message() << std::wstring(name).c_str());
    // The parent outlives the child, whose teardown still reaches it.
    RecordingControl parent;
    std::unique_ptr<CControlUI> child(CControlFactory::GetInstance()->CreateControl(name));
    ASSERT_NE(child, nullptr);
    child->SetManager(nullptr, &parent, false);
    child->SetMouseEnabled(false);
    for (int type : {UIEVENT_BUTTONDOWN, UIEVENT_MOUSEMOVE, UIEVENT_SCROLLWHEEL}) {
      ControlEvent event;
      event.Type = type;
      event.pSender = child.get();
      // DoEvent is called directly, which puts each class's own override to the test without the
      // event source in front of it. An override that acts on the mouse before looking at the flag
      // would leave a gap in the parent's list.
      child->DoEvent(event);
    }
    EXPECT_EQ(parent.types,
              (std::vector<int>{UIEVENT_BUTTONDOWN, UIEVENT_MOUSEMOVE, UIEVENT_SCROLLWHEEL}));
  }
}

TEST(ControlEventTest, InitAndDestroySourcesFire) {
  std::vector<CControlUI*> seen;
  std::function<bool(void*)> record = [&seen](void* param) {
    seen.push_back(static_cast<CControlUI*>(param));
    return true;
  };
  CControlUI parent;
  auto* child = new CControlUI();
  child->OnInit += FunctionDelegate(&record);
  child->OnDestroy += FunctionDelegate(&record);
  // Initialisation is asked for in both calls, but without a parent it does not fire. The second
  // call supplies the parent, and OnInit comes exactly once.
  child->SetManager(nullptr, nullptr, true);  // no parent: no initialisation
  EXPECT_TRUE(seen.empty());
  child->SetManager(nullptr, &parent, true);
  EXPECT_EQ(seen, std::vector<CControlUI*>{child});
  delete child;
  // The second entry is from OnDestroy, fired by the delete. `record` and `seen` are declared
  // earlier and still exist at that point.
  EXPECT_EQ(seen.size(), 2u);
}

TEST(ControlStateTest, VisibilityAndPositions) {
  CControlUI parent;
  CControlUI child;
  child.SetManager(nullptr, &parent, false);
  parent.SetPos(RECT{10, 10, 110, 60});
  child.SetPos(RECT{30, 20, 10, 5});  // right and bottom raised to left and top
  EXPECT_EQ(child.GetPos().right, 30);
  EXPECT_EQ(child.GetPos().bottom, 20);
  const RECT relative = child.GetRelativePos();
  // Relative positions count from the parent's corner: 30 - 10 = 20 and 20 - 10 = 10.
  EXPECT_EQ(relative.left, 20);
  EXPECT_EQ(relative.top, 10);

  // Two settings decide visibility, the control's own and the one imposed from outside, and both
  // must be on. Giving back the imposed one does not show a control that has been hidden by
  // SetVisible.
  child.SetInternVisible(false);
  EXPECT_FALSE(child.IsVisible());
  child.SetVisible(false);
  child.SetInternVisible(true);
  EXPECT_FALSE(child.IsVisible());
  child.SetVisible(true);
  EXPECT_TRUE(child.IsVisible());
  EXPECT_TRUE(child.Activate());
  child.SetEnabled(false);
  EXPECT_FALSE(child.Activate());
}

TEST(ControlFindTest, FlagsFilterTheControl) {
  CControlUI control;
  control.SetPos(RECT{0, 0, 10, 10});
  auto self = [](CControlUI* c, LPVOID) -> CControlUI* { return c; };
  POINT inside = {5, 5};
  POINT outside = {15, 5};
  EXPECT_EQ(control.FindControl(self, &inside, FindFlagHitTest), &control);
  EXPECT_EQ(control.FindControl(self, &outside, FindFlagHitTest), nullptr);
  control.SetMouseEnabled(false);
  // The point is inside, but a control closed to the mouse is not hit.
  EXPECT_EQ(control.FindControl(self, &inside, FindFlagHitTest), nullptr);
  control.SetEnabled(false);
  // Without FindFlagHitTest no point is needed, so null is fine. Each flag checks only its own
  // state: the disabled control is refused under FindFlagEnabled and still found under
  // FindFlagVisible.
  EXPECT_EQ(control.FindControl(self, nullptr, FindFlagEnabled), nullptr);
  EXPECT_EQ(control.FindControl(self, nullptr, FindFlagVisible), &control);
  control.SetVisible(false);
  EXPECT_EQ(control.FindControl(self, nullptr, FindFlagVisible), nullptr);
}

// A hidden window 200 x 200 with a plain container as root; positions are set by hand.
class ControlWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(window_.CreateAt(0, 0, 200, 200), nullptr);
    root_ = new CContainerUI();
    window_.Attach(root_);
    // The window is painted while the root is still empty, so its first layout is over before the
    // positions below are set by hand.
    window_.Paint();
    inner_ = new CContainerUI();
    leaf_ = new CControlUI();
    root_->Add(inner_);
    inner_->Add(leaf_);
    inner_->SetPos(RECT{10, 10, 60, 60}, false);
    // The leaf reaches beyond the inner container, 40 to 100 against 10 to 60, so that cutting to
    // an ancestor shows in the update area.
    leaf_->SetPos(RECT{40, 40, 100, 100}, false);
    // Building the tree has already marked areas for repainting. Clearing them makes each test
    // start from an empty update area.
    ValidateRect(window_.GetHWND(), nullptr);
  }
  void TearDown() override {
    if (IsWindow(window_.GetHWND())) DestroyWindow(window_.GetHWND());
    PumpMessages();
  }
  // The window's pending update; empty when nothing is to repaint.
  RECT UpdateRect() {
    RECT rc = {0, 0, 0, 0};
    // GetUpdateRect gives zero when nothing is pending; FALSE leaves the background unerased while
    // asking.
    if (!GetUpdateRect(window_.GetHWND(), &rc, FALSE)) return RECT{0, 0, 0, 0};
    return rc;
  }

  TestWindow window_;
  CContainerUI* root_ = nullptr;
  CContainerUI* inner_ = nullptr;
  CControlUI* leaf_ = nullptr;
};

TEST_F(ControlWindowTest, InvalidationIsCutToTheAncestors) {
  leaf_->Invalidate();
  const RECT rc = UpdateRect();
  EXPECT_EQ(rc.left, 40);
  EXPECT_EQ(rc.top, 40);
  EXPECT_EQ(rc.right, 60);
  EXPECT_EQ(rc.bottom, 60);

  ValidateRect(window_.GetHWND(), nullptr);
  // The old and the new area together, cut to the parent.
  leaf_->SetPos(RECT{100, 100, 150, 150});
  const RECT moved = UpdateRect();
  EXPECT_EQ(moved.left, 40);
  // The old area of 40 to 100 and the new one of 100 to 150 join to 40 to 150, of which the
  // parent's edge at 60 leaves 40 to 60.
  EXPECT_EQ(moved.right, 60);
  EXPECT_EQ(moved.bottom, 60);
  ValidateRect(window_.GetHWND(), nullptr);
  leaf_->SetInternVisible(false);
  leaf_->Invalidate();
  // A hidden control asks for no repaint, neither when told to directly nor when it moves.
  leaf_->SetPos(RECT{20, 20, 30, 30});
  const RECT none = UpdateRect();
  EXPECT_TRUE(IsRectEmpty(&none));
}

// Paints a red image on the pixels the test names, as the controls that place their images do.
class PixelPlacedImageControl : public CControlUI {
 public:
  // Paint reaches this override while drawing the control, and `drawn` keeps the answer for the
  // test to read afterwards.
  void PaintStatusImage(HDC hDC) override { drawn = DrawImageOnPixels(hDC, L"red.bmp", dest); }

  RECT dest = {};
  bool drawn = false;
};

TEST_F(ControlWindowTest, ImageOnPixelsFillsItsRectangleAndAnEmptyOneNothing) {
  const ScopedTempFolder dir;
  ASSERT_TRUE(WriteBandBitmap(dir.path().string() + "/red.bmp", 4, 4, {0xFF0000}));
  // The path is set on the class and not on one manager, and the image name red.bmp is looked up
  // under it. The folder object has to live until the last paint.
  CPaintManagerUI::SetResourcePath((dir.path().wstring() + L"/").c_str());
  auto* control = new PixelPlacedImageControl();
  root_->Add(control);
  control->SetPos(RECT{10, 10, 30, 30}, false);
  struct Case {
    RECT dest;
    bool drawn;
    int red_pixels;
  };
  // The rectangle counts from the control's corner: at (10, 10), 2,3,7,9 lands on 12,13,17,19 and
  // covers 5 * 6 = 30 pixels. The 4 x 4 image is stretched to fill it.
  const Case cases[] = {
      {{2, 3, 7, 9}, true, 5 * 6},
      // Zero in every field would otherwise mean the whole control.
      {{0, 0, 0, 0}, false, 0},
      {{4, 4, 4, 12}, false, 0},
  };
  for (const Case& c : cases) {
    // A fresh canvas for each case makes the pixel count belong to that case alone.
    DibCanvas canvas(40, 40);
    canvas.Fill(0xFFFFFFFF);
    control->dest = c.dest;
    control->Paint(canvas.dc(), RECT{0, 0, 40, 40}, nullptr);
    EXPECT_EQ(control->drawn, c.drawn) << c.dest.left << "," << c.dest.right;
    const DibCanvas::Extent red = canvas.ExtentOf(0xFFFF0000);
    EXPECT_EQ(red.count, c.red_pixels) << c.dest.left << "," << c.dest.right;
    if (c.drawn) ExpectRect(red.bounds, 12, 13, 17, 19);
  }
}

TEST_F(ControlWindowTest, HidingTheFocusedControlClearsTheWindowFocus) {
  leaf_->SetFocus();
  EXPECT_EQ(window_.pm().GetFocus(), leaf_);
  EXPECT_TRUE(leaf_->IsFocused());
  leaf_->SetVisible(false);
  EXPECT_EQ(window_.pm().GetFocus(), nullptr);
  EXPECT_FALSE(leaf_->IsFocused());
  leaf_->SetVisible(true);
  // Showing the control again does not bring the focus back; it has to be set anew.
  EXPECT_FALSE(leaf_->IsFocused());
  leaf_->SetFocus();
  // Only the parent is hidden here, yet the focused leaf becomes invisible with it and loses the
  // focus just the same.
  inner_->SetVisible(false);  // the parent imposes invisibility
  EXPECT_EQ(window_.pm().GetFocus(), nullptr);
}

class ControlPaintTest : public testing::Test {
 protected:
  static constexpr DWORD kBlank = 0xFFFFFFFF;

  ControlPaintTest() : canvas_(40, 40) { canvas_.Fill(kBlank); }

  bool PaintAll(CControlUI& control, CControlUI* stop = nullptr) {
    return control.Paint(canvas_.dc(), RECT{0, 0, 40, 40}, stop);
  }

  DibCanvas canvas_;
};

TEST_F(ControlPaintTest, OpaqueBackgroundFillsOnlyThePaintRectangle) {
  CControlUI control;
  control.SetPos(RECT{10, 10, 30, 30});
  control.SetBkColor(0xFFFF0000);
  // The paint rectangle ends at x = 20, in the middle of the control. So x = 15 is filled, x = 25
  // stays blank although the control covers it, and x = 5 lies outside the control.
  EXPECT_TRUE(control.Paint(canvas_.dc(), RECT{0, 0, 20, 40}, nullptr));
  EXPECT_EQ(canvas_.Pixel(15, 15), 0xFFFF0000u);
  EXPECT_EQ(canvas_.Pixel(25, 15), kBlank);
  EXPECT_EQ(canvas_.Pixel(5, 5), kBlank);
}

TEST_F(ControlPaintTest, StopControlPaintsNothing) {
  CControlUI control;
  control.SetPos(RECT{0, 0, 40, 40});
  control.SetBkColor(0xFF00FF00);
  // Being the stop control itself, it stops before its own background, and the false result says
  // so.
  EXPECT_FALSE(PaintAll(control, &control));
  EXPECT_EQ(canvas_.Pixel(20, 20), kBlank);
}

TEST_F(ControlPaintTest, ThreeColourGradientSplitsAtTheMiddle) {
  CControlUI control;
  control.SetPos(RECT{0, 0, 40, 40});
  control.SetAttribute(L"bkcolor", L"#FFFF0000");
  control.SetAttribute(L"bkcolor2", L"#FF00FF00");
  control.SetAttribute(L"bkcolor3", L"#FF0000FF");
  control.SetAttribute(L"gradient", L"HOR");
  EXPECT_TRUE(PaintAll(control));
  // Each half runs from left to right; the upper half starts red, the lower half green.
  EXPECT_EQ(canvas_.Pixel(0, 5), 0xFFFF0000u);
  EXPECT_EQ(canvas_.Pixel(0, 35), 0xFF00FF00u);
  EXPECT_NE(canvas_.Pixel(39, 35) & 0xFF, 0u);
  // Row 19 is the last of the upper half and row 20 the first of the lower. Each matches the far
  // row of its own half, so the colour changes only across and the split falls at 40 / 2 = 20.
  EXPECT_EQ(canvas_.Pixel(0, 19), canvas_.Pixel(0, 0));
  EXPECT_EQ(canvas_.Pixel(0, 20), canvas_.Pixel(0, 39));
}

TEST_F(ControlPaintTest, BordersByKind) {
  struct Case {
    const wchar_t* size;
    POINT inked[2];
    POINT clear[2];
  };
  // The control covers 10 to 29 each way. A border of 2 inks columns 10 and 11, so 12 is already
  // clear; a bottom line alone lies on row 30 - 1 = 29 and leaves the left and top edges blank.
  const Case cases[] = {
      // A whole rectangle of width 2.
      {L"2", {{10, 20}, {29, 20}}, {{20, 20}, {12, 20}}},
      // Only a bottom line along bottom - 1.
      {L"0,0,0,1", {{20, 29}, {11, 29}}, {{10, 20}, {20, 10}}},
  };
  for (const Case& c : cases) {
    canvas_.Fill(kBlank);
    CControlUI control;
    control.SetPos(RECT{10, 10, 30, 30});
    control.SetAttribute(L"bordercolor", L"#FF000080");
    control.SetAttribute(L"bordersize", c.size);
    PaintAll(control);
    for (const POINT& p : c.inked) EXPECT_EQ(canvas_.Pixel(p.x, p.y), 0xFF000080u) << c.size;
    for (const POINT& p : c.clear) EXPECT_EQ(canvas_.Pixel(p.x, p.y), kBlank) << c.size;
  }
}

TEST_F(ControlPaintTest, FocusBorderReplacesTheBorderWhileFocused) {
  CControlUI control;
  control.SetPos(RECT{10, 10, 30, 30});
  control.SetAttribute(L"bordersize", L"1");
  control.SetAttribute(L"bordercolor", L"#FF000080");
  control.SetAttribute(L"focusbordercolor", L"#FF800000");
  ControlEvent focus;
  focus.Type = UIEVENT_SETFOCUS;
  // The focus comes as an event, without a window, and is enough for painting to choose the focus
  // colour.
  control.Event(focus);
  PaintAll(control);
  EXPECT_EQ(canvas_.Pixel(10, 20), 0xFF800000u);
}

}  // namespace
}  // namespace uifw
