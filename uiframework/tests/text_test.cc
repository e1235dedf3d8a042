// Tests of CTextUI: defaults, links recorded at paint and their mouse handling, size estimates.
#include "uiframework/control/text.h"

#include <gtest/gtest.h>

#include <memory>

#include "uiframework/render/draw_engine.h"
#include "uiframework/tests/control_events.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"

namespace uifw {
namespace {

// Exercises CTextUI mostly through a window built from markup. The fixture opens and lays out that
// window, finds the text control by name and paints it into an off-screen canvas. Painting is what
// records the links, so the link tests paint first, then hand mouse events straight to the control
// and look for "link" among the notifications the window has collected. That list is not cleared
// within a test, so later counts include earlier releases.
POINT CentreOf(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

TEST(TextTest, WrapsWithASmallPaddingByDefault) {
  CTextUI text;
  EXPECT_EQ(text.GetTextStyle(), static_cast<UINT>(DT_WORDBREAK));
  const RECT padding = text.GetTextPadding();
  EXPECT_EQ(padding.left, 2);
  EXPECT_EQ(padding.right, 2);
  EXPECT_EQ(padding.top, 0);
  EXPECT_EQ(padding.bottom, 0);
  EXPECT_STREQ(text.GetClass(), L"TextUI");
  EXPECT_EQ(text.GetInterface(L"TEXT"), &text);
  EXPECT_EQ(text.GetInterface(L"Label"), &text);
  EXPECT_EQ(text.GetControlFlags(), 0u);
}

// Holds the window that owns the controls under test. Open replaces it, so a control pointer must
// be fetched after the Open it belongs to.
class TextWindowTest : public ::testing::Test {
 protected:
  // Pastes the controls into a vertical layout whose window defines font 1. The layout pass must
  // follow Open, since the tests read positions from GetPos. A failed ASSERT leaves only this
  // function, not the calling test.
  void Open(const wchar_t* controls, int dpi = 0) {
    window_ = std::make_unique<MarkupWindow>(
        std::wstring(L"<Window><Font id=\"1\" name=\"Tahoma\" size=\"14\"/><VerticalLayout>") +
            controls + L"</VerticalLayout></Window>",
        dpi);
    ASSERT_TRUE(window_->Open());
    window_->Layout(400, 300);
  }
  CTextUI* Text(LPCTSTR name) { return window_->Find<CTextUI>(name); }
  // Paints the control into a white canvas of the window's size.
  void Paint(CControlUI* control) {
    // The canvas lives for this call only. What the tests use afterwards is the link state that
    // painting leaves in the control.
    DibCanvas canvas(400, 300);
    canvas.Fill(0xFFFFFFFF);
    control->Paint(canvas.dc(), control->GetPos(), nullptr);
  }
  // Walks the whole list, so the index left behind is that of the newest link notification. With
  // none, *last_index stays as the caller set it.
  int CountLinkNotifications(WPARAM* last_index) {
    int count = 0;
    for (const Notification& n : window_->notifications) {
      if (n.type != L"link") continue;
      ++count;
      *last_index = n.wParam;
    }
    return count;
  }

  std::unique_ptr<MarkupWindow> window_;
};

TEST_F(TextWindowTest, ReleasingOverALinkSendsItsIndex) {
  // Three links with different contents, so that a mixed-up index shows: indices start at 0 and
  // "two" is link 1.
  Open(
      L"<Text name=\"t\" font=\"1\" height=\"60\" showhtml=\"true\" "
      L"text=\"{a one}first{/a} and {a two}second{/a} and {a three}third{/a}\"/>");
  CTextUI* text = Text(L"t");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetLinkCount(), 0);
  Paint(text);
  ASSERT_EQ(text->GetLinkCount(), 3);
  EXPECT_EQ(text->GetLinkContent(1), L"two");
  EXPECT_EQ(text->GetControlFlags(), static_cast<UINT>(ControlFlagSetCursor));

  // The second link lies right of the first "and".
  const RECT pos = text->GetPos();
  // An x of -1 means not found yet and keeps the scan going. Moving pixel by pixel along a row 8
  // pixels below the top finds the link without fixed coordinates, which would depend on the
  // font's widths.
  POINT second = {-1, -1};
  for (int x = pos.left; x < pos.right && second.x < 0; ++x) {
    ControlEvent move = MouseEvent(UIEVENT_MOUSEMOVE, POINT{x, pos.top + 8});
    text->Event(move);
    if (text->GetHoverLink() == 1) second = POINT{x, pos.top + 8};
  }
  ASSERT_GE(second.x, 0);

  ControlEvent up = MouseEvent(UIEVENT_BUTTONUP, second);
  text->Event(up);
  // 99 is no valid index here, so reading 1 afterwards proves that the notification supplied it.
  WPARAM index = 99;
  EXPECT_EQ(CountLinkNotifications(&index), 1);
  EXPECT_EQ(index, 1u);

  ControlEvent cursor = MouseEvent(UIEVENT_SETCURSOR, second);
  ::SetCursor(nullptr);
  text->Event(cursor);
  // SetCursor returns the cursor it replaces. Having been cleared just before the event, it can
  // only return here what the event set.
  EXPECT_EQ(::SetCursor(nullptr), ::LoadCursorW(nullptr, IDC_HAND));

  ControlEvent leave = MouseEvent(UIEVENT_MOUSELEAVE, second);
  text->Event(leave);
  EXPECT_EQ(text->GetHoverLink(), -1);

  // Outside every link the release is the label's and sends nothing.
  ControlEvent miss = MouseEvent(UIEVENT_BUTTONUP, POINT{pos.right - 2, pos.bottom - 2});
  text->Event(miss);
  // Still 1, the release counted earlier: an unchanged total means that nothing new was sent.
  EXPECT_EQ(CountLinkNotifications(&index), 1);

  // A disabled control answers no link.
  text->SetEnabled(false);
  // Repeats the very release that hit the second link before, now on a disabled control.
  text->Event(up);
  EXPECT_EQ(CountLinkNotifications(&index), 1);
  EXPECT_EQ(text->GetControlFlags(), 0u);
}

TEST_F(TextWindowTest, AtMostEightLinksAreRecorded) {
  std::wstring markup = L"<Text name=\"t\" font=\"1\" height=\"100\" showhtml=\"true\" text=\"";
  // Ten links are two more than the control records. The surplus is dropped and the count stops at
  // 8.
  for (int i = 0; i < 10; ++i) markup += L"{a x}link{/a} ";
  markup += L"\"/>";
  Open(markup.c_str());
  CTextUI* text = Text(L"t");
  Paint(text);
  EXPECT_EQ(text->GetLinkCount(), 8);
}

TEST_F(TextWindowTest, EmptyTextClearsTheLinks) {
  Open(L"<Text name=\"t\" font=\"1\" height=\"40\" showhtml=\"true\" text=\"{a x}go{/a}\"/>");
  CTextUI* text = Text(L"t");
  Paint(text);
  EXPECT_EQ(text->GetLinkCount(), 1);
  // The links go with the repaint that follows, and with them the request for the cursor.
  text->SetText(L"");
  Paint(text);
  EXPECT_EQ(text->GetLinkCount(), 0);
  EXPECT_EQ(text->GetControlFlags(), 0u);
}

TEST_F(TextWindowTest, MouseEventsGoToTheParentWhenMouseHandlingIsOff) {
  Open(L"<Text name=\"t\" font=\"1\" height=\"40\" showhtml=\"true\" text=\"{a x}go{/a}\"/>");
  CTextUI* text = Text(L"t");
  Paint(text);
  // The default padding is 2 pixels, so 3 pixels from the left edge falls on the first letter of
  // the link.
  ControlEvent up = MouseEvent(UIEVENT_BUTTONUP, POINT{text->GetPos().left + 3, 8});
  text->Event(up);
  WPARAM index = 9;
  // Proves first that the point hits the link. Otherwise the unchanged count below would say
  // nothing about mouse handling.
  ASSERT_EQ(CountLinkNotifications(&index), 1);
  text->SetMouseEnabled(false);
  text->Event(up);
  EXPECT_EQ(CountLinkNotifications(&index), 1);
}

TEST_F(TextWindowTest, ContextMenuNeverReachesTheLabel) {
  Open(L"<Text name=\"t\" menu=\"true\" height=\"40\" text=\"plain\"/>");
  CTextUI* text = Text(L"t");
  ControlEvent menu = MouseEvent(UIEVENT_CONTEXTMENU, CentreOf(text->GetPos()));
  text->Event(menu);
  // The control has menu="true", yet no "menu" notification may appear. An empty list passes as
  // well.
  for (const std::wstring& type : window_->NotificationTypes()) EXPECT_NE(type, L"menu");
}

TEST_F(TextWindowTest, AutoWidthIsTheTextWidthPlusThePadding) {
  Open(
      L"<Text name=\"auto\" font=\"1\" autocalcwidth=\"true\" height=\"20\" text=\"Hello\"/>"
      L"<Text name=\"fixed\" font=\"1\" width=\"77\" height=\"20\" text=\"Hello\"/>");
  // Measures with the same font and as a single line, although the control's default style wraps:
  // automatic width is that of the unwrapped text.
  const SIZE measured =
      CDrawEngine::GetTextSize(window_->GetPaintManager().GetPaintDC(), &window_->GetPaintManager(),
                               L"Hello", 1, DT_SINGLELINE);
  const SIZE size = Text(L"auto")->EstimateSize(SIZE{400, 300});
  // The 4 is the default padding, 2 on the left and 2 on the right. The height comes from the
  // attribute.
  EXPECT_EQ(size.cx, measured.cx + 4);
  EXPECT_EQ(size.cy, 20);
  EXPECT_EQ(Text(L"fixed")->EstimateSize(SIZE{400, 300}).cx, 77);
}

TEST_F(TextWindowTest, AutoWidthIsStoredInMarkupUnits) {
  // At 144 dpi the scale is 144 / 96 = 1.5, so the height of 20 becomes 30. Storing the width in
  // whole markup units can cost a pixel: 41 / 1.5 is 27.33, and 27 scales back to 40.5. Hence the
  // tolerance of 1 below.
  Open(L"<Text name=\"auto\" font=\"1\" autocalcwidth=\"true\" height=\"20\" text=\"Hello\"/>",
       144);
  CPaintManagerUI& pm = window_->GetPaintManager();
  const SIZE measured = CDrawEngine::GetTextSize(pm.GetPaintDC(), &pm, L"Hello", 1, DT_SINGLELINE);
  CTextUI* text = Text(L"auto");
  const SIZE size = text->EstimateSize(SIZE{400, 300});
  // Padding 2 + 2 scales to 6 pixels; the width comes back scaled from markup units.
  EXPECT_NEAR(size.cx, measured.cx + 6, 1);
  EXPECT_EQ(size.cy, 30);
}

TEST_F(TextWindowTest, PlainTextPaintsInsideThePaddingWithoutLinks) {
  Open(L"<Text name=\"t\" font=\"1\" height=\"40\" textcolor=\"#FFFF0000\" text=\"HHHH\"/>");
  CTextUI* text = Text(L"t");
  DibCanvas canvas(400, 300);
  canvas.Fill(0xFFFFFFFF);
  text->Paint(canvas.dc(), text->GetPos(), nullptr);
  int red = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 400; ++x) {
      const DWORD pixel = canvas.Pixel(x, y);
      // Compares red (bits 16 to 23) with blue (bits 0 to 7). White has 255 in both and is not
      // counted; a half-blended edge of 255 against 128 is, as 255 > 192.
      if (((pixel >> 16) & 0xFF) > (pixel & 0xFF) + 64) {
        ++red;
        EXPECT_GE(x, 2);
      }
    }
  }
  // Without this minimum, a paint that drew nothing would pass the padding check in the loop.
  EXPECT_GT(red, 20);
  // A plain paint keeps the full capacity, so the control asks for the cursor.
  EXPECT_EQ(text->GetLinkCount(), 8);
  WPARAM index = 0;
  ControlEvent up = MouseEvent(UIEVENT_BUTTONUP, POINT{10, 10});
  text->Event(up);
  // Though the count says eight, a release over the plain text matches no link and sends nothing.
  EXPECT_EQ(CountLinkNotifications(&index), 0);
}

}  // namespace
}  // namespace uifw
