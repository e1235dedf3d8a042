// Tests of the invalidation hook: layered controls on the way up are marked for repaint.
#include "uiextension/views/skiacontrol/skia_invalidate_hook.h"

#include <gtest/gtest.h>

#include <string>

#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiextension/views/skiacontrol/skia_control_instances.h"
#include "uiextension/views/skiacontrol/tests/skia_window_fixture.h"
#include "uiframework/control/container.h"

namespace uiext {
namespace {

// Counts the repaint marks it receives.
class MarkedControl : public uifw::CControlUI {
 public:
  // Compares name and value by content and then passes every attribute on, so the control behaves
  // as usual apart from the count.
  void SetAttribute(LPCTSTR name, LPCTSTR value) override {
    if (std::wstring(name) == L"repaintlayer" && std::wstring(value) == L"true") ++marks;
    uifw::CControlUI::SetAttribute(name, value);
  }
  // Only ever grows, so a test that paints or places controls more than once has to reset it
  // before the call it measures.
  int marks = 0;
};

// A chain root > middle > child, each placed and optionally layered.
class InvalidateHookTest : public testing::Test {
 protected:
  // Fetching the canvas manager comes first because that is what puts the hook in place. The
  // second argument of SetManager sets the parent, and these parent links form the chain that the
  // hook walks up.
  void SetUp() override {
    SkiaCanvasManager::GetInstance();
    root_.SetManager(&pm_, nullptr, false);
    middle_.SetManager(&pm_, &root_, false);
    child_.SetManager(&pm_, &middle_, false);
  }

  // The canvas manager outlives the fixture and knows layered controls by address, so they must be
  // taken out before the members are destroyed. Controls that were not layered are passed as well.
  void TearDown() override {
    for (MarkedControl* control : {&root_, &middle_, &child_}) {
      SkiaCanvasManager::GetInstance()->RemoveLayerControl(control);
    }
  }

  void Layer(MarkedControl* control) { SkiaCanvasManager::GetInstance()->AddLayerControl(control); }

  // Declared before the controls, so it is destroyed after them.
  uifw::CPaintManagerUI pm_;
  MarkedControl root_;
  MarkedControl middle_;
  MarkedControl child_;
};

// Checks the replaced entry directly and then through an ordinary Invalidate() call, which must
// reach the layered parent.
TEST_F(InvalidateHookTest, TheManagerReplacesEveryControlInvalidation) {
  EXPECT_EQ(*uifw::CControlUI::InvalidateEntry(), reinterpret_cast<PVOID>(&InvalidateWithLayers));
  root_.SetPos({0, 0, 100, 100});
  middle_.SetPos({0, 0, 50, 50});
  child_.SetPos({10, 10, 20, 20});
  // Layered only after all three are placed, so a repaint caused by SetPos cannot add to the
  // count.
  Layer(&middle_);
  child_.Invalidate();  // the framework's own entry point
  EXPECT_EQ(middle_.marks, 1);
}

TEST_F(InvalidateHookTest, MarksLayeredControlsWhileTheRectangleLasts) {
  struct Case {
    const char* name;
    RECT root;
    RECT middle;
    RECT child;
    bool layered[3];  // root, middle, child
    bool child_visible;
    // Expected marks in the same order as layered: root, middle, child.
    int marks[3];
  };
  // The control itself is marked first; then its rectangle is cut by each parent in turn, and the
  // walk ends when nothing is left. In the last case 60 to 70 misses the middle's 0 to 50, so the
  // child is marked but neither ancestor is. An invisible control marks nothing, not even itself.
  const Case cases[] = {
      {"layered ancestors",
       {0, 0, 100, 100},
       {0, 0, 50, 50},
       {10, 10, 20, 20},
       {true, true, false},
       true,
       {1, 1, 0}},
      {"the control itself",
       {0, 0, 100, 100},
       {0, 0, 50, 50},
       {10, 10, 20, 20},
       {false, false, true},
       true,
       {0, 0, 1}},
      {"invisible control",
       {0, 0, 100, 100},
       {0, 0, 50, 50},
       {10, 10, 20, 20},
       {true, true, true},
       false,
       {0, 0, 0}},
      // The child lies outside the root: the walk stops there, after marking the middle.
      {"outside an ancestor",
       {0, 0, 100, 100},
       {0, 0, 300, 300},
       {200, 200, 210, 210},
       {true, true, false},
       true,
       {0, 1, 0}},
      {"outside the parent",
       {0, 0, 100, 100},
       {0, 0, 50, 50},
       {60, 60, 70, 70},
       {true, true, true},
       true,
       {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarkedControl* chain[3] = {&root_, &middle_, &child_};
    const RECT rects[3] = {c.root, c.middle, c.child};
    child_.SetVisible(c.child_visible);
    for (int i = 0; i < 3; ++i) {
      chain[i]->SetPos(rects[i]);
      // Drops the layering left by the previous case before the current one is applied.
      SkiaCanvasManager::GetInstance()->RemoveLayerControl(chain[i]);
      if (c.layered[i]) Layer(chain[i]);
    }
    // Reset after placing and layering, either of which may have caused marks of its own.
    for (MarkedControl* control : chain) control->marks = 0;
    InvalidateWithLayers(&child_);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(chain[i]->marks, c.marks[i]) << i;
    child_.SetVisible(true);
  }
}

// With a null manager there is no window to repaint, yet the mark must still be set.
TEST_F(InvalidateHookTest, ControlsWithoutAWindowAreStillMarked) {
  uifw::CControlUI parent;
  MarkedControl lone;
  parent.SetPos({0, 0, 10, 10});
  lone.SetManager(nullptr, &parent, false);
  lone.SetPos({0, 0, 5, 5});
  SkiaCanvasManager::GetInstance()->AddLayerControl(&lone);
  InvalidateWithLayers(&lone);
  EXPECT_EQ(lone.marks, 1);
  // TearDown covers only the fixture's three controls, so this local one must be removed before it
  // goes out of scope.
  SkiaCanvasManager::GetInstance()->RemoveLayerControl(&lone);
}

// The window is asked to repaint the control's paint position (a drop shadow included) cut down
// by every ancestor's, and nothing once an ancestor misses it.
TEST(InvalidateHookWindowTest, InvalidatesThePaintPositionClippedByTheAncestors) {
  SkiaCanvasManager::GetInstance();
  // On the heap because the containers and the window take them over; the test does not delete
  // them.
  auto* root = new uifw::CContainerUI();
  auto* middle = new uifw::CContainerUI();
  auto* child = new CControlExUI();
  root->Add(middle);
  middle->Add(child);
  SkiaTestWindow window;
  ASSERT_TRUE(window.Open(200, 200, root));
  struct Case {
    const char* name;
    RECT middle;
    RECT child;
    const wchar_t* blur;
    bool invalid;
    RECT expected;
  };
  // A shadow of 4 grows the rectangle 10,20,30,40 on every side to 6,16,34,44. In the third case
  // the parent ends at 50, so 40,30,70,60 is cut to 40,30,50,50.
  const Case cases[] = {
      {"inside", {0, 0, 100, 100}, {10, 20, 30, 40}, L"0", true, {10, 20, 30, 40}},
      {"shadow", {0, 0, 100, 100}, {10, 20, 30, 40}, L"4", true, {6, 16, 34, 44}},
      {"cut by the parent", {0, 0, 50, 50}, {40, 30, 70, 60}, L"0", true, {40, 30, 50, 50}},
      {"outside the parent", {0, 0, 50, 50}, {60, 60, 70, 70}, L"0", false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root->SetPos(RECT{0, 0, 200, 200}, false);
    middle->SetPos(c.middle, false);
    child->SetAttribute(L"shadowblursize", c.blur);
    child->SetPos(c.child, false);
    // Clears whatever the placement above left to repaint, so that the update rectangle read below
    // comes from the hook alone.
    ValidateRect(window.GetHWND(), nullptr);
    InvalidateWithLayers(child);
    RECT update = {0, 0, 0, 0};
    // No messages are handled between the call and this query, so no paint can empty the update
    // region first.
    EXPECT_EQ(GetUpdateRect(window.GetHWND(), &update, FALSE) != FALSE, c.invalid);
    if (c.invalid) {
      EXPECT_EQ(update.left, c.expected.left);
      EXPECT_EQ(update.top, c.expected.top);
      EXPECT_EQ(update.right, c.expected.right);
      EXPECT_EQ(update.bottom, c.expected.bottom);
    }
  }
  window.Close();
}

}  // namespace
}  // namespace uiext
