// Tests of the cached layer: drawn from its bitmap until marked stale, rendered again under the
// paint rectangle, made anew for a new size, faded and clipped to the control's shape.
#include "uiextension/views/skiacontrol/skia_layer_cache.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "uiextension/views/skiacontrol/dib_bitmap.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiextension/views/skiacontrol/tests/pixel_probe.h"
#include "uiextension/views/skiacontrol/tests/skia_control_test_util.h"
#include "uiframework/control/container.h"

namespace uiext {
namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 200;
constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kBlue = 0xFF0000FF;
constexpr DWORD kGreen = 0xFF00FF00;
// Where the layered control sits in the window.
constexpr RECT kPos = {20, 10, 220, 110};

// The window's canvas is a target of the canvas manager over a DIB of the window's size.
class SkiaLayerCacheTest : public testing::Test {
 protected:
  SkiaLayerCacheTest() : target_(kWidth, kHeight) {
    SkiaCanvasManager::GetInstance()->PushTargetCanvas(kWidth, kHeight, target_.GetBits());
  }
  ~SkiaLayerCacheTest() override { SkiaCanvasManager::GetInstance()->PopTargetCanvas(); }

  // Builds a root container holding the markup's control, which is placed at kPos.
  uifw::CControlUI* Build(const std::wstring& control) {
    const std::wstring markup = L"<ContainerEx>" + control + L"</ContainerEx>";
    auto* root = dynamic_cast<uifw::CContainerUI*>(tree_.Build(markup.c_str(), kWidth, kHeight));
    uifw::CControlUI* layered = root->GetItemAt(0);
    layered->SetPos(kPos, false);
    return layered;
  }
  static SkiaControlFields& FieldsOf(uifw::CControlUI* control) {
    return *dynamic_cast<SkiaControlFields*>(control);
  }
  // Draws the layer as the control's Paint does, with its paint rectangle set first: the
  // control's Paint records it and, finding no canvas, stops there.
  void Paint(uifw::CControlUI* control, const RECT& paint) {
    SkiaCanvasManager* manager = SkiaCanvasManager::GetInstance();
    manager->PopTargetCanvas();
    control->Paint(nullptr, paint, nullptr);
    manager->PushTargetCanvas(kWidth, kHeight, target_.GetBits());
    PaintCachedLayer(*control, FieldsOf(control), paint, nullptr);
  }
  void Clear() { memset(target_.GetBits(), 0, size_t{kWidth} * kHeight * 4); }
  DWORD At(int x, int y) const { return PixelAt(target_.GetBits(), kWidth, x, y); }

  SkiaTree tree_;
  DibBitmap target_;
};

TEST_F(SkiaLayerCacheTest, LayerIsDrawnFromItsBitmapUntilMarkedStale) {
  uifw::CControlUI* label = Build(L"<LabelEx layer=\"true\" bkcolor=\"#FFFF0000\"/>");
  SkiaControlFields& fields = FieldsOf(label);
  Paint(label, kPos);
  EXPECT_EQ(At(120, 60), kRed);
  EXPECT_EQ(At(kPos.left - 2, 60), 0u);  // nothing outside the position
  ASSERT_NE(fields.m_layerBitmap, nullptr);
  EXPECT_EQ(fields.m_layerBitmap->width(), 200);
  EXPECT_EQ(fields.m_layerBitmap->height(), 100);
  EXPECT_FALSE(fields.m_bRepaintLayer);

  // A change the layer has not been told about does not show: only the pixels are copied.
  label->SetBkColor(kBlue);
  fields.m_bRepaintLayer = false;
  Clear();
  Paint(label, kPos);
  EXPECT_EQ(At(120, 60), kRed);

  // Marked stale, the layer is rendered again before it is drawn.
  fields.m_bRepaintLayer = true;
  Paint(label, kPos);
  EXPECT_EQ(At(120, 60), kBlue);
  EXPECT_FALSE(fields.m_bRepaintLayer);

  // The control's own invalidation marks its layer.
  label->SetBkColor(kGreen);
  EXPECT_TRUE(fields.m_bRepaintLayer);
  Paint(label, kPos);
  EXPECT_EQ(At(120, 60), kGreen);
}

TEST_F(SkiaLayerCacheTest, OnlyThePaintRectangleIsRenderedAndDrawn) {
  uifw::CControlUI* layout = Build(
      L"<HorizontalLayoutEx layer=\"true\"><ControlEx bkcolor=\"#FFFF0000\"/>"
      L"<ControlEx bkcolor=\"#FF0000FF\"/></HorizontalLayoutEx>");
  const RECT left_half = {20, 10, 120, 110};
  const RECT right_half = {120, 10, 220, 110};
  // A fresh layer is rendered under the paint rectangle only, and drawn from the same area.
  Paint(layout, right_half);
  EXPECT_EQ(At(170, 60), kBlue);
  EXPECT_EQ(At(121, 11), kBlue);
  EXPECT_EQ(At(70, 60), 0u);
  // The part never rendered stays transparent when the whole layer is drawn.
  Clear();
  Paint(layout, kPos);
  EXPECT_EQ(At(70, 60), 0u);
  EXPECT_EQ(At(170, 60), kBlue);

  // A stale layer renders the left half anew; the right half keeps the earlier rendering.
  auto* container = dynamic_cast<uifw::CContainerUI*>(layout);
  container->GetItemAt(1)->SetBkColor(kGreen);
  EXPECT_TRUE(FieldsOf(layout).m_bRepaintLayer);
  Paint(layout, left_half);
  Clear();
  Paint(layout, kPos);
  EXPECT_EQ(At(70, 60), kRed);
  EXPECT_EQ(At(170, 60), kBlue);
}

TEST_F(SkiaLayerCacheTest, NewSizeMakesANewLayer) {
  uifw::CControlUI* label = Build(L"<LabelEx layer=\"true\" bkcolor=\"#FFFF0000\"/>");
  Paint(label, kPos);
  const RECT larger = {20, 10, 280, 180};
  label->SetPos(larger, false);
  label->SetBkColor(kBlue);
  FieldsOf(label).m_bRepaintLayer = false;
  Clear();
  Paint(label, larger);
  EXPECT_EQ(FieldsOf(label).m_layerBitmap->width(), 260);
  EXPECT_EQ(FieldsOf(label).m_layerBitmap->height(), 170);
  EXPECT_EQ(At(270, 170), kBlue);
  EXPECT_EQ(At(30, 20), kBlue);
}

TEST_F(SkiaLayerCacheTest, LayerIsFadedOnceMoreAndClippedToTheShape) {
  struct Case {
    const wchar_t* attributes;
    int alpha;        // in the middle
    bool corner_cut;  // the top-left corner pixel left transparent
  };
  const Case cases[] = {
      {L"", 255, false},
      // The painter halves the colour, the layer draw halves it again.
      {L"opacity=\"0.5\"", 64, false},
      {L"roundcorner=\"20\"", 255, true},
      {L"roundcorner=\"20\" clipchild=\"true\"", 255, true},
  };
  for (const Case& c : cases) {
    Clear();
    uifw::CControlUI* label = Build(
        std::wstring(L"<LabelEx layer=\"true\" bkcolor=\"#FFFF0000\" ") + c.attributes + L"/>");
    Paint(label, kPos);
    EXPECT_NEAR(Alpha(At(120, 60)), c.alpha, 2) << c.attributes;
    EXPECT_EQ(Blue(At(120, 60)), 0) << c.attributes;
    EXPECT_EQ(At(kPos.left, kPos.top) == 0u, c.corner_cut) << c.attributes;
    EXPECT_NEAR(Alpha(At(kPos.right - 1, 60)), c.alpha, 2) << c.attributes;
  }
}

TEST_F(SkiaLayerCacheTest, NothingIsDrawnWithoutCanvasOrBitmap) {
  uifw::CControlUI* label = Build(L"<LabelEx layer=\"true\" bkcolor=\"#FFFF0000\"/>");
  // No bitmap can be made for a position this wide.
  const RECT huge = {0, 0, 40000, 100};
  label->SetPos(huge, false);
  Paint(label, RECT{0, 0, kWidth, 100});
  EXPECT_EQ(At(100, 50), 0u);
  ASSERT_NE(FieldsOf(label).m_layerBitmap, nullptr);
  EXPECT_EQ(FieldsOf(label).m_layerBitmap->GetBits(), nullptr);
  EXPECT_TRUE(FieldsOf(label).m_bRepaintLayer);

  // A window without canvas makes no layer.
  SkiaCanvasManager::GetInstance()->PopTargetCanvas();
  uifw::CControlUI* other = Build(L"<LabelEx layer=\"true\" bkcolor=\"#FFFF0000\"/>");
  PaintCachedLayer(*other, FieldsOf(other), kPos, nullptr);
  EXPECT_EQ(FieldsOf(other).m_layerBitmap, nullptr);
  SkiaCanvasManager::GetInstance()->PushTargetCanvas(kWidth, kHeight, target_.GetBits());
}

}  // namespace
}  // namespace uiext

namespace uiext {
namespace {

// Through the render step, where the control's Paint takes the layer path.
class SkiaLayerRenderTest : public testing::Test {
 protected:
  static SkiaControlFields& FieldsOf(uifw::CControlUI* control) {
    return *dynamic_cast<SkiaControlFields*>(control);
  }

  SkiaTree tree_;
};

TEST_F(SkiaLayerRenderTest, LayeredContainerIsFadedAsAWhole) {
  ASSERT_NE(tree_.Build(L"<ContainerEx layer=\"true\" opacity=\"0.5\" bkcolor=\"#FFFF0000\" "
                        L"inset=\"20,20,20,20\"><ControlEx bkcolor=\"#FF0000FF\"/></ContainerEx>",
                        100, 100),
            nullptr);
  const RenderedPixels pixels = tree_.Render();
  // The container's colour is faded by its painter and again by the layer.
  EXPECT_NEAR(AlphaOf(pixels.At(5, 5)), 64, 2);
  EXPECT_NEAR(RedOf(pixels.At(5, 5)), 64, 2);
  // The child, opaque inside the layer, is faded once.
  EXPECT_NEAR(AlphaOf(pixels.At(50, 50)), 128, 2);
  EXPECT_NEAR(BlueOf(pixels.At(50, 50)), 128, 2);
  EXPECT_EQ(RedOf(pixels.At(50, 50)), 0);
}

TEST_F(SkiaLayerRenderTest, NestedLayersAreKeptBetweenRendersUntilInvalidated) {
  ASSERT_NE(tree_.Build(L"<ContainerEx name=\"outer\" layer=\"true\" bkcolor=\"#FF00FF00\" "
                        L"inset=\"10,10,10,10\"><LabelEx name=\"inner\" layer=\"true\" "
                        L"bkcolor=\"#FFFF0000\"/></ContainerEx>",
                        60, 60),
            nullptr);
  uifw::CControlUI* outer = tree_.Find(L"outer");
  uifw::CControlUI* inner = tree_.Find(L"inner");
  RenderedPixels pixels = tree_.Render();
  EXPECT_EQ(pixels.At(30, 30), kRed);
  EXPECT_EQ(pixels.At(3, 3), kGreen);
  // Each layered control holds a layer of its own size.
  ASSERT_NE(FieldsOf(outer).m_layerBitmap, nullptr);
  ASSERT_NE(FieldsOf(inner).m_layerBitmap, nullptr);
  EXPECT_EQ(FieldsOf(outer).m_layerBitmap->width(), 60);
  EXPECT_EQ(FieldsOf(inner).m_layerBitmap->width(), 40);

  // A change no layer is told about does not show: both layers are drawn from their bitmaps.
  inner->SetBkColor(kBlue);
  FieldsOf(outer).m_bRepaintLayer = false;
  FieldsOf(inner).m_bRepaintLayer = false;
  pixels = tree_.Render();
  EXPECT_EQ(pixels.At(30, 30), kRed);

  // The inner control's invalidation marks both layers, and the next render shows the change.
  inner->Invalidate();
  EXPECT_TRUE(FieldsOf(outer).m_bRepaintLayer);
  EXPECT_TRUE(FieldsOf(inner).m_bRepaintLayer);
  pixels = tree_.Render();
  EXPECT_EQ(pixels.At(30, 30), kBlue);
  EXPECT_EQ(pixels.At(3, 3), kGreen);
}

TEST_F(SkiaLayerRenderTest, ShadowIsDrawnOutsideTheLayerOnEveryPaint) {
  ASSERT_NE(tree_.Build(L"<ContainerEx><LabelEx name=\"shadowed\" layer=\"true\" "
                        L"bkcolor=\"#FFFF0000\" shadowblursize=\"6\" "
                        L"shadowbkcolor=\"#FF0000FF\"/></ContainerEx>",
                        100, 100),
            nullptr);
  uifw::CControlUI* label = tree_.Find(L"shadowed");
  label->SetPos(RECT{30, 30, 70, 70}, false);
  for (int paint = 0; paint < 2; ++paint) {
    const RenderedPixels pixels = tree_.Render();
    EXPECT_EQ(pixels.At(50, 50), kRed) << paint;
    // Shadow ink beside the position, from the shadow painter, not from the layer.
    EXPECT_GT(AlphaOf(pixels.At(28, 50)), 0) << paint;
    EXPECT_GT(BlueOf(pixels.At(28, 50)), RedOf(pixels.At(28, 50))) << paint;
  }
  // The layer holds the control's position only.
  EXPECT_EQ(FieldsOf(label).m_layerBitmap->width(), 40);
  EXPECT_EQ(FieldsOf(label).m_layerBitmap->height(), 40);
}

TEST_F(SkiaLayerRenderTest, StopControlInsideTheLayerEndsOnlyItsRendering) {
  ASSERT_NE(tree_.Build(L"<ContainerEx layer=\"true\" bkcolor=\"#FF00FF00\">"
                        L"<ControlEx name=\"stop\" bkcolor=\"#FFFF0000\"/></ContainerEx>",
                        40, 40),
            nullptr);
  uifw::CControlUI* root = tree_.manager()->GetRoot();
  DibBitmap target(40, 40);
  SkiaCanvasManager::GetInstance()->PushTargetCanvas(40, 40, target.GetBits());
  EXPECT_TRUE(root->Paint(nullptr, RECT{0, 0, 40, 40}, tree_.Find(L"stop")));
  SkiaCanvasManager::GetInstance()->PopTargetCanvas();
  // The container painted itself into the layer; the stop control was not painted.
  EXPECT_EQ(PixelAt(target.GetBits(), 40, 20, 20), kGreen);
}

}  // namespace
}  // namespace uiext
