// Tests of CComboBoxUI: the arrow image's state cells placed at the right end, and the selected
// item painted in the rest of the box.
#include "uiframework/control/combo_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/control/container.h"
#include "uiframework/tests/cell_bitmap.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/expect_rect.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/ui_string_printer.h"
#include "uiframework/tests/window_fixture.h"

namespace uifw {
namespace {

constexpr DWORD kWhite = 0xFFFFFFFF;
// The five cells of the arrow fixture, left to right.
constexpr DWORD kCells[5] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF};

class ComboBoxTest : public ::testing::Test {
 protected:
  static constexpr int kCanvasWidth = 420;

  ComboBoxTest() : canvas_(kCanvasWidth, 100) {
    WriteBandBitmap(dir_.path().string() + "/arrow.bmp", 100, 20,
                    {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF});
    WriteBandBitmap(dir_.path().string() + "/normal.bmp", 10, 10, {0x800080});
    CPaintManagerUI::SetResourcePath((dir_.path().wstring() + L"/").c_str());
  }
  ~ComboBoxTest() override {
    window_.reset();
    PumpMessages();
    CPaintManagerUI::SetResourcePath(L"");
  }

  // A `dpi` other than 0 builds the window at that scale.
  void Open(const std::wstring& attributes, const std::wstring& items = L"", int dpi = 0) {
    window_ = std::make_unique<MarkupWindow>(
        L"<Window><VerticalLayout name=\"body\"><ComboBox name=\"c\" width=\"200\" height=\"30\" " +
            attributes + L">" + items + L"</ComboBox><Control/></VerticalLayout></Window>",
        dpi);
    ASSERT_TRUE(window_->Open(kCanvasWidth, 100));
    window_->Layout(kCanvasWidth, 100);
    box_ = window_->Find<CComboBoxUI>(L"c");
    ASSERT_NE(box_, nullptr);
  }
  void Paint() {
    canvas_.Fill(kWhite);
    box_->Paint(canvas_.dc(), box_->GetPos(), nullptr);
  }

  ScopedTempFolder dir_;
  DibCanvas canvas_;
  std::unique_ptr<MarkupWindow> window_;
  CComboBoxUI* box_ = nullptr;
};

constexpr wchar_t kArrow[] =
    L"arrowimage=\"file='arrow.bmp' source='0,0,100,20'\" bordersize=\"1\"";

TEST_F(ComboBoxTest, IdentityAndTheArrowAttribute) {
  CComboBoxUI box;
  EXPECT_STREQ(box.GetClass(), L"ComboBoxUI");
  EXPECT_EQ(box.GetInterface(L"Combo"), &box);
  EXPECT_NE(box.GetInterface(L"IListOwner"), nullptr);
  box.SetAttribute(L"ArrowImage", L"file='a.png' source='0,0,50,10'");
  EXPECT_STREQ(box.GetArrowImage(), L"file='a.png' source='0,0,50,10'");
  EXPECT_EQ(box.GetArrowWidth(), 0);
}

TEST_F(ComboBoxTest, EachStateCutsItsCellAndPlacesItAtTheRightEnd) {
  Open(kArrow);
  struct Case {
    UINT state;
    bool enabled;
    int cell;
    const wchar_t* modifier;
  };
  const Case cases[] = {
      {0, true, 0, L"file='arrow.bmp' source='0,0,20,20'"},
      {CComboUI::kStateHot, true, 1, L"file='arrow.bmp' source='20,0,40,20'"},
      {CComboUI::kStatePushed | CComboUI::kStateHot, true, 2,
       L"file='arrow.bmp' source='40,0,60,20'"},
      {CComboUI::kStateHot, false, 4, L"file='arrow.bmp' source='80,0,100,20'"},
  };
  for (const Case& c : cases) {
    box_->SetEnabled(c.enabled);
    box_->SetButtonState(c.state);
    EXPECT_EQ(box_->GetArrowCell(), c.cell) << c.state;
    EXPECT_EQ(box_->MakeArrowModifier(c.cell), c.modifier) << c.state;
    ExpectRect(box_->GetArrowRect(), 179, 1, 199, 29);
    Paint();
    EXPECT_EQ(canvas_.Pixel(189, 15), kCells[c.cell]) << c.state;
    EXPECT_EQ(canvas_.Pixel(178, 15), kWhite) << c.state;
    EXPECT_EQ(box_->GetArrowWidth(), 20);
  }
  // Focused, the fourth cell.
  box_->SetEnabled(true);
  box_->SetButtonState(0);
  box_->SetFocus();
  EXPECT_EQ(box_->GetArrowCell(), CComboBoxUI::kArrowFocused);
}

// The arrow covers exactly the pixels computed for it at every scale, and the text stops before
// it: the window's @-scale image holds the cells at that scale.
TEST_F(ComboBoxTest, TheArrowLandsOnItsPixelsAtEveryScale) {
  struct Case {
    int dpi;
    const char* file;
    int cell;       // one cell's width in the scaled image
    RECT arrow;     // in the box, for a 200 x 30 box with border 1
    int box_right;  // the box's right edge in pixels
  };
  const Case cases[] = {
      {96, "arrow.bmp", 20, {179, 1, 199, 29}, 200},
      {120, "arrow@125.bmp", 25, {224, 1, 249, 37}, 250},
      {144, "arrow@150.bmp", 30, {268, 2, 298, 43}, 300},
      {192, "arrow@200.bmp", 40, {358, 2, 398, 58}, 400},
  };
  for (const Case& c : cases) {
    WriteBandBitmap(dir_.path().string() + "/" + c.file, 5 * c.cell, c.cell,
                    {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF});
    Open(std::wstring(kArrow) + L" itemtextcolor=\"#FF000000\" itemalign=\"right\"",
         L"<ListLabelElement text=\"One\"/>", c.dpi);
    ASSERT_EQ(box_->GetPos().right, c.box_right) << c.dpi;
    box_->SetButtonState(CComboUI::kStateHot);
    Paint();
    const RECT& want = c.arrow;
    ExpectRect(box_->GetArrowRect(), want.left, want.top, want.right, want.bottom);
    const DibCanvas::Extent arrow = canvas_.ExtentOf(kCells[1]);
    ExpectRect(arrow.bounds, want.left, want.top, want.right, want.bottom);
    EXPECT_EQ(arrow.count, (want.right - want.left) * (want.bottom - want.top)) << c.dpi;
    // Right-aligned text ends where the scaled cell begins (the text ignores the border).
    ASSERT_TRUE(box_->SelectItem(0));
    Paint();
    const int text_right = c.box_right - c.cell;
    int last_ink = -1;
    for (int x = 0; x < kCanvasWidth; ++x) {
      for (int y = want.top; y < want.bottom; ++y) {
        const DWORD pixel = canvas_.Pixel(x, y);
        if (pixel != kWhite && pixel != kCells[1]) last_ink = x;
      }
    }
    EXPECT_LT(last_ink, text_right) << c.dpi;
    EXPECT_GT(last_ink, text_right - 8) << c.dpi;
  }
}

TEST_F(ComboBoxTest, AnArrowWithoutAQuotedSourcePaintsNothing) {
  for (const wchar_t* arrow :
       {L"arrowimage=\"file='arrow.bmp' source=0,0,100,20\"", L"arrowimage=\"arrow.bmp\""}) {
    Open(std::wstring(arrow) + L" normalimage=\"normal.bmp\"");
    EXPECT_EQ(box_->MakeArrowModifier(0), L"") << arrow;
    Paint();
    for (int x : {5, 100, 195}) EXPECT_EQ(canvas_.Pixel(x, 15), kWhite) << arrow;
  }
  // Without an arrow image the combo's own state images are painted.
  Open(L"normalimage=\"normal.bmp\"");
  Paint();
  EXPECT_EQ(canvas_.Pixel(100, 15), 0xFF800080u);
  EXPECT_EQ(box_->GetArrowWidth(), 0);
}

TEST_F(ComboBoxTest, TheSelectedItemIsPaintedLeftOfTheArrow) {
  Open(std::wstring(kArrow) + L" itemtextcolor=\"#FF000000\" itemalign=\"right\"",
       L"<ListLabelElement text=\"One\"/>");
  // With no selection only the arrow is painted.
  Paint();
  for (int x = 0; x < 178; ++x) ASSERT_EQ(canvas_.Pixel(x, 15), kWhite) << x;

  ASSERT_TRUE(box_->SelectItem(0));
  Paint();
  // Right-aligned text ends before the arrow.
  int last_ink = -1;
  for (int x = 0; x < 200; ++x) {
    for (int y = 1; y < 29; ++y) {
      const DWORD pixel = canvas_.Pixel(x, y);
      if (pixel != kWhite && x < 179) last_ink = x;
    }
  }
  EXPECT_GT(last_ink, 140);
  EXPECT_LT(last_ink, 179);
}

// Selects items that are not list items, which the combo's own selection refuses.
class AnyItemComboBox : public CComboBoxUI {
 public:
  void ForceSelection(int index) { m_iCurSel = index; }
};

TEST_F(ComboBoxTest, AnyOtherSelectedControlIsPaintedWholeAndPutBack) {
  Open(L"");
  auto* box = new AnyItemComboBox();
  box->SetAttribute(L"arrowimage", L"file='arrow.bmp' source='0,0,100,20'");
  box->SetAttribute(L"bordersize", L"1");
  box->SetFixedWidth(200);
  box->SetFixedHeight(30);
  auto* swatch = new CControlUI();
  swatch->SetBkColor(0xFF00FF00);
  ASSERT_TRUE(box->Add(swatch));
  ASSERT_TRUE(window_->Find<CContainerUI>(L"body")->AddAt(box, 0));
  window_->Layout(kCanvasWidth, 100);
  box_ = box;
  box->ForceSelection(0);
  const RECT before = swatch->GetPos();
  Paint();
  EXPECT_EQ(canvas_.Pixel(5, 15), 0xFF00FF00u);
  EXPECT_EQ(canvas_.Pixel(178, 15), 0xFF00FF00u);
  EXPECT_EQ(canvas_.Pixel(189, 15), kCells[0]);
  EXPECT_TRUE(::EqualRect(&before, &swatch->GetPos()));
}

}  // namespace
}  // namespace uifw
