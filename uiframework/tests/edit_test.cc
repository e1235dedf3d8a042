// Tests of CEditUI and its native edit: attributes, size estimate, painting of text, password
// characters and tip text, and the native EDIT window's life while the edit has the focus.
#include "uiframework/control/edit.h"

#include <gtest/gtest.h>

#include <memory>

#include "uiframework/control/container.h"
#include "uiframework/control/edit_wnd.h"
#include "uiframework/render/draw_engine.h"
#include "uiframework/tests/control_events.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/ui_string_printer.h"
#include "uiframework/tests/window_fixture.h"

namespace uifw {
namespace {

// Covers CEditUI in three ways: attributes on a bare control, pixels painted on a canvas, and the
// native EDIT window that exists while the edit is being used. EditWindowTest builds a real window
// from markup and lays it out; giving an edit the focus then opens its native window, and text,
// limits and styles pass between the two. After a loss of focus the tests pump messages until the
// native window is gone, whereas removing the edit must destroy it at once. The painting tests use
// a white canvas and edits with a fully transparent background, so any other colour comes from
// text.
constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kTipColor = 0xFFBAC0C5;

std::wstring WindowText(HWND hwnd) {
  // The extra character is room for the terminator that GetWindowTextW writes, and the second
  // resize removes it. An empty window uses a buffer of one character and gives an empty string.
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
  ::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(text.size() - 1);
  return text;
}

std::pair<DWORD, DWORD> Selection(HWND hwnd) {
  // EM_GETSEL fills both values through pointers, which avoids the 16-bit halves of its return
  // value. Equal values mean a caret without a selection.
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

TEST(EditTest, AttributesReachTheirSetters) {
  CEditUI edit;
  EXPECT_STREQ(edit.GetClass(), L"EditUI");
  EXPECT_EQ(edit.GetInterface(L"EDIT"), &edit);
  EXPECT_EQ(edit.GetControlFlags(), static_cast<UINT>(ControlFlagTabStop | ControlFlagSetCursor));
  EXPECT_EQ(edit.GetBkColor(), kWhite);
  EXPECT_EQ(edit.GetMaxChar(), 255u);
  EXPECT_EQ(edit.GetPasswordChar(), L'*');
  EXPECT_EQ(edit.GetTipValueColor(), kTipColor);

  struct Case {
    const wchar_t* name;
    const wchar_t* value;
    bool read_only;
    bool auto_sel_all;
    bool password;
  };
  // The table fixes which comparisons ignore case: readonly does so for both name and value, and
  // password for its value, while autoselall needs the exact lower-case spelling of both.
  const Case cases[] = {
      {L"readonly", L"TRUE", true, false, false},    {L"READONLY", L"true", true, false, false},
      {L"autoselall", L"true", false, true, false},  {L"autoselall", L"True", false, false, false},
      {L"AutoSelAll", L"true", false, false, false}, {L"password", L"True", false, false, true},
  };
  for (const Case& c : cases) {
    // A new control for each row keeps a flag set by one case out of the next.
    CEditUI e;
    e.SetAttribute(c.name, c.value);
    EXPECT_EQ(e.IsReadOnly(), c.read_only) << c.name << "=" << c.value;
    EXPECT_EQ(e.IsAutoSelAll(), c.auto_sel_all) << c.name << "=" << c.value;
    EXPECT_EQ(e.IsPasswordMode(), c.password) << c.name << "=" << c.value;
  }

  // Number mode is kept as a window style on the control, so it can be set before any native
  // window exists.
  edit.SetAttribute(L"numberonly", L"true");
  EXPECT_EQ(edit.GetWindowStyles(), static_cast<UINT>(ES_NUMBER));
  edit.SetAttribute(L"numberonly", L"false");
  EXPECT_EQ(edit.GetWindowStyles(), 0u);
  // Only the first character counts, so #x gives #. An empty value gives the null character and
  // does not bring back the default star.
  edit.SetAttribute(L"passwordchar", L"#x");
  EXPECT_EQ(edit.GetPasswordChar(), L'#');
  edit.SetAttribute(L"passwordchar", L"");
  EXPECT_EQ(edit.GetPasswordChar(), L'\0');
  edit.SetAttribute(L"maxchar", L"12");
  EXPECT_EQ(edit.GetMaxChar(), 12u);
  edit.SetAttribute(L"tipvalue", L"type here");
  EXPECT_EQ(edit.GetTipValue(), L"type here");
  edit.SetAttribute(L"tipvaluecolor", L"#FF112233");
  EXPECT_EQ(edit.GetTipValueColor(), 0xFF112233u);
  edit.SetAttribute(L"nativebkcolor", L"#80445566");
  EXPECT_EQ(edit.GetNativeEditBkColor(), 0x80445566u);
  edit.SetAttribute(L"nativetextcolor", L"#FF778899");
  EXPECT_EQ(edit.GetNativeEditTextColor(), 0xFF778899u);
  edit.SetAttribute(L"hotimage", L"hot.png");
  EXPECT_STREQ(edit.GetHotImage(), L"hot.png");
  edit.SetAttribute(L"textcolor", L"#FF010203");
  EXPECT_EQ(edit.GetTextColor(), 0xFF010203u);

  // Disabling takes away the tab stop and the cursor flag together.
  edit.SetEnabled(false);
  EXPECT_EQ(edit.GetControlFlags(), 0u);
}

TEST(EditTest, WithoutAWindowNoEditorOpens) {
  CEditUI edit;
  ControlEvent focus;
  focus.Type = UIEVENT_SETFOCUS;
  // The control has no window that could hold a native edit. It still has to record the focus, and
  // the click that follows must not open an editor either.
  edit.Event(focus);
  EXPECT_EQ(edit.GetNativeWindow(), nullptr);
  EXPECT_TRUE(edit.IsFocused());
  ControlEvent down = MouseEvent(UIEVENT_BUTTONDOWN, POINT{1, 1});
  edit.Event(down);
  EXPECT_EQ(edit.GetNativeWindow(), nullptr);
}

class EditWindowTest : public ::testing::Test {
 protected:
  // The canvas is as large as the window that Open creates, so a control's window position can be
  // used directly as a canvas position.
  EditWindowTest() : canvas_(300, 200) {}

  void Open(const wchar_t* controls) {
    // Each markup gets font 1 and a vertical layout called box, so the tests can write font="1"
    // and look the box up by name.
    window_ = std::make_unique<MarkupWindow>(
        std::wstring(L"<Window><Font id=\"1\" name=\"Tahoma\" size=\"16\"/><VerticalLayout "
                     L"name=\"box\">") +
        controls + L"<Control/></VerticalLayout></Window>");
    ASSERT_TRUE(window_->Open(300, 200));
    // Controls get their positions here; painting, clicks and the native window's placement all
    // read them through GetPos.
    window_->Layout(300, 200);
  }
  CEditUI* Edit(LPCTSTR name = L"e") { return window_->Find<CEditUI>(name); }
  CPaintManagerUI& pm() { return window_->GetPaintManager(); }
  int TextWidth(LPCTSTR text) {
    // Measures with the same engine and font that paint the control, so expected widths need no
    // fixed numbers.
    return CDrawEngine::GetTextSize(pm().GetPaintDC(), &pm(), text, 1, DT_SINGLELINE).cx;
  }
  void Paint(CControlUI* control) {
    // Clearing first means that only this control's ink is on the canvas when it is searched.
    canvas_.Fill(kWhite);
    control->Paint(canvas_.dc(), control->GetPos(), nullptr);
  }
  // The inked pixel of the control's area that lies furthest from white: the text's own colour
  // where a stroke is solid.
  DWORD DarkestInk(CControlUI* control) {
    const RECT pos = control->GetPos();
    DWORD darkest = kWhite;
    // The sum of three white channels, 765, is the starting point. A pixel must be strictly darker
    // to count, so a control without ink gives kWhite.
    int darkest_sum = 3 * 255;
    for (int y = pos.top; y < pos.bottom; ++y) {
      for (int x = pos.left; x < pos.right; ++x) {
        const DWORD pixel = canvas_.Pixel(x, y);
        const int sum =
            static_cast<int>((pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF));
        if (sum < darkest_sum) {
          darkest_sum = sum;
          darkest = pixel;
        }
      }
    }
    return darkest;
  }
  // Inked columns of the control: first and last, in client coordinates.
  std::pair<int, int> InkColumns(CControlUI* control) {
    const RECT pos = control->GetPos();
    // Columns are visited from left to right, so first is set once while last keeps moving.
    // Without any ink both stay -1.
    int first = -1;
    int last = -1;
    for (int x = pos.left; x < pos.right; ++x) {
      for (int y = pos.top; y < pos.bottom; ++y) {
        if (canvas_.Pixel(x, y) == kWhite) continue;
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
    return {first, last};
  }
  int Count(const wchar_t* type) {
    int count = 0;
    // The comparison yields 0 or 1, so adding it counts the notifications of this type.
    for (const std::wstring& t : window_->NotificationTypes()) count += t == type;
    return count;
  }
  // Focuses the edit, which opens its native window.
  HWND StartEditing(CEditUI* edit) {
    pm().SetFocus(edit);
    // Null if no editor opened. The tests assert on the handle before they use it.
    return edit->GetNativeWindow() != nullptr ? edit->GetNativeWindow()->GetHWND() : nullptr;
  }

  DibCanvas canvas_;
  std::unique_ptr<MarkupWindow> window_;
};

TEST_F(EditWindowTest, HeightIsTheFontHeightPlusSixUnlessFixed) {
  Open(
      L"<Edit name=\"e\" font=\"1\" width=\"120\"/><Edit name=\"fixed\" font=\"1\" "
      L"height=\"50\"/>");
  // Tahoma at 16 px has a 19 px cell on Windows (ascent 16, descent 3).
  EXPECT_EQ(pm().GetFontInfo(1)->tm.tmHeight, 19);
  const SIZE size = Edit()->EstimateSize(SIZE{300, 200});
  // The font's cell of 19 plus 6 gives 25, and the layout has to hand out the same height. A
  // height from the markup wins over this, as the second edit shows.
  EXPECT_EQ(size.cy, 25);
  EXPECT_EQ(size.cx, 120);
  const RECT pos = Edit()->GetPos();
  EXPECT_EQ(pos.bottom - pos.top, 25);
  EXPECT_EQ(Edit(L"fixed")->EstimateSize(SIZE{300, 200}).cy, 50);
}

TEST_F(EditWindowTest, EmptyTextOrTheTipItselfShowsTheTipInItsColour) {
  Open(
      L"<Edit name=\"e\" font=\"1\" height=\"30\" tipvalue=\"Search\" bkcolor=\"#00000000\"/>"
      L"<Edit name=\"same\" font=\"1\" height=\"30\" tipvalue=\"Search\" text=\"Search\" "
      L"bkcolor=\"#00000000\"/><Edit name=\"typed\" font=\"1\" height=\"30\" tipvalue=\"Search\" "
      L"text=\"Search\" textcolor=\"#FF000000\" bkcolor=\"#00000000\"/>");
  for (LPCTSTR name : {L"e", L"same"}) {
    Paint(Edit(name));
    EXPECT_EQ(DarkestInk(Edit(name)), kTipColor) << name;
  }
  // Another text draws in the text colour.
  CEditUI* typed = Edit(L"typed");
  // The edit starts with a text equal to its tip, so this change has to switch it from the tip
  // colour to the text colour.
  typed->SetText(L"Found");
  Paint(typed);
  EXPECT_EQ(DarkestInk(typed), 0xFF000000u);
  // The text starts after the padding of 4.
  EXPECT_GE(InkColumns(typed).first, typed->GetPos().left + 4);
}

TEST_F(EditWindowTest, PasswordModeDrawsOneMaskCharacterPerCharacter) {
  Open(
      L"<Edit name=\"e\" font=\"1\" height=\"30\" password=\"true\" text=\"abc\" "
      L"textcolor=\"#FF000000\" bkcolor=\"#00000000\"/><Edit name=\"hash\" font=\"1\" "
      L"height=\"30\" password=\"true\" passwordchar=\"#\" text=\"abc\" textcolor=\"#FF000000\" "
      L"bkcolor=\"#00000000\"/>");
  struct Case {
    LPCTSTR name;
    LPCTSTR mask;
  };
  for (const Case& c : {Case{L"e", L"***"}, Case{L"hash", L"###"}}) {
    CEditUI* edit = Edit(c.name);
    Paint(edit);
    const std::pair<int, int> columns = InkColumns(edit);
    ASSERT_GE(columns.first, 0) << c.name;
    // Both columns belong to the ink, hence the + 1. Ink is usually a little narrower than the
    // measured text, because characters carry some space at their sides, so 3 pixels are allowed.
    EXPECT_NEAR(columns.second - columns.first + 1, TextWidth(c.mask), 3) << c.name;
    // The mask exists only in the painting; the control keeps its real text.
    EXPECT_EQ(edit->GetText(), L"abc");
  }
}

TEST_F(EditWindowTest, DisabledEditDrawsInTheDisabledColour) {
  Open(
      L"<Edit name=\"e\" font=\"1\" height=\"30\" enabled=\"false\" text=\"Hello\" "
      L"disabledtextcolor=\"#FF008000\" bkcolor=\"#00000000\"/>");
  Paint(Edit());
  EXPECT_EQ(DarkestInk(Edit()), 0xFF008000u);
}

TEST_F(EditWindowTest, FocusOpensANativeEditOverTheTextArea) {
  Open(
      L"<Edit name=\"e\" font=\"1\" height=\"40\" text=\"hello\" maxchar=\"20\" "
      L"password=\"true\" passwordchar=\"#\" numberonly=\"true\"/>");
  CEditUI* edit = Edit();
  HWND hwnd = StartEditing(edit);
  ASSERT_NE(hwnd, nullptr);
  // The native edit is a child of the markup window here, unlike on a layered window, where it is
  // a popup.
  EXPECT_EQ(::GetParent(hwnd), window_->GetHWND());
  EXPECT_EQ(::GetFocus(), hwnd);
  EXPECT_EQ(WindowText(hwnd), L"hello");
  EXPECT_EQ(::SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0), 20);
  EXPECT_EQ(::SendMessageW(hwnd, EM_GETPASSWORDCHAR, 0, 0), L'#');
  const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
  EXPECT_NE(style & WS_CHILD, 0);
  EXPECT_NE(style & WS_VISIBLE, 0);
  EXPECT_NE(style & ES_PASSWORD, 0);
  EXPECT_NE(style & ES_NUMBER, 0);
  // The caret stands behind the five characters of hello, with nothing selected.
  EXPECT_EQ(Selection(hwnd), std::make_pair(DWORD{5}, DWORD{5}));
  // Laid over the padded text area, narrowed to the text height and centred.
  RECT rc;
  ::GetWindowRect(hwnd, &rc);
  const RECT pos = edit->GetPos();
  // GetWindowRect gives screen coordinates while GetPos is relative to the window. They can be
  // compared directly only because the window's client area starts at the screen's origin.
  EXPECT_EQ(rc.left, pos.left + 4);
  EXPECT_EQ(rc.right, pos.right - 4);
  EXPECT_EQ(rc.bottom - rc.top, 19);
  // The padding takes 3 pixels at the top and bottom of the 40, which leaves 34. Centring the 19
  // pixel line in that gives (34 - 19) / 2 = 7.
  EXPECT_EQ(rc.top, pos.top + 3 + 7);
  // Setting the window text while opening reported no change.
  EXPECT_EQ(Count(L"textchanged"), 0);
}

TEST_F(EditWindowTest, TypingUpdatesTheTextAndEnterSendsReturn) {
  Open(L"<Edit name=\"e\" font=\"1\" text=\"ab\"/>");
  CEditUI* edit = Edit();
  HWND hwnd = StartEditing(edit);
  ASSERT_NE(hwnd, nullptr);
  ::SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"c"));
  // The caret was behind ab, so the inserted c lands at the end. The native window's change has to
  // travel back to the control and raise exactly one notification.
  EXPECT_EQ(edit->GetText(), L"abc");
  EXPECT_EQ(Count(L"textchanged"), 1);
  ::SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(Count(L"return"), 1);
  // Enter is reported to the window but must not change the text.
  EXPECT_EQ(WindowText(hwnd), L"abc");
  // A text set on the control reaches the window.
  edit->SetText(L"xyz");
  // The opposite direction: the control pushes its new text into the open window, and both must
  // agree afterwards.
  EXPECT_EQ(WindowText(hwnd), L"xyz");
  EXPECT_EQ(edit->GetText(), L"xyz");
  // Limits and modes follow into the open window.
  edit->SetMaxChar(7);
  EXPECT_EQ(::SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0), 7);
  edit->SetReadOnly(true);
  EXPECT_NE(::GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY, 0);
  edit->SetNumberOnly(true);
  // Number mode is the exception: the open window keeps the style it was created with, and the new
  // setting only takes effect when the next native window is created.
  EXPECT_EQ(::GetWindowLongW(hwnd, GWL_STYLE) & ES_NUMBER, 0);
}

TEST_F(EditWindowTest, ColourMessagesGiveTheTextColourAndOneBackgroundBrush) {
  Open(L"<Edit name=\"e\" font=\"1\" textcolor=\"#FF102030\" nativebkcolor=\"#FF405060\"/>");
  HWND hwnd = StartEditing(Edit());
  ASSERT_NE(hwnd, nullptr);
  PixelTarget target(4, 4, 0);
  // The window asks its parent, which reflects the message back to the editor.
  const LRESULT brush =
      ::SendMessageW(window_->GetHWND(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(target.dc()),
                     reinterpret_cast<LPARAM>(hwnd));
  ASSERT_NE(brush, 0);
  // RGB builds a COLORREF, which keeps red in the lowest byte and has no alpha, so the control's
  // colour must be converted on the way.
  EXPECT_EQ(::GetTextColor(target.dc()), RGB(0x10, 0x20, 0x30));
  // Windows sends WM_CTLCOLORSTATIC instead of WM_CTLCOLOREDIT for read-only or disabled edits.
  // Getting the same handle shows that one brush serves both messages.
  EXPECT_EQ(::SendMessageW(window_->GetHWND(), WM_CTLCOLORSTATIC,
                           reinterpret_cast<WPARAM>(target.dc()), reinterpret_cast<LPARAM>(hwnd)),
            brush);
  RECT all = {0, 0, 4, 4};
  ::FillRect(target.dc(), &all, reinterpret_cast<HBRUSH>(brush));
  // Filling with the brush makes its colour readable. The mask drops the alpha byte, which is not
  // part of a GDI colour.
  EXPECT_EQ(target.At(1, 1) & 0xFFFFFF, 0x405060u);
}

TEST_F(EditWindowTest, LosingTheFocusClosesTheNativeEdit) {
  Open(L"<Edit name=\"e\" font=\"1\" text=\"ab\"/><Edit name=\"other\" font=\"1\"/>");
  CEditUI* edit = Edit();
  HWND hwnd = StartEditing(edit);
  ASSERT_NE(hwnd, nullptr);
  pm().SetFocus(nullptr);
  // The native window may still exist when SetFocus returns, so messages are pumped until its
  // handle is no longer valid.
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
  EXPECT_EQ(edit->GetNativeWindow(), nullptr);
  // Focused again, it opens a new one, with the styles set meanwhile.
  edit->SetNumberOnly(true);
  HWND again = StartEditing(edit);
  ASSERT_NE(again, nullptr);
  // The style set while no window was open must be present in the newly created one.
  EXPECT_NE(::GetWindowLongW(again, GWL_STYLE) & ES_NUMBER, 0);
  // The editor follows the control when it is placed elsewhere.
  edit->SetPos(RECT{10, 100, 210, 140});
  RECT rc;
  ::GetWindowRect(again, &rc);
  const RECT area = edit->GetNativeWindow()->CalPos();
  // With a padding of 4 at each side, the left edge is 10 + 4 = 14 and the right edge 210 - 4 =
  // 206. The top depends on the font height, so it is compared with the editor's own calculation.
  EXPECT_EQ(rc.left, 14);
  EXPECT_EQ(rc.top, area.top);
  EXPECT_EQ(rc.right, 206);
}

TEST_F(EditWindowTest, ClicksOpenTheEditorOrPlaceTheCaret) {
  Open(L"<Edit name=\"e\" font=\"1\" text=\"hello\"/>");
  CEditUI* edit = Edit();
  const RECT pos = edit->GetPos();
  const POINT inside = {pos.left + 10, (pos.top + pos.bottom) / 2};
  // A click on a focused edit without an editor opens one with everything selected.
  edit->SetFocus();
  ASSERT_NE(edit->GetNativeWindow(), nullptr);
  ::DestroyWindow(edit->GetNativeWindow()->GetHWND());
  // Destroying the window directly must clear the control's pointer but leave the control focused.
  // That is the state the click needs: focus without an editor.
  ASSERT_EQ(edit->GetNativeWindow(), nullptr);
  ASSERT_TRUE(edit->IsFocused());
  ControlEvent down = MouseEvent(UIEVENT_BUTTONDOWN, inside);
  edit->Event(down);
  ASSERT_NE(edit->GetNativeWindow(), nullptr);
  HWND hwnd = edit->GetNativeWindow()->GetHWND();
  // Positions 0 to 5 cover the whole of hello.
  EXPECT_EQ(Selection(hwnd), std::make_pair(DWORD{0}, DWORD{5}));
  // With the editor open, the selection is emptied for the caret.
  edit->Event(down);
  // The second click goes to the editor that is already open: its selection collapses to the
  // start, and the same window keeps the keyboard focus.
  EXPECT_EQ(Selection(hwnd), std::make_pair(DWORD{0}, DWORD{0}));
  EXPECT_EQ(::GetFocus(), hwnd);
}

TEST_F(EditWindowTest, HidingTheContainerKeepsTheEditorHidingTheEditClosesIt) {
  Open(L"<Edit name=\"e\" font=\"1\" text=\"ab\"/>");
  CEditUI* edit = Edit();
  HWND hwnd = StartEditing(edit);
  ASSERT_NE(hwnd, nullptr);
  // Only the container is hidden. The edit still reports itself visible and keeps the focus, so
  // its editor has no reason to close.
  window_->Find<CContainerUI>(L"box")->SetInternVisible(false);
  EXPECT_TRUE(edit->IsVisible());
  EXPECT_EQ(pm().GetFocus(), edit);
  // Gives any close request that is still waiting the chance to run before the window is expected
  // to be alive.
  PumpMessages();
  EXPECT_TRUE(::IsWindow(hwnd));

  edit->SetVisible(false);
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
  EXPECT_EQ(edit->GetNativeWindow(), nullptr);
}

TEST_F(EditWindowTest, DestroyingTheEditWhileEditingDestroysItsWindow) {
  Open(L"<Edit name=\"e\" font=\"1\" text=\"ab\"/>");
  CEditUI* edit = Edit();
  HWND hwnd = StartEditing(edit);
  ASSERT_NE(hwnd, nullptr);
  auto* box = window_->Find<CContainerUI>(L"box");
  // Without delayed destruction Remove deletes the edit immediately, so its native window has to
  // go within the same call. The edit pointer must not be used after that; only the window handle
  // is checked.
  box->SetDelayedDestroy(false);
  ASSERT_TRUE(box->Remove(edit));
  EXPECT_FALSE(::IsWindow(hwnd));
  // Nothing waits to reach the freed control.
  PumpMessages();
  // The paint manager must not keep the removed edit as its focus.
  EXPECT_EQ(pm().GetFocus(), nullptr);
}

TEST(EditLayeredTest, OnALayeredWindowTheEditorIsAPopupInScreenCoordinates) {
  MarkupWindow window(
      L"<Window layered=\"true\"><VerticalLayout><Control height=\"20\"/><Edit name=\"e\" "
      L"height=\"30\" align=\"right\" text=\"ab\"/><Edit name=\"next\"/></VerticalLayout>"
      L"</Window>");
  ASSERT_TRUE(window.Open(300, 200));
  ::SetWindowPos(window.GetHWND(), nullptr, 50, 60, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  window.Layout(300, 200);
  CPaintManagerUI& pm = window.GetPaintManager();
  ASSERT_TRUE(pm.IsLayered());
  auto* edit = window.Find<CEditUI>(L"e");
  pm.SetFocus(edit);
  ASSERT_NE(edit->GetNativeWindow(), nullptr);
  HWND hwnd = edit->GetNativeWindow()->GetHWND();
  const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
  EXPECT_NE(style & WS_POPUP, 0);
  EXPECT_NE(style & ES_RIGHT, 0);
  // A popup has an owner instead of a parent, so GetWindow with GW_OWNER is the way to find the
  // window it belongs to.
  EXPECT_EQ(::GetWindow(hwnd, GW_OWNER), window.GetHWND());
  const RECT area = edit->GetNativeWindow()->CalPos();
  RECT rc;
  ::GetWindowRect(hwnd, &rc);
  // CalPos works in client coordinates. The window was moved to 50, 60, so adding those gives
  // screen coordinates; the popup is also placed one pixel higher.
  EXPECT_EQ(rc.left, area.left + 50);
  EXPECT_EQ(rc.top, area.top + 60 - 1);
  // Tab moves the focus on once the window is laid out; the editor then closes.
  ::InvalidateRect(window.GetHWND(), nullptr, FALSE);
  ::SendMessageW(window.GetHWND(), WM_PAINT, 0, 0);
  ::SendMessageW(hwnd, WM_KEYDOWN, VK_TAB, 0);
  // The focus moves while the key message is being handled, but the old editor is only expected to
  // disappear once messages have been pumped.
  EXPECT_EQ(pm.GetFocus(), window.Find<CEditUI>(L"next"));
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
  EXPECT_EQ(edit->GetNativeWindow(), nullptr);
}

TEST_F(EditWindowTest, HotAndFocusedStatesFollowTheMouseAndFocus) {
  Open(L"<Edit name=\"e\" font=\"1\" text=\"ab\"/>");
  CEditUI* edit = Edit();
  const RECT pos = edit->GetPos();
  ControlEvent enter = MouseEvent(UIEVENT_MOUSEENTER, POINT{pos.left + 2, pos.top + 2});
  edit->Event(enter);
  // Bit 0x8 is set while the mouse is over the edit. The mask keeps other state bits out of the
  // comparison.
  EXPECT_EQ(edit->GetButtonState() & 0x8u, 0x8u);
  ControlEvent leave = MouseEvent(UIEVENT_MOUSELEAVE, POINT{0, 0});
  edit->Event(leave);
  EXPECT_EQ(edit->GetButtonState() & 0x8u, 0u);
  // The edit is made hot again so that there is a state to lose: disabling must clear every bit,
  // not only stop new ones.
  edit->Event(enter);
  edit->SetEnabled(false);
  EXPECT_EQ(edit->GetButtonState(), 0u);
}

}  // namespace
}  // namespace uifw
