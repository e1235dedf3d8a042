// Tests of CHotKeyUI and its native hot-key control: the shortcut's text, the native control's
// life while the box has the focus, its painting, and what it writes back.
#include "uiframework/control/hot_key.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "uiframework/control/container.h"
#include "uiframework/control/hot_key_wnd.h"
#include "uiframework/render/draw_engine.h"
#include "uiframework/tests/control_events.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/ui_string_printer.h"
#include "uiframework/tests/window_fixture.h"

namespace uifw {
namespace {

// Drives a CHotKeyUI inside a real window built from markup and reads back its key, modifiers,
// text and recorded notifications. Open builds and lays out the window, StartEditing gives a box
// the focus so that its native control appears, and messages sent straight to that control stand
// in for typing. Box, pm and Paint work on the window, so Open has to come first. A native control
// closed by a focus change or by hiding the box is awaited by pumping messages, while removing the
// box must destroy it at once.
constexpr DWORD kWhite = 0xFFFFFFFF;

class HotKeyTest : public ::testing::Test {
 protected:
  HotKeyTest() : canvas_(300, 200) {}
  // The window goes first and the queue is drained after it, so messages posted during its
  // destruction are handled before the next test starts.
  ~HotKeyTest() override {
    window_.reset();
    PumpMessages();
  }

  // The layout call belongs here because tests read GetPos, and painting uses it, right after
  // Open. Font 1 is the one whose 19-pixel height the geometry checks rely on.
  void Open(const std::wstring& controls) {
    window_ = std::make_unique<MarkupWindow>(
        L"<Window><Font id=\"1\" name=\"Tahoma\" size=\"16\"/><VerticalLayout name=\"box\">" +
        controls + L"<Control/></VerticalLayout></Window>");
    ASSERT_TRUE(window_->Open(300, 200));
    window_->Layout(300, 200);
  }
  CHotKeyUI* Box(LPCTSTR name = L"k") { return window_->Find<CHotKeyUI>(name); }
  CPaintManagerUI& pm() { return window_->GetPaintManager(); }
  // The box holds a native window object only while it is being edited, so null here means that no
  // editing is under way.
  HWND Native(CHotKeyUI* box) {
    return box->GetNativeWindow() != nullptr ? box->GetNativeWindow()->GetHWND() : nullptr;
  }
  // No messages are pumped between the two steps: the focus change itself must create the control.
  HWND StartEditing(CHotKeyUI* box) {
    pm().SetFocus(box);
    return Native(box);
  }
  // Compares whole strings and adds each match as 1. The result is a running total, so later
  // expectations include earlier notifications.
  int Count(const wchar_t* type) {
    int count = 0;
    for (const std::wstring& t : window_->NotificationTypes()) count += t == type;
    return count;
  }
  // Starts from opaque black, so a white or coloured pixel found afterwards was painted by the
  // control.
  void Paint(CControlUI* control) {
    canvas_.Fill(0xFF000000);
    control->Paint(canvas_.dc(), control->GetPos(), nullptr);
  }

  DibCanvas canvas_;
  std::unique_ptr<MarkupWindow> window_;
};

// The first half uses a box without a window, so its defaults come from construction alone;
// painting and height need the laid-out box of the second half.
TEST_F(HotKeyTest, ANewBoxIsEmptyWhiteAndPadded) {
  CHotKeyUI box;
  EXPECT_STREQ(box.GetClass(), L"HotKeyUI");
  EXPECT_EQ(box.GetInterface(L"HotKey"), &box);
  EXPECT_EQ(box.GetInterface(L"hotkey"), nullptr);
  EXPECT_EQ(box.GetControlFlags(), static_cast<UINT>(ControlFlagTabStop | ControlFlagSetCursor));
  EXPECT_EQ(box.GetText(), L"");
  EXPECT_EQ(box.GetBkColor(), kWhite);
  EXPECT_EQ(box.GetNativeBkColor(), kWhite);
  const RECT padding = box.GetTextPadding();
  // The 3 above and below turn the 19-pixel text into the 25-pixel box measured at the end.
  const RECT expected = {4, 3, 4, 3};
  EXPECT_TRUE(::EqualRect(&padding, &expected));
  // Disabling must take away both flags, the tab stop as well as the cursor.
  box.SetEnabled(false);
  EXPECT_EQ(box.GetControlFlags(), 0u);

  Open(L"<HotKey name=\"k\" font=\"1\" width=\"120\"/>");
  Paint(Box());
  const RECT pos = Box()->GetPos();
  EXPECT_EQ(canvas_.Pixel(pos.left + 60, pos.top + 5), kWhite);
  // Tahoma 16 is 19 high: the box is 25.
  EXPECT_EQ(pos.bottom - pos.top, 25);
  EXPECT_EQ(pos.right - pos.left, 120);
}

// The two spellings of the same name get different values, so a comparison without case would show
// up as a normal image of other.png.
TEST_F(HotKeyTest, AttributesCompareWithCase) {
  CHotKeyUI box;
  box.SetAttribute(L"normalimage", L"n.png");
  box.SetAttribute(L"NORMALIMAGE", L"other.png");
  box.SetAttribute(L"hotimage", L"h.png");
  box.SetAttribute(L"focusedimage", L"f.png");
  box.SetAttribute(L"disabledimage", L"d.png");
  box.SetAttribute(L"nativebkcolor", L"#FF102030");
  EXPECT_STREQ(box.GetNormalImage(), L"n.png");
  EXPECT_STREQ(box.GetHotImage(), L"h.png");
  EXPECT_STREQ(box.GetFocusedImage(), L"f.png");
  EXPECT_STREQ(box.GetDisabledImage(), L"d.png");
  EXPECT_EQ(box.GetNativeBkColor(), 0xFF102030u);
  // Another case reaches the label, which keeps it as a custom attribute.
  ASSERT_NE(box.GetCustomAttribute(L"NORMALIMAGE"), nullptr);
  EXPECT_STREQ(box.GetCustomAttribute(L"NORMALIMAGE"), L"other.png");
}

TEST_F(HotKeyTest, KeyNamesJoinTheModifiersAndTheKey) {
  EXPECT_EQ(CHotKeyWnd::GetKeyName(VK_DELETE), L"Delete");
  EXPECT_EQ(CHotKeyWnd::GetKeyName(VK_HOME), L"Home");
  EXPECT_EQ(CHotKeyWnd::GetKeyName(VK_NUMPAD7), L"Num 7");
  EXPECT_EQ(CHotKeyWnd::GetKeyName('Q'), L"Q");
  Open(L"<HotKey name=\"k\" font=\"1\"/>");
  CHotKeyUI* box = Box();
  struct Case {
    WORD key;
    WORD modifiers;
    const wchar_t* text;
  };
  // The order of words is fixed, whatever the order of the flags: Ctrl precedes Shift and Alt.
  // HOTKEYF_EXT adds no word, and a modifier without a key keeps its trailing separator.
  const Case cases[] = {
      {'A', HOTKEYF_CONTROL | HOTKEYF_SHIFT, L"Ctrl + Shift + A"},
      {VK_F5, HOTKEYF_ALT | HOTKEYF_CONTROL, L"Ctrl + Alt + F5"},
      {VK_DELETE, HOTKEYF_EXT, L"Delete"},
      {0, HOTKEYF_SHIFT, L"Shift + "},
      {0, 0, L""},
  };
  for (const Case& c : cases) {
    box->SetHotKey(c.key, c.modifiers);
    pm().SetFocus(nullptr);
    // The first round has no control to wait for. Later rounds must see the previous one gone, so
    // that StartEditing creates a new control from the key just set.
    ASSERT_TRUE(PumpUntil([&] { return box->GetNativeWindow() == nullptr; }));
    ASSERT_NE(StartEditing(box), nullptr);
    EXPECT_EQ(box->GetNativeWindow()->GetHotKeyName(), c.text) << c.text;
    EXPECT_EQ(box->GetText(), c.text);
  }
}

TEST_F(HotKeyTest, TypingInTheNativeControlWritesTheShortcutBack) {
  Open(L"<HotKey name=\"k\" font=\"1\" height=\"40\"/><HotKey name=\"other\"/>");
  CHotKeyUI* box = Box();
  HWND native = StartEditing(box);
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(::GetParent(native), window_->GetHWND());
  EXPECT_EQ(::GetFocus(), native);
  EXPECT_NE(::GetWindowLongW(native, GWL_STYLE) & ES_AUTOHSCROLL, 0);
  // Over the padded text area, narrowed to the text height and centred.
  RECT rc;
  ::GetWindowRect(native, &rc);
  const RECT pos = box->GetPos();
  EXPECT_EQ(rc.left, pos.left + 4);
  EXPECT_EQ(rc.right, pos.right - 4);
  EXPECT_EQ(rc.bottom - rc.top, 19);
  // The box is 40 high: the padding leaves 34, the 19-pixel text leaves 15 spare, and half of that
  // rounded down is 7.
  EXPECT_EQ(rc.top, pos.top + 3 + 7);

  ::SendMessageW(native, WM_KEYDOWN, VK_CONTROL, 0);
  ::SendMessageW(native, WM_KEYDOWN, VK_SHIFT, 0);
  ::SendMessageW(native, WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(box->GetHotKey(), 0x41);
  EXPECT_EQ(box->GetHotKeyModifiers(), HOTKEYF_CONTROL | HOTKEYF_SHIFT);
  EXPECT_EQ(box->GetText(), L"Ctrl + Shift + A");
  // Three key-downs give one notification: pressing the modifiers alone reports nothing.
  EXPECT_EQ(Count(L"textchanged"), 1);
  ::SendMessageW(native, WM_KEYUP, VK_CONTROL, 0);
  ::SendMessageW(native, WM_KEYUP, VK_SHIFT, 0);
  // Clearing the key leaves "无" and no modifiers.
  ::SendMessageW(native, WM_KEYDOWN, VK_BACK, 0);
  EXPECT_EQ(box->GetHotKey(), 0);
  EXPECT_EQ(box->GetHotKeyModifiers(), 0);
  EXPECT_EQ(box->GetText(), L"\u65E0");
  EXPECT_EQ(Count(L"textchanged"), 2);
  // Enter tells and keeps the control open; moving the focus away closes it.
  ::SendMessageW(native, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(Count(L"return"), 1);
  EXPECT_TRUE(::IsWindow(native));
  // Focus goes to a second hot-key box, so one control has to close while another opens.
  pm().SetFocus(Box(L"other"));
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(native); }));
  EXPECT_EQ(box->GetNativeWindow(), nullptr);
  EXPECT_NE(Native(Box(L"other")), nullptr);
}

TEST_F(HotKeyTest, TheNativeControlPutsTheCaretAfterTheShortcut) {
  Open(L"<HotKey name=\"k\" font=\"1\" nativebkcolor=\"#FF204060\" textcolor=\"#FF000000\"/>");
  CHotKeyUI* box = Box();
  box->SetHotKey('Z', HOTKEYF_CONTROL);
  HWND native = StartEditing(box);
  ASSERT_NE(native, nullptr);
  ::InvalidateRect(native, nullptr, FALSE);
  ::SendMessageW(native, WM_PAINT, 0, 0);
  // What the window paints is never kept on this platform; the caret shows where the text
  // ended.
  // The caret stands after the text.
  POINT caret = {};
  ASSERT_TRUE(::GetCaretPos(&caret));
  // Measured in font 1, the box's own font. The padding is left out because the caret position is
  // relative to the native control, which already starts inside it.
  const int width =
      CDrawEngine::GetTextSize(pm().GetPaintDC(), &pm(), L"Ctrl + Z", 1, DT_SINGLELINE).cx;
  EXPECT_NEAR(caret.x, width, 2);
  EXPECT_EQ(caret.y, 0);
}

TEST_F(HotKeyTest, TextIsDrawnInTheEnabledOrDisabledColour) {
  Open(
      L"<HotKey name=\"k\" font=\"1\" height=\"30\" text=\"Ctrl + K\" textcolor=\"#FF0000FF\" "
      L"bkcolor=\"#00000000\"/><HotKey name=\"off\" font=\"1\" height=\"30\" text=\"Ctrl + K\" "
      L"enabled=\"false\" disabledtextcolor=\"#FF00FF00\" bkcolor=\"#00000000\"/>");
  struct Case {
    LPCTSTR name;
    DWORD colour;
  };
  for (const Case& c : {Case{L"k", 0xFF0000FFu}, Case{L"off", 0xFF00FF00u}}) {
    CHotKeyUI* box = Box(c.name);
    Paint(box);
    const RECT pos = box->GetPos();
    int exact = 0;
    for (int y = pos.top; y < pos.bottom; ++y) {
      // Only pixels in the exact colour count; blended glyph edges do not, which is why a handful
      // is enough.
      for (int x = pos.left; x < pos.right; ++x) exact += canvas_.Pixel(x, y) == c.colour;
    }
    EXPECT_GT(exact, 5) << c.name;
  }
}

TEST_F(HotKeyTest, HidingTheBoxClosesTheNativeControl) {
  Open(L"<HotKey name=\"k\" font=\"1\"/>");
  CHotKeyUI* box = Box();
  HWND native = StartEditing(box);
  ASSERT_NE(native, nullptr);
  // Hiding the container is not recorded: the control stays.
  window_->Find<CContainerUI>(L"box")->SetInternVisible(false);
  // Gives a posted close the chance to run, so that the check below proves the control really
  // stays.
  PumpMessages();
  EXPECT_TRUE(::IsWindow(native));
  box->SetVisible(false);
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(native); }));
  EXPECT_EQ(box->GetNativeWindow(), nullptr);
  // Mouse states follow only an enabled box.
  box->SetVisible(true);
  ControlEvent enter = MouseEvent(UIEVENT_MOUSEENTER, POINT{1, 1});
  box->Event(enter);
  // Masked, so other state bits may be set; after disabling, the whole state must be zero.
  EXPECT_EQ(box->GetButtonState() & 0x8u, 0x8u);
  box->SetEnabled(false);
  EXPECT_EQ(box->GetButtonState(), 0u);
  // The same event again, now ignored because the box is disabled.
  box->Event(enter);
  EXPECT_EQ(box->GetButtonState(), 0u);
}

TEST_F(HotKeyTest, DestroyingTheBoxWhileEditingDestroysTheNativeControl) {
  Open(L"<HotKey name=\"k\" font=\"1\"/>");
  HWND native = StartEditing(Box());
  ASSERT_NE(native, nullptr);
  auto* container = window_->Find<CContainerUI>(L"box");
  // Without the delay, Remove deletes the box before it returns. The native control must therefore
  // be gone with no pumping in between, and a pointer to the box must not be used afterwards.
  container->SetDelayedDestroy(false);
  ASSERT_TRUE(container->Remove(Box()));
  EXPECT_FALSE(::IsWindow(native));
  // Messages still queued for the destroyed control are handled here, when the box no longer
  // exists.
  PumpMessages();
}

}  // namespace
}  // namespace uifw
