// The IP-address control: the address through its messages, its four fields, and the focus
// notifications its parent hears.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "window_test_util.h"

namespace {

// Places the control at x 10 with width 120 and id 7 in a recording parent. The fields are reached
// as the control's child windows, so the tests can fill them and move the focus as a user would.
class IpAddressControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = recorder_.Create(WS_POPUP, 0, 0, 300, 200);
    // The window class has to be registered before CreateWindowExW can find it by name.
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_INTERNET_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&init));
    control_ = CreateWindowExW(0, WC_IPADDRESSW, nullptr, WS_CHILD | WS_TABSTOP, 10, 10, 120, 20,
                               parent_, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(control_, nullptr);
  }
  void TearDown() override { DestroyWindow(parent_); }

  // Walks the control's children in sibling order, which the tests take as the order of the fields
  // from left to right. An index past the last child gives null.
  HWND Field(int index) {
    HWND field = GetWindow(control_, GW_CHILD);
    for (int i = 0; i < index && field != nullptr; ++i) field = GetWindow(field, GW_HWNDNEXT);
    return field;
  }
  std::wstring Text(HWND window) {
    wchar_t text[16] = {};
    GetWindowTextW(window, text, 16);
    return text;
  }
  // The notification codes the parent heard from the control.
  std::vector<WORD> Notifications() {
    std::vector<WORD> codes;
    for (const Heard& h : recorder_.heard) {
      if (h.window != parent_ || h.message != WM_COMMAND) continue;
      EXPECT_EQ(LOWORD(h.wparam), 7);
      EXPECT_EQ(reinterpret_cast<HWND>(h.lparam), control_);
      codes.push_back(HIWORD(h.wparam));
    }
    return codes;
  }

  Recorder recorder_;
  HWND parent_ = nullptr;
  HWND control_ = nullptr;
};

TEST_F(IpAddressControlTest, AddressGoesIntoFourFieldsAndComesBack) {
  // MAKEIPADDRESS puts the first number in the highest byte: 192, 168, 0 and 17 are C0, A8, 00 and
  // 11, hence 0xC0A80011 below.
  SendMessageW(control_, IPM_SETADDRESS, 0, MAKEIPADDRESS(192, 168, 0, 17));
  EXPECT_EQ(Text(Field(0)), L"192");
  EXPECT_EQ(Text(Field(1)), L"168");
  EXPECT_EQ(Text(Field(2)), L"0");
  EXPECT_EQ(Text(Field(3)), L"17");
  // Screen coordinates: the parent is at 0 and the control at 10. Each field gets 120 / 4 = 30, so
  // the third starts at 10 + 2 * 30 = 70.
  RECT third;
  GetWindowRect(Field(2), &third);
  EXPECT_EQ(third.left, 10 + 60);
  EXPECT_EQ(third.right - third.left, 30);

  DWORD address = 0;
  EXPECT_EQ(SendMessageW(control_, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)), 4);
  EXPECT_EQ(address, 0xC0A80011u);
  EXPECT_EQ(FIRST_IPADDRESS(address), 192u);
  EXPECT_EQ(FOURTH_IPADDRESS(address), 17u);
}

TEST_F(IpAddressControlTest, TypedFieldsAreReadClampedAndBlanksCountAsZero) {
  struct Case {
    const wchar_t* fields[4];
    DWORD address;
    LRESULT filled;
  };
  const Case cases[] = {
      {{L"10", L"0", L"0", L"5"}, 0x0A000005u, 4},
      {{L"300", L"999", L"256", L"255"}, 0xFFFFFFFFu, 4},
      {{L"", L"1", L"", L"x"}, 0x00010000u, 1},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) SetWindowTextW(Field(i), c.fields[i]);
    // No row expects 1, so a call that left the address unwritten would fail.
    DWORD address = 1;
    EXPECT_EQ(SendMessageW(control_, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)),
              c.filled);
    EXPECT_EQ(address, c.address) << c.fields[0];
  }
}

TEST_F(IpAddressControlTest, FocusGoesToTheFirstFieldAndEveryFieldReportsItsMoves) {
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageW(control_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // The font was sent to the control, which has to hand it on to its fields.
  EXPECT_EQ(SendMessageW(Field(3), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));

  recorder_.heard.clear();
  // The control passes the focus on to its first field. The moves then give a set for field 0, a
  // kill for it and a set for field 2, and a kill when the parent takes over.
  SetFocus(control_);
  EXPECT_EQ(GetFocus(), Field(0));
  SetFocus(Field(2));
  SetFocus(parent_);
  EXPECT_EQ(Notifications(),
            (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS, EN_SETFOCUS, EN_KILLFOCUS}));
}

}  // namespace
