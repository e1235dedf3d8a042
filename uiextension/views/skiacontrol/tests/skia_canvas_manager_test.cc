// Tests of the canvas manager: the render step, the target stack, the flag and typefaces.
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "SkPaint.h"
#include "uiextension/views/skiacontrol/dib_bitmap.h"
#include "uiextension/views/skiacontrol/observable_util.h"
#include "uiextension/views/skiacontrol/skia_draw_primitives.h"
#include "uiextension/views/skiacontrol/tests/pixel_probe.h"
#include "uiextension/views/skiacontrol/tests/skia_window_fixture.h"
#include "uiframework/control/container.h"

namespace uiext {
namespace {

// A control that paints its position with Skia, optionally runs a hook while it paints, and
// records what it saw.
class SkiaProbe : public uifw::CControlUI {
 public:
  explicit SkiaProbe(SkColor color) : color_(color) {}

  void PaintBkColor(HDC hdc) override {
    uifw::CControlUI::PaintBkColor(hdc);
    seen_canvas = SkiaCanvasManager::GetInstance()->GetCanvas(GetManager());
    seen_flag = g_bMultiThreadRender;
    if (during_paint) during_paint();
    if (seen_canvas == nullptr || color_ == 0) return;
    SkPaint paint;
    paint.setColor(color_);
    seen_canvas->drawRect(RectToSkRect(m_rcItem), paint);
  }

  std::function<void()> during_paint;
  SkCanvas* seen_canvas = nullptr;
  bool seen_flag = true;

 private:
  SkColor color_;
};

class SkiaCanvasManagerTest : public testing::Test {
 protected:
  SkiaCanvasManager* manager() { return SkiaCanvasManager::GetInstance(); }

  // A root container on pm_ at rect.
  std::unique_ptr<uifw::CContainerUI> MakeRoot(const RECT& rect) {
    auto root = std::make_unique<uifw::CContainerUI>();
    root->SetManager(&pm_, nullptr, false);
    root->SetPos(rect);
    return root;
  }

  // A child of root placed at rect after the container's own layout.
  SkiaProbe* AddProbe(uifw::CContainerUI* root, SkColor color, const RECT& rect) {
    auto* probe = new SkiaProbe(color);
    EXPECT_TRUE(root->Add(probe));
    probe->SetPos(rect);
    return probe;
  }

  struct Rendered {
    int width = 0;
    int height = 0;
    const void* bits = nullptr;
    DWORD At(int x, int y) const { return PixelAt(bits, width, x, y); }
  };

  // Renders root and keeps the bitmap until the test ends.
  Rendered Render(uifw::CControlUI* root) {
    rendered_ = manager()->RenderToBitmap(root);
    Rendered out;
    BITMAP info = {};
    if (rendered_ == nullptr || GetObject(rendered_, sizeof(info), &info) == 0) return out;
    out.width = info.bmWidth;
    out.height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    out.bits = info.bmBits;
    return out;
  }

  void TearDown() override {
    if (rendered_ != nullptr) DeleteObject(rendered_);
    EXPECT_EQ(manager()->GetCanvas(&pm_), nullptr);  // the target stack is empty again
    EXPECT_TRUE(g_bMultiThreadRender);
  }

  uifw::CPaintManagerUI pm_;
  HBITMAP rendered_ = nullptr;
};

TEST_F(SkiaCanvasManagerTest, RenderToBitmapRefusesWhatCannotBePainted) {
  EXPECT_EQ(manager()->RenderToBitmap(nullptr), nullptr);
  uifw::CControlUI orphan;
  orphan.SetPos({0, 0, 10, 10});
  EXPECT_EQ(manager()->RenderToBitmap(&orphan), nullptr);
  struct Case {
    RECT rect;
  };
  const Case cases[] = {{{0, 0, 0, 0}}, {{5, 5, 5, 20}}, {{0, 0, 40000, 10}}};
  for (const Case& c : cases) {
    std::unique_ptr<uifw::CContainerUI> root = MakeRoot(c.rect);
    bool painted = false;
    AddProbe(root.get(), 0, c.rect)->during_paint = [&painted] { painted = true; };
    EXPECT_EQ(manager()->RenderToBitmap(root.get()), nullptr);
    EXPECT_FALSE(painted);
  }
}

TEST_F(SkiaCanvasManagerTest, TreeThatPaintsNothingIsTransparent) {
  std::unique_ptr<uifw::CContainerUI> root = MakeRoot({0, 0, 200, 100});
  const Rendered out = Render(root.get());
  ASSERT_NE(out.bits, nullptr);
  EXPECT_EQ(out.width, 200);
  EXPECT_EQ(out.height, 100);
  int ink = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) ink += out.At(x, y) != 0 ? 1 : 0;
  }
  EXPECT_EQ(ink, 0);
}

TEST_F(SkiaCanvasManagerTest, GdiAndSkiaPaintOneTopDownPicture) {
  // The root sits at (10, 20): its corner lands on pixel (0, 0).
  std::unique_ptr<uifw::CContainerUI> root = MakeRoot({10, 20, 110, 70});
  root->SetBkColor(0xFF00FF00);  // painted by GDI
  SkiaProbe* probe = AddProbe(root.get(), 0x80FF0000, {30, 30, 60, 50});
  SkiaProbe* gdi = AddProbe(root.get(), 0, {80, 60, 110, 70});
  gdi->SetBkColor(0xFF0000FF);

  const Rendered out = Render(root.get());
  ASSERT_NE(out.bits, nullptr);
  EXPECT_EQ(out.width, 100);
  EXPECT_EQ(out.height, 50);
  EXPECT_EQ(out.At(0, 0), 0xFF00FF00u);
  EXPECT_EQ(out.At(99, 0), 0xFF00FF00u);
  EXPECT_EQ(out.At(75, 45), 0xFF0000FFu);  // the bottom rows are the bottom of the root
  // Half-transparent red over the green background, at the probe's place.
  const DWORD blended = out.At(25, 15);
  EXPECT_EQ(Alpha(blended), 255);
  EXPECT_NEAR(Red(blended), 128, 2);
  EXPECT_NEAR(Green(blended), 127, 2);
  EXPECT_EQ(out.At(19, 15), 0xFF00FF00u);
  EXPECT_NE(probe->seen_canvas, nullptr);
}

TEST_F(SkiaCanvasManagerTest, AlphaOfGdiLeftColourIsFixedInsideThePaintRectangle) {
  DibBitmap dib(40, 20);
  void* bits = dib.GetBits();
  // Outside the paint rectangle: kept as it was, neither cleared nor fixed.
  SetPixelAt(bits, 40, 35, 5, 0x00FF0000);
  // Inside: cleared before painting.
  SetPixelAt(bits, 40, 5, 5, 0xFF123456);

  SkiaProbe probe(0);
  probe.SetManager(&pm_, nullptr, false);
  probe.SetPos({100, 100, 140, 120});
  probe.during_paint = [&] {
    SetPixelAt(bits, 40, 1, 1, 0x00FF0000);  // colour without alpha, as GDI leaves it
    SetPixelAt(bits, 40, 2, 1, 0x00000001);
    SkPaint half;
    half.setColor(0x800000FF);
    probe.seen_canvas->drawRect(SkRect::MakeLTRB(103, 103, 105, 105), half);
  };
  manager()->PaintControlToDib(&probe, {100, 100, 130, 120}, dib.GetHBitmap(), bits, nullptr,
                               false);
  struct Case {
    int x;
    int y;
    DWORD expected;
  };
  const Case cases[] = {
      {1, 1, 0xFFFF0000},                       // alpha made opaque, colour unchanged
      {2, 1, 0xFF000001},  {3, 3, 0x80000080},  // Skia's half transparency stays
      {5, 5, 0x00000000},                       // cleared and left transparent
      {35, 5, 0x00FF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(PixelAt(bits, 40, c.x, c.y), c.expected);
  }
}

TEST_F(SkiaCanvasManagerTest, PaintingRunsSingleThreadedAndOnThePushedTarget) {
  uifw::CPaintManagerUI other_pm;
  DibBitmap outer_bits(20, 20);
  DibBitmap inner_bits(10, 10);
  SkiaProbe inner(0xFF0000FF);
  inner.SetManager(&other_pm, nullptr, false);
  inner.SetPos({0, 0, 10, 10});
  SkiaProbe outer(0);
  outer.SetManager(&pm_, nullptr, false);
  outer.SetPos({0, 0, 20, 20});
  bool flag_after_inner = true;
  SkCanvas* other_window_canvas = nullptr;
  outer.during_paint = [&] {
    other_window_canvas = manager()->GetCanvas(&other_pm);
    manager()->PaintControlToDib(&inner, inner.GetPos(), inner_bits.GetHBitmap(),
                                 inner_bits.GetBits(), nullptr, true);
    flag_after_inner = g_bMultiThreadRender;
    EXPECT_EQ(manager()->GetCanvas(nullptr), outer.seen_canvas);
  };
  manager()->PaintControlToDib(&outer, outer.GetPos(), outer_bits.GetHBitmap(),
                               outer_bits.GetBits(), nullptr, false);
  EXPECT_FALSE(outer.seen_flag);
  EXPECT_FALSE(inner.seen_flag);
  EXPECT_FALSE(flag_after_inner);  // the inner call leaves it to the outer one
  EXPECT_TRUE(g_bMultiThreadRender);
  ASSERT_NE(outer.seen_canvas, nullptr);
  EXPECT_EQ(other_window_canvas, outer.seen_canvas);
  EXPECT_NE(inner.seen_canvas, outer.seen_canvas);
  EXPECT_EQ(PixelAt(inner_bits.GetBits(), 10, 5, 5), 0xFF0000FFu);
  EXPECT_EQ(PixelAt(outer_bits.GetBits(), 20, 5, 5), 0u);

  // A flag that was off before stays off.
  g_bMultiThreadRender = false;
  manager()->PaintControlToDib(&inner, inner.GetPos(), inner_bits.GetHBitmap(),
                               inner_bits.GetBits(), nullptr, false);
  EXPECT_FALSE(g_bMultiThreadRender);
  g_bMultiThreadRender = true;
}

TEST_F(SkiaCanvasManagerTest, StopControlEndsThePaintWalk) {
  std::unique_ptr<uifw::CContainerUI> root = MakeRoot({0, 0, 30, 10});
  SkiaProbe* first = AddProbe(root.get(), 0xFFFF0000, {0, 0, 10, 10});
  SkiaProbe* stop = AddProbe(root.get(), 0xFF00FF00, {10, 0, 20, 10});
  AddProbe(root.get(), 0xFF0000FF, {20, 0, 30, 10});
  DibBitmap dib(30, 10);
  manager()->PaintControlToDib(root.get(), root->GetPos(), dib.GetHBitmap(), dib.GetBits(), stop,
                               true);
  EXPECT_NE(first->seen_canvas, nullptr);
  EXPECT_EQ(PixelAt(dib.GetBits(), 30, 5, 5), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(dib.GetBits(), 30, 15, 5), 0u);
  EXPECT_EQ(PixelAt(dib.GetBits(), 30, 25, 5), 0u);
}

TEST_F(SkiaCanvasManagerTest, TypefacesAreSharedAcrossSizes) {
  pm_.AddFont(1, L"Tahoma", 12, false, false, false);
  pm_.AddFont(2, L"Tahoma", 20, false, true, false);
  pm_.AddFont(3, L"Tahoma", 12, true, false, false);
  pm_.AddFont(4, L"Tahoma", 12, true, false, true);
  SkTypeface* regular = manager()->GetTypeface(&pm_, 1);
  ASSERT_NE(regular, nullptr);
  EXPECT_EQ(manager()->GetTypeface(&pm_, 2), regular);
  SkTypeface* bold = manager()->GetTypeface(&pm_, 3);
  ASSERT_NE(bold, nullptr);
  EXPECT_NE(bold, regular);
  EXPECT_TRUE(bold->isBold());
  SkTypeface* bold_italic = manager()->GetTypeface(&pm_, 4);
  ASSERT_NE(bold_italic, nullptr);
  EXPECT_EQ(bold_italic->style(), SkTypeface::kBoldItalic);
  // Lent: the manager keeps its reference.
  EXPECT_TRUE(regular->unique());
  EXPECT_EQ(manager()->GetTypeface(&pm_, 1), regular);
  // Another window has typefaces of its own.
  uifw::CPaintManagerUI other;
  other.AddFont(1, L"Tahoma", 12, false, false, false);
  EXPECT_NE(manager()->GetTypeface(&other, 1), regular);
}

TEST_F(SkiaCanvasManagerTest, LayerAndBlurRecordsFollowTheCurrentWindow) {
  uifw::CControlUI control;
  control.SetManager(&pm_, nullptr, false);
  manager()->AddLayerControl(&control);
  manager()->AddLayerControl(&control);
  EXPECT_TRUE(manager()->IsLayerControl(&control));
  uifw::CPaintManagerUI other;
  control.SetManager(&other, nullptr, false);
  EXPECT_FALSE(manager()->IsLayerControl(&control));
  manager()->RemoveLayerControl(&control);  // no set for that window: nothing happens
  control.SetManager(&pm_, nullptr, false);
  EXPECT_TRUE(manager()->IsLayerControl(&control));
  manager()->RemoveLayerControl(&control);
  EXPECT_FALSE(manager()->IsLayerControl(&control));

  manager()->SetBackgroundBlur(&control, 3, 4);
  manager()->RemoveBackgroundBlur(&control);
  uifw::CControlUI orphan;
  manager()->RemoveBackgroundBlur(&orphan);
  manager()->SetBackgroundBlur(&orphan, 1, 1);
  manager()->RemoveBackgroundBlur(&orphan);
}

TEST(SkiaWindowCanvasTest, WindowCanvasDrawsTopDownClientCoordinatesAndEndsWithTheRoot) {
  SkiaCanvasManager* manager = SkiaCanvasManager::GetInstance();
  auto* root = new uifw::CContainerUI();
  auto* probe = new SkiaProbe(0xFFFF0000);
  root->Add(probe);
  SkiaTestWindow window;
  ASSERT_TRUE(window.Open(60, 40, root));
  uifw::CPaintManagerUI& pm = window.pm();
  EXPECT_EQ(manager->GetCanvas(&pm), nullptr);  // nothing painted yet: no pixels
  probe->SetFloat(true);
  probe->SetFixedXY({10, 5});
  probe->SetFixedWidth(20);
  probe->SetFixedHeight(10);
  window.Paint();

  ASSERT_NE(probe->seen_canvas, nullptr);
  EXPECT_TRUE(probe->seen_flag);  // a window paint outside the render step
  EXPECT_EQ(window.OffscreenPixel(12, 6), 0xFFFF0000u);
  EXPECT_EQ(window.OffscreenPixel(29, 14), 0xFFFF0000u);
  EXPECT_NE(window.OffscreenPixel(31, 6), 0xFFFF0000u);
  EXPECT_NE(window.OffscreenPixel(12, 16), 0xFFFF0000u);
  // The same canvas while the off-screen bitmap stays.
  SkCanvas* canvas = manager->GetCanvas(&pm);
  EXPECT_EQ(canvas, probe->seen_canvas);
  EXPECT_EQ(manager->GetCanvas(&pm), canvas);

  // A new off-screen bitmap (the window grew) gets a canvas of its own size and flip.
  SetWindowPos(window.GetHWND(), nullptr, 0, 0, 90, 70, SWP_NOZORDER | SWP_NOMOVE);
  probe->SetFixedXY({10, 50});
  window.Paint();
  EXPECT_EQ(window.OffscreenPixel(12, 52), 0xFFFF0000u);
  EXPECT_EQ(window.OffscreenPixel(29, 59), 0xFFFF0000u);
  EXPECT_NE(window.OffscreenPixel(12, 6), 0xFFFF0000u);

  // With the root gone the canvas is dropped: none is made for a window without a root.
  bool root_gone = false;
  root->OnDestroy += CDelegateCallback([&root_gone](LPVOID) { return root_gone = true; });
  pm.AttachDialog(nullptr);
  ASSERT_TRUE(PumpUntil([&root_gone] { return root_gone; }));
  EXPECT_EQ(manager->GetCanvas(&pm), nullptr);
  window.Close();
}

}  // namespace
}  // namespace uiext
