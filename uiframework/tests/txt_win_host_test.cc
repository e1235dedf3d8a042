// Tests of CTxtWinHost: what it answers the text services from its rich edit, the window and
// the rich edit's scroll bars.
#include "uiframework/control/txt_win_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "uiframework/control/rich_edit.h"
#include "uiframework/control/scroll_bar.h"
#include "uiframework/tests/markup_window.h"

namespace uifw {
namespace {

// Calls the methods of CTxtWinHost directly, the way the text services would, and compares the
// answers with the rich edit's attributes, layout and scroll bars. Open builds a window with a
// single rich edit and returns that control's host, or null when the window or the control is not
// available, which the tests assert before going on. The host comes from the control in the
// current window, so another Open calls for a newly fetched host.
class TxtWinHostTest : public ::testing::Test {
 protected:
  CTxtWinHost* Open(const wchar_t* attributes) {
    window_ = std::make_unique<MarkupWindow>(
        std::wstring(L"<Window><Font id=\"1\" name=\"Tahoma\" size=\"16\" bold=\"true\"/>"
                     L"<VerticalLayout><RichEdit name=\"r\" font=\"1\" height=\"100\" ") +
        attributes + L"/></VerticalLayout></Window>");
    // Reports failure by null because a fatal gtest assertion works only in a function returning
    // void.
    if (!window_->Open(300, 200)) return nullptr;
    window_->Layout(300, 200);
    edit_ = window_->Find<CRichEditUI>(L"r");
    return edit_ != nullptr ? edit_->GetTxtWinHost() : nullptr;
  }

  std::unique_ptr<MarkupWindow> window_;
  CRichEditUI* edit_ = nullptr;
};

TEST_F(TxtWinHostTest, FormatsComeFromTheControlAndItsFont) {
  CTxtWinHost* host = Open(L"textcolor=\"#FF102030\" align=\"center\" maxchar=\"0\"");
  ASSERT_NE(host, nullptr);
  const CHARFORMATW* chars = nullptr;
  ASSERT_EQ(host->TxGetCharFormat(&chars), S_OK);
  EXPECT_STREQ(chars->szFaceName, L"Tahoma");
  // The height is in twips, 1440 to the inch: 16 pixels at 96 dpi are 240.
  EXPECT_EQ(chars->yHeight, 16 * 1440 / 96);
  EXPECT_EQ(chars->dwEffects & CFE_BOLD, static_cast<DWORD>(CFE_BOLD));
  EXPECT_EQ(chars->crTextColor, RGB(0x10, 0x20, 0x30));
  const PARAFORMAT* para = nullptr;
  ASSERT_EQ(host->TxGetParaFormat(&para), S_OK);
  EXPECT_EQ(para->wAlignment, PFA_CENTER);
  DWORD length = 0;
  host->TxGetMaxLength(&length);
  // A maxchar of 0 is answered as 32767 characters, not as a limit of zero.
  EXPECT_EQ(length, 0x7FFFu);
  edit_->SetTextColor(0xFF0000FF);
  // The pointer was obtained before the colour changed and shows the new one, so the host updates
  // the same structure it handed out.
  EXPECT_EQ(chars->crTextColor, RGB(0, 0, 255));

  // The client rectangle follows the layout, less the text padding.
  edit_->SetAttribute(L"textpadding", L"4,5,6,7");
  edit_->SetPos(RECT{10, 20, 110, 120});
  const RECT client = host->GetClientRect();
  // The padding is taken off each side: 10 + 4 = 14, 20 + 5 = 25, 110 - 6 = 104, 120 - 7 = 113.
  EXPECT_EQ(client.left, 14);
  EXPECT_EQ(client.top, 25);
  EXPECT_EQ(client.right, 104);
  EXPECT_EQ(client.bottom, 113);
  SIZEL extent = {};
  host->TxGetExtent(&extent);
  // The extent is in hundredths of a millimetre, 2540 to the inch. The 90 pixels are the padded
  // width, 104 - 14, and come to 2381.
  EXPECT_EQ(extent.cx, MulDiv(90, 2540, 96));
}

TEST_F(TxtWinHostTest, PropertyBitsFollowTheStyleWord) {
  struct Case {
    const wchar_t* attributes;
    DWORD expected;
  };
  // Word wrap is reported in the first row only. The second scrolls horizontally by itself and the
  // third has a horizontal bar.
  const Case cases[] = {
      {L"", TXTBIT_MULTILINE | TXTBIT_RICHTEXT | TXTBIT_HIDESELECTION | TXTBIT_WORDWRAP},
      {L"multiline=\"false\" rich=\"false\" autohscroll=\"true\"", TXTBIT_HIDESELECTION},
      {L"readonly=\"true\" password=\"true\" hscrollbar=\"true\"",
       TXTBIT_MULTILINE | TXTBIT_RICHTEXT | TXTBIT_HIDESELECTION | TXTBIT_READONLY |
           TXTBIT_USEPASSWORD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    CTxtWinHost* host = Open(c.attributes);
    ASSERT_NE(host, nullptr);
    DWORD bits = 0;
    host->TxGetPropertyBits(0xFFFFFFFF, &bits);
    EXPECT_EQ(bits, c.expected);
    // The mask limits the answer to the bits asked for. The variable still holds the full set, so
    // the call must overwrite it, not add to it.
    host->TxGetPropertyBits(TXTBIT_MULTILINE, &bits);
    EXPECT_EQ(bits, c.expected & TXTBIT_MULTILINE);
  }
}

TEST_F(TxtWinHostTest, ScrollBarRequestsReachTheControlsBars) {
  CTxtWinHost* host = Open(L"vscrollbar=\"true\"");
  ASSERT_NE(host, nullptr);
  CScrollBarUI* vertical = edit_->GetVerticalScrollBar();
  ASSERT_NE(vertical, nullptr);
  DWORD bars = 0;
  host->TxGetScrollBars(&bars);
  EXPECT_EQ(bars, static_cast<DWORD>(WS_VSCROLL | ES_DISABLENOSCROLL));

  const LONG client_height = host->GetClientRect().bottom - host->GetClientRect().top;
  // The range given covers the whole content, while the bar stores only the part beyond the
  // visible height: 50 here.
  host->TxSetScrollRange(SB_VERT, 0, client_height + 50, TRUE);
  EXPECT_TRUE(vertical->IsVisible());
  EXPECT_EQ(vertical->GetScrollRange(), 50);
  host->TxSetScrollPos(SB_VERT, 20, TRUE);
  EXPECT_EQ(vertical->GetScrollPos(), 20);
  // Content exactly as high as the client area leaves nothing to scroll, so the bar hides.
  host->TxSetScrollRange(SB_VERT, 0, client_height, TRUE);
  EXPECT_FALSE(vertical->IsVisible());

  EXPECT_EQ(edit_->GetHorizontalScrollBar(), nullptr);
  // Enabling a bar that does not exist creates it and shows it. The vertical bar must survive
  // this.
  host->TxEnableScrollBar(SB_HORZ, ESB_ENABLE_BOTH);
  ASSERT_NE(edit_->GetHorizontalScrollBar(), nullptr);
  EXPECT_TRUE(edit_->GetHorizontalScrollBar()->IsVisible());
  EXPECT_NE(edit_->GetVerticalScrollBar(), nullptr);
  host->TxShowScrollBar(SB_BOTH, FALSE);
  EXPECT_FALSE(edit_->GetHorizontalScrollBar()->IsVisible());
  EXPECT_FALSE(edit_->GetVerticalScrollBar()->IsVisible());
}

TEST_F(TxtWinHostTest, InterfacesAndNotifications) {
  CTxtWinHost* host = Open(L"");
  ASSERT_NE(host, nullptr);
  void* object = nullptr;
  ASSERT_EQ(host->QueryInterface(IID_ITextHost, &object), S_OK);
  EXPECT_EQ(object, static_cast<ITextHost*>(host));
  // Gives back the reference that the successful QueryInterface added.
  host->Release();
  EXPECT_EQ(host->QueryInterface(IID_ITextServices, &object), E_NOINTERFACE);
  // The variable still held the host from the first query, so null shows that the failed query
  // cleared it.
  EXPECT_EQ(object, nullptr);

  // A resize request keeps the client rectangle's corner.
  const RECT before = host->GetClientRect();
  REQRESIZE request = {};
  // Only the size of the requested rectangle counts, 40 by 30. Its corner at 100, 100 is ignored.
  request.rc = RECT{100, 100, 140, 130};
  EXPECT_EQ(host->TxNotify(EN_REQUESTRESIZE, &request), S_OK);
  EXPECT_EQ(host->GetClientRect().left, before.left);
  EXPECT_EQ(host->GetClientRect().top, before.top);
  EXPECT_EQ(host->GetClientRect().right, before.left + 40);
  EXPECT_EQ(host->GetClientRect().bottom, before.top + 30);

  // Drops anything reported while the window opened, as the comparison below expects exactly one
  // entry.
  window_->notifications.clear();
  host->TxNotify(EN_CHANGE, nullptr);
  EXPECT_EQ(window_->NotificationTypes(), std::vector<std::wstring>{L"textchanged"});

  host->TxSetFocus();
  EXPECT_TRUE(edit_->IsFocused());
  EXPECT_TRUE(host->TxSetTimer(7, 100));
  // Stops the timer so that it does not outlast the check.
  host->TxKillTimer(7);
}

}  // namespace
}  // namespace uifw
