// Tests of the menu window chain: opening and placing top-level menus and sub-menus, the
// command posted to the main window, the close broadcasts, and what is left once the chain ends.
#include "uiframework/control/menu_wnd.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "uiframework/control/button.h"
#include "uiframework/control/menu.h"
#include "uiframework/control/menu_element.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/window_fixture.h"

namespace uifw {
namespace {

// Three items of 150 x 30; "b" opens "b1" and "b2", and "b1" opens "b11".
constexpr wchar_t kMenu[] =
    L"<Window><Menu><MenuElement name=\"a\" text=\"A\" userdata=\"data of a\"/>"
    L"<MenuElement name=\"b\" text=\"B\">"
    L"<MenuElement name=\"b1\" text=\"B1\"><MenuElement name=\"b11\" text=\"B11\"/></MenuElement>"
    L"<MenuElement name=\"b2\" text=\"B2\"/></MenuElement>"
    L"<MenuElement name=\"c\" text=\"C\"><MenuElement name=\"c1\"/><MenuElement name=\"c2\"/>"
    L"</MenuElement></Menu></Window>";

// The main window: it keeps the commands it is posted and frees their records.
class OwnerWindow : public MarkupWindow {
 public:
  OwnerWindow() : MarkupWindow(L"<Window><VerticalLayout/></Window>") {}
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override {
    if (uMsg != MenuCommandMessage)
      return MarkupWindow::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
    // The posted record belongs to the receiver. The pointer frees it on return, so the list keeps
    // a copy.
    std::unique_ptr<MenuCommand> command(reinterpret_cast<MenuCommand*>(wParam));
    commands.push_back(*command);
    // Only the address is kept. It stays usable as long as the menu that owns the item does.
    senders.push_back(reinterpret_cast<CMenuElementUI*>(lParam));
    return 0;
  }
  std::vector<MenuCommand> commands;
  std::vector<CMenuElementUI*> senders;
};

class MenuWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main_ = std::make_unique<OwnerWindow>();
    ASSERT_TRUE(main_->Open(400, 300));
  }
  void TearDown() override {
    // The menu goes first because it was given the addresses of the main window's paint manager
    // and of map_. Left to the member destructors, map_ would be destroyed before menu_, since
    // members go in reverse order of declaration.
    menu_.reset();
    main_.reset();
    PumpMessages();
    // The environment outlives a test, so a screen size set by one would move the menus of the
    // next.
    unsetenv("SKINSHOT_SCREEN");
    // The observer is shared by all menus of the program; a receiver left behind would upset the
    // counts of later tests.
    EXPECT_EQ(Observer().GetReceiverCount(), 0);
  }
  static MenuObserverImpl& Observer() { return CMenuWnd::GetMenuObserver(); }

  // Opens the menu at a screen point and lays it out.
  void OpenMenu(const std::wstring& markup, int x, int y,
                DWORD align = MenuAlignLeft | MenuAlignTop) {
    menu_ = std::make_unique<CMenuWnd>();
    ASSERT_TRUE(
        menu_->Open(nullptr, markup.c_str(), x, y, &main_->GetPaintManager(), &map_, align));
    LayOut(*menu_);
  }
  static void LayOut(CMenuWnd& window) {
    // Invalidating gives the paint message something to paint. Sending it, rather than waiting for
    // it, means the item positions are ready when this returns.
    InvalidateRect(window.GetHWND(), nullptr, FALSE);
    SendMessageW(window.GetHWND(), WM_PAINT, 0, 0);
  }
  // A named item of the whole chain.
  CMenuElementUI* Item(LPCTSTR name) {
    // The manager of the top window is asked first. An item shown in an open sub-menu belongs to
    // that window's manager, so the loop then searches the menus of all registered windows.
    auto* item = static_cast<CMenuElementUI*>(menu_->GetPaintManager().FindControl(name));
    if (item != nullptr) return item;
    for (int i = 0; i < Observer().GetReceiverCount(); ++i) {
      // A receiver need not be a menu window, and a window whose markup built nothing has no root;
      // both are passed over.
      auto* window = dynamic_cast<CMenuWnd*>(Observer().GetReceiverAt(i));
      if (window == nullptr || window->GetMenuRoot() == nullptr) continue;
      auto* menu = static_cast<CMenuUI*>(window->GetMenuRoot()->GetInterface(L"Menu"));
      for (int j = 0; menu != nullptr && j < menu->GetCount(); ++j) {
        if (menu->GetItemAt(j)->GetName() == name) {
          return static_cast<CMenuElementUI*>(menu->GetItemAt(j));
        }
      }
    }
    return nullptr;
  }
  // The event goes straight to the item, without a mouse position or a search for the control
  // under it.
  static void Send(CMenuElementUI* item, int type, WORD key = 0) {
    ControlEvent event;
    event.Type = type;
    event.chKey = key;
    item->DoEvent(event);
  }
  // Opens the sub-menu of an item by moving onto it, and lays the new window out.
  CMenuWnd* OpenSub(LPCTSTR name) {
    CMenuElementUI* item = Item(name);
    if (item == nullptr) return nullptr;
    // The parent level must be open before this is called for an item below it: "b" before "b1".
    // The result is null when the item opened no window.
    Send(item, UIEVENT_MOUSEENTER);
    if (item->GetSubMenuWindow() != nullptr) LayOut(*item->GetSubMenuWindow());
    return item->GetSubMenuWindow();
  }
  static RECT WindowRect(const CWindowWnd* window) {
    RECT rc = {};
    GetWindowRect(window->GetHWND(), &rc);
    return rc;
  }
  static void ExpectRect(const RECT& rc, LONG left, LONG top, LONG right, LONG bottom) {
    EXPECT_EQ(rc.left, left);
    EXPECT_EQ(rc.top, top);
    EXPECT_EQ(rc.right, right);
    EXPECT_EQ(rc.bottom, bottom);
  }

  std::unique_ptr<OwnerWindow> main_;
  std::unique_ptr<CMenuWnd> menu_;
  CUIStringPtrMap map_;
};

TEST_F(MenuWndTest, TopLevelMenuStandsAtItsPointByAlignment) {
  struct Case {
    DWORD align;
    RECT expected;
  };
  // The menu is 150 x 90 and the point is (100, 120). Aligned right and bottom, it starts at 100 -
  // 150 = -50 and 120 - 90 = 30; a negative left edge is kept. With right alignment alone, the top
  // stays at the point.
  const Case cases[] = {{MenuAlignLeft | MenuAlignTop, {100, 120, 250, 210}},
                        {MenuAlignRight | MenuAlignBottom, {-50, 30, 100, 120}},
                        {MenuAlignRight, {-50, 120, 100, 210}}};
  for (const Case& c : cases) {
    OpenMenu(kMenu, 100, 120, c.align);
    const RECT rc = WindowRect(menu_.get());
    ExpectRect(rc, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom);
    EXPECT_STREQ(menu_->GetWindowClassName(), L"UIFWMenuWnd");
    EXPECT_TRUE(IsWindowVisible(menu_->GetHWND()));
    EXPECT_EQ(GetParent(menu_->GetHWND()), main_->GetHWND());
    EXPECT_EQ(Observer().GetReceiverCount(), 1);
    EXPECT_EQ(Observer().GetMainManager(), &main_->GetPaintManager());
    // The menu is closed before the next round, because each round expects itself to be the only
    // receiver.
    menu_.reset();
  }
}

TEST_F(MenuWndTest, SubMenuOpensRightOfItsParentLevelWithItsItem) {
  OpenMenu(kMenu, 100, 100);
  CMenuWnd* sub = OpenSub(L"b");
  // In screen coordinates, the left edge is 100 + 150 = 250 and the top 100 + 30 = 130. The size
  // is 150 + 2 by 2 * 30, which gives 402 and 190 for the far edges.
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(Observer().GetReceiverCount(), 2);
  EXPECT_EQ(GetParent(sub->GetHWND()), menu_->GetHWND());
  // Right of the parent window, level with "b", two items high, two pixels wider than them.
  ExpectRect(WindowRect(sub), 250, 130, 402, 190);
  // The sub-items now show in the sub-menu window's tree.
  EXPECT_TRUE(Item(L"b1")->IsVisible());
  EXPECT_EQ(Item(L"b1")->GetManager(), &sub->GetPaintManager());
  // Opening a sub-menu also selects its item in the parent menu; "b" has index 1.
  EXPECT_EQ(static_cast<CMenuUI*>(menu_->GetMenuRoot())->GetCurSel(), 1);
  // Moving onto "b" again opens nothing new.
  Send(Item(L"b"), UIEVENT_MOUSEENTER);
  EXPECT_EQ(Item(L"b")->GetSubMenuWindow(), sub);
  EXPECT_EQ(Observer().GetReceiverCount(), 2);
}

TEST_F(MenuWndTest, SubMenusAtTheRightEdgeOpenLeftAndKeepThatWay) {
  // The screen size has to be set before the menus are placed, since placing compares against it.
  setenv("SKINSHOT_SCREEN", "500x400", 1);
  OpenMenu(kMenu, 300, 50);
  CMenuWnd* sub = OpenSub(L"b");
  ASSERT_NE(sub, nullptr);
  // 450 + 152 would pass the right edge: left of the parent window instead.
  ExpectRect(WindowRect(sub), 150, 80, 300, 140);
  // To the right, this window would end at 300 + 152 = 452, inside the 500 of the screen. It goes
  // to the left of its parent instead, from 150 - 150 = 0, level with "b1", the first item.
  CMenuWnd* subsub = OpenSub(L"b1");
  ASSERT_NE(subsub, nullptr);
  // It would fit on the right, but the chain already turned left.
  ExpectRect(WindowRect(subsub), 0, 80, 150, 110);
}

TEST_F(MenuWndTest, SubMenuAtTheBottomEdgeEndsAtItsItem) {
  setenv("SKINSHOT_SCREEN", "500x200", 1);
  OpenMenu(kMenu, 0, 100);
  // The sub-menu ends at the top of "c" and starts at 160 - 60 = 100. Sideways it still opens to
  // the right, since 302 is within the screen.
  CMenuWnd* sub = OpenSub(L"c");
  ASSERT_NE(sub, nullptr);
  // "c" is at 160; its sub-menu of 60 would reach 220.
  ExpectRect(WindowRect(sub), 150, 100, 302, 160);
}

TEST_F(MenuWndTest, ClickOnALeafPostsTheCommandAndClosesTheWholeChain) {
  OpenMenu(kMenu, 100, 100);
  ASSERT_NE(OpenSub(L"b"), nullptr);
  ASSERT_NE(OpenSub(L"b1"), nullptr);
  EXPECT_EQ(Observer().GetReceiverCount(), 3);
  // The pointer is taken while the sub-menus are open and stays good afterwards, because closing
  // hands the items back to their parent items instead of deleting them.
  CMenuElementUI* leaf = Item(L"b11");
  ASSERT_NE(leaf, nullptr);
  Send(leaf, UIEVENT_BUTTONUP);
  // The click marks the chain as closing at once. The checks on the command and on the windows
  // wait until the messages have been handled.
  EXPECT_TRUE(menu_->IsClosing());
  PumpMessages();
  ASSERT_EQ(main_->commands.size(), 1u);
  EXPECT_STREQ(main_->commands[0].szName, L"b11");
  EXPECT_STREQ(main_->commands[0].szText, L"B11");
  // The command carries the state after the click: a named item with no entry yet counts as
  // unchecked, so the click turns it to 1.
  EXPECT_EQ(main_->commands[0].bChecked, 1);
  EXPECT_EQ(main_->senders[0], leaf);
  // Every window is gone, the items are back in their owners' windows, hidden.
  EXPECT_FALSE(IsWindow(menu_->GetHWND()));
  EXPECT_EQ(Observer().GetReceiverCount(), 0);
  // The window is gone but the menu object and its items remain, so the items can still be found
  // through its manager.
  EXPECT_EQ(Item(L"b")->GetSubMenuWindow(), nullptr);
  EXPECT_FALSE(leaf->IsVisible());
  EXPECT_EQ(leaf->GetParent(), Item(L"b1"));
  EXPECT_EQ(Item(L"b1")->GetManager(), &menu_->GetPaintManager());
  // The chain has ended: the observer forgets the main window, and the check entries it made
  // leave the program's map.
  EXPECT_EQ(Observer().GetMainManager(), nullptr);
  EXPECT_EQ(Observer().GetCheckStateMap(), nullptr);
  EXPECT_EQ(map_.GetSize(), 0);
}

TEST_F(MenuWndTest, RealMouseClickOnATopLevelItem) {
  OpenMenu(kMenu, 100, 100);
  const RECT pos = Item(L"a")->GetPos();
  // The middle of the item is used, in client coordinates: for a 150 x 30 item at the origin that
  // is (75, 15). Unlike Send, these messages pass through the window, which has to find the item
  // itself.
  const LPARAM point = MAKELPARAM((pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2);
  SendMessageW(menu_->GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessageW(menu_->GetHWND(), WM_LBUTTONUP, 0, point);
  PumpMessages();
  ASSERT_EQ(main_->commands.size(), 1u);
  EXPECT_STREQ(main_->commands[0].szName, L"a");
  EXPECT_STREQ(main_->commands[0].szUserData, L"data of a");
  EXPECT_FALSE(IsWindow(menu_->GetHWND()));
}

TEST_F(MenuWndTest, CommandTextsAreCutAndAnItemWithoutNameTogglesNothing) {
  const std::wstring text(2000, L'x');
  OpenMenu(L"<Window><Menu><MenuElement text=\"" + text + L"\"/></Menu></Window>", 0, 0);
  auto* menu = static_cast<CMenuUI*>(menu_->GetMenuRoot());
  // The item has no name to look it up by, so it is taken by its index.
  Send(static_cast<CMenuElementUI*>(menu->GetItemAt(0)), UIEVENT_BUTTONUP);
  PumpMessages();
  ASSERT_EQ(main_->commands.size(), 1u);
  // Of the 2000 characters 1023 arrive, followed by the terminating zero.
  EXPECT_EQ(std::wstring(main_->commands[0].szText), text.substr(0, 1023));
  EXPECT_STREQ(main_->commands[0].szName, L"");
  // Check states are stored under the item's name, so without one there is nothing to toggle and
  // the state stays 0.
  EXPECT_EQ(main_->commands[0].bChecked, 0);
}

TEST_F(MenuWndTest, CheckStatesLiveInTheMapAndTheProgramsEntriesStay) {
  MenuCheckEntry own;
  // The flag is the opposite of what the markup asks for, which shows that an existing entry wins
  // over "ischeck".
  own.bChecked = false;
  map_.Insert(L"kept", &own);
  OpenMenu(
      L"<Window><Menu><MenuElement name=\"kept\" ischeck=\"true\"/>"
      L"<MenuElement name=\"made\" ischeck=\"TRUE\" checkitem=\"true\"/>"
      L"<MenuElement ischeck=\"true\" name=\"late\"/></Menu></Window>",
      0, 0);
  // An entry of the program keeps its flag; a missing one is made.
  EXPECT_FALSE(Item(L"kept")->IsItemChecked());
  EXPECT_TRUE(Item(L"made")->IsItemChecked());
  // "ischeck" before "name" finds no name to check.
  EXPECT_FALSE(Item(L"late")->IsItemChecked());
  // The entries are "kept" and "made". Attributes are applied in the order written, so "late" had
  // no name yet and made none.
  EXPECT_EQ(map_.GetSize(), 2);
  Send(Item(L"made"), UIEVENT_BUTTONUP);
  PumpMessages();
  ASSERT_EQ(main_->commands.size(), 1u);
  // "made" started out checked, so the click turned it off.
  EXPECT_EQ(main_->commands[0].bChecked, 0);
  // The entry made for the menu went with it; the program's own is still there.
  EXPECT_EQ(map_.GetSize(), 1);
  EXPECT_EQ(map_.Find(L"kept"), &own);
}

TEST_F(MenuWndTest, EscapeOrLeftInASubMenuClosesOnlyThatSubMenu) {
  for (WPARAM key : {WPARAM{VK_ESCAPE}, WPARAM{VK_LEFT}}) {
    OpenMenu(kMenu, 100, 100);
    CMenuWnd* sub = OpenSub(L"b");
    ASSERT_NE(sub, nullptr);
    // The key is sent to the sub-menu's own window; the top-level menu never sees it and has to
    // stay open.
    SendMessageW(sub->GetHWND(), WM_KEYDOWN, key, 0);
    PumpMessages();
    EXPECT_EQ(Item(L"b")->GetSubMenuWindow(), nullptr) << key;
    EXPECT_TRUE(IsWindow(menu_->GetHWND())) << key;
    EXPECT_EQ(Observer().GetReceiverCount(), 1) << key;
    // The items of the closed sub-menu are back under the top window's manager and hidden again.
    EXPECT_EQ(Item(L"b1")->GetManager(), &menu_->GetPaintManager());
    EXPECT_FALSE(Item(L"b1")->IsVisible());
    menu_.reset();
  }
}

TEST_F(MenuWndTest, MovingOntoALeafClosesTheSubMenuOfASibling) {
  OpenMenu(kMenu, 100, 100);
  ASSERT_NE(OpenSub(L"b"), nullptr);
  ASSERT_NE(OpenSub(L"b1"), nullptr);
  // Entering "a" closes the window of "b" and, with it, the one of "b1" below, so three receivers
  // become one.
  Send(Item(L"a"), UIEVENT_MOUSEENTER);
  PumpMessages();
  EXPECT_EQ(Item(L"b")->GetSubMenuWindow(), nullptr);
  EXPECT_EQ(Observer().GetReceiverCount(), 1);
  EXPECT_EQ(static_cast<CMenuUI*>(menu_->GetMenuRoot())->GetCurSel(), 0);
  // Right on an item with sub-items opens them as the mouse does.
  Send(Item(L"c"), UIEVENT_KEYDOWN, VK_RIGHT);
  EXPECT_NE(Item(L"c")->GetSubMenuWindow(), nullptr);
}

TEST_F(MenuWndTest, FocusWithinTheChainKeepsItAndFocusElsewhereClosesIt) {
  OpenMenu(kMenu, 100, 100);
  CMenuWnd* sub = OpenSub(L"b");
  ASSERT_NE(sub, nullptr);
  // Focus passes from one window of the chain to another, so each loss of focus has to be judged
  // by who receives it.
  SetFocus(menu_->GetHWND());
  SetFocus(sub->GetHWND());
  PumpMessages();
  EXPECT_EQ(Observer().GetReceiverCount(), 2);
  // Even the window that opened the menu counts as elsewhere: giving it the focus ends the whole
  // chain.
  SetFocus(main_->GetHWND());
  PumpMessages();
  EXPECT_EQ(Observer().GetReceiverCount(), 0);
  EXPECT_FALSE(IsWindow(menu_->GetHWND()));
}

TEST_F(MenuWndTest, RightButtonAndContextMenuMessagesDoNothing) {
  OpenMenu(kMenu, 100, 100);
  const RECT pos = Item(L"a")->GetPos();
  const LPARAM point = MAKELPARAM((pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2);
  for (UINT message : {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_CONTEXTMENU}) {
    EXPECT_EQ(SendMessageW(menu_->GetHWND(), message, 0, point), 0);
  }
  // Messages are handled before the checks, so a command or a close that was merely posted would
  // show up as well.
  PumpMessages();
  EXPECT_TRUE(main_->commands.empty());
  EXPECT_TRUE(IsWindow(menu_->GetHWND()));
}

TEST_F(MenuWndTest, ClicksInsideTheMenuReachTheMainWindowsNotifiers) {
  OpenMenu(
      L"<Window><Menu><MenuElement name=\"a\"><Button name=\"button\"/></MenuElement>"
      L"</Menu></Window>",
      0, 0);
  CControlUI* button = menu_->GetPaintManager().FindControl(L"button");
  ASSERT_NE(button, nullptr);
  // The button belongs to the menu's manager, yet the main window hears of it. Clicks and value
  // changes are passed on, while "setfocus" is not. They arrive before SendNotify returns, as no
  // messages are pumped here.
  menu_->GetPaintManager().SendNotify(button, L"click");
  menu_->GetPaintManager().SendNotify(button, L"valuechanged");
  menu_->GetPaintManager().SendNotify(button, L"setfocus");
  const std::vector<std::wstring> expected = {L"click", L"valuechanged"};
  EXPECT_EQ(main_->NotificationTypes(), expected);
  EXPECT_EQ(main_->notifications[0].sender, button);
}

// Closing a window takes the windows below it first, in one go, and every item goes home.
TEST_F(MenuWndTest, ClosingTheTopWindowTakesItsSubMenusFirst) {
  OpenMenu(kMenu, 100, 100);
  ASSERT_NE(OpenSub(L"b"), nullptr);
  ASSERT_NE(OpenSub(L"b1"), nullptr);
  // The close message is sent, not posted, and nothing is pumped afterwards: all three windows
  // must be gone when the call returns.
  SendMessageW(menu_->GetHWND(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(menu_->GetHWND()));
  EXPECT_EQ(Observer().GetReceiverCount(), 0);
  EXPECT_EQ(Item(L"b1")->GetManager(), &menu_->GetPaintManager());
  EXPECT_EQ(Item(L"b11")->GetManager(), &menu_->GetPaintManager());
  EXPECT_EQ(Item(L"b11")->GetParent(), Item(L"b1"));
  EXPECT_EQ(Item(L"b1")->GetSubMenuWindow(), nullptr);
}

TEST_F(MenuWndTest, DestroyingTheMenuObjectClosesEveryWindowOfItsChain) {
  OpenMenu(kMenu, 100, 100);
  CMenuWnd* sub = OpenSub(L"b");
  ASSERT_NE(sub, nullptr);
  // The handle is copied because the window object must not be used once the chain is gone, while
  // a handle can still be asked about.
  const HWND sub_window = sub->GetHWND();
  ASSERT_NE(OpenSub(L"b1"), nullptr);
  menu_.reset();
  EXPECT_FALSE(IsWindow(sub_window));
  EXPECT_EQ(Observer().GetReceiverCount(), 0);
  EXPECT_EQ(Observer().GetMainManager(), nullptr);
}

TEST_F(MenuWndTest, DestroyingTheMainWindowClosesTheMenu) {
  OpenMenu(kMenu, 100, 100);
  ASSERT_NE(OpenSub(L"c"), nullptr);
  // Only the window is destroyed; the objects of the main window and the menu live on. The menu
  // must therefore close because its parent window goes, not through its own destructor.
  DestroyWindow(main_->GetHWND());
  EXPECT_FALSE(IsWindow(menu_->GetHWND()));
  EXPECT_EQ(Observer().GetReceiverCount(), 0);
  EXPECT_EQ(Observer().GetMainManager(), nullptr);
}

TEST_F(MenuWndTest, RemovingAnItemClosesItsSubMenu) {
  OpenMenu(kMenu, 100, 100);
  CMenuWnd* sub = OpenSub(L"b");
  ASSERT_NE(sub, nullptr);
  const HWND sub_window = sub->GetHWND();
  auto* menu = static_cast<CMenuUI*>(menu_->GetMenuRoot());
  // The removal has to take full effect within the call, since the checks follow without handling
  // messages.
  menu->GetList()->SetDelayedDestroy(false);
  ASSERT_TRUE(menu->Remove(Item(L"b")));
  EXPECT_FALSE(IsWindow(sub_window));
  EXPECT_EQ(Observer().GetReceiverCount(), 1);
}

TEST_F(MenuWndTest, MenuWithoutMainWindowOrTreeOpensSafely) {
  CMenuWnd orphan;
  // Without a main manager the menu refuses to open, and it must not have registered itself by
  // then.
  EXPECT_FALSE(orphan.Open(nullptr, kMenu, 0, 0, nullptr));
  EXPECT_EQ(Observer().GetReceiverCount(), 0);
  // Markup that builds nothing leaves an empty window that closes as any other.
  OpenMenu(L"<Menu", 10, 10);
  EXPECT_EQ(menu_->GetMenuRoot(), nullptr);
  menu_->CloseMenu(1);
  EXPECT_TRUE(menu_->IsClosing());
  PumpMessages();
  EXPECT_FALSE(IsWindow(menu_->GetHWND()));
  // A window that no longer exists is not marked closing again.
  CMenuWnd never;
  // This menu was never opened and has no window that could close.
  never.CloseMenu(1);
  EXPECT_FALSE(never.IsClosing());
}

TEST_F(MenuWndTest, ObserverBroadcastsFromTheLastReceiverToTheFirst) {
  class Recorder : public MenuReceiverImpl {
   public:
    Recorder(std::vector<int>* order, int id) : order_(order), id_(id) {}
    BOOL Receive(MenuBroadcastParam param) override {
      // Receiver and code are packed into one number: the second receiver with kMenuCloseBelow,
      // which is 2, records 2 * 10 + 2 = 22.
      order_->push_back(id_ * 10 + param.close_code);
      return 1;
    }

   private:
    std::vector<int>* order_;
    int id_;
  };
  std::vector<int> order;
  Recorder first(&order, 1);
  Recorder second(&order, 2);
  // A null receiver is ignored; it shows up neither in the broadcast nor in the iteration below.
  Observer().AddReceiver(nullptr);
  Observer().AddReceiver(&first);
  Observer().AddReceiver(&second);
  // The broadcast returns 0 although both receivers answered 1. The last one added is told first,
  // so deeper menus hear of a close before their parents.
  EXPECT_EQ(Observer().BroadcastReverse(MenuBroadcastParam{kMenuCloseBelow, nullptr}), 0);
  EXPECT_EQ(order, (std::vector<int>{22, 12}));
  // The iterator runs the other way, in the order of adding, and ends with null.
  MenuReceiverIterator it(Observer());
  EXPECT_EQ(it.Next(), &first);
  EXPECT_EQ(it.Next(), &second);
  EXPECT_EQ(it.Next(), nullptr);
  // The recorders are local while the observer is shared, so they have to leave it before this
  // test ends.
  first.DetachFromObservers();
  second.DetachFromObservers();
  Observer().RemoveReceiver(nullptr);
  EXPECT_EQ(Observer().GetReceiverCount(), 0);
}

}  // namespace
}  // namespace uifw
