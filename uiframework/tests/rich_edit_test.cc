// Tests of CRichEditUI: attributes and the style word, the text through the text services and
// its editing commands, layout of its scroll bars, painting of background, state images,
// border, text and tip text.
#include "uiframework/control/rich_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/control/scroll_bar.h"
#include "uiframework/tests/cell_bitmap.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/ui_string_printer.h"

namespace uifw {
namespace {

// Tests a rich edit control on its own and inside a small window built from markup, by its
// getters, its painted pixels and the notifications it sends. Open builds the window and finds the
// control named "r"; Paint clears the shared canvas to white and draws that control alone. InkBox
// and DarkestInk then read the canvas, so they report the state at the last Paint, and a change to
// the control needs another Paint before it is measured.
constexpr DWORD kWhite = 0xFFFFFFFF;
// The tip colour when the markup gives none. Fully covered glyph pixels carry it exactly, so
// DarkestInk can be compared with it.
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

  // This attribute only switches on: a later "false" leaves the box read-only.
  edit.SetAttribute(L"readonly", L"true");
  edit.SetAttribute(L"readonly", L"false");
  EXPECT_TRUE(edit.IsReadOnly());
  EXPECT_NE(edit.GetWinStyle() & ES_READONLY, 0);

  edit.SetAttribute(L"MultiLine", L"false");
  EXPECT_FALSE(edit.IsMultiLine());
  edit.SetAttribute(L"password", L"true");
  edit.SetAttribute(L"autohscroll", L"true");
  edit.SetAttribute(L"align", L"center");
  // The whole style word is compared, so this also shows that the multi-line bit was cleared and
  // the read-only bit kept.
  EXPECT_EQ(edit.GetWinStyle(), ES_READONLY | ES_PASSWORD | ES_AUTOHSCROLL | ES_CENTER);
  // Centre and right are separate bits, so choosing one must clear the other. Left has no bit and
  // clears both.
  edit.SetAttribute(L"align", L"right");
  EXPECT_EQ(edit.GetWinStyle() & (ES_CENTER | ES_RIGHT), ES_RIGHT);
  edit.SetAttribute(L"align", L"left");
  EXPECT_EQ(edit.GetWinStyle() & (ES_CENTER | ES_RIGHT), 0);

  edit.SetAttribute(L"vscrollbar", L"true");
  EXPECT_NE(edit.GetWinStyle() & WS_VSCROLL, 0);
  ASSERT_NE(edit.GetVerticalScrollBar(), nullptr);
  EXPECT_EQ(edit.GetHorizontalScrollBar(), nullptr);

  // The value "True" does not count as "true" and switches rich off, although attribute names such
  // as MAXCHAR match without case.
  edit.SetAttribute(L"rich", L"True");
  EXPECT_FALSE(edit.IsRich());
  edit.SetAttribute(L"wantreturn", L"false");
  EXPECT_FALSE(edit.IsWantReturn());
  edit.SetAttribute(L"MAXCHAR", L"0");
  // Zero is stored as given and does not bring back the default limit.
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

  // Before it joins a window there are no text services: the text is the control's own.
  edit.SetText(L"line one");
  EXPECT_EQ(edit.GetText(), L"line one");
  LRESULT result = 0;
  // S_FALSE tells that nobody took the message; MessageHandler likewise leaves it unhandled below.
  EXPECT_EQ(edit.TxSendMessage(WM_KEYDOWN, VK_RETURN, 0, &result), S_FALSE);
  bool handled = false;
  EXPECT_EQ(edit.MessageHandler(WM_KEYDOWN, VK_RETURN, 0, handled), 0);
  EXPECT_FALSE(handled);
}

class RichEditWindowTest : public ::testing::Test {
 protected:
  RichEditWindowTest() : canvas_(300, 200) {
    // Set before any test body runs, because the image names in the markup are looked up in this
    // folder.
    CPaintManagerUI::SetResourcePath((dir_.path().wstring() + L"/").c_str());
  }
  ~RichEditWindowTest() override { CPaintManagerUI::SetResourcePath(L""); }

  // The markup must hold a rich edit named "r". The window has the size of the canvas and is laid
  // out here, so GetPos can be used as soon as Open returns.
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
    // White counts as no ink in the readers below, so the pixels of an earlier Paint have to go
    // first.
    canvas_.Fill(kWhite);
    edit_->Paint(canvas_.dc(), edit_->GetPos(), nullptr);
  }
  // The box of the pixels in `rc` that are not white; empty when there are none.
  RECT InkBox(const RECT& rc) {
    // The box starts inside out, so the first inked pixel sets all four edges. If there is none,
    // right stays below left and bottom below top.
    RECT box = {rc.right, rc.bottom, rc.left, rc.top};
    for (int y = rc.top; y < rc.bottom; ++y) {
      for (int x = rc.left; x < rc.right; ++x) {
        if (canvas_.Pixel(x, y) == kWhite) continue;
        // Right and bottom lie one past the ink: a single pixel at x = 5 gives left 5 and right 6.
        box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
               std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
      }
    }
    return box;
  }
  // Taken from the font as loaded, so the size checks do not depend on fixed pixel counts.
  int LineHeight() { return window_->GetPaintManager().GetFontInfo(1)->tm.tmHeight; }
  // The inked pixel furthest from white inside the rectangle, and the rows that hold ink.
  DWORD DarkestInk(const RECT& rc, int* rows = nullptr) {
    DWORD darkest = kWhite;
    // This is the sum of white's channels. Only a smaller sum replaces the result, so an area
    // without ink returns kWhite.
    int darkest_sum = 3 * 255;
    if (rows != nullptr) *rows = 0;
    for (int y = rc.top; y < rc.bottom; ++y) {
      bool inked = false;
      for (int x = rc.left; x < rc.right; ++x) {
        const DWORD pixel = canvas_.Pixel(x, y);
        // Alpha is left out of the sum. Blue text sums to 255, while its edges blended with white
        // sum higher, so the unblended text colour is the one found.
        const int sum =
            static_cast<int>((pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF));
        inked |= pixel != kWhite;
        if (sum < darkest_sum) {
          darkest_sum = sum;
          darkest = pixel;
        }
      }
      // A row counts once however many of its pixels are inked, and blank rows between lines do
      // not count.
      if (rows != nullptr && inked) ++*rows;
    }
    return darkest;
  }

  ScopedTempFolder dir_;
  DibCanvas canvas_;
  std::unique_ptr<MarkupWindow> window_;
  // Points at a control of window_, so it is valid only until the next Open replaces that window.
  CRichEditUI* edit_ = nullptr;
};

TEST_F(RichEditWindowTest, EmptyUnfocusedBoxShowsItsTip) {
  Open(L"<RichEdit name=\"r\" font=\"1\" height=\"60\" multiline=\"false\" tipvalue=\"Type\"/>");
  Paint();
  EXPECT_EQ(DarkestInk(edit_->GetPos()), kTipColor);

  // A text hides the tip; the text is drawn in the text colour (black by default).
  edit_->SetText(L"words");
  Paint();
  EXPECT_EQ(DarkestInk(edit_->GetPos()), 0xFF000000u);

  edit_->SetText(L"");
  window_->GetPaintManager().SetFocus(edit_);
  ASSERT_TRUE(edit_->IsFocused());
  Paint();
  // Focus alone hides the tip, and the empty box leaves no ink at all, not even a caret.
  EXPECT_EQ(DarkestInk(edit_->GetPos()), kWhite);
  window_->GetPaintManager().SetFocus(nullptr);
  Paint();
  EXPECT_EQ(DarkestInk(edit_->GetPos()), kTipColor);
}

TEST_F(RichEditWindowTest, TextShowsInItsColourInsideThePadding) {
  Open(
      L"<RichEdit name=\"r\" font=\"1\" height=\"60\" textcolor=\"#FF0000FF\" "
      L"textpadding=\"20,10,0,0\" tipvalue=\"Type\" text=\"Hello\"/>");
  EXPECT_EQ(edit_->GetText(), L"Hello");
  Paint();
  const RECT pos = edit_->GetPos();
  EXPECT_EQ(DarkestInk(pos), 0xFF0000FFu);
  const RECT ink = InkBox(pos);
  // The padding is given as left, top, right, bottom, so no ink may start before 20. The next
  // check leaves 6 pixels for the blank space at the side of the first glyph.
  EXPECT_GE(ink.left, pos.left + 20);
  EXPECT_LT(ink.left, pos.left + 26);
  EXPECT_GE(ink.top, pos.top + 10);
  // The ink must end within one line height below the top padding, so the text has not wrapped or
  // slipped down.
  EXPECT_LT(ink.bottom, pos.top + 10 + LineHeight() + 1);
  // Text from the framework replaces the old one and paints at once.
  edit_->SetText(L"Hello, world");
  EXPECT_EQ(edit_->GetText(), L"Hello, world");
  Paint();
  // The longer text has to reach clearly further right, which shows that the repaint used it.
  EXPECT_GT(InkBox(pos).right, ink.right + 10);

  // Disabled, the text takes the window's disabled colour.
  edit_->SetEnabled(false);
  Paint();
  EXPECT_EQ(DarkestInk(pos), 0xFFA7A6AAu);
  edit_->SetEnabled(true);
  // A colour set later must also reach the text that is already in the box.
  edit_->SetTextColor(0xFF00FF00);
  Paint();
  EXPECT_EQ(DarkestInk(pos), 0xFF00FF00u);
}

TEST_F(RichEditWindowTest, MultiLineTextWrapsAndSingleLineDoesNot) {
  // The placeholder takes one extra attribute, so width and text are the same in each case and
  // only the wrapping can differ.
  const wchar_t* markup =
      L"<RichEdit name=\"r\" font=\"1\" width=\"90\" height=\"150\" %ls "
      L"text=\"aaaa bbbb cccc dddd eeee\"/>";
  wchar_t controls[256];
  std::swprintf(controls, 256, markup, L"");
  Open(controls);
  Paint();
  // Three lines: the ink spans from the first line's ascenders to the third line's baseline.
  RECT ink = InkBox(edit_->GetPos());
  EXPECT_GT(ink.bottom - ink.top, 2 * LineHeight());

  // Without word wrap (a horizontal scroll) and in a single-line box the text keeps one line.
  for (const wchar_t* extra : {L"autohscroll=\"true\"", L"multiline=\"false\""}) {
    SCOPED_TRACE(extra);
    std::swprintf(controls, 256, markup, extra);
    Open(controls);
    Paint();
    // Open has built a new window and set edit_ anew, so the position is read again.
    ink = InkBox(edit_->GetPos());
    // An empty ink box has a negative height and would pass the next check, so the ink is proved
    // first.
    EXPECT_GT(ink.bottom, ink.top);
    EXPECT_LE(ink.bottom - ink.top, LineHeight());
  }
}

TEST_F(RichEditWindowTest, AlignmentAndPasswordReachTheTextServices) {
  Open(L"<RichEdit name=\"r\" font=\"1\" height=\"40\" align=\"right\" text=\"Mid\"/>");
  Paint();
  const RECT pos = edit_->GetPos();
  // A short left-aligned text would end far from the right edge of this wide box.
  EXPECT_GT(InkBox(pos).right, pos.right - 8);

  Open(L"<RichEdit name=\"r\" font=\"1\" height=\"40\" password=\"true\" text=\"iiii\"/>");
  Paint();
  // The position comes from the previous window, whose box had the same place and height.
  const RECT narrow = InkBox(pos);
  // In a proportional font W is much wider than i, so equal ink shows that the letters themselves
  // are not drawn.
  edit_->SetText(L"WWWW");
  Paint();
  const RECT wide = InkBox(pos);
  // Both show the same password characters.
  EXPECT_GT(narrow.right, narrow.left);
  EXPECT_EQ(narrow.left, wide.left);
  EXPECT_EQ(narrow.right, wide.right);
  // The mask affects painting only; the getter still returns the real text.
  EXPECT_EQ(edit_->GetText(), L"WWWW");
}

TEST_F(RichEditWindowTest, EditingCommandsWorkOnThePlainText) {
  Open(L"<RichEdit name=\"r\" font=\"1\" height=\"40\" tipvalue=\"Type\" wantreturn=\"false\"/>");
  // The text host is there once the control has joined a window, and the commands below need it.
  ASSERT_NE(edit_->GetTxtWinHost(), nullptr);
  edit_->SetText(L"hello world");
  EXPECT_EQ(edit_->GetTextLength(), 11);
  // The end position is exclusive: 0 to 5 selects "hello" and leaves the space, so the replacement
  // gives "HELLO world".
  edit_->SetSel(0, 5);
  EXPECT_EQ(edit_->GetSelectionType(), SEL_TEXT);
  edit_->ReplaceSel(L"HELLO", false);
  EXPECT_EQ(edit_->GetText(), L"HELLO world");
  EXPECT_EQ(edit_->GetSelectionType(), SEL_EMPTY);

  // No clipboard: cut, copy and paste leave the text; nothing can be undone.
  edit_->SetSelAll();
  // Everything is selected, so a cut that deleted without a clipboard would empty the box and be
  // noticed.
  edit_->Cut();
  edit_->Copy();
  edit_->Paste();
  EXPECT_EQ(edit_->GetText(), L"HELLO world");
  EXPECT_FALSE(edit_->CanUndo());
  EXPECT_FALSE(edit_->CanRedo());

  // Each change is reported as "textchanged".
  window_->notifications.clear();
  edit_->Clear();
  EXPECT_EQ(edit_->GetText(), L"");
  EXPECT_EQ(window_->NotificationTypes(), std::vector<std::wstring>{L"textchanged"});
  Paint();
  EXPECT_EQ(DarkestInk(edit_->GetPos()), kTipColor);

  // The lines of a multi-line text come back with '\r' breaks.
  edit_->SetText(L"one\r\ntwo");
  EXPECT_EQ(edit_->GetText(), L"one\rtwo");
  // "one\rtwo" has 7 characters. With this flag the break counts as two, which makes 8.
  EXPECT_EQ(edit_->GetTextLength(GTL_USECRLF), 8);

  // A box that does not want Return reports it instead of taking it.
  window_->notifications.clear();
  // Starting at 1 makes the zero afterwards prove that the call wrote the result.
  LRESULT result = 1;
  EXPECT_EQ(edit_->TxSendMessage(WM_KEYDOWN, VK_RETURN, 0, &result), S_OK);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(window_->NotificationTypes(), std::vector<std::wstring>{L"return"});
  EXPECT_EQ(edit_->GetText(), L"one\rtwo");
}

TEST_F(RichEditWindowTest, HugeMarkupNumbersSaturate) {
  // Padding and inset sit at both ends of the int range, so a plain sum with an edge would
  // overflow, which is undefined for signed numbers.
  Open(
      L"<RichEdit name=\"r\" font=\"1\" height=\"40\" text=\"x\" "
      L"textpadding=\"-2147483648,2147483647,2147483647,-2147483648\" "
      L"inset=\"2147483647,-2147483648,2147483647,2147483647\" maxchar=\"2147483647\" "
      L"vscrollbar=\"true\" hscrollbar=\"true\"/>");
  // Edges at both ends of the int range, scroll positions and ranges as large as they go.
  edit_->GetVerticalScrollBar()->SetScrollRange(INT_MAX);
  edit_->GetVerticalScrollBar()->SetScrollPos(INT_MAX);
  edit_->GetHorizontalScrollBar()->SetScrollRange(INT_MAX);
  // The box touches the largest x and the smallest y, and the next call swaps the two ends. Each
  // edge thus meets huge offsets that would carry it out of range.
  edit_->SetPos(RECT{INT_MAX - 300, INT_MIN, INT_MAX, INT_MIN + 40}, false);
  edit_->SetPos(RECT{INT_MIN, INT_MAX - 40, INT_MIN + 300, INT_MAX}, false);
  edit_->Move(SIZE{0, 0}, false);
  Paint();
  edit_->SetText(L"still here");
  // After all these layouts and a paint the control must still accept and return a text.
  EXPECT_EQ(edit_->GetText(), L"still here");
}

TEST_F(RichEditWindowTest, MultiLineTipWrapsInsideThePadding) {
  Open(
      L"<RichEdit name=\"r\" font=\"1\" width=\"70\" height=\"120\" textpadding=\"10,0,0,0\" "
      L"tipvalue=\"aaaa bbbb cccc\" tipvaluecolor=\"#FF0000FF\"/>");
  Paint();
  const RECT pos = edit_->GetPos();
  int rows = 0;
  EXPECT_EQ(DarkestInk(pos, &rows), 0xFF0000FFu);
  // One line cannot ink more rows than its own height, so a larger count shows that the tip
  // wrapped.
  EXPECT_GT(rows, LineHeight() + 2);
  // The left padding must stay blank over the full height, beside the wrapped lines as well as the
  // first.
  EXPECT_EQ(DarkestInk(RECT{pos.left, pos.top, pos.left + 10, pos.bottom}), kWhite);
}

TEST_F(RichEditWindowTest, PaintsBackgroundStateImageAndBorder) {
  // A single band gives an image of one solid colour: green for the normal state and blue for the
  // disabled one.
  ASSERT_TRUE(WriteBandBitmap(dir_.path().string() + "/normal.bmp", 10, 10, {0x00FF00}));
  ASSERT_TRUE(WriteBandBitmap(dir_.path().string() + "/disabled.bmp", 10, 10, {0x0000FF}));
  Open(
      L"<RichEdit name=\"r\" height=\"60\" bkcolor=\"#FFFF0000\" bordercolor=\"#FF000000\" "
      L"bordersize=\"2\" normalimage=\"file='normal.bmp' dest='20,20,30,30'\" "
      L"focusedimage=\"missing.bmp\" disabledimage=\"file='disabled.bmp' "
      L"dest='20,20,30,30'\"/>");
  Paint();
  // The image covers 20 to 30 in both directions, so this point shows the background and (25, 25)
  // shows the image.
  EXPECT_EQ(canvas_.Pixel(10, 10), 0xFFFF0000u);
  EXPECT_EQ(canvas_.Pixel(25, 25), 0xFF00FF00u);
  // These points lie in the left and right borders, which have to cover the background.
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
  // Focus was taken away before disabling, so its bit is gone and only the disabled one remains.
  EXPECT_EQ(edit_->GetButtonState(), 0x4u);
  // A disabled box gives up both flags that the first test found, its tab stop and its cursor.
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
  // Both bars must be visible before the layout below, or they would take no room from the view.
  vertical->SetVisible(true);
  horizontal->SetVisible(true);
  // The range has to be set before SetPos, because the layout adds it to the child's height.
  vertical->SetScrollRange(40);
  edit_->SetPos(RECT{0, 0, 300, 100}, false);
  const RECT v = vertical->GetPos();
  // The inset of 5 leaves 5 to 295 across and 5 to 95 down. A bar is 16 thick, so this one spans
  // 279 to 295.
  EXPECT_EQ(v.left, 295 - 16);
  EXPECT_EQ(v.right, 295);
  EXPECT_EQ(v.top, 5);
  // The vertical bar ends at 79, where the horizontal one begins, and that one ends at 279. The
  // corner between them belongs to neither.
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
  // The visible area ends at 79; the range of 40 takes the child down to 119.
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
  // The tip is still drawn after the change, so font id 1 still leads to a usable font.
  EXPECT_EQ(DarkestInk(edit_->GetPos()), kTipColor);
}

TEST_F(RichEditWindowTest, TextGrowsWithTheWindowsDpi) {
  Open(L"<RichEdit name=\"r\" font=\"1\" height=\"80\" text=\"Hg\"/>");
  Paint();
  const RECT at_96 = InkBox(edit_->GetPos());
  window_->GetPaintManager().SetDpi(144);
  // The layout runs again so that the box is placed for the new DPI before its ink is measured.
  window_->Layout(300, 200);
  Paint();
  const RECT at_144 = InkBox(edit_->GetPos());
  // Whole numbers test for growth of more than 1.3 times, a little under the 1.5 of 144 to 96 to
  // allow for rounding. Ink 16 pixels high must reach 21, as 210 is over 208.
  EXPECT_GT((at_144.bottom - at_144.top) * 10, (at_96.bottom - at_96.top) * 13);
}

}  // namespace
}  // namespace uifw
