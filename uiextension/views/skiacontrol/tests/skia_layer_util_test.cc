// Tests of the layer registration and the conversions back to markup units.
#include "uiextension/views/skiacontrol/skia_layer_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiextension/views/skiacontrol/skia_control_instances.h"

namespace uiext {
namespace {

TEST(SkiaLayerUtilTest, LayerSettingRegistersOnceAndFreesTheBitmapWhenOff) {
  uifw::CPaintManagerUI pm;
  uifw::CControlUI control;
  control.SetManager(&pm, nullptr, false);
  SkiaCanvasManager* manager = SkiaCanvasManager::GetInstance();
  std::unique_ptr<DibBitmap> bitmap = std::make_unique<DibBitmap>(4, 4);

  struct Step {
    bool layer;
    bool registered;
    bool bitmap_kept;
  };
  const Step steps[] = {
      {true, true, true},     // on: registered, the cached bitmap stays
      {true, true, true},     // twice: still one registration
      {false, false, false},  // off: unregistered, the bitmap is freed
      {false, false, false},  // off on a control that is not layered: nothing changes
      {true, true, false},
  };
  for (const Step& step : steps) {
    SetControlLayer(&control, step.layer, &bitmap);
    EXPECT_EQ(manager->IsLayerControl(&control), step.registered);
    EXPECT_EQ(bitmap != nullptr, step.bitmap_kept);
  }
  // One registration: a single removal ends it.
  manager->RemoveLayerControl(&control);
  EXPECT_FALSE(manager->IsLayerControl(&control));
}

TEST(SkiaLayerUtilTest, ShowingALayeredControlMarksItForRepaint) {
  uifw::CPaintManagerUI pm;
  // Owned by the container.
  auto* container = static_cast<CContainerExUI*>(CContainerExUI::CreateControl());
  std::unique_ptr<uifw::CControlUI> owner(container);
  container->SetManager(&pm, nullptr, false);
  auto* child = static_cast<CControlExUI*>(CControlExUI::CreateControl());
  ASSERT_TRUE(container->Add(child));
  container->SetAttribute(L"layer", L"true");
  child->SetAttribute(L"layer", L"true");
  EXPECT_TRUE(SkiaCanvasManager::GetInstance()->IsLayerControl(child));

  // Each step acts after the marks are cleared. A layered parent is also marked by the
  // invalidation hook whenever a change below it invalidates it.
  struct Step {
    const char* what;
    std::function<void()> act;
    bool container_marked;
    bool child_marked;
  };
  const Step steps[] = {
      {"shown while visible", [&] { child->SetVisible(true); }, false, true},
      {"parent hidden", [&] { container->SetVisible(false); }, false, false},
      // Showing the parent shows the child again through its intern visibility.
      {"parent shown", [&] { container->SetVisible(true); }, true, true},
      {"child hidden", [&] { child->SetVisible(false); }, true, false},
      {"intern visibility of a hidden child", [&] { child->SetInternVisible(true); }, false, false},
      {"child shown", [&] { child->SetVisible(true); }, true, true},
      {"layer off", [&] { child->SetAttribute(L"layer", L"false"); }, false, false},
      {"shown without layer", [&] { child->SetVisible(true); }, false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    container->m_bRepaintLayer = false;
    child->m_bRepaintLayer = false;
    step.act();
    EXPECT_EQ(container->m_bRepaintLayer, step.container_marked);
    EXPECT_EQ(child->m_bRepaintLayer, step.child_marked);
  }
  EXPECT_FALSE(SkiaCanvasManager::GetInstance()->IsLayerControl(child));
  container->SetAttribute(L"layer", L"false");
}

TEST(SkiaLayerUtilTest, DpiScaleConvertsBackToMarkupUnits) {
  struct Case {
    int dpi;
    int value;
    int expected;
    int expected_double;  // for twice the value
  };
  const Case cases[] = {
      {144, 300, 200, 400}, {96, 300, 300, 600}, {192, 7, 4, 7}, {120, -50, -40, -80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    uifw::CPaintManagerUI pm;
    pm.GetDpiScaler()->SetDPI(c.dpi);
    EXPECT_EQ(DpiScale(&pm, c.value), c.expected);
    POINT point = {c.value, c.value * 2};
    EXPECT_EQ(DpiScalePoint(&pm, &point), c.expected_double);
    EXPECT_EQ(point.x, c.expected);
  }
}

}  // namespace
}  // namespace uiext
