// The hot-key control class, the key names of the keyboard layout and the caret.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "window_test_util.h"

namespace {

// The LPARAM is laid out as in a key message: the scan code from bit 16 and the extended flag at
// bit 24, so scan 0x1C becomes 0x1C0000. The length check runs on every lookup, because the
// returned count must equal the characters before the terminator.
std::wstring NameOfScan(UINT scan, bool extended) {
  wchar_t name[64] = {};
  const LONG lparam = static_cast<LONG>((scan << 16) | (extended ? 1u << 24 : 0u));
  const int length = GetKeyNameTextW(lparam, name, 64);
  EXPECT_EQ(length, static_cast<int>(std::wstring(name).size()));
  return name;
}

// Goes from virtual key to scan code through the thread's layout, then to the name. The caller has
// to give the extended flag, since MAPVK_VK_TO_VSC yields one code for both keys of a pair:
// VK_DELETE is "Delete" with the flag and "Num Del" without it.
std::wstring NameOfKey(UINT virtual_key, bool extended = false) {
  const UINT scan = MapVirtualKeyExW(virtual_key, MAPVK_VK_TO_VSC, GetKeyboardLayout(0));
  return NameOfScan(scan, extended);
}

TEST(KeyboardLayoutTest, KeysHaveTheirScanCodesAndNames) {
  struct Case {
    UINT key;
    bool extended;
    LPCWSTR name;
  };
  const Case cases[] = {
      {'A', false, L"A"},
      {'Z', false, L"Z"},
      {'0', false, L"0"},
      {VK_CONTROL, false, L"Ctrl"},
      {VK_SHIFT, false, L"Shift"},
      {VK_MENU, false, L"Alt"},
      {VK_F12, false, L"F12"},
      {VK_DELETE, true, L"Delete"},
      {VK_DELETE, false, L"Num Del"},
      {VK_HOME, true, L"Home"},
      {VK_NEXT, true, L"Page Down"},
      {VK_INSERT, true, L"Insert"},
      {VK_RETURN, false, L"Enter"},
      {VK_SPACE, false, L"Space"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameOfKey(c.key, c.extended), c.name) << c.key;
  }
  EXPECT_EQ(MapVirtualKeyExW('A', MAPVK_VK_TO_VSC, nullptr), 0x1Eu);
  EXPECT_EQ(MapVirtualKeyExW(0x1E, MAPVK_VSC_TO_VK, nullptr), static_cast<UINT>('A'));
  // Zero is the answer both for a key the layout lacks and for an unknown map type such as 7.
  EXPECT_EQ(MapVirtualKeyExW(0x1234, MAPVK_VK_TO_VSC, nullptr), 0u);
  EXPECT_EQ(MapVirtualKeyExW('A', 7, nullptr), 0u);
  // Unknown keys have no name; a short buffer cuts the name.
  EXPECT_EQ(NameOfScan(0x7F, false), L"");
  // Filled with x so that the terminator must come from the call: four places hold "Ent" and a
  // null, and the result counts 3.
  wchar_t small[4] = {L'x', L'x', L'x', L'x'};
  EXPECT_EQ(GetKeyNameTextW(0x1C << 16, small, 4), 3);
  EXPECT_STREQ(small, L"Ent");
  EXPECT_EQ(GetKeyNameTextW(0x1C << 16, nullptr, 4), 0);
}

// The keys are sent straight to the control, so typing needs neither a message loop nor the focus.
// The control is a child with id 9, and its reports are read back from what the recording parent
// heard.
class HotKeyControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = recorder_.Create(WS_POPUP, 0, 0, 300, 200);
    hot_key_ = CreateWindowExW(0, HOTKEY_CLASSW, nullptr, WS_CHILD, 0, 0, 120, 20, parent_,
                               reinterpret_cast<HMENU>(9), nullptr, nullptr);
    ASSERT_NE(hot_key_, nullptr);
  }
  // Destroying the parent destroys the child control with it.
  void TearDown() override { DestroyWindow(parent_); }
  void Down(WPARAM key, LPARAM lparam = 0) { SendMessageW(hot_key_, WM_KEYDOWN, key, lparam); }
  void Up(WPARAM key) { SendMessageW(hot_key_, WM_KEYUP, key, 0); }
  // Counts EN_CHANGE reports since the parent was created. The record is not cleared between
  // steps, so expected values are running totals. The id, the code and the control's handle must
  // all match.
  int Changes() {
    int count = 0;
    for (const Heard& h : recorder_.heard) {
      if (h.window == parent_ && h.message == WM_COMMAND && h.wparam == MAKEWPARAM(9, EN_CHANGE) &&
          h.lparam == reinterpret_cast<LPARAM>(hot_key_)) {
        ++count;
      }
    }
    return count;
  }
  // The low byte is the virtual key and the high byte the HOTKEYF flags; 0 means no hot key.
  LRESULT HotKey() { return SendMessageW(hot_key_, HKM_GETHOTKEY, 0, 0); }

  Recorder recorder_;
  HWND parent_ = nullptr;
  HWND hot_key_ = nullptr;
};

TEST_F(HotKeyControlTest, TypedKeysWithTheirModifiersBecomeTheHotKey) {
  EXPECT_EQ(HotKey(), 0);
  Down(VK_CONTROL);
  Down(VK_SHIFT);
  EXPECT_EQ(Changes(), 0);  // Modifiers alone are only held.
  Down('A');
  EXPECT_EQ(HotKey(), MAKEWORD('A', HOTKEYF_CONTROL | HOTKEYF_SHIFT));
  EXPECT_EQ(Changes(), 1);
  // Both modifiers must be released here, or Delete would be stored with Ctrl and Shift.
  Up(VK_CONTROL);
  Up(VK_SHIFT);
  Down(VK_DELETE, 1 << 24);  // an extended key
  EXPECT_EQ(HotKey(), MAKEWORD(VK_DELETE, HOTKEYF_EXT));
  SendMessageW(hot_key_, WM_SYSKEYDOWN, VK_MENU, 0);
  Down(VK_BACK);  // With Alt held, Backspace is a key like another.
  EXPECT_EQ(HotKey(), MAKEWORD(VK_BACK, HOTKEYF_ALT));
  SendMessageW(hot_key_, WM_SYSKEYUP, VK_MENU, 0);
  // With no modifier held, Backspace clears the hot key, and the clearing is reported too. The
  // four changes are A, Delete, Alt+Backspace and this one.
  Down(VK_BACK);
  EXPECT_EQ(HotKey(), 0);
  EXPECT_EQ(Changes(), 4);
  // Set from outside: no change is reported.
  SendMessageW(hot_key_, HKM_SETHOTKEY, MAKEWORD(VK_F5, HOTKEYF_ALT), 0);
  EXPECT_EQ(HotKey(), MAKEWORD(VK_F5, HOTKEYF_ALT));
  EXPECT_EQ(Changes(), 4);
}

TEST_F(HotKeyControlTest, TheFocusedControlOwnsTheCaret) {
  // No window has created a caret yet, so there is none to move.
  EXPECT_FALSE(SetCaretPos(3, 4));
  SetFocus(hot_key_);
  EXPECT_TRUE(SetCaretPos(3, 4));
  POINT caret = {};
  EXPECT_TRUE(GetCaretPos(&caret));
  EXPECT_EQ(caret.x, 3);
  EXPECT_EQ(caret.y, 4);
  // Losing the focus also lets go of the modifiers held.
  Down(VK_CONTROL);
  SetFocus(parent_);
  EXPECT_FALSE(SetCaretPos(5, 6));
  // No key-up for Ctrl was sent, so a flag left from before the focus change would show in the
  // high byte.
  Down('B');
  EXPECT_EQ(HotKey(), MAKEWORD('B', 0));
  HFONT font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageW(hot_key_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  EXPECT_EQ(SendMessageW(hot_key_, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
}

}  // namespace
