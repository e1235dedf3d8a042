// Tests of the paint manager's window binding, layout on paint, painting and window settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "uiframework/control/control.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/layout/horizontal_layout.h"
#include "uiframework/layout/vertical_layout.h"
#include "uiframework/tests/window_fixture.h"

namespace uifw {
namespace {

// Drives a paint manager through a real window, 200 by 100 at screen position (100, 100), and
// checks what it lays out, paints and reports. A test attaches a root control, calls Paint, then
// reads control positions, off-screen pixels or recorded notifications. A PixelTarget selected
// into the manager's paint DC takes the place of the screen, so drawing off-screen and copying to
// the window can be checked apart. Effects that go through the message queue show only after
// PumpMessages, so the order of Paint, pump and check matters.
constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kBlue = 0xFF0000FF;
constexpr DWORD kWhite = 0xFFFFFFFF;

// A height of 0 leaves the control without a fixed height, so its parent layout or the window
// sizes it. The tests pass the result to Add or Attach and do not delete it themselves.
CControlUI* ColoredControl(DWORD color, int height = 0) {
  auto* control = new CControlUI;
  control->SetBkColor(color);
  if (height > 0) control->SetFixedHeight(height);
  return control;
}

class PaintManagerWindowTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes the test framework skip the test body, so tests can use the
  // window without checking it again.
  void SetUp() override { ASSERT_NE(window_.CreateAt(100, 100, 200, 100), nullptr); }
  void TearDown() override {
    if (IsWindow(window_.GetHWND())) DestroyWindow(window_.GetHWND());
    // Runs what is still queued, such as the deletion of a replaced root, while window_ is alive;
    // members are destroyed only after TearDown.
    PumpMessages();
  }

  // Compares whole strings, so "windowinit:" counts only entries with nothing after the colon.
  int Count(const std::wstring& notification) const {
    return static_cast<int>(
        std::count(window_.notifications.begin(), window_.notifications.end(), notification));
  }

  TestWindow window_;
};

TEST_F(PaintManagerWindowTest, WindowWithoutRootPaintsBlackAndCountsAsHandled) {
  PixelTarget screen(200, 100, kWhite);
  screen.SelectInto(window_.pm().GetPaintDC());
  // Gives the window an update region, so that the WM_PAINT passed in by hand has an area to
  // paint.
  InvalidateRect(window_.GetHWND(), nullptr, FALSE);
  // Starts at a value other than the expected 0, so the check proves that the handler wrote it.
  LRESULT result = 1;
  EXPECT_TRUE(window_.pm().MessageHandler(WM_PAINT, 0, 0, result));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(screen.At(10, 10), 0xFF000000u);
  // Without a root the black fill goes straight to the paint DC and no off-screen bitmap is made.
  EXPECT_EQ(window_.pm().GetOffscreenBitmap(), nullptr);
}

TEST_F(PaintManagerWindowTest, FirstPaintLaysOutAndPaintsTheTree) {
  auto* root = new CVerticalLayoutUI;
  root->SetBkColor(kRed);
  CControlUI* top = ColoredControl(kBlue, 30);
  root->Add(top);
  window_.Attach(root);
  PixelTarget screen(200, 100, kWhite);
  screen.SelectInto(window_.pm().GetPaintDC());

  window_.Paint();
  EXPECT_EQ(top->GetPos().bottom, 30);
  EXPECT_EQ(root->GetPos().right, 200);
  // The blue control covers rows 0 to 29, so row 5 shows it and row 50 shows the root's own
  // background.
  EXPECT_EQ(OffscreenPixel(window_.pm(), 5, 5), kBlue);
  EXPECT_EQ(OffscreenPixel(window_.pm(), 5, 50), kRed);
  // Presented by a copy into the window.
  EXPECT_EQ(screen.At(5, 5), kBlue);
  // The last pixel of the 200 by 100 area proves that the copy reaches the far corner.
  EXPECT_EQ(screen.At(199, 99), kRed);
}

TEST_F(PaintManagerWindowTest, WindowInitIsSentOnceAndWindowSizeAfterThePaint) {
  window_.Attach(new CVerticalLayoutUI);
  window_.Paint();
  EXPECT_EQ(Count(L"windowinit:"), 1);
  // The init notification arrives during the paint itself, while the size notification waits in
  // the queue until messages are pumped.
  EXPECT_EQ(Count(L"windowsize:"), 0);
  PumpMessages();
  EXPECT_EQ(Count(L"windowsize:"), 1);

  window_.Paint();  // nothing to lay out: no new notification
  PumpMessages();
  EXPECT_EQ(Count(L"windowinit:"), 1);
  EXPECT_EQ(Count(L"windowsize:"), 1);

  // SWP_NOMOVE makes the two zeros for the position meaningless; only the width changes, from 200
  // to 300, which forces a new layout.
  SetWindowPos(window_.GetHWND(), nullptr, 0, 0, 300, 100, SWP_NOMOVE | SWP_NOZORDER);
  window_.Paint();
  PumpMessages();
  EXPECT_EQ(Count(L"windowinit:"), 1);
  EXPECT_EQ(Count(L"windowsize:"), 2);
  EXPECT_EQ(window_.pm().GetRoot()->GetPos().right, 300);
}

TEST_F(PaintManagerWindowTest, OnlyTheFirstFlaggedLeafIsPlacedAgainPerPaint) {
  auto* root = new CVerticalLayoutUI;
  CControlUI* first = ColoredControl(kBlue, 20);
  CControlUI* second = ColoredControl(kBlue, 20);
  root->Add(first);
  root->Add(second);
  window_.Attach(root);
  window_.Paint();
  // Starts from a tree with no pending layout, so the flags seen later come from the two calls
  // below.
  ASSERT_FALSE(root->IsUpdateNeeded());

  first->NeedUpdate();
  second->NeedUpdate();
  window_.Paint();
  // One paint serves the first flagged control in child order and leaves the second flagged.
  EXPECT_FALSE(first->IsUpdateNeeded());
  EXPECT_TRUE(second->IsUpdateNeeded());
  // It waits for a paint that runs a layout.
  window_.Paint();
  EXPECT_TRUE(second->IsUpdateNeeded());
  // Asks for a layout of the whole tree, which also reaches the control that was left over.
  window_.pm().NeedUpdate();
  window_.Paint();
  EXPECT_FALSE(second->IsUpdateNeeded());
}

TEST_F(PaintManagerWindowTest, PresentHookKeepsTheManagerFromCopying) {
  RECT hooked = {};
  window_.custom_handler = [&hooked](UINT uMsg, WPARAM wParam, LPARAM, LRESULT* result) {
    // Returning false leaves all other messages to their normal handling.
    if (uMsg != CPaintManagerUI::PresentHookMessage) return false;
    // Copies the rectangle out during the call, because wParam only carries a pointer to it and
    // the test reads it after Paint has returned.
    hooked = *reinterpret_cast<const RECT*>(wParam);
    *result = 1;
    return true;
  };
  window_.Attach(ColoredControl(kRed));
  PixelTarget screen(200, 100, kWhite);
  screen.SelectInto(window_.pm().GetPaintDC());
  window_.Paint();
  EXPECT_EQ(hooked.right, 200);
  EXPECT_EQ(hooked.bottom, 100);
  // The hook replaces only the last step: the tree is still painted off-screen, but the screen
  // keeps its white fill.
  EXPECT_EQ(OffscreenPixel(window_.pm(), 5, 5), kRed);
  EXPECT_EQ(screen.At(5, 5), kWhite);
}

TEST_F(PaintManagerWindowTest, ShowDirtyOutlinesThePaintedRectangle) {
  window_.Attach(ColoredControl(kBlue));
  window_.pm().SetShowUpdateRect(true);
  PixelTarget screen(200, 100, kWhite);
  screen.SelectInto(window_.pm().GetPaintDC());
  window_.Paint();
  // The outline runs along the edge, so column 0 has its colour and the centre keeps the
  // control's. The mask leaves the alpha byte out of the comparison.
  EXPECT_EQ(screen.At(0, 50) & 0x00FFFFFF, 0xDC0000u);  // RGB 220,0,0
  EXPECT_EQ(screen.At(100, 50), kBlue);
}

// Writes raw pixels into the off-screen bitmap as calls that do not write alpha would leave them.
class RawPixelControl : public CControlUI {
 public:
  // Runs in the middle of the paint, when the off-screen bitmap exists, and takes the bitmap's
  // size from GDI for the index arithmetic below.
  bool DoPaint(HDC, const RECT&, CControlUI*) override {
    CPaintManagerUI* pm = GetManager();
    BITMAP info = {};
    GetObjectW(pm->GetOffscreenBitmap(), sizeof(info), &info);
    auto* bits = reinterpret_cast<DWORD*>(pm->GetOffscreenBits());
    // The rows are stored bottom-up, so row y lies at height - 1 - y. In a 200 by 100 bitmap,
    // pixel (10, 10) is in stored row 89, at index 89 * 200 + 10 = 17810.
    bits[(info.bmHeight - 1 - 10) * info.bmWidth + 10] = 0x00112233;  // colour, no alpha
    bits[(info.bmHeight - 1 - 10) * info.bmWidth + 20] = 0x00000000;  // black, no alpha
    bits[(info.bmHeight - 1 - 10) * info.bmWidth + 30] = 0x80400000;  // half-transparent red
    return true;
  }
};

TEST_F(PaintManagerWindowTest, LayeredWindowMakesColouredPixelsWithoutAlphaOpaque) {
  window_.Attach(new RawPixelControl);
  window_.pm().SetLayered(true);
  ASSERT_TRUE(window_.pm().IsLayered());
  window_.Paint();
  // Only a pixel with a colour but zero alpha is made opaque. The all-zero pixel stays fully
  // transparent and the one with alpha 0x80 keeps its value.
  EXPECT_EQ(OffscreenPixel(window_.pm(), 10, 10), 0xFF112233u);
  EXPECT_EQ(OffscreenPixel(window_.pm(), 20, 10), 0x00000000u);
  EXPECT_EQ(OffscreenPixel(window_.pm(), 30, 10), 0x80400000u);
  EXPECT_NE(GetWindowLongW(window_.GetHWND(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
}

TEST_F(PaintManagerWindowTest, LayeredImageMasksTheWindowByItsAlpha) {
  // The empty wide literal in front makes the compiler join the narrow path macro into one wide
  // string.
  CPaintManagerUI::SetResourcePath(L"" SKINSHOT_TEST_DATA_DIR);
  window_.Attach(ColoredControl(kBlue));
  window_.pm().SetLayered(true);
  // An opaque 20x20 square: the rest of the window becomes transparent.
  window_.pm().SetLayeredImage(L"file='red_square.svg' dest='0,0,20,20'");
  // The first layout of a window whose mask changed only asks for another paint.
  window_.Paint();
  EXPECT_EQ(window_.pm().GetOffscreenBits(), nullptr);
  window_.Paint();
  ASSERT_NE(window_.pm().GetOffscreenBits(), nullptr);
  EXPECT_EQ(OffscreenPixel(window_.pm(), 5, 5), kBlue);
  // Outside the square the whole pixel is zero, colour as well as alpha, although the control
  // painted blue there.
  EXPECT_EQ(OffscreenPixel(window_.pm(), 50, 50), 0u);
  // The resource path is static and shared by all managers, so it is cleared before other tests
  // run.
  CPaintManagerUI::SetResourcePath(L"");
}

TEST_F(PaintManagerWindowTest, LayeredWindowIgnoresNonClientPainting) {
  window_.Attach(new CControlUI);
  window_.pm().SetLayered(true);
  LRESULT result = 5;
  EXPECT_TRUE(window_.pm().MessageHandler(WM_NCPAINT, 0, 0, result));
  EXPECT_EQ(result, 0);
  // The answer is the reverse of wParam: TRUE when the window is being deactivated, which lets the
  // change go on, and FALSE when it is being activated.
  EXPECT_TRUE(window_.pm().MessageHandler(WM_NCACTIVATE, 0, 0, result));
  EXPECT_EQ(result, TRUE);
  EXPECT_TRUE(window_.pm().MessageHandler(WM_NCACTIVATE, 1, 0, result));
  EXPECT_EQ(result, FALSE);
}

// Needs a window with WS_CHILD, so it builds its own pair and does not use the fixture's top-level
// window. Destroying the parent also destroys the child.
TEST(PaintManagerChildTest, LayeredIsIgnoredForAChildWindow) {
  TestWindow parent;
  ASSERT_NE(parent.CreateAt(0, 0, 100, 100), nullptr);
  TestWindow child;
  ASSERT_NE(child.Create(parent.GetHWND(), L"", WS_CHILD, 0, 0, 0, 50, 50), nullptr);
  child.pm().SetLayered(true);
  EXPECT_FALSE(child.pm().IsLayered());
  DestroyWindow(parent.GetHWND());
}

TEST_F(PaintManagerWindowTest, InitSizeResizesOnlyBeforeTheRootIsAttached) {
  window_.pm().SetInitSize(300, 150);
  RECT rc;
  GetWindowRect(window_.GetHWND(), &rc);
  EXPECT_EQ(rc.left, 100);
  EXPECT_EQ(rc.right - rc.left, 300);
  EXPECT_EQ(rc.bottom - rc.top, 150);

  window_.Attach(new CControlUI);
  window_.pm().SetInitSize(50, 50);
  GetWindowRect(window_.GetHWND(), &rc);
  EXPECT_EQ(rc.right - rc.left, 300);
  // With a root attached the new size is still stored, but the window keeps its width of 300.
  EXPECT_EQ(window_.pm().GetInitSize().cx, 50);
}

// Going from 96 to 144 DPI scales by 1.5: the window from 400 by 300 to 600 by 450, the size box
// from 4 to 6, the corner from 6 to 9, the minimum width from 100 to 150 and the font from 12 to
// 18. The top-left corner stays in place.
TEST_F(PaintManagerWindowTest, DpiChangeRescalesTheWindowAndItsSettings) {
  SetWindowPos(window_.GetHWND(), nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
  window_.Attach(new CControlUI);
  window_.pm().SetSizeBox({4, 4, 4, 4});
  window_.pm().SetRoundCorner(6, 6);
  window_.pm().SetMinInfo(100, 50);
  window_.pm().AddFont(1, L"Tahoma", 12, false, false, false);
  HFONT before = window_.pm().GetFont(1);
  CPaintManagerUI::SetResourcePath(L"" SKINSHOT_TEST_DATA_DIR);
  ASSERT_NE(window_.pm().GetOrAddImage(L"magenta.jpg"), nullptr);
  // Empties the queue first, so the message found at the end must come from the DPI change.
  PumpMessages();

  window_.pm().SetDpi(144);
  RECT rc;
  GetWindowRect(window_.GetHWND(), &rc);
  EXPECT_EQ(rc.left, 100);
  EXPECT_EQ(rc.top, 100);
  EXPECT_EQ(rc.right - rc.left, 600);
  EXPECT_EQ(rc.bottom - rc.top, 450);
  EXPECT_EQ(window_.pm().GetSizeBox().left, 6);
  EXPECT_EQ(window_.pm().GetRoundCorner().cx, 9);
  EXPECT_EQ(window_.pm().GetMinInfo().cx, 150);
  // Fonts are made again at the new size.
  HFONT after = window_.pm().GetFont(1);
  LOGFONTW logfont = {};
  ASSERT_EQ(GetObjectW(after, sizeof(logfont), &logfont), static_cast<int>(sizeof(logfont)));
  // A LOGFONT height can be negative, which selects by character height, so only its size is
  // compared.
  EXPECT_EQ(std::abs(logfont.lfHeight), 18);
  EXPECT_NE(before, nullptr);
  // Images are loaded again, for the new scale, on their next use.
  EXPECT_EQ(window_.pm().GetImage(L"magenta.jpg"), nullptr);
  CPaintManagerUI::SetResourcePath(L"");
  MSG msg;
  // Equal lower and upper bounds let only this one message through the filter.
  EXPECT_TRUE(PeekMessageW(&msg, window_.GetHWND(), WM_USER + 2, WM_USER + 2, PM_REMOVE));
}

// The window would grow by half if the 1.5 scale were applied to it, as it is to a window in its
// normal state.
TEST_F(PaintManagerWindowTest, DpiChangeKeepsAMaximisedWindowsSize) {
  ShowWindow(window_.GetHWND(), SW_MAXIMIZE);
  RECT before;
  GetWindowRect(window_.GetHWND(), &before);
  window_.pm().SetDpi(144);
  RECT after;
  GetWindowRect(window_.GetHWND(), &after);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

TEST_F(PaintManagerWindowTest, ReplacedRootIsDeletedWhenTheQueueRuns) {
  bool destroyed = false;
  auto* old_root = new ProbeControl(L"old");
  old_root->destroyed = &destroyed;
  window_.Attach(old_root);
  window_.pm().AttachDialog(new ProbeControl(L"new"));
  // The old root is still alive here, although the new one is already the root and can be found by
  // name.
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(window_.pm().FindControl(L"new"), window_.pm().GetRoot());
  PumpMessages();
  EXPECT_TRUE(destroyed);
}

TEST_F(PaintManagerWindowTest, PrintClientPaintsTheRootIntoTheGivenDc) {
  window_.Attach(ColoredControl(kBlue));
  // The first paint lays the root out; without a position it would have no area to print.
  window_.Paint();
  PixelTarget printed(200, 100, kWhite);
  SendMessageW(window_.GetHWND(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(printed.dc()),
               PRF_CLIENT);
  EXPECT_EQ(printed.At(50, 50), kBlue);
}

TEST_F(PaintManagerWindowTest, NativeChildRectIsInClientCoordinates) {
  TestWindow child;
  HWND child_hwnd = child.Create(window_.GetHWND(), L"", WS_CHILD, 0, 30, 40, 20, 10);
  ASSERT_NE(child_hwnd, nullptr);
  RECT rc = window_.pm().GetNativeWindowRect(child_hwnd);
  // The parent stands at screen position (100, 100), so a result in screen coordinates would start
  // at 130. The right and bottom edges are 30 + 20 and 40 + 10.
  EXPECT_EQ(rc.left, 30);
  EXPECT_EQ(rc.top, 40);
  EXPECT_EQ(rc.right, 50);
  EXPECT_EQ(rc.bottom, 50);
  EXPECT_FALSE(window_.pm().RemoveNativeWindow(child_hwnd));  // never added
}

TEST_F(PaintManagerWindowTest, DeepTreeLaysOutPaintsAndIsFound) {
  auto* root = new CVerticalLayoutUI;
  CContainerUI* parent = root;
  // Adds 255 nested containers below the root, horizontal at odd depths and vertical at even ones.
  // Each holds a single child, so the leaf gets the full window and any point hits it.
  for (int depth = 1; depth < 256; ++depth) {
    auto* child = depth % 2 == 0 ? static_cast<CContainerUI*>(new CVerticalLayoutUI)
                                 : static_cast<CContainerUI*>(new CHorizontalLayoutUI);
    parent->Add(child);
    parent = child;
  }
  auto* leaf = new ProbeControl(L"leaf");
  leaf->SetBkColor(kBlue);
  parent->Add(leaf);
  window_.Attach(root);
  window_.Paint();
  EXPECT_EQ(window_.pm().FindControl(L"leaf"), leaf);
  EXPECT_EQ(window_.pm().FindControl(POINT{50, 50}), leaf);
  EXPECT_EQ(OffscreenPixel(window_.pm(), 50, 50), kBlue);
}

TEST_F(PaintManagerWindowTest, SubControlsAreFoundByClass) {
  auto* root = new CVerticalLayoutUI;
  root->Add(new CHorizontalLayoutUI);
  root->Add(new CControlUI);
  root->Add(new CHorizontalLayoutUI);
  window_.Attach(root);
  // A null start searches from the root. The start itself is counted: "*" gives the root and three
  // children, 4 in all, and a start at a plain control gives just that control.
  EXPECT_EQ(window_.pm().FindSubControlsByClass(nullptr, root->GetItemAt(0)->GetClass())->GetSize(),
            2);
  EXPECT_EQ(window_.pm().FindSubControlsByClass(nullptr, L"*")->GetSize(), 4);
  EXPECT_EQ(window_.pm().FindSubControlsByClass(root->GetItemAt(1), L"*")->GetSize(), 1);
}

}  // namespace
}  // namespace uifw
