// Tests of the container: the child list and its ownership, stacking, float placement,
// hit-testing, scroll bars and scrolling, attributes, painting and deep trees.
#include "uiframework/control/container.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "uiframework/control/scroll_bar.h"
#include "uiframework/layout/horizontal_layout.h"
#include "uiframework/layout/vertical_layout.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/window_fixture.h"
#include "uiframework/utils/delegate.h"

namespace uifw {
namespace {

// The expectations sit inside this helper, so a failure reports the helper's own lines. The four
// sides are checked apart, which leaves the differing side as the clue to the calling check.
void ExpectRect(const RECT& rc, LONG left, LONG top, LONG right, LONG bottom) {
  EXPECT_EQ(rc.left, left);
  EXPECT_EQ(rc.top, top);
  EXPECT_EQ(rc.right, right);
  EXPECT_EQ(rc.bottom, bottom);
}

// Counts the controls destroyed while it lives.
class DestroyCounter : public CDelegateBase {
 public:
  // The count is held by pointer and never owned, so the int has to outlive every control whose
  // OnDestroy carries this delegate. The tests declare it before those controls or delete the
  // controls while it is in scope.
  explicit DestroyCounter(int* count) : CDelegateBase(count, nullptr), count_(count) {}
  // Subscribers are written as temporaries that die with their statement, so what fires later is a
  // copy. Each copy points to the same int, and one total gathers the deaths of several controls.
  CDelegateBase* Copy() const override { return new DestroyCounter(count_); }
  bool Invoke(LPVOID) override {
    ++*count_;
    return true;
  }

 private:
  int* count_;
};

// The child comes back as a raw pointer that belongs to the caller until a container takes it. Its
// attributes are applied before it has a manager or a parent, so they cannot draw on the styles or
// DPI of a window.
CControlUI* NewChild(const wchar_t* attributes = L"") {
  auto* child = new CControlUI();
  child->ApplyAttributeList(attributes);
  return child;
}

TEST(ContainerListTest, OwnsItsChildren) {
  int destroyed = 0;
  {
    CContainerUI container;
    CControlUI* a = NewChild();
    CControlUI* b = NewChild();
    CControlUI* c = NewChild();
    // Subscribing before Add means that any deletion by the container is counted, whichever path
    // leads to it.
    for (CControlUI* child : {a, b, c}) {
      child->OnDestroy += DestroyCounter(&destroyed);
      EXPECT_TRUE(container.Add(child));
    }
    EXPECT_FALSE(container.Add(nullptr));
    EXPECT_EQ(container.GetCount(), 3);
    EXPECT_EQ(container.GetItemIndex(b), 1);
    EXPECT_EQ(container.GetItemAt(3), nullptr);
    EXPECT_EQ(container.GetItemAt(-1), nullptr);

    // Moving takes the child out and puts it back at the final index: a, b, c becomes b, c, a.
    // With three children 2 is the last index, so 3 and -1 are refused.
    EXPECT_TRUE(container.SetItemIndex(a, 2));
    EXPECT_EQ(container.GetItemAt(2), a);
    // An index the child cannot move to leaves the list as it was.
    EXPECT_FALSE(container.SetItemIndex(a, 3));
    EXPECT_FALSE(container.SetItemIndex(a, -1));
    EXPECT_EQ(container.GetItemIndex(a), 2);

    // Index 0 now holds b. The container has no window here, so the removed child is deleted
    // within the call and the count is 1 at once, leaving c, a.
    EXPECT_TRUE(container.RemoveAt(0));
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(container.RemoveAt(5));
    CControlUI stranger;
    EXPECT_FALSE(container.Remove(&stranger));

    // With auto-destroy off, Remove only unlinks c and ownership returns to the caller. The count
    // therefore stays at 1 until the explicit delete makes it 2.
    container.SetAutoDestroy(false);
    CControlUI* kept = container.GetItemAt(0);
    EXPECT_TRUE(container.Remove(kept));
    EXPECT_EQ(destroyed, 1);
    delete kept;
    EXPECT_EQ(destroyed, 2);
    // Ownership is switched back on before the scope ends, so that the container's destructor
    // deletes a, the last child, and brings the count to 3.
    container.SetAutoDestroy(true);
  }
  EXPECT_EQ(destroyed, 3);
}

TEST(ContainerListTest, AddAtOutOfRangeChangesNothing) {
  CContainerUI container;
  container.Add(NewChild());
  // This control lives on the stack and must be refused both times; a container that kept it would
  // later delete memory that never came from new.
  CControlUI extra;
  // The list holds one child, so index 2 would leave a gap and -1 lies before the start.
  EXPECT_FALSE(container.AddAt(&extra, 2));
  EXPECT_FALSE(container.AddAt(&extra, -1));
  EXPECT_EQ(container.GetCount(), 1);
  CControlUI* first = NewChild();
  EXPECT_TRUE(container.AddAt(first, 0));
  EXPECT_EQ(container.GetItemAt(0), first);
}

TEST(ContainerListTest, HiddenContainerHidesNewChildren) {
  CContainerUI container;
  container.SetVisible(false);
  CControlUI* child = NewChild();
  // The child is hidden by joining a container that is already hidden, not by a later change.
  // Showing the container lifts that, because the child was never hidden on its own account.
  container.Add(child);
  EXPECT_FALSE(child->IsVisible());
  container.SetVisible(true);
  EXPECT_TRUE(child->IsVisible());
  // A hidden inner container keeps its children hidden when the outer one is shown.
  auto* inner = new CContainerUI();
  CControlUI* grandchild = NewChild();
  inner->Add(grandchild);
  container.Add(inner);
  // The inner container is hidden by its own SetVisible, and only then is the outer one hidden and
  // shown. The outer round trip must not clear the inner container's own setting, which is what
  // keeps the grandchild hidden.
  inner->SetVisible(false);
  container.SetVisible(false);
  container.SetVisible(true);
  EXPECT_FALSE(grandchild->IsVisible());
}

TEST(ContainerLayoutTest, StacksChildrenOverTheClientArea) {
  CContainerUI container;
  container.SetInset(RECT{5, 5, 5, 5});
  CControlUI* a = NewChild();
  CControlUI* b = NewChild(L"maxwidth=\"50\" minheight=\"300\"");
  container.Add(a);
  container.Add(b);
  container.SetPos(RECT{0, 0, 200, 100});
  ExpectRect(a->GetPos(), 5, 5, 195, 95);
  // The inset leaves 5 to 195 across and 5 to 95 down. The maximum width cuts b to 5 + 50 = 55,
  // and the minimum height of 300 beats the 90 available, so b ends at 305, below the client area.
  ExpectRect(b->GetPos(), 5, 5, 55, 305);
}

TEST(ContainerLayoutTest, ExtremeInsetsSaturate) {
  // The plain container and the vertical layout place children by different code, so both run; the
  // value streamed into each expectation tells which of them failed.
  for (bool layout : {false, true}) {
    std::unique_ptr<CContainerUI> container(layout ? new CVerticalLayoutUI() : new CContainerUI());
    // Left is the largest int and bottom the smallest. Both 10 + 2147483647 and 100 + 2147483648
    // leave the int range, so the sums have to stop at the limit where plain arithmetic would
    // wrap.
    container->SetAttribute(L"inset", L"2147483647,0,0,-2147483648");
    container->EnableScrollBar(true, true);
    CControlUI* child = NewChild();
    container->Add(child);
    container->SetPos(RECT{10, 10, 100, 100});
    const RECT client = container->GetClientPos();
    EXPECT_EQ(client.left, 2147483647) << layout;
    EXPECT_EQ(child->GetPos().left, 2147483647) << layout;
    EXPECT_GE(child->GetPos().bottom, child->GetPos().top) << layout;
    // Nothing is expected of these calls beyond returning: scrolling and painting also do
    // arithmetic on the extreme rectangle and have to cope with it.
    container->PageDown();
    container->PageRight();
    DibCanvas canvas(8, 8);
    container->Paint(canvas.dc(), RECT{0, 0, 8, 8}, nullptr);
  }
}

TEST(ContainerLayoutTest, FloatChildrenArePlacedByAlignmentOrPercent) {
  struct Case {
    const wchar_t* attributes;
    RECT expected;
  };
  // The container spans 100 to 300 and 50 to 150. A pos is an offset from its corner, so 10 gives
  // 110. Centring a width of 30 gives 100 + (200 - 30) / 2 = 185. A percentage is added to the
  // pos: left is 100 + 0.25 * 200 + 1 = 151, and right is 100 + 0.5 * 200 + 1 + 10 = 211.
  const Case cases[] = {
      {L"float=\"true\" pos=\"10,20,40,30\"", {110, 70, 140, 80}},
      {L"float=\"true\" width=\"30\" height=\"10\" floatalign=\"center,bottom\"",
       {185, 140, 215, 150}},
      {L"float=\"true\" width=\"30\" height=\"10\" floatalign=\"right vcenter\"",
       {270, 95, 300, 105}},
      {L"float=\"0.5,0.5,1,1\" width=\"0\"", {200, 100, 300, 150}},
      {L"float=\"0.25,0,0.5,0\" pos=\"1,2,11,22\"", {151, 52, 211, 72}},
      {L"float=\"1e300,0,-1e300,0\"", {2147483647, 50, -2147483647 - 1, 50}},
  };
  for (const Case& c : cases) {
    CContainerUI container;
    CControlUI* child = NewChild(c.attributes);
    container.Add(child);
    container.SetPos(RECT{100, 50, 300, 150});
    RECT expected = c.expected;
    // The table holds the plain saturated sides, but a control raises its right side to its left
    // when they cross. For the 1e300 case the expected right thus turns from the smallest int into
    // the largest.
    if (expected.right < expected.left) expected.right = expected.left;
    const RECT& pos = child->GetPos();
    EXPECT_EQ(pos.left, expected.left) << c.attributes;
    EXPECT_EQ(pos.top, expected.top) << c.attributes;
    EXPECT_EQ(pos.right, expected.right) << c.attributes;
    EXPECT_EQ(pos.bottom, expected.bottom) << c.attributes;
  }
}

TEST(ContainerLayoutTest, FloatChildrenOfAContainerWiderThanTheIntRangeAreCentred) {
  CContainerUI container;
  CControlUI* child = NewChild(L"float=\"true\" width=\"10\" height=\"10\" floatalign=\"center\"");
  container.Add(child);
  // The true width is 4294967295, which a 32-bit int cannot hold, so centring needs wider
  // arithmetic: half of 4294967285, rounded down, is 2147483642, and added to INT_MIN that gives
  // -6. GetWidth has to return an int and stops at INT_MAX.
  container.SetPos(RECT{INT_MIN, 0, INT_MAX, 100});
  ExpectRect(child->GetPos(), -6, 0, 4, 10);
  EXPECT_EQ(container.GetWidth(), INT_MAX);
}

// Accepting whatever control it is given makes FindControl return the first one that passes the
// flags, so a result shows both the filtering and the search order.
CControlUI* CALLBACK HitProc(CControlUI* control, LPVOID) { return control; }

// A container that answers its item queries from elsewhere, as a list answers with its body's
// items, still lays out, finds and enables its own children.
class ForwardingContainer : public CContainerUI {
 public:
  // Any base code that walked the children through these two virtual queries would find none.
  // Layout, hit-testing and enabling must therefore read the container's own list.
  CControlUI* GetItemAt(int) const override { return nullptr; }
  int GetCount() const override { return 0; }
};

TEST(ContainerLayoutTest, OwnChildrenAreWalkedWhateverTheItemQueriesAnswer) {
  ForwardingContainer container;
  CControlUI* child = NewChild();
  container.Add(child);
  container.SetPos(RECT{0, 0, 80, 40});
  ExpectRect(child->GetPos(), 0, 0, 80, 40);
  POINT inside = {10, 10};
  EXPECT_EQ(container.FindControl(HitProc, &inside, FindFlagVisible | FindFlagHitTest), child);
  container.SetEnabled(false);
  EXPECT_FALSE(child->IsEnabled());
}

TEST(ContainerFindTest, HitTestHonoursInsetFloatAndMouseFlags) {
  CContainerUI container;
  container.SetInset(RECT{10, 10, 10, 10});
  CControlUI* under_inset = NewChild();
  CControlUI* floating = NewChild(L"float=\"true\" pos=\"0,0,10,10\"");
  container.Add(under_inset);
  container.Add(floating);
  container.SetPos(RECT{0, 0, 100, 100});
  // The stacked child is moved into the client area; widen it over the inset.
  under_inset->SetPos(RECT{0, 0, 100, 100}, false);

  POINT in_inset = {5, 50};
  POINT in_client = {50, 50};
  // The point lies in the inset and on the float child at once. Float children are exempt from the
  // client check, so this child answers where the stacked one may not.
  POINT on_float = {5, 5};
  const UINT flags = FindFlagVisible | FindFlagHitTest | FindFlagTopFirst;
  EXPECT_EQ(container.FindControl(HitProc, &in_inset, flags), &container);
  EXPECT_EQ(container.FindControl(HitProc, &in_client, flags), under_inset);
  EXPECT_EQ(container.FindControl(HitProc, &on_float, flags), floating);
  EXPECT_EQ(container.FindControl(HitProc, &in_client, flags & ~FindFlagTopFirst), under_inset);
  // From the first child on, the stacked child is refused outside the client area.
  EXPECT_EQ(container.FindControl(HitProc, &on_float, flags & ~FindFlagTopFirst), floating);

  // Closing the children to the mouse makes the container answer for a point over them. Closing
  // the container itself works the other way: its children are still searched, and a point that
  // only the container could claim gives null.
  container.SetMouseChildEnabled(false);
  EXPECT_EQ(container.FindControl(HitProc, &in_client, flags), &container);
  container.SetMouseChildEnabled(true);
  container.SetMouseEnabled(false);
  EXPECT_EQ(container.FindControl(HitProc, &in_inset, flags), nullptr);
  EXPECT_EQ(container.FindControl(HitProc, &in_client, flags), under_inset);
}

TEST(ContainerFindTest, SelfFirstAndPruneOrderTheSearch) {
  CContainerUI container;
  CControlUI* child = NewChild();
  container.Add(child);
  std::vector<CControlUI*> visited;
  // The callback has to be a plain function pointer, so the lambda cannot capture the local
  // vector. It can read a static, which is set to this run's vector before the first search.
  static std::vector<CControlUI*>* s_visited;
  s_visited = &visited;
  auto record = [](CControlUI* control, LPVOID) -> CControlUI* {
    s_visited->push_back(control);
    // Null means not found, so the search goes on through the whole tree and the order of visits
    // becomes visible.
    return nullptr;
  };
  EXPECT_EQ(container.FindControl(record, nullptr, 0), nullptr);
  EXPECT_EQ(visited, (std::vector<CControlUI*>{child, &container}));
  visited.clear();
  container.FindControl(record, nullptr, FindFlagSelfFirst);
  EXPECT_EQ(visited, (std::vector<CControlUI*>{&container, child}));
  // A pruning callback that answers for the container hides its whole subtree.
  EXPECT_EQ(container.FindControl(HitProc, nullptr, FindFlagPrune), nullptr);
}

TEST(ContainerAttributeTest, ContainerAttributes) {
  CContainerUI container;
  // INSET is recognised in capitals, but CHILDALIGN is not: it ends up among the custom attributes
  // with its value. The value CENTER in capitals is not understood either, so the alignment stays
  // 0 until the lower-case pair is set.
  container.SetAttribute(L"INSET", L"1,2,3,4");
  container.SetAttribute(L"childpadding", L"7");
  container.SetAttribute(L"childalign", L"CENTER");
  container.SetAttribute(L"childvalign", L"bottom");
  container.SetAttribute(L"CHILDALIGN", L"right");
  // A negative step is stored as 0, the value under which scrolling uses its default step.
  container.SetAttribute(L"scrollstepsize", L"-4");
  ExpectRect(container.GetInset(), 1, 2, 3, 4);
  EXPECT_EQ(container.GetChildPadding(), 7);
  EXPECT_EQ(container.GetChildAlign(), 0u);
  EXPECT_EQ(container.GetChildVAlign(), kAlignBottom);
  EXPECT_STREQ(container.GetCustomAttribute(L"CHILDALIGN"), L"right");
  EXPECT_EQ(container.GetScrollStepSize(), 0);
  container.SetAttribute(L"childalign", L"center");
  EXPECT_EQ(container.GetChildAlign(), kAlignCenter);
  container.SetAttribute(L"bkcolor", L"#FF010203");
  EXPECT_EQ(container.GetBkColor(), 0xFF010203u);
}

TEST(ContainerAttributeTest, ScrollBarAttributesCreateAndStyleBars) {
  CContainerUI container;
  container.SetAttribute(L"vscrollbar", L"true");
  ASSERT_NE(container.GetVerticalScrollBar(), nullptr);
  EXPECT_EQ(container.GetVerticalScrollBar()->GetFixedWidth(), 16);
  EXPECT_FALSE(container.GetVerticalScrollBar()->IsHorizontal());
  EXPECT_EQ(container.GetVerticalScrollBar()->GetOwner(), &container);
  EXPECT_EQ(container.GetHorizontalScrollBar(), nullptr);

  // A style for a bar that does not exist yet creates it first and then applies the list to it.
  // The height of 9 becomes the thickness of the horizontal bar, and the vertical bar is left
  // alone.
  container.SetAttribute(L"hscrollbarstyle", L"height=\"9\" linesize=\"3\"");
  CScrollBarUI* hbar = container.GetHorizontalScrollBar();
  ASSERT_NE(hbar, nullptr);
  EXPECT_TRUE(hbar->IsHorizontal());
  EXPECT_EQ(hbar->GetFixedHeight(), 9);
  EXPECT_EQ(hbar->GetFixedWidth(), 0);
  EXPECT_EQ(hbar->GetLineSize(), 3);
  EXPECT_NE(container.GetVerticalScrollBar(), nullptr);

  // Switching one bar off removes only that one; the pointer to the other stays valid.
  container.SetAttribute(L"vscrollbar", L"false");
  EXPECT_EQ(container.GetVerticalScrollBar(), nullptr);
  EXPECT_EQ(container.GetHorizontalScrollBar(), hbar);
}

TEST(ContainerAttributeTest, WindowDefaultsStyleNewBars) {
  CPaintManagerUI manager;
  // The defaults must be registered before the bar is created, because they are applied at
  // creation. The bar then gets a width of 11 where one without a manager gets 16.
  manager.AddDefaultAttributeList(L"VScrollBar", L"width=\"11\"");
  CContainerUI container;
  container.SetManager(&manager, nullptr, false);
  container.EnableScrollBar(true, false);
  EXPECT_EQ(container.GetVerticalScrollBar()->GetFixedWidth(), 11);
  container.SetManager(nullptr, nullptr, false);
  container.EnableScrollBar(false, false);
}

// A vertical layout 100 high with a vertical bar and five children 50 high.
class ContainerScrollTest : public testing::Test {
 protected:
  // The five children need 250 of the 100 available, which leaves a range of 150; the float child
  // adds nothing to it. The layout owns the children, so entries in children_ dangle once a test
  // removes them.
  ContainerScrollTest() {
    layout_.EnableScrollBar(true, false);
    for (int i = 0; i < 5; ++i) {
      children_.push_back(NewChild(L"height=\"50\""));
      layout_.Add(children_.back());
    }
    floating_ = NewChild(L"float=\"true\" pos=\"0,0,10,10\"");
    layout_.Add(floating_);
    layout_.SetPos(RECT{0, 0, 200, 100});
  }

  CVerticalLayoutUI layout_;
  std::vector<CControlUI*> children_;
  CControlUI* floating_ = nullptr;
};

TEST_F(ContainerScrollTest, OverflowShowsTheBarWithTheOverflowAsRange) {
  CScrollBarUI* bar = layout_.GetVerticalScrollBar();
  EXPECT_TRUE(bar->IsVisible());
  EXPECT_EQ(bar->GetScrollRange(), 150);
  // The bar takes 16 at the right edge, so the children end at 200 - 16 = 184. The client
  // rectangle covers the whole content height of 250, not just the 100 in view.
  ExpectRect(bar->GetPos(), 184, 0, 200, 100);
  EXPECT_EQ(layout_.GetScrollRange().cy, 150);
  ExpectRect(children_[0]->GetPos(), 0, 0, 184, 50);
  ExpectRect(layout_.GetClientPos(), 0, 0, 184, 250);
}

TEST_F(ContainerScrollTest, ScrollingMovesOnlyNonFloatChildren) {
  // Scrolling by 30 shifts the placed rectangles up: the second child goes from 50 to 20, and the
  // client area from 0..250 to -30..220.
  layout_.SetScrollPos(SIZE{0, 30});
  EXPECT_EQ(layout_.GetScrollPos().cy, 30);
  ExpectRect(children_[0]->GetPos(), 0, -30, 184, 20);
  ExpectRect(children_[1]->GetPos(), 0, 20, 184, 70);
  ExpectRect(floating_->GetPos(), 0, 0, 10, 10);
  ExpectRect(layout_.GetClientPos(), 0, -30, 184, 220);
}

TEST_F(ContainerScrollTest, ScrollStepsStopAtTheEnds) {
  // A line is now 40 and a page is the view height of 100. From 40 a page leads to 140, the next
  // one is cut at the range of 150, and a page back gives 50.
  layout_.SetScrollStepSize(40);
  layout_.LineUp();
  EXPECT_EQ(layout_.GetScrollPos().cy, 0);
  layout_.LineDown();
  EXPECT_EQ(layout_.GetScrollPos().cy, 40);
  layout_.PageDown();
  EXPECT_EQ(layout_.GetScrollPos().cy, 140);
  layout_.PageDown();
  EXPECT_EQ(layout_.GetScrollPos().cy, 150);
  layout_.LineDown();
  EXPECT_EQ(layout_.GetScrollPos().cy, 150);
  layout_.PageUp();
  EXPECT_EQ(layout_.GetScrollPos().cy, 50);
  layout_.HomeUp();
  EXPECT_EQ(layout_.GetScrollPos().cy, 0);
  layout_.EndDown();
  EXPECT_EQ(layout_.GetScrollPos().cy, 150);
  // The last child starts at 4 * 50 = 200 in the content, so at the end position of 150 it fills
  // the lower half of the view exactly.
  ExpectRect(children_[4]->GetPos(), 0, 50, 184, 100);
}

TEST_F(ContainerScrollTest, KeysAndWheelScroll) {
  ControlEvent key;
  key.Type = UIEVENT_KEYDOWN;
  key.chKey = VK_END;
  layout_.Event(key);
  EXPECT_EQ(layout_.GetScrollPos().cy, 150);
  key.chKey = VK_HOME;
  layout_.Event(key);
  EXPECT_EQ(layout_.GetScrollPos().cy, 0);
  ControlEvent wheel;
  wheel.Type = UIEVENT_SCROLLWHEEL;
  // The scroll direction travels in the low word of wParam.
  wheel.wParam = MAKEWPARAM(SB_LINEDOWN, 0);
  layout_.Event(wheel);
  EXPECT_EQ(layout_.GetScrollPos().cy, 8);  // no step size, no window font: 8
}

TEST_F(ContainerScrollTest, ShrinkingContentHidesTheBar) {
  layout_.SetScrollPos(SIZE{0, 150});
  // The list closes up after each removal, so index 0 is a new child every time. Two children of
  // 50 remain and fit the height of 100 exactly, which already counts as no overflow.
  for (int i = 0; i < 3; ++i) layout_.RemoveAt(0);
  // A new layout pass is needed before the bar notices: it hides, its position and range go to 0,
  // and the children get back the 16 it took.
  layout_.SetPos(RECT{0, 0, 200, 100});
  CScrollBarUI* bar = layout_.GetVerticalScrollBar();
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_EQ(bar->GetScrollPos(), 0);
  EXPECT_EQ(bar->GetScrollRange(), 0);
  ExpectRect(layout_.GetItemAt(0)->GetPos(), 0, 0, 200, 50);
}

TEST(ContainerEventTest, MouseEventsOfAMouseDisabledContainerGoToItsParent) {
  struct Recorder : CContainerUI {
    // The base class is not called, so events handed up are noted and go no further.
    void DoEvent(ControlEvent& event) override { types.push_back(event.Type); }
    std::vector<int> types;
  };
  Recorder parent;
  auto* inner = new CContainerUI();
  parent.Add(inner);
  inner->SetManager(nullptr, &parent, false);
  inner->SetMouseEnabled(false);
  ControlEvent event;
  event.Type = UIEVENT_BUTTONDOWN;
  inner->Event(event);
  // Focus is not a mouse event, so the inner container handles it itself although its mouse input
  // is off, and the parent's list does not grow.
  event.Type = UIEVENT_SETFOCUS;
  inner->Event(event);
  EXPECT_EQ(parent.types, std::vector<int>{UIEVENT_BUTTONDOWN});
  EXPECT_TRUE(inner->IsFocused());
}

TEST(ContainerPaintTest, PaintsChildrenInsideTheClientAreaAndFloatOutside) {
  DibCanvas canvas(60, 60);
  canvas.Fill(0xFFFFFFFF);
  CContainerUI container;
  container.SetAttribute(L"bkcolor", L"#FF0000FF");
  container.SetInset(RECT{10, 10, 10, 10});
  CControlUI* child = NewChild(L"bkcolor=\"#FFFF0000\"");
  CControlUI* floating = NewChild(L"float=\"true\" bkcolor=\"#FF00FF00\"");
  container.Add(child);
  container.Add(floating);
  container.SetPos(RECT{10, 10, 50, 50});
  // Both children are moved by hand after the layout, so that they stick out and the clipping has
  // something to cut. The client area is 20 to 40 each way.
  child->SetPos(RECT{0, 0, 60, 60}, false);      // larger than the client area
  floating->SetPos(RECT{5, 10, 25, 20}, false);  // over the inset and out of the container
  EXPECT_TRUE(container.Paint(canvas.dc(), RECT{0, 0, 60, 60}, nullptr));
  EXPECT_EQ(canvas.Pixel(5, 5), 0xFFFFFFFFu);    // outside the container
  EXPECT_EQ(canvas.Pixel(15, 30), 0xFF0000FFu);  // the inset shows the container
  EXPECT_EQ(canvas.Pixel(30, 30), 0xFFFF0000u);  // the child inside the client area
  EXPECT_EQ(canvas.Pixel(12, 12), 0xFF00FF00u);  // the float child over the inset
  EXPECT_EQ(canvas.Pixel(7, 12), 0xFFFFFFFFu);   // but not outside the container

  canvas.Fill(0xFFFFFFFF);
  // The stop control ends painting when its turn comes. The container's background is already
  // drawn, but the child and the float child after it are not, so both points show blue, and the
  // false result tells the caller that painting was cut short.
  EXPECT_FALSE(container.Paint(canvas.dc(), RECT{0, 0, 60, 60}, child));
  EXPECT_EQ(canvas.Pixel(30, 30), 0xFF0000FFu);
  EXPECT_EQ(canvas.Pixel(12, 12), 0xFF0000FFu);
}

// A hidden window 200 x 100 whose root is a vertical layout with a vertical bar.
class ContainerWindowTest : public testing::Test, public INotifyUI {
 protected:
  void SetUp() override {
    ASSERT_NE(window_.CreateAt(0, 0, 200, 100), nullptr);
    root_ = new CVerticalLayoutUI();
    root_->SetName(L"root");
    root_->SetAttribute(L"bkcolor", L"#FF0000FF");
    root_->EnableScrollBar(true, false);
    window_.Attach(root_);
    window_.pm().AddNotifier(this);
  }
  // A test may have closed the window already, hence the check. Messages are pumped afterwards
  // because removed controls are deleted only when the queue runs.
  void TearDown() override {
    if (IsWindow(window_.GetHWND())) DestroyWindow(window_.GetHWND());
    PumpMessages();
  }
  // Only scroll messages are kept, in order of arrival, as pairs of sender and wParam.
  void Notify(NotifyMessage& msg) override {
    if (msg.sType == L"scroll") scrolls.push_back({msg.pSender, msg.wParam});
  }

  TestWindow window_;
  CVerticalLayoutUI* root_ = nullptr;
  std::vector<std::pair<CControlUI*, WPARAM>> scrolls;
};

TEST_F(ContainerWindowTest, ScrollNotificationCarriesTheLineNumber) {
  for (int i = 0; i < 4; ++i) root_->Add(NewChild(L"height=\"50\""));
  // Painting lays the tree out first: four children of 50 in a height of 100 leave the range of
  // 100.
  window_.Paint();
  ASSERT_EQ(root_->GetScrollRange().cy, 100);
  // Integer division makes 38 / 8 the fourth line; 8 is the default step.
  root_->SetScrollPos(SIZE{0, 30});
  // The bar tells its own change, then the container the line: (30 + 8) / 8.
  ASSERT_EQ(scrolls.size(), 2u);
  EXPECT_EQ(scrolls[0].first, root_->GetVerticalScrollBar());
  EXPECT_EQ(scrolls[1].first, root_);
  EXPECT_EQ(scrolls[1].second, 4u);
  root_->SetScrollPos(SIZE{0, 30});
  EXPECT_EQ(scrolls.size(), 2u);  // no change, no notification
}

TEST_F(ContainerWindowTest, RemovedChildLivesUntilTheCleanUp) {
  int destroyed = 0;
  CControlUI* child = NewChild();
  child->OnDestroy += DestroyCounter(&destroyed);
  root_->Add(child);
  EXPECT_EQ(child->GetManager(), &window_.pm());
  EXPECT_EQ(child->GetParent(), root_);
  EXPECT_TRUE(root_->Remove(child));
  // In a window the child leaves the list at once but is deleted only when messages are processed,
  // so code still running on it does not lose it. A container without a window deletes it within
  // Remove.
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(root_->GetCount(), 0);
  PumpMessages();
  EXPECT_EQ(destroyed, 1);
}

TEST_F(ContainerWindowTest, PaintsTheTreeIntoTheWindowBitmap) {
  auto* row = new CHorizontalLayoutUI();
  row->SetAttribute(L"childpadding", L"10");
  row->SetAttribute(L"height", L"40");
  CControlUI* red = NewChild(L"bkcolor=\"#FFFF0000\" width=\"50\"");
  CControlUI* green = NewChild(L"bkcolor=\"#FF00FF00\"");
  row->Add(red);
  row->Add(green);
  root_->Add(row);
  window_.Paint();
  // Red covers 0 to 50 and green starts at 60 after the padding of 10, so x = 55 falls in the gap
  // and shows the root's blue. So does y = 60, below the row of 40. The bar is hidden, which lets
  // the row reach 200.
  EXPECT_EQ(OffscreenPixel(window_.pm(), 25, 20), 0xFFFF0000u);
  EXPECT_EQ(OffscreenPixel(window_.pm(), 55, 20), 0xFF0000FFu);
  EXPECT_EQ(OffscreenPixel(window_.pm(), 150, 20), 0xFF00FF00u);
  EXPECT_EQ(OffscreenPixel(window_.pm(), 150, 60), 0xFF0000FFu);
  ExpectRect(green->GetPos(), 60, 0, 200, 40);
}

// Runs `fn` on a thread whose stack is as small as a Windows main thread's (1 MiB).
void RunOnSmallStack(std::function<void()> fn) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 1 << 20);
  pthread_t thread;
  // A lambda without captures converts to the function pointer that pthread_create wants, and `fn`
  // travels through its argument. The join below keeps this function, and so `fn`, alive until the
  // thread has ended.
  auto body = [](void* arg) -> void* {
    (*static_cast<std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, body, &fn), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

TEST(ContainerDeepTreeTest, DeepestTreeLaysOutPaintsFindsAndDies) {
  static constexpr int kDepth = 256;
  RunOnSmallStack([] {
    int destroyed = 0;
    auto* root = new CVerticalLayoutUI();
    CContainerUI* parent = root;
    // Each level becomes the only child of the one before, so layout, painting, searching and
    // destruction go 256 containers deep on the small stack. The casts give the three branches one
    // common type.
    for (int i = 0; i < kDepth; ++i) {
      // Plain containers and both layouts, each with its own way of placing children.
      CContainerUI* level = i % 3 == 0   ? static_cast<CContainerUI*>(new CContainerUI())
                            : i % 3 == 1 ? static_cast<CContainerUI*>(new CHorizontalLayoutUI())
                                         : static_cast<CContainerUI*>(new CVerticalLayoutUI());
      level->SetAttribute(L"bkcolor", L"#FF00FF00");
      level->OnDestroy += DestroyCounter(&destroyed);
      parent->Add(level);
      parent = level;
    }
    CControlUI* leaf = NewChild(L"bkcolor=\"#FFFF0000\" name=\"leaf\"");
    parent->Add(leaf);
    root->SetPos(RECT{0, 0, 20, 20});
    // No level has an inset, so the leaf still gets the root's full width of 20 after all of them.
    EXPECT_EQ(leaf->GetPos().right, 20);

    DibCanvas canvas(20, 20);
    EXPECT_TRUE(root->Paint(canvas.dc(), RECT{0, 0, 20, 20}, nullptr));
    EXPECT_EQ(canvas.Pixel(10, 10), 0xFFFF0000u);

    POINT pt = {5, 5};
    EXPECT_EQ(root->FindControl(HitProc, &pt, FindFlagHitTest | FindFlagTopFirst), leaf);
    // Only the root is deleted by hand; the rest goes through ownership. The root and the leaf
    // carry no counter, which is why the total is exactly kDepth.
    delete root;
    EXPECT_EQ(destroyed, kDepth);
  });
}

}  // namespace
}  // namespace uifw
