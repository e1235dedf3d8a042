// Tests of the invalidation hook: layered controls on the way up are marked for repaint.
#include "uiextension/views/skiacontrol/skia_invalidate_hook.h"

#include <gtest/gtest.h>

#include <string>

#include "uiextension/views/skiacontrol/skia_canvas_manager.h"

namespace uiext {
namespace {

// Counts the repaint marks it receives.
class MarkedControl : public uifw::CControlUI {
 public:
  void SetAttribute(LPCTSTR name, LPCTSTR value) override {
    if (std::wstring(name) == L"repaintlayer" && std::wstring(value) == L"true") ++marks;
    uifw::CControlUI::SetAttribute(name, value);
  }
  int marks = 0;
};

// A chain root > middle > child, each placed and optionally layered.
class InvalidateHookTest : public testing::Test {
 protected:
  void SetUp() override {
    SkiaCanvasManager::GetInstance();
    root_.SetManager(&pm_, nullptr, false);
    middle_.SetManager(&pm_, &root_, false);
    child_.SetManager(&pm_, &middle_, false);
  }

  void TearDown() override {
    for (MarkedControl* control : {&root_, &middle_, &child_}) {
      SkiaCanvasManager::GetInstance()->RemoveLayerControl(control);
    }
  }

  void Layer(MarkedControl* control) { SkiaCanvasManager::GetInstance()->AddLayerControl(control); }

  uifw::CPaintManagerUI pm_;
  MarkedControl root_;
  MarkedControl middle_;
  MarkedControl child_;
};

TEST_F(InvalidateHookTest, TheManagerReplacesEveryControlInvalidation) {
  EXPECT_EQ(*uifw::CControlUI::InvalidateEntry(), reinterpret_cast<PVOID>(&InvalidateWithLayers));
  root_.SetPos({0, 0, 100, 100});
  middle_.SetPos({0, 0, 50, 50});
  child_.SetPos({10, 10, 20, 20});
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
    int marks[3];
  };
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
      SkiaCanvasManager::GetInstance()->RemoveLayerControl(chain[i]);
      if (c.layered[i]) Layer(chain[i]);
    }
    for (MarkedControl* control : chain) control->marks = 0;
    InvalidateWithLayers(&child_);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(chain[i]->marks, c.marks[i]) << i;
    child_.SetVisible(true);
  }
}

TEST_F(InvalidateHookTest, ControlsWithoutAWindowAreStillMarked) {
  uifw::CControlUI parent;
  MarkedControl lone;
  parent.SetPos({0, 0, 10, 10});
  lone.SetManager(nullptr, &parent, false);
  lone.SetPos({0, 0, 5, 5});
  SkiaCanvasManager::GetInstance()->AddLayerControl(&lone);
  InvalidateWithLayers(&lone);
  EXPECT_EQ(lone.marks, 1);
  SkiaCanvasManager::GetInstance()->RemoveLayerControl(&lone);
}

}  // namespace
}  // namespace uiext
