// Tests of the paint budget: one painting covers at most PaintBudget::kMaxPixels pixels of
// controls and images; what comes after them is not painted, with one line in the log.
#include "uiframework/core/paint_budget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "uiframework/core/paint_manager.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/log_capture.h"
#include "uiframework/tests/markup_window.h"

namespace uifw {
namespace {

// A window of 16 Mi pixels: the budget holds sixteen layers as large.
constexpr int kSide = 4096;
constexpr int kStrip = 16;
constexpr DWORD kBlack = 0xFF000000;

// Floating controls, each as large as the window less a strip per control before it, so that
// strip i shows the last control painted over it. Controls with images alternate red and
// magenta (the fixture's first and last pixel); the others take distinct greens.
std::wstring Controls(int count, bool images) {
  std::wstring markup;
  for (int i = 0; i < count; ++i) {
    markup += L"<Control float=\"true\" pos=\"" + std::to_wstring(i * kStrip) + L",0," +
              std::to_wstring(kSide) + L"," + std::to_wstring(kSide) + L"\" ";
    if (images) {
      markup += i % 2 ? L"bkimage=\"file='translucent.png' source='3,0,4,1'\"/>"
                      : L"bkimage=\"file='translucent.png' source='0,0,1,1'\"/>";
    } else {
      wchar_t color[16];
      swprintf(color, 16, L"#FF00%02X00", 10 + i * 10);
      markup += L"bkcolor=\"" + std::wstring(color) + L"\"/>";
    }
  }
  return markup;
}

DWORD ColorOf(int control, bool images) {
  if (images) return control % 2 ? 0xFFFF00FF : 0xFFFF0000;
  return kBlack | static_cast<DWORD>(10 + control * 10) << 8;
}

class PaintBudgetTest : public testing::Test {
 protected:
  PaintBudgetTest() { CPaintManagerUI::SetResourcePath(FixturePath(L"").c_str()); }
  ~PaintBudgetTest() override { CPaintManagerUI::SetResourcePath(L""); }
};

// The controls (and their images, which count again) that fit within the bound are painted in
// order; the first that would pass it and every one after it are not, the painting logs one line,
// and the next painting starts afresh with its own bound.
TEST_F(PaintBudgetTest, ControlsPastTheBoundAreNotPainted) {
  struct Case {
    int controls;
    bool images;
  };
  const Case cases[] = {{8, false}, {24, false}, {12, true}};
  for (const Case& c : cases) {
    MarkupWindow window(L"<Window><VerticalLayout bkcolor=\"#FF000000\">" +
                        Controls(c.controls, c.images) + L"</VerticalLayout></Window>");
    ASSERT_TRUE(window.Open(kSide, kSide));
    window.Layout(kSide, kSide);
    // The root layout, then each control with its image.
    int64_t pixels = int64_t{kSide} * kSide;
    int painted = 0;
    for (; painted < c.controls; ++painted) {
      const int64_t area = int64_t{kSide - painted * kStrip} * kSide * (c.images ? 2 : 1);
      if (pixels + area > PaintBudget::kMaxPixels) break;
      pixels += area;
    }
    const bool bounded = painted < c.controls;
    DibCanvas canvas(kSide, kSide);
    LogCapture log;
    for (int painting = 1; painting <= 2; ++painting) {
      canvas.Fill(0);
      EXPECT_TRUE(window.root()->Paint(canvas.dc(), RECT{0, 0, kSide, kSide}, nullptr));
      for (int i = 0; i < c.controls; ++i) {
        const DWORD expected = painted == 0 ? kBlack : ColorOf(std::min(i, painted - 1), c.images);
        EXPECT_EQ(canvas.Pixel(i * kStrip + kStrip / 2, kSide / 2), expected)
            << c.controls << " controls, strip " << i << ", painting " << painting;
      }
      ASSERT_EQ(log.messages().size(), bounded ? static_cast<size_t>(painting) : 0u);
      if (bounded) {
        EXPECT_NE(log.messages().back().find("the rest is not painted"), std::string::npos);
      }
    }
    if (bounded) {
      EXPECT_GT(painted, 1) << "the first controls are painted";
    }
  }
}

}  // namespace
}  // namespace uifw
