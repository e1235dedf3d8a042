// Tests of CButtonUI: state bits from events, "click", state images and colours, bound tabs.
#include "uiframework/control/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/layout/tab_layout.h"
#include "uiframework/tests/cell_bitmap.h"
#include "uiframework/tests/control_events.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"

namespace uifw {
namespace {

// Drives buttons loaded from markup with made-up mouse and key events, direct calls and real
// window messages, then looks at the state bits, the notifications the window recorded and painted
// pixels. Open lays a body out in a 200 x 100 window and comes before the lookups by name; image
// tests first write their bitmap, because the markup refers to it by file name. State set by
// events or by SetButtonState picks the colour or image cell that painting shows. Activation sends
// a click and may go on to switch a bound tab layout.
class ButtonTest : public ::testing::Test {
 protected:
  // The resource path is static and outlives the fixture, so it is reset before the next test; the
  // folder it names goes away with dir_.
  ~ButtonTest() override { CPaintManagerUI::SetResourcePath(L""); }

  // Writes a 24-bit BMP of opaque square cells side by side into the test's folder, which
  // becomes the resource folder.
  void WriteCellImage(const std::vector<DWORD>& cells, const char* file_name = "uifw_cells.bmp",
                      int cell = 10) {
    ASSERT_TRUE(WriteBandBitmap(dir_.path().string() + "/" + file_name,
                                static_cast<int>(cells.size()) * cell, cell, cells));
    CPaintManagerUI::SetResourcePath((dir_.path().wstring() + L"/").c_str());
  }
  void Open(const wchar_t* body, const wchar_t* window_attributes = L"") {
    window_ = std::make_unique<MarkupWindow>(std::wstring(L"<Window ") + window_attributes + L">" +
                                             body + L"</Window>");
    ASSERT_TRUE(window_->Open(200, 100));
    window_->Layout(200, 100);
  }
  CButtonUI* Button(LPCTSTR name = L"b") { return window_->Find<CButtonUI>(name); }
  // Events go straight to the button without hit testing, so a point outside still reaches it and
  // the button itself must judge the position. Moves are sent in order between the press and the
  // release.
  void Click(CButtonUI* button, POINT down, POINT up, const std::vector<POINT>& moves = {}) {
    ControlEvent press = MouseEvent(UIEVENT_BUTTONDOWN, down);
    button->DoEvent(press);
    for (POINT move : moves) {
      ControlEvent event = MouseEvent(UIEVENT_MOUSEMOVE, move);
      button->DoEvent(event);
    }
    ControlEvent release = MouseEvent(UIEVENT_BUTTONUP, up);
    button->DoEvent(release);
  }
  // Paints the button alone on white; the colour at its centre.
  DWORD CentrePixel(CButtonUI* button) {
    // The canvas has the window's size because the button paints at its window coordinates. White
    // differs from the colours the tests expect, so a button that paints nothing fails.
    DibCanvas canvas(200, 100);
    canvas.Fill(0xFFFFFFFF);
    button->Paint(canvas.dc(), button->GetPos(), nullptr);
    const RECT pos = button->GetPos();
    return canvas.Pixel((pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2);
  }
  int Clicks() {
    int clicks = 0;
    // Counts clicks since the window opened, from any control; nothing here resets the list, so
    // the expected numbers within a test add up.
    for (const std::wstring& type : window_->NotificationTypes()) clicks += type == L"click";
    return clicks;
  }

  ScopedTempFolder dir_;
  // Declared after dir_ so that it is destroyed first, while the image folder still exists.
  std::unique_ptr<MarkupWindow> window_;
};

TEST_F(ButtonTest, ClickNeedsPressAndReleaseInside) {
  Open(L"<HorizontalLayout><Button name=\"b\" width=\"50\"/></HorizontalLayout>");
  CButtonUI* button = Button();
  Click(button, POINT{10, 10}, POINT{10, 10});
  EXPECT_EQ(Clicks(), 1);
  // Out and released outside: no click; back in before the release: a click.
  Click(button, POINT{10, 10}, POINT{120, 10}, {POINT{120, 10}});
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(button->GetButtonState() & (ButtonStatePushed | ButtonStateCaptured), 0u);
  Click(button, POINT{10, 10}, POINT{20, 20}, {POINT{120, 10}, POINT{20, 20}});
  EXPECT_EQ(Clicks(), 2);
  // Pressed outside: nothing.
  Click(button, POINT{120, 10}, POINT{10, 10});
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(ButtonTest, HiddenOrDisabledButtonsSendNothing) {
  Open(
      L"<HorizontalLayout><Button name=\"b\" width=\"50\"/><Button name=\"off\" "
      L"enabled=\"false\"/></HorizontalLayout>");
  Button(L"b")->SetVisible(false);
  EXPECT_FALSE(Button(L"b")->Activate());
  EXPECT_FALSE(Button(L"off")->Activate());
  ControlEvent key;
  key.Type = UIEVENT_KEYDOWN;
  key.chKey = VK_SPACE;
  // DoEvent is called directly on the disabled button, so it has to refuse the key itself; the
  // same event makes the visible button click below.
  Button(L"off")->DoEvent(key);
  EXPECT_EQ(Clicks(), 0);
  Button(L"b")->SetVisible(true);
  Button(L"b")->DoEvent(key);
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(ButtonTest, StateBitsFollowTheMouseAndDisablingClearsThem) {
  Open(
      L"<HorizontalLayout><Button name=\"b\" width=\"50\" richevent=\"true\"/>"
      L"</HorizontalLayout>");
  CButtonUI* button = Button();
  ControlEvent enter = MouseEvent(UIEVENT_MOUSEENTER, {10, 10});
  button->DoEvent(enter);
  ControlEvent down = MouseEvent(UIEVENT_BUTTONDOWN, {10, 10});
  button->DoEvent(down);
  EXPECT_EQ(button->GetButtonState(), ButtonStateHot | ButtonStatePushed | ButtonStateCaptured);
  button->SetEnabled(false);
  EXPECT_EQ(button->GetButtonState(), ButtonStateDisabled);
  button->SetEnabled(true);
  // Disabling wiped the hot and captured bits too, and enabling does not bring them back although
  // no leave event came.
  EXPECT_EQ(button->GetButtonState(), 0u);
  EXPECT_EQ(window_->NotificationTypes(),
            (std::vector<std::wstring>{L"mouseenter", L"buttondown"}));
}

TEST_F(ButtonTest, AttributesReachTheirSetters) {
  CButtonUI button;
  button.SetAttribute(L"focuedfont", L"3");
  button.SetAttribute(L"focusedfont", L"4");
  button.SetAttribute(L"hotfont", L"5");
  button.SetAttribute(L"pushedfont", L"6");
  button.SetAttribute(L"hottextcolor", L"#FF010203");
  button.SetAttribute(L"hotbkcolor", L"FF040506");
  button.SetAttribute(L"bindtabindex", L"-4");
  button.SetAttribute(L"bindtabindex", L"2");
  button.SetAttribute(L"NormalImage", L"n.png");
  // The font comes from focuedfont. The value of focusedfont is kept as a custom attribute and
  // leaves the font at 3.
  EXPECT_EQ(button.GetFocusedFont(), 3);
  EXPECT_STREQ(button.GetCustomAttribute(L"focusedfont"), L"4");
  EXPECT_EQ(button.GetHotFont(), 5);
  EXPECT_EQ(button.GetPushedFont(), 6);
  EXPECT_EQ(button.GetHotTextColor(), 0xFF010203u);
  EXPECT_EQ(button.GetHotBkColor(), 0xFF040506u);
  EXPECT_EQ(button.GetBindTabIndex(), 2);
  EXPECT_STREQ(button.GetNormalImage(), L"n.png");
  EXPECT_EQ(button.GetTextStyle(), static_cast<UINT>(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
  EXPECT_NE(button.GetInterface(L"Label"), nullptr);
}

TEST_F(ButtonTest, StateColoursPaintByState) {
  Open(
      L"<HorizontalLayout><Button name=\"b\" width=\"50\" bkcolor=\"#FF0000FF\" "
      L"hotbkcolor=\"#FF00FF00\" pushedbkcolor=\"#FFFF0000\"/></HorizontalLayout>");
  CButtonUI* button = Button();
  struct Case {
    UINT state;
    DWORD expected;
  };
  // In the last case both bits are set, and the pushed colour wins over the hot one.
  for (const Case& c : {Case{0, 0xFF0000FF}, Case{ButtonStateHot, 0xFF00FF00},
                        Case{ButtonStatePushed | ButtonStateHot, 0xFFFF0000}}) {
    button->SetButtonState(c.state);
    EXPECT_EQ(CentrePixel(button), c.expected) << c.state;
  }
}

TEST_F(ButtonTest, StateImageCellsPaintByState) {
  // Four cells of 10 pixels make a 40 x 10 image, in the order normal, hot, pushed, disabled.
  WriteCellImage({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00});
  Open(
      L"<HorizontalLayout><Button name=\"b\" width=\"10\" height=\"10\" "
      L"stateimage=\"uifw_cells.bmp\" statecount=\"4\"/><Button name=\"two\" width=\"10\" "
      L"height=\"10\" stateimage=\"uifw_cells.bmp\" statecount=\"2\"/></HorizontalLayout>");
  CButtonUI* button = Button();
  struct Case {
    UINT state;
    bool enabled;
    DWORD expected;
  };
  const Case cases[] = {{0, true, 0xFFFF0000},
                        {ButtonStateHot, true, 0xFF00FF00},
                        {ButtonStatePushed, true, 0xFF0000FF},
                        {0, false, 0xFFFFFF00}};
  for (const Case& c : cases) {
    // Enabling or disabling rewrites the state bits, so the wanted state is set afterwards. The
    // last case passes 0 to a disabled button and still expects the fourth cell.
    button->SetEnabled(c.enabled);
    button->SetButtonState(c.state);
    EXPECT_EQ(CentrePixel(button), c.expected) << c.state << " " << c.enabled;
  }
  EXPECT_NE(CUIString(button->GetNormalImage()).Find(L"source='0,0,10,10'"), -1);
  // Two cells: hot and pushed share the second.
  CButtonUI* two = Button(L"two");
  two->SetButtonState(ButtonStatePushed);
  // Painted for its effect, the pixel being ignored: the cell strings are read after a paint. With
  // two states the 40 pixel image splits at 20, so the second cell is 20,0,40,10.
  CentrePixel(two);
  EXPECT_NE(CUIString(two->GetPushedImage()).Find(L"source='20,0,40,10'"), -1);
  EXPECT_STREQ(two->GetHotImage(), two->GetPushedImage());
}

// At 150 percent the cells come from the window's @150 image, each cut and scaled once.
TEST_F(ButtonTest, StateImageCellsAtAHigherScale) {
  const std::vector<DWORD> cells = {0xFF0000, 0x00FF00};
  WriteCellImage(cells);
  // 144 dpi is 150 percent of 96, so the 10 pixel button grows to 15 and the cells of this image
  // are 15 pixels to match.
  WriteCellImage(cells, "uifw_cells@150.bmp", 15);
  window_ = std::make_unique<MarkupWindow>(
      L"<Window><HorizontalLayout><Button name=\"b\" width=\"10\" height=\"10\" "
      L"stateimage=\"uifw_cells.bmp\" statecount=\"2\"/></HorizontalLayout></Window>",
      144);
  ASSERT_TRUE(window_->Open(200, 100));
  window_->Layout(200, 100);
  CButtonUI* button = Button();
  EXPECT_EQ(button->GetWidth(), 15);
  EXPECT_EQ(CentrePixel(button), 0xFFFF0000u);
  button->SetButtonState(ButtonStateHot);
  EXPECT_EQ(CentrePixel(button), 0xFF00FF00u);
}

TEST_F(ButtonTest, ClickSelectsThePageOfTheBoundTabLayout) {
  Open(
      L"<VerticalLayout><Button name=\"b\" height=\"20\" bindtablayoutname=\"tabs\" "
      L"bindtabindex=\"2\"/><Button name=\"lost\" height=\"20\" bindtablayoutname=\"none\" "
      L"bindtabindex=\"1\"/><TabLayout name=\"tabs\"><Label/><Label/><Label/></TabLayout>"
      L"</VerticalLayout>");
  auto* tabs = window_->Find<CTabLayoutUI>(L"tabs");
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->GetCurSel(), 0);
  // No control is named none, yet the click is still sent and Activate succeeds; tabs keeps page
  // 0.
  EXPECT_TRUE(Button(L"lost")->Activate());
  EXPECT_EQ(tabs->GetCurSel(), 0);
  EXPECT_TRUE(Button()->Activate());
  EXPECT_EQ(tabs->GetCurSel(), 2);
  EXPECT_EQ(window_->NotificationTypes(),
            (std::vector<std::wstring>{L"click", L"click", L"tabselect"}));
  EXPECT_EQ(window_->notifications.back().wParam, 2u);
  EXPECT_EQ(window_->notifications.back().lParam, 0);
}

TEST_F(ButtonTest, HitTestsFindButtonsAndLeaveLabelsToTheCaption) {
  Open(
      L"<VerticalLayout><HorizontalLayout height=\"40\"><Label name=\"title\" width=\"100\"/>"
      L"<Button name=\"b\" width=\"40\"/></HorizontalLayout><Label name=\"body\"/>"
      L"</VerticalLayout>");
  CPaintManagerUI& manager = window_->GetPaintManager();
  EXPECT_EQ(manager.FindControl(POINT{50, 20}), window_->Find(L"title"));
  EXPECT_EQ(manager.FindControl(POINT{120, 20}), Button());
  EXPECT_EQ(manager.FindControl(POINT{50, 45}), window_->Find(L"body"));
}

TEST_F(ButtonTest, CaptionAndSizeBoxHitTestsPassOverLabelsButNotButtons) {
  Open(
      L"<VerticalLayout><HorizontalLayout height=\"40\"><Label name=\"title\" width=\"100\"/>"
      L"<Button name=\"b\" width=\"40\"/></HorizontalLayout><Label name=\"body\"/>"
      L"</VerticalLayout>",
      L"caption=\"0,0,0,40\" sizebox=\"4,4,4,4\"");
  struct Case {
    POINT pt;
    LRESULT expected;
  };
  // The caption is the top 40 pixels and the size box 4 pixels along each edge. At (50, 20) the
  // label gives way to the caption, while the button at (120, 20) stays client area; at (198, 1)
  // both areas overlap and the size box wins.
  const Case cases[] = {
      {{50, 20}, HTCAPTION}, {{120, 20}, HTCLIENT}, {{50, 70}, HTCLIENT},
      {{1, 50}, HTLEFT},     {{100, 98}, HTBOTTOM}, {{198, 1}, HTTOPRIGHT},
  };
  for (const Case& c : cases) {
    POINT screen = c.pt;
    // WM_NCHITTEST carries screen coordinates, and the conversion overwrites its point, so a copy
    // is used.
    ClientToScreen(window_->GetHWND(), &screen);
    EXPECT_EQ(SendMessageW(window_->GetHWND(), WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)),
              c.expected)
        << c.pt.x << "," << c.pt.y;
  }
}

}  // namespace
}  // namespace uifw
