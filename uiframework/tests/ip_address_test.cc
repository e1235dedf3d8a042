// Tests of CIPAddressUI and its native window: the local address as text, the address taken back
// when the focus leaves the native control, and the keys that end an edit.
#include "uiframework/control/ip_address.h"

#include <arpa/inet.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <memory>
#include <string>
#include <vector>

#include "uiframework/control/ip_address_wnd.h"
#include "uiframework/control/local_ipv4_address.h"
#include "uiframework/layout/vertical_layout.h"
#include "uiframework/tests/control_events.h"
#include "uiframework/tests/ui_string_printer.h"
#include "uiframework/tests/window_fixture.h"

namespace uifw {
namespace {

// The window's own visible flag: the test window itself is never shown.
bool Shown(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

std::wstring Dotted(DWORD address) {
  return std::to_wstring(address >> 24) + L"." + std::to_wstring(address >> 16 & 0xFF) + L"." +
         std::to_wstring(address >> 8 & 0xFF) + L"." + std::to_wstring(address & 0xFF);
}

// One interface of a hand-made list: an IPv4 address in network order, or another family.
struct FakeInterface {
  // The entry's ifa_addr points at this member of the same object, so an item must not move once
  // it is linked.
  sockaddr_in address;
  ifaddrs entry;
};

TEST(LocalIPv4AddressTest, TheFirstIPv4AddressThatIsNoLoopbackWinsInHostOrder) {
  struct Spec {
    sa_family_t family;
    const char* address;
    unsigned flags;
  };
  struct Case {
    std::vector<Spec> interfaces;
    DWORD expected;
  };
  const Case cases[] = {
      {{{AF_INET, "127.0.0.1", IFF_LOOPBACK | IFF_UP},
        {AF_INET6, "", IFF_UP},
        {AF_INET, "10.0.0.5", IFF_UP},
        {AF_INET, "192.168.1.9", IFF_UP}},
       0x0A000005u},
      // A 127 address counts as loopback whatever its interface says.
      {{{AF_INET, "127.1.2.3", IFF_UP}, {AF_INET, "172.16.0.1", IFF_UP}}, 0xAC100001u},
      {{{AF_INET, "127.0.0.1", IFF_LOOPBACK}}, 0u},
      {{}, 0u},
  };
  for (const Case& c : cases) {
    // Sized before the loop because the entries point at their own address and at the next
    // element; growing the vector later would leave those pointers dangling.
    std::vector<FakeInterface> list(c.interfaces.size());
    for (size_t i = 0; i < list.size(); ++i) {
      FakeInterface& item = list[i];
      item = FakeInterface{};
      item.address.sin_family = c.interfaces[i].family;
      // Only IPv4 items get an address. The AF_INET6 item carries nothing but its family, so it
      // has to be rejected by family before its address is read.
      if (c.interfaces[i].family == AF_INET) {
        inet_pton(AF_INET, c.interfaces[i].address, &item.address.sin_addr);
      }
      item.entry.ifa_addr = reinterpret_cast<sockaddr*>(&item.address);
      item.entry.ifa_flags = c.interfaces[i].flags;
      item.entry.ifa_next = i + 1 < list.size() ? &list[i + 1].entry : nullptr;
    }
    EXPECT_EQ(FirstNonLoopbackIPv4(list.empty() ? nullptr : &list[0].entry), c.expected)
        << c.interfaces.size();
  }
  // An entry without an address is passed over.
  FakeInterface bare = {};
  EXPECT_EQ(FirstNonLoopbackIPv4(&bare.entry), 0u);
}

TEST(IPAddressTest, ANewBoxShowsTheLocalAddressAndTextLeavesTheAddressAlone) {
  CIPAddressUI box;
  const DWORD local = GetLocalIPv4Address();
  EXPECT_EQ(box.GetAddress(), local);
  EXPECT_EQ(box.GetText(), Dotted(local).c_str());
  EXPECT_STREQ(box.GetClass(), L"DateTimeUI");
  EXPECT_EQ(box.GetInterface(L"IPAddress"), &box);
  EXPECT_EQ(box.GetInterface(L"ipaddress"), nullptr);
  EXPECT_EQ(box.GetInterface(L"Label"), &box);

  box.SetAttribute(L"text", L"not an address");
  EXPECT_EQ(box.GetText(), L"not an address");
  EXPECT_EQ(box.GetAddress(), local);
}

TEST(IPAddressTest, WithoutAWindowFocusOpensNothing) {
  CIPAddressUI box;
  ControlEvent focus;
  focus.Type = UIEVENT_SETFOCUS;
  box.Event(focus);
  // The box does create its window object on focus, but without a paint manager there is no parent
  // window, so no handle follows. Code using GetNativeWindow must therefore check the handle as
  // well as the pointer.
  ASSERT_NE(box.GetNativeWindow(), nullptr);
  EXPECT_EQ(box.GetNativeWindow()->GetHWND(), nullptr);
  EXPECT_TRUE(box.IsFocused());
}

// A layout that records the events its children hand up.
class RecordingLayout : public CVerticalLayoutUI {
 public:
  // Records first and then lets the layout handle the event as usual, so the recording does not
  // change where the event goes next.
  void DoEvent(ControlEvent& event) override {
    types.push_back(event.Type);
    CVerticalLayoutUI::DoEvent(event);
  }
  std::vector<int> types;
};

// A real 300 by 200 window whose vertical layout holds the box, 24 high at the top, and a second
// control that can take the focus away. The raw pointers are only for access; the fixture deletes
// none of the controls.
class IPAddressWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(window_.CreateAt(0, 0, 300, 200), nullptr);
    root_ = new RecordingLayout();
    box_ = new CIPAddressUI();
    box_->SetFixedHeight(24);
    root_->Add(box_);
    other_ = new ProbeControl(L"other", ControlFlagTabStop);
    root_->Add(other_);
    window_.Attach(root_);
    root_->SetPos(RECT{0, 0, 300, 200}, false);
  }
  void TearDown() override {
    // The handle may already be gone, hence the check. Pumping afterwards handles messages still
    // queued, so that none of them reaches the next test.
    if (IsWindow(window_.GetHWND())) DestroyWindow(window_.GetHWND());
    PumpMessages();
  }

  // Null covers both states without an editor: the box has no window object, or the object has no
  // handle.
  HWND Editor() {
    CIPAddressWnd* wnd = box_->GetNativeWindow();
    return wnd != nullptr ? wnd->GetHWND() : nullptr;
  }
  // Walks the child windows of the native control in z-order, which matches the order of the
  // octets: index 0 is the first. Returns null past the last child.
  HWND Field(int index) {
    HWND field = GetWindow(Editor(), GW_CHILD);
    for (int i = 0; i < index && field != nullptr; ++i) field = GetWindow(field, GW_HWNDNEXT);
    return field;
  }
  // Writes the field texts directly, without key events. The list must hold four entries; an empty
  // string leaves that field blank.
  void Type(const std::vector<const wchar_t*>& octets) {
    for (int i = 0; i < 4; ++i) SetWindowTextW(Field(i), octets[i]);
  }
  // IPM_GETADDRESS packs the first octet into the top byte, the same layout as GetAddress, so the
  // two compare directly. The result stays 0 when there is no editor.
  DWORD EditorAddress() {
    DWORD address = 0;
    SendMessageW(Editor(), IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    return address;
  }
  void Click() {
    ControlEvent down = MouseEvent(UIEVENT_BUTTONDOWN, POINT{10, 10});
    box_->Event(down);
  }
  // Sent rather than posted, so the key has been handled when this returns and the box's text can
  // be checked at once.
  void KeyUp(WPARAM key) { SendMessageW(Editor(), WM_KEYUP, key, 0); }

  TestWindow window_;
  RecordingLayout* root_ = nullptr;
  CIPAddressUI* box_ = nullptr;
  ProbeControl* other_ = nullptr;
};

TEST_F(IPAddressWindowTest, FocusLaysTheNativeControlOverTheBoxWithTheAddress) {
  box_->SetAttribute(L"text", L"shown");
  window_.pm().SetFocus(box_);
  HWND editor = Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(GetParent(editor), window_.GetHWND());
  EXPECT_TRUE(Shown(editor));
  EXPECT_NE(GetWindowLongW(editor, GWL_STYLE) & WS_TABSTOP, 0);
  RECT rc;
  GetWindowRect(editor, &rc);
  EXPECT_EQ(rc.left, 0);
  EXPECT_EQ(rc.right, 300);
  EXPECT_EQ(rc.bottom - rc.top, 24);
  // The text was not empty, so the stored address is loaded.
  EXPECT_EQ(EditorAddress(), box_->GetAddress());
  // The keyboard focus lies in one of the octet fields, not in the native control itself, so it is
  // the parent of the focused window that must be the editor.
  EXPECT_EQ(GetParent(GetFocus()), editor);
  EXPECT_EQ(SendMessageW(editor, WM_GETFONT, 0, 0),
            reinterpret_cast<LRESULT>(window_.pm().GetFontInfo(-1)->hFont));
}

TEST_F(IPAddressWindowTest, LeavingTheControlTakesTheAddressBackAndOnlyHidesIt) {
  window_.pm().SetFocus(box_);
  HWND editor = Editor();
  ASSERT_NE(editor, nullptr);
  Type({L"10", L"300", L"", L"5"});
  // Between its own fields nothing is taken back.
  SetFocus(Field(2));
  EXPECT_TRUE(Shown(editor));
  EXPECT_EQ(box_->GetText(), Dotted(GetLocalIPv4Address()).c_str());

  window_.pm().SetFocus(other_);
  EXPECT_EQ(box_->GetAddress(), 0x0AFF0005u);
  EXPECT_EQ(box_->GetText(), L"10.255.0.5");
  EXPECT_TRUE(IsWindow(editor));
  EXPECT_FALSE(Shown(editor));
  EXPECT_EQ(Editor(), editor);

  // Focused again, the hidden window stays hidden; a click shows it with the new address.
  window_.pm().SetFocus(box_);
  EXPECT_FALSE(Shown(editor));
  Click();
  EXPECT_TRUE(Shown(editor));
  EXPECT_EQ(EditorAddress(), 0x0AFF0005u);
}

TEST_F(IPAddressWindowTest, DeleteEmptiesTheTextEscapeKeepsItBothClose) {
  struct Case {
    WPARAM key;
    bool emptied;
  };
  for (const Case& c : {Case{VK_ESCAPE, false}, Case{VK_DELETE, true}, Case{VK_BACK, true}}) {
    // Set again on each pass because the Delete and Backspace passes leave the text empty.
    box_->SetAttribute(L"text", L"1.2.3.4");
    const DWORD address = box_->GetAddress();
    window_.pm().SetFocus(box_);
    Click();
    HWND editor = Editor();
    ASSERT_NE(editor, nullptr);
    Type({L"9", L"9", L"9", L"9"});
    KeyUp(c.key);
    EXPECT_EQ(box_->GetText(), c.emptied ? L"" : L"1.2.3.4") << c.key;
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(editor); }));
    EXPECT_EQ(box_->GetNativeWindow(), nullptr);
    EXPECT_EQ(box_->GetAddress(), address) << c.key;
    // Moves the focus away so that focusing the box in the next pass is a real change and opens a
    // new editor.
    window_.pm().SetFocus(other_);
  }
  // With an empty text the next edit starts from the local address again.
  box_->SetAttribute(L"text", L"");
  window_.pm().SetFocus(box_);
  Click();
  EXPECT_EQ(EditorAddress(), GetLocalIPv4Address());
  EXPECT_TRUE(Shown(Editor()));
  // Other keys reach the control itself.
  KeyUp(L'A');
  EXPECT_TRUE(Shown(Editor()));
}

TEST_F(IPAddressWindowTest, WheelIsSwallowedOnlyWhileTheWindowIsOpen) {
  ControlEvent wheel = MouseEvent(UIEVENT_SCROLLWHEEL, POINT{10, 10});
  box_->Event(wheel);
  EXPECT_EQ(root_->types, std::vector<int>{UIEVENT_SCROLLWHEEL});
  window_.pm().SetFocus(box_);
  ASSERT_NE(Editor(), nullptr);
  // Drops whatever opening the editor recorded, so that the list shows the second wheel event
  // alone.
  root_->types.clear();
  box_->Event(wheel);
  EXPECT_TRUE(root_->types.empty());
}

TEST_F(IPAddressWindowTest, WithTheMouseOffClicksGoToTheParentAndOpenNothing) {
  box_->SetMouseEnabled(false);
  box_->SetFocus();
  // Focus alone opens the window; close it to see that clicks do not.
  ASSERT_NE(Editor(), nullptr);
  // Destroying the native window directly also makes the box give up its window object, which puts
  // it back in the state before any edit.
  DestroyWindow(Editor());
  ASSERT_EQ(box_->GetNativeWindow(), nullptr);
  root_->types.clear();
  Click();
  EXPECT_EQ(root_->types, std::vector<int>{UIEVENT_BUTTONDOWN});
  EXPECT_EQ(box_->GetNativeWindow(), nullptr);

  box_->SetMouseEnabled(true);
  box_->SetEnabled(false);
  root_->types.clear();
  Click();
  // A disabled box keeps the click to itself, unlike one with the mouse off, which hands it to the
  // parent.
  EXPECT_TRUE(root_->types.empty());
  EXPECT_EQ(box_->GetNativeWindow(), nullptr);
}

TEST_F(IPAddressWindowTest, DestroyingTheBoxWhileEditingDestroysItsWindow) {
  window_.pm().SetFocus(box_);
  HWND editor = Editor();
  ASSERT_NE(editor, nullptr);
  // Without delayed destruction Remove deletes the box before it returns, so its editor must be
  // gone on the very next line. From then on box_ dangles and must not be used.
  root_->SetDelayedDestroy(false);
  ASSERT_TRUE(root_->Remove(box_));
  EXPECT_FALSE(IsWindow(editor));
  PumpMessages();
}

}  // namespace
}  // namespace uifw
