// Tests of the horizontal layout: column widths, heights, padding, alignment, floats, scroll
// bars and the drag separator.
#include "uiframework/layout/horizontal_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "uiframework/control/scroll_bar.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/expect_rect.h"

namespace uifw {
namespace {

// Places children in a CHorizontalLayoutUI and compares their rectangles with values worked out by
// hand. The row rules are run from a table of cases, each giving attribute lists, a position and
// the expected rectangles, through one shared checker. Further tests cover scaling by DPI and the
// scroll bars, whose space changes the room left for children. The separator tests feed mouse
// events straight to the layout, where a press on the strip must come before moves can resize it
// and a release ends the drag.
struct LayoutCase {
  const wchar_t* name;
  const wchar_t* layout;
  std::vector<const wchar_t*> children;
  RECT pos;
  std::vector<RECT> expected;
};

// Builds the layout with its children, places it and compares every child's position.
void CheckLayout(const LayoutCase& c) {
  CHorizontalLayoutUI layout;
  layout.ApplyAttributeList(c.layout);
  std::vector<CControlUI*> children;
  for (const wchar_t* attributes : c.children) {
    // The layout takes the child over with Add, and the test never deletes it. The pointers kept
    // here are for reading positions while the layout lives.
    children.push_back(new CControlUI());
    children.back()->ApplyAttributeList(attributes);
    layout.Add(children.back());
  }
  // Positions are assigned here, so all children and attributes must be in place first.
  layout.SetPos(c.pos);
  for (size_t i = 0; i < c.expected.size(); ++i) {
    const RECT& got = children[i]->GetPos();
    const RECT& want = c.expected[i];
    EXPECT_TRUE(got.left == want.left && got.top == want.top && got.right == want.right &&
                got.bottom == want.bottom)
        << c.name << " child " << i << ": got " << got.left << "," << got.top << "," << got.right
        << "," << got.bottom << " want " << want.left << "," << want.top << "," << want.right << ","
        << want.bottom;
  }
}

// Children without a width share what fixed widths and gaps leave. In the rounding case 301 - 100
// - 20 = 181, so one gets 90 and the last 91. Centred widths total 220 with their gaps, and half
// of the spare 80 puts the first at 40. A maximum of 80 on the first of three gives 80, 100 and
// then 120 to the last; on the last child itself the 20 stays empty.
TEST(HorizontalLayoutTest, PlacesChildrenInARow) {
  // In the inset case the box from 100 to 200 shrinks to 105..193 by 106..192. The first child
  // adds its own padding and spans 106 to 126; the second starts at 126 + 3 + 10 = 139. Vertical
  // centring gives (100 - 30) / 2 = 35 whatever the padding, while bottom alignment ends at 100 -
  // 5 = 95.
  const LayoutCase cases[] = {
      {L"fixed and shared widths",
       L"childpadding=\"10\"",
       {L"width=\"100\"", L"", L""},
       {0, 0, 300, 50},
       {{0, 0, 100, 50}, {110, 0, 200, 50}, {210, 0, 300, 50}}},
      {L"the last shared child takes the rounding rest",
       L"childpadding=\"10\"",
       {L"width=\"100\"", L"", L""},
       {0, 0, 301, 50},
       {{0, 0, 100, 50}, {110, 0, 200, 50}, {210, 0, 301, 50}}},
      {L"centred fixed widths",
       L"childpadding=\"10\" childalign=\"center\"",
       {L"width=\"100\"", L"width=\"50\"", L"width=\"50\""},
       {0, 0, 300, 50},
       {{40, 0, 140, 50}, {150, 0, 200, 50}, {210, 0, 260, 50}}},
      {L"right-aligned fixed widths",
       L"childalign=\"right\"",
       {L"width=\"100\"", L"width=\"50\""},
       {0, 0, 300, 50},
       {{150, 0, 250, 50}, {250, 0, 300, 50}}},
      {L"alignment is ignored while a child shares the rest",
       L"childalign=\"center\"",
       {L"width=\"100\"", L""},
       {0, 0, 300, 50},
       {{0, 0, 100, 50}, {100, 0, 300, 50}}},
      {L"a maximum width gives up room that stays empty",
       L"",
       {L"", L"", L"maxwidth=\"80\""},
       {0, 0, 300, 50},
       {{0, 0, 100, 50}, {100, 0, 200, 50}, {200, 0, 280, 50}}},
      {L"the last shared child takes what a maximum gave up",
       L"",
       {L"maxwidth=\"80\"", L"", L""},
       {0, 0, 300, 50},
       {{0, 0, 80, 50}, {80, 0, 180, 50}, {180, 0, 300, 50}}},
      {L"minimum widths raise fixed and shared widths",
       L"",
       {L"width=\"10\" minwidth=\"30\"", L"minwidth=\"500\""},
       {0, 0, 300, 50},
       {{0, 0, 30, 50}, {30, 0, 530, 50}}},
      {L"padding and inset",
       L"inset=\"5,6,7,8\"",
       {L"padding=\"1,2,3,4\" width=\"20\"", L"padding=\"10,0,0,0\""},
       {100, 100, 200, 200},
       {{106, 108, 126, 188}, {139, 106, 193, 192}}},
      {L"fixed and maximum heights",
       L"",
       {L"height=\"20\"", L"maxheight=\"30\"", L"height=\"500\""},
       {0, 0, 300, 100},
       {{0, 0, 100, 20}, {100, 0, 200, 30}, {200, 0, 300, 100}}},
      {L"vertical centre ignores the vertical padding",
       L"childvalign=\"vcenter\"",
       {L"height=\"30\" padding=\"0,10,0,20\""},
       {0, 0, 100, 100},
       {{0, 35, 100, 65}}},
      {L"bottom alignment keeps the bottom padding",
       L"childvalign=\"bottom\"",
       {L"height=\"30\" padding=\"0,0,0,5\""},
       {0, 0, 100, 100},
       {{0, 65, 100, 95}}},
      {L"a float child takes no room",
       L"",
       {L"", L"float=\"true\" pos=\"5,5,25,15\"", L""},
       {10, 10, 210, 60},
       {{10, 10, 110, 60}, {15, 15, 35, 25}, {110, 10, 210, 60}}},
      {L"hidden children take no room",
       L"childpadding=\"4\"",
       {L"visible=\"false\"", L"width=\"10\"", L""},
       {0, 0, 100, 10},
       {{0, 0, 0, 0}, {0, 0, 10, 10}, {14, 0, 100, 10}}},
  };
  // In the float case the child's pos is relative to the layout, so 5,5 in a layout at 10,10
  // becomes 15,15, and the other two split the 200 pixels evenly. A hidden child keeps an empty
  // rectangle and adds no gap, so the next one starts at 0.
  for (const LayoutCase& c : cases) CheckLayout(c);
}

TEST(HorizontalLayoutTest, SizesScaleWithTheWindowDpi) {
  CPaintManagerUI manager;
  // 144 DPI is 150 percent of 96, so the gap of 10 becomes 15, the inset of 2 becomes 3 and the
  // width of 100 becomes 150.
  manager.GetDpiScaler()->SetDPI(144);
  CHorizontalLayoutUI layout;
  layout.SetManager(&manager, nullptr, false);
  layout.ApplyAttributeList(L"childpadding=\"10\" inset=\"2,2,2,2\"");
  auto* fixed = new CControlUI();
  fixed->SetFixedWidth(100);
  auto* shared = new CControlUI();
  layout.Add(fixed);
  layout.Add(shared);
  layout.SetPos(RECT{0, 0, 400, 50});
  const RECT& a = fixed->GetPos();
  const RECT& b = shared->GetPos();
  EXPECT_EQ(a.left, 3);
  EXPECT_EQ(a.right, 153);
  // 153 + 15 = 168 is the left edge, and the shared child then runs to 400 - 3 = 397.
  EXPECT_EQ(b.left, 168);
  EXPECT_EQ(b.right, 397);
  EXPECT_EQ(b.bottom, 47);
  // The children are removed and the layout is detached while the manager still exists.
  layout.RemoveAll();
  layout.SetManager(nullptr, nullptr, false);
}

TEST(HorizontalLayoutTest, OverflowBecomesTheHorizontalBarRange) {
  CHorizontalLayoutUI layout;
  layout.EnableScrollBar(false, true);
  auto* wide = new CControlUI();
  wide->SetFixedWidth(400);
  layout.Add(wide);
  layout.SetPos(RECT{0, 0, 300, 100});
  CScrollBarUI* bar = layout.GetHorizontalScrollBar();
  EXPECT_TRUE(bar->IsVisible());
  // The range is the overflow, 400 - 300 = 100. The bar takes the bottom 16 pixels, which cuts the
  // child's height from 100 to 84.
  EXPECT_EQ(bar->GetScrollRange(), 100);
  EXPECT_EQ(wide->GetPos().right, 400);
  EXPECT_EQ(wide->GetPos().bottom, 84);
  EXPECT_EQ(bar->GetPos().top, 84);

  layout.SetScrollPos(SIZE{60, 0});
  EXPECT_EQ(wide->GetPos().left, -60);
  // Placing the layout again at the same rectangle must keep the scroll offset.
  layout.SetPos(RECT{0, 0, 300, 100});
  EXPECT_EQ(wide->GetPos().left, -60);

  // Without children the bar is hidden again.
  layout.RemoveAll();
  layout.SetPos(RECT{0, 0, 300, 100});
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_EQ(bar->GetScrollRange(), 0);
}

TEST(HorizontalLayoutTest, BarsThatNeedEachOtherSettle) {
  // Content of 233 x 54 in 246 x 69: it fits without bars and overflows both ways with them.
  CHorizontalLayoutUI layout;
  // The width is 57 + 8 + 168 = 233 in 253 - 3 - 4 = 246, and the height 54 in 74 - 1 - 4 = 69.
  // Bars of 16 pixels would leave 230 x 53, too small both ways, so each bar alone would seem to
  // justify the other.
  layout.ApplyAttributeList(
      L"childpadding=\"8\" inset=\"3,1,4,4\" vscrollbar=\"true\" hscrollbar=\"true\"");
  auto* shared = new CControlUI();
  shared->ApplyAttributeList(L"height=\"54\" minwidth=\"57\"");
  auto* fixed = new CControlUI();
  fixed->SetFixedWidth(168);
  layout.Add(shared);
  layout.Add(fixed);
  // A narrow layout scrolled far to the right, then widened.
  layout.SetPos(RECT{0, 0, 109, 396});
  layout.SetScrollPos(SIZE{188, 108});
  layout.SetPos(RECT{0, 0, 253, 74});
  CScrollBarUI* hbar = layout.GetHorizontalScrollBar();
  CScrollBarUI* vbar = layout.GetVerticalScrollBar();
  // The bars left over from the narrow layout make it overflow both ways, so both ranges are
  // set; the next pass without them finds that everything fits and hides both.
  EXPECT_FALSE(hbar->IsVisible());
  EXPECT_FALSE(vbar->IsVisible());
  EXPECT_EQ(hbar->GetScrollRange(), 0);
  EXPECT_EQ(vbar->GetScrollRange(), 0);
  // 246 - 168 - 8 = 70 pixels for the shared child, from the inset's left edge.
  ExpectRect(shared->GetPos(), 3, 1, 73, 55);
  // The gap puts this child at 73 + 8 = 81 and its width ends it at 249. Having no height of its
  // own, it fills down to 74 - 4 = 70.
  ExpectRect(fixed->GetPos(), 81, 1, 249, 70);
}

TEST(HorizontalLayoutTest, IdentityAndAttributes) {
  CHorizontalLayoutUI layout;
  EXPECT_STREQ(layout.GetClass(), L"HorizontalLayoutUI");
  EXPECT_EQ(layout.GetInterface(L"horizontallayout"), &layout);
  EXPECT_EQ(layout.GetInterface(L"Container"), &layout);
  EXPECT_EQ(layout.GetInterface(L"VerticalLayout"), nullptr);
  // The cursor flag needs both a separator width other than 0 and an enabled layout, as the steps
  // below show one at a time.
  EXPECT_EQ(layout.GetControlFlags(), 0u);
  layout.SetAttribute(L"SEPWIDTH", L"-4");
  layout.SetAttribute(L"sepimm", L"true");
  EXPECT_EQ(layout.GetSepWidth(), -4);
  EXPECT_TRUE(layout.IsSepImmMode());
  EXPECT_EQ(layout.GetControlFlags(), ControlFlagSetCursor);
  layout.SetEnabled(false);
  EXPECT_EQ(layout.GetControlFlags(), 0u);
}

// The layout is 100 wide with a 4-pixel separator, so the strip lies at 96 to 100 and dragging may
// take the width from 50 to 150. No manager is attached, so nothing is scaled.
class SeparatorTest : public testing::Test {
 protected:
  SeparatorTest() {
    layout_.SetSepWidth(4);
    layout_.SetAttribute(L"width", L"100");
    layout_.SetAttribute(L"minwidth", L"50");
    layout_.SetAttribute(L"maxwidth", L"150");
    layout_.SetPos(RECT{0, 0, 100, 40});
  }

  // Only the type and the mouse point matter to the drag. The y of 20 is halfway down the 40-pixel
  // layout, so x alone decides whether the strip is hit.
  void Send(int type, int x) {
    ControlEvent event;
    event.Type = type;
    event.ptMouse = POINT{x, 20};
    layout_.Event(event);
  }

  CHorizontalLayoutUI layout_;
};

TEST_F(SeparatorTest, ThumbSitsAtTheSeparatorEdge) {
  const RECT right = layout_.GetThumbRect();
  EXPECT_EQ(right.left, 96);
  EXPECT_EQ(right.right, 100);
  // The sign picks the edge: a positive width puts the strip on the right, a negative one on the
  // left with its absolute size.
  layout_.SetSepWidth(-6);
  const RECT left = layout_.GetThumbRect();
  EXPECT_EQ(left.left, 0);
  EXPECT_EQ(left.right, 6);
}

TEST_F(SeparatorTest, DraggingResizesWithinTheLimits) {
  Send(UIEVENT_BUTTONDOWN, 50);  // not on the separator
  EXPECT_EQ(layout_.GetSepButtonState(), 0u);
  Send(UIEVENT_BUTTONDOWN, 98);
  EXPECT_EQ(layout_.GetSepButtonState(), 0x40u);
  // The width changes by the distance from the last mouse point: 118 - 98 = 20, so 100 becomes
  // 120.
  Send(UIEVENT_MOUSEMOVE, 118);
  EXPECT_EQ(layout_.GetFixedWidth(), 120);
  EXPECT_EQ(layout_.GetThumbRect(true).right, 120);
  EXPECT_EQ(layout_.GetPos().right, 100);  // not immediate: only the preview moved
  // The step of 80 would give 200, which is cut to the maximum of 150.
  Send(UIEVENT_MOUSEMOVE, 198);            // beyond the maximum
  EXPECT_EQ(layout_.GetFixedWidth(), 150);
  Send(UIEVENT_MOUSEMOVE, 250);  // already at the maximum: ignored
  EXPECT_EQ(layout_.GetFixedWidth(), 150);
  Send(UIEVENT_MOUSEMOVE, 200);  // right of the dragged edge while moving left: ignored
  EXPECT_EQ(layout_.GetFixedWidth(), 150);
  // Ignored moves still update the last mouse point. From 200 to 140 is -60, and 150 - 60 = 90;
  // measured from 198 the result would have been 92.
  Send(UIEVENT_MOUSEMOVE, 140);
  EXPECT_EQ(layout_.GetFixedWidth(), 90);
  // 90 - 140 is below zero, so the minimum of 50 applies.
  Send(UIEVENT_MOUSEMOVE, 0);
  EXPECT_EQ(layout_.GetFixedWidth(), 50);
  // Outside immediate mode, the release is what turns the dragged width into the layout's
  // position.
  Send(UIEVENT_BUTTONUP, 0);
  EXPECT_EQ(layout_.GetSepButtonState(), 0u);
  EXPECT_EQ(layout_.GetPos().right, 50);
}

TEST_F(SeparatorTest, ImmediateModeMovesThePositionWhileDragging) {
  layout_.SetSepImmMode(true);
  Send(UIEVENT_BUTTONDOWN, 97);
  // The move of 10 pixels shows in the position at once, before any release.
  Send(UIEVENT_MOUSEMOVE, 107);
  EXPECT_EQ(layout_.GetPos().right, 110);
  Send(UIEVENT_BUTTONUP, 107);
}

TEST(SeparatorDpiTest, DraggedWidthIsStoredInMarkupUnits) {
  CPaintManagerUI manager;
  manager.GetDpiScaler()->SetDPI(144);
  CHorizontalLayoutUI layout;
  layout.SetManager(&manager, nullptr, false);
  layout.SetSepWidth(4);
  layout.SetFixedWidth(100);
  // The width reads back scaled as 150, so the strip sits at the right edge of 150 and the press
  // at 148 hits it. The move to 178 then adds 30.
  layout.SetPos(RECT{0, 0, layout.GetFixedWidth(), 40});
  ControlEvent event;
  event.Type = UIEVENT_BUTTONDOWN;
  event.ptMouse = POINT{148, 20};
  layout.Event(event);
  event.Type = UIEVENT_MOUSEMOVE;
  event.ptMouse = POINT{178, 20};
  layout.Event(event);
  // 180 pixels at 150 percent are stored as 120 and read back as 180.
  EXPECT_EQ(layout.GetFixedWidth(), 180);
  event.Type = UIEVENT_BUTTONUP;
  layout.Event(event);
  EXPECT_EQ(layout.GetPos().right, 180);
  layout.SetManager(nullptr, nullptr, false);
}

TEST_F(SeparatorTest, PreviewIsPaintedWhileDragging) {
  DibCanvas canvas(200, 40);
  canvas.Fill(0xFFFFFFFF);
  // Without a drag there is no preview, so this pass leaves the canvas white.
  layout_.DoPostPaint(canvas.dc(), RECT{0, 0, 200, 40});
  EXPECT_EQ(canvas.Pixel(98, 20), 0xFFFFFFFFu);
  Send(UIEVENT_BUTTONDOWN, 98);
  // Moving by 30 puts the preview strip at 126 to 130, so 128 lies inside it. The separator's old
  // place at 98 is left unpainted.
  Send(UIEVENT_MOUSEMOVE, 128);
  layout_.DoPostPaint(canvas.dc(), RECT{0, 0, 200, 40});
  // Black at alpha 170 over white leaves 85 of 255.
  EXPECT_EQ(canvas.Pixel(128, 20), 0xFF555555u);
  EXPECT_EQ(canvas.Pixel(98, 20), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace uifw
