// Tests of CRichEditUI without text services: attributes and the style word, the stored text,
// layout of its scroll bars, painting of background, state images, border and tip text.
#include "uiframework/control/rich_edit.h"

#include <gtest/gtest.h>

#include <memory>

#include "uiframework/control/scroll_bar.h"
#include "uiframework/tests/cell_bitmap.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/ui_string_printer.h"
#include "uiframework/tests/zip_fixture.h"

namespace uifw {
namespace {

constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kTipColor = 0xFFBAC0C5;

TEST(RichEditTest, AttributesSetTheStyleWordAndFlags) {
  CRichEditUI edit;
  EXPECT_STREQ(edit.GetClass(), L"RichEditUI");
  EXPECT_EQ(edit.GetInterface(L"richedit"), &edit);
  EXPECT_NE(edit.GetInterface(L"Container"), nullptr);
  EXPECT_EQ(edit.GetControlFlags(), static_cast<UINT>(ControlFlagTabStop | ControlFlagSetCursor));
  EXPECT_EQ(edit.GetWinStyle(), ES_MULTILINE);
  EXPECT_TRUE(edit.IsRich());
  EXPECT_TRUE(edit.IsWantReturn());
  EXPECT_EQ(edit.GetLimitText(), 0x7FFF);

  edit.SetAttribute(L"readonly", L"true");
  edit.SetAttribute(L"readonly", L"false");
  EXPECT_TRUE(edit.IsReadOnly());
  EXPECT_NE(edit.GetWinStyle() & ES_READONLY, 0);

  edit.SetAttribute(L"MultiLine", L"false");
  EXPECT_FALSE(edit.IsMultiLine());
  edit.SetAttribute(L"password", L"true");
  edit.SetAttribute(L"autohscroll", L"true");
  edit.SetAttribute(L"align", L"center");
  EXPECT_EQ(edit.GetWinStyle(), ES_READONLY | ES_PASSWORD | ES_AUTOHSCROLL | ES_CENTER);
  edit.SetAttribute(L"align", L"right");
  EXPECT_EQ(edit.GetWinStyle() & (ES_CENTER | ES_RIGHT), ES_RIGHT);
  edit.SetAttribute(L"align", L"left");
  EXPECT_EQ(edit.GetWinStyle() & (ES_CENTER | ES_RIGHT), 0);

  edit.SetAttribute(L"vscrollbar", L"true");
  EXPECT_NE(edit.GetWinStyle() & WS_VSCROLL, 0);
  ASSERT_NE(edit.GetVerticalScrollBar(), nullptr);
  EXPECT_EQ(edit.GetHorizontalScrollBar(), nullptr);

  edit.SetAttribute(L"rich", L"True");
  EXPECT_FALSE(edit.IsRich());
  edit.SetAttribute(L"wantreturn", L"false");
  EXPECT_FALSE(edit.IsWantReturn());
  edit.SetAttribute(L"MAXCHAR", L"0");
  EXPECT_EQ(edit.GetLimitText(), 0);
  edit.SetAttribute(L"font", L"3");
  EXPECT_EQ(edit.GetFont(), 3);
  edit.SetAttribute(L"textcolor", L"#FF123456");
  EXPECT_EQ(edit.GetTextColor(), 0xFF123456u);
  edit.SetAttribute(L"tipvalue", L"hint");
  EXPECT_EQ(edit.GetTipValue(), L"hint");
  EXPECT_EQ(edit.GetTipValueColor(), kTipColor);
  edit.SetAttribute(L"TipValueColor", L"#FF010203");
  EXPECT_EQ(edit.GetTipValueColor(), 0xFF010203u);
  edit.SetAttribute(L"tipvaluealign", L"center");
  EXPECT_EQ(edit.GetTipValueAlign(), static_cast<UINT>(DT_SINGLELINE | DT_CENTER));
  edit.SetAttribute(L"normalimage", L"n.png");
  EXPECT_STREQ(edit.GetNormalImage(), L"n.png");

  // A short list keeps the missing numbers at 0.
  edit.SetAttribute(L"textpadding", L"4");
  const RECT padding = edit.GetTextPadding();
  EXPECT_EQ(padding.left, 4);
  EXPECT_EQ(padding.top + padding.right + padding.bottom, 0);

  // Without text services the text is the control's own.
  edit.SetText(L"line one");
  EXPECT_EQ(edit.GetText(), L"line one");
  LRESULT result = 0;
  EXPECT_EQ(edit.TxSendMessage(WM_KEYDOWN, VK_RETURN, 0, &result), S_FALSE);
  bool handled = false;
  EXPECT_EQ(edit.MessageHandler(WM_KEYDOWN, VK_RETURN, 0, handled), 0);
  EXPECT_FALSE(handled);
}

class RichEditWindowTest : public ::testing::Test {
 protected:
  RichEditWindowTest() : canvas_(300, 200) {
    CPaintManagerUI::SetResourcePath((dir_.wpath() + L"/").c_str());
  }
  ~RichEditWindowTest() override { CPaintManagerUI::SetResourcePath(L""); }

  void Open(const wchar_t* controls) {
    window_ = std::make_unique<MarkupWindow>(
        std::wstring(L"<Window><Font id=\"1\" name=\"Tahoma\" size=\"16\"/><VerticalLayout>") +
        controls + L"<Control/></VerticalLayout></Window>");
    ASSERT_TRUE(window_->Open(300, 200));
    window_->Layout(300, 200);
    edit_ = window_->Find<CRichEditUI>(L"r");
    ASSERT_NE(edit_, nullptr);
  }
  void Paint() {
    canvas_.Fill(kWhite);
    edit_->Paint(canvas_.dc(), edit_->GetPos(), nullptr);
  }
  // The inked pixel furthest from white inside the rectangle, and the rows that hold ink.
  DWORD DarkestInk(const RECT& rc, int* rows = nullptr) {
    DWORD darkest = kWhite;
    int darkest_sum = 3 * 255;
    if (rows != nullptr) *rows = 0;
    for (int y = rc.top; y < rc.bottom; ++y) {
      bool inked = false;
      for (int x = rc.left; x < rc.right; ++x) {
        const DWORD pixel = canvas_.Pixel(x, y);
        const int sum =
            static_cast<int>((pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF));
        inked |= pixel != kWhite;
        if (sum < darkest_sum) {
          darkest_sum = sum;
          darkest = pixel;
        }
      }
      if (rows != nullptr && inked) ++*rows;
    }
    return darkest;
  }

  TempDir dir_;
  DibCanvas canvas_;
  std::unique_ptr<MarkupWindow> window_;
  CRichEditUI* edit_ = nullptr;
};

TEST_F(RichEditWindowTest, EmptyUnfocusedBoxShowsItsTip) {
  Open(L"<RichEdit name=\"r\" font=\"1\" height=\"60\" multiline=\"false\" tipvalue=\"Type\"/>");
  Paint();
  EXPECT_EQ(DarkestInk(edit_->GetPos()), kTipColor);

  edit_->SetText(L"words");
  Paint();
  EXPECT_EQ(DarkestInk(edit_->GetPos()), kWhite);

  edit_->SetText(L"");
  window_->GetPaintManager().SetFocus(edit_);
  ASSERT_TRUE(edit_->IsFocused());
  Paint();
  EXPECT_EQ(DarkestInk(edit_->GetPos()), kWhite);
  window_->GetPaintManager().SetFocus(nullptr);
  Paint();
  EXPECT_EQ(DarkestInk(edit_->GetPos()), kTipColor);
}

TEST_F(RichEditWindowTest, MultiLineTipWrapsInsideThePadding) {
  Open(
      L"<RichEdit name=\"r\" font=\"1\" width=\"70\" height=\"120\" textpadding=\"10,0,0,0\" "
      L"tipvalue=\"aaaa bbbb cccc\" tipvaluecolor=\"#FF0000FF\"/>");
  Paint();
  const RECT pos = edit_->GetPos();
  int rows = 0;
  EXPECT_EQ(DarkestInk(pos, &rows), 0xFF0000FFu);
  const int line = window_->GetPaintManager().GetFontInfo(1)->tm.tmHeight;
  EXPECT_GT(rows, line + 2);
  EXPECT_EQ(DarkestInk(RECT{pos.left, pos.top, pos.left + 10, pos.bottom}), kWhite);
}

TEST_F(RichEditWindowTest, PaintsBackgroundStateImageAndBorder) {
  ASSERT_TRUE(WriteBandBitmap(dir_.path() + "/normal.bmp", 10, 10, {0x00FF00}));
  ASSERT_TRUE(WriteBandBitmap(dir_.path() + "/disabled.bmp", 10, 10, {0x0000FF}));
  Open(
      L"<RichEdit name=\"r\" height=\"60\" bkcolor=\"#FFFF0000\" bordercolor=\"#FF000000\" "
      L"bordersize=\"2\" normalimage=\"file='normal.bmp' dest='20,20,30,30'\" "
      L"focusedimage=\"missing.bmp\" disabledimage=\"file='disabled.bmp' "
      L"dest='20,20,30,30'\"/>");
  Paint();
  EXPECT_EQ(canvas_.Pixel(10, 10), 0xFFFF0000u);
  EXPECT_EQ(canvas_.Pixel(25, 25), 0xFF00FF00u);
  EXPECT_EQ(canvas_.Pixel(0, 30), 0xFF000000u);
  EXPECT_EQ(canvas_.Pixel(299, 30), 0xFF000000u);
  EXPECT_EQ(edit_->GetButtonState(), 0u);

  // A focused image that cannot be drawn falls back to the normal image.
  window_->GetPaintManager().SetFocus(edit_);
  Paint();
  EXPECT_EQ(canvas_.Pixel(25, 25), 0xFF00FF00u);
  EXPECT_EQ(edit_->GetButtonState(), 0x1u);
  window_->GetPaintManager().SetFocus(nullptr);

  edit_->SetEnabled(false);
  Paint();
  EXPECT_EQ(canvas_.Pixel(25, 25), 0xFF0000FFu);
  EXPECT_EQ(edit_->GetButtonState(), 0x4u);
  EXPECT_EQ(edit_->GetControlFlags(), 0u);
}

TEST_F(RichEditWindowTest, ScrollBarsStayAlongTheEdgesAndChildrenFillTheView) {
  Open(
      L"<RichEdit name=\"r\" height=\"100\" inset=\"5,5,5,5\" vscrollbar=\"true\" "
      L"hscrollbar=\"true\"><Control name=\"c\"/></RichEdit>");
  CScrollBarUI* vertical = edit_->GetVerticalScrollBar();
  CScrollBarUI* horizontal = edit_->GetHorizontalScrollBar();
  ASSERT_NE(vertical, nullptr);
  ASSERT_NE(horizontal, nullptr);
  vertical->SetVisible(true);
  horizontal->SetVisible(true);
  vertical->SetScrollRange(40);
  edit_->SetPos(RECT{0, 0, 300, 100}, false);
  const RECT v = vertical->GetPos();
  EXPECT_EQ(v.left, 295 - 16);
  EXPECT_EQ(v.right, 295);
  EXPECT_EQ(v.top, 5);
  EXPECT_EQ(v.bottom, 95 - 16);
  const RECT h = horizontal->GetPos();
  EXPECT_EQ(h.left, 5);
  EXPECT_EQ(h.right, 295 - 16);
  EXPECT_EQ(h.top, 95 - 16);
  // The child gets the scrolled view: as tall as the area plus the range.
  const RECT child = window_->Find(L"c")->GetPos();
  EXPECT_EQ(child.left, 5);
  EXPECT_EQ(child.top, 5);
  EXPECT_EQ(child.right, 295 - 16);
  EXPECT_EQ(child.bottom, 95 - 16 + 40);
  // Scrolling is left to text services: the bars only take the asked positions.
  edit_->SetScrollPos(SIZE{0, 30});
  EXPECT_EQ(vertical->GetScrollPos(), 30);
  edit_->LineDown();
  EXPECT_EQ(vertical->GetScrollPos(), 30);
}

TEST_F(RichEditWindowTest, RichEditsKeepTheirFontsAcrossADpiChange) {
  Open(L"<RichEdit name=\"r\" font=\"1\" height=\"40\" tipvalue=\"Type\"/>");
  window_->GetPaintManager().SetDpi(144);
  EXPECT_EQ(edit_->GetFont(), 1);
  Paint();
  EXPECT_EQ(DarkestInk(edit_->GetPos()), kTipColor);
}

}  // namespace
}  // namespace uifw
