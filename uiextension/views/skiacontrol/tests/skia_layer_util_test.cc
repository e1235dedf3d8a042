// Tests of the layer registration and the conversions back to markup units.
#include "uiextension/views/skiacontrol/skia_layer_util.h"

#include <gtest/gtest.h>

#include "uiextension/views/skiacontrol/skia_canvas_manager.h"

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

TEST(SkiaLayerUtilTest, DpiScaleConvertsBackToMarkupUnits) {
  struct Case {
    int dpi;
    int value;
    int expected;
  };
  const Case cases[] = {{144, 300, 200}, {96, 300, 300}, {192, 7, 4}, {120, -50, -40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    uifw::CPaintManagerUI pm;
    pm.GetDpiScaler()->SetDPI(c.dpi);
    EXPECT_EQ(DpiScale(&pm, c.value), c.expected);
    POINT point = {c.value, c.value * 2};
    EXPECT_EQ(DpiScalePoint(&pm, &point), DpiScale(&pm, c.value * 2));
    EXPECT_EQ(point.x, c.expected);
  }
}

}  // namespace
}  // namespace uiext
