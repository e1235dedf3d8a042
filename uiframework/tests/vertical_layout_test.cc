// Tests of the vertical layout: row heights, widths, padding, alignment, estimates, scroll
// bars and the drag separator.
#include "uiframework/layout/vertical_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "uiframework/control/scroll_bar.h"
#include "uiframework/layout/horizontal_layout.h"
#include "uiframework/tests/dib_canvas.h"

namespace uifw {
namespace {

// Lays out small control trees with SetPos and compares the resulting rectangles with ones worked
// out by hand. Most setups go through attribute strings, as markup would supply them, and children
// are added before the SetPos call that places them. Further tests follow what a child is offered
// when measured, how scrolling shifts it, which pixels a nested tree paints, and how mouse events
// on the separator change the height. Right and bottom edges are exclusive throughout.
void ExpectRect(const RECT& rc, LONG left, LONG top, LONG right, LONG bottom) {
  EXPECT_EQ(rc.left, left);
  EXPECT_EQ(rc.top, top);
  EXPECT_EQ(rc.right, right);
  EXPECT_EQ(rc.bottom, bottom);
}

// A control that sizes itself like a label with automatic width, and records what it was offered.
class EstimatingControl : public CControlUI {
 public:
  explicit EstimatingControl(SIZE estimate) : estimate_(estimate) {}
  SIZE EstimateSize(SIZE available) override {
    // Both measuring and placing call this, so the list shows the order and the space offered each
    // time. The answer stays the same whatever is offered.
    offered.push_back(available);
    return estimate_;
  }
  std::vector<SIZE> offered;

 private:
  SIZE estimate_;
};

// One table row: attributes for the layout and for each child, the layout's rectangle, and the
// expected child rectangles in the order the children are added.
struct LayoutCase {
  const wchar_t* name;
  const wchar_t* layout;
  std::vector<const wchar_t*> children;
  RECT pos;
  std::vector<RECT> expected;
};

TEST(VerticalLayoutTest, PlacesChildrenInAColumn) {
  // Shared rows split what is left: (100 - 10) / 2 = 45 each. With the inset, the first child
  // starts at 2 + 6 = 8, ends at 28, and its bottom padding of 8 puts the next at 36. Centring
  // places the 20 + 10 + 30 = 60 high column at (100 - 60) / 2 = 20, and bottom alignment at 40.
  // Right alignment ends at 100 - 5 = 95. A minimum width of 300 wins over the layout's 100.
  const LayoutCase cases[] = {
      {L"shared heights",
       L"childpadding=\"10\"",
       {L"", L""},
       {0, 0, 80, 100},
       {{0, 0, 80, 45}, {0, 55, 80, 100}}},
      {L"fixed and shared heights with padding",
       L"inset=\"1,2,3,4\"",
       {L"height=\"20\" padding=\"5,6,7,8\"", L""},
       {0, 0, 100, 100},
       {{6, 8, 90, 28}, {1, 36, 97, 96}}},
      {L"vertical centre without shared rows",
       L"childpadding=\"10\" childvalign=\"vcenter\"",
       {L"height=\"20\"", L"height=\"30\""},
       {0, 0, 50, 100},
       {{0, 20, 50, 40}, {0, 50, 50, 80}}},
      {L"bottom without shared rows",
       L"childpadding=\"10\" childvalign=\"bottom\"",
       {L"height=\"20\"", L"height=\"30\""},
       {0, 0, 50, 100},
       {{0, 40, 50, 60}, {0, 70, 50, 100}}},
      {L"horizontal centre ignores the side padding",
       L"childalign=\"center\"",
       {L"width=\"40\" height=\"10\" padding=\"30,0,0,0\""},
       {0, 0, 100, 50},
       {{30, 0, 70, 10}}},
      {L"right alignment keeps the right padding",
       L"childalign=\"right\"",
       {L"width=\"40\" height=\"10\" padding=\"0,0,5,0\""},
       {0, 0, 100, 50},
       {{55, 0, 95, 10}}},
      {L"maximum and minimum widths",
       L"",
       {L"maxwidth=\"30\" height=\"10\"", L"minwidth=\"300\" height=\"10\""},
       {0, 0, 100, 50},
       {{0, 0, 30, 10}, {0, 10, 300, 20}}},
  };
  for (const LayoutCase& c : cases) {
    CVerticalLayoutUI layout;
    layout.ApplyAttributeList(c.layout);
    std::vector<CControlUI*> children;
    for (const wchar_t* attributes : c.children) {
      children.push_back(new CControlUI());
      children.back()->ApplyAttributeList(attributes);
      layout.Add(children.back());
    }
    layout.SetPos(c.pos);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      // The wide name is narrowed character by character, which works because the names are plain
      // ASCII.
      SCOPED_TRACE(testing::Message()
                   << std::string(c.name, c.name + wcslen(c.name)) << " child " << i);
      ExpectRect(children[i]->GetPos(), c.expected[i].left, c.expected[i].top, c.expected[i].right,
                 c.expected[i].bottom);
    }
  }
}

TEST(VerticalLayoutTest, AnEstimatedWidthIsKept) {
  CVerticalLayoutUI layout;
  layout.SetInset(RECT{0, 0, 0, 0});
  // An estimated height of 0 leaves the row shared, so the three children get 90 / 3 = 30 each.
  auto* label = new EstimatingControl(SIZE{40, 0});
  auto* wide = new EstimatingControl(SIZE{400, 0});
  auto* plain = new CControlUI();
  label->SetPadding(RECT{2, 0, 3, 0});
  for (CControlUI* child :
       {static_cast<CControlUI*>(label), static_cast<CControlUI*>(wide), plain}) {
    layout.Add(child);
  }
  layout.SetPos(RECT{0, 0, 100, 90});
  // Left padding 2 plus the estimated 40 gives 42. The right padding does not shrink the width, as
  // there is room to spare.
  ExpectRect(label->GetPos(), 2, 0, 42, 30);
  ExpectRect(wide->GetPos(), 0, 30, 100, 60);  // no wider than the layout
  ExpectRect(plain->GetPos(), 0, 60, 100, 90);
  // Measured with the width less the side padding, then placed with the height left.
  ASSERT_EQ(label->offered.size(), 2u);
  // 100 less the side padding of 2 and 3.
  EXPECT_EQ(label->offered[0].cx, 95);
  EXPECT_EQ(label->offered[0].cy, 90);
  // The second call for this child comes after the first row has used 30 of the 90.
  EXPECT_EQ(wide->offered[1].cy, 60);
}

TEST(VerticalLayoutTest, ColumnTooTallScrollsWithTheBar) {
  CVerticalLayoutUI layout;
  layout.EnableScrollBar(true, false);
  auto* tall = new CControlUI();
  tall->SetFixedHeight(300);
  layout.Add(tall);
  layout.SetPos(RECT{0, 0, 100, 100});
  CScrollBarUI* bar = layout.GetVerticalScrollBar();
  EXPECT_TRUE(bar->IsVisible());
  // 300 of content in 100 of height leaves 200 to scroll. The visible bar takes 16 of the width,
  // hence the child's right edge at 84.
  EXPECT_EQ(bar->GetScrollRange(), 200);
  ExpectRect(tall->GetPos(), 0, 0, 84, 300);
  // 500 is past the range and is clamped to 200, which moves the child up by that much.
  layout.SetScrollPos(SIZE{0, 500});
  EXPECT_EQ(bar->GetScrollPos(), 200);
  ExpectRect(tall->GetPos(), 0, -200, 84, 100);
  // Laying out again must keep the scroll offset rather than return the child to the top.
  layout.SetPos(RECT{0, 0, 100, 100});
  ExpectRect(tall->GetPos(), 0, -200, 84, 100);
}

TEST(VerticalLayoutTest, PaintsANestedTree) {
  CVerticalLayoutUI root;
  root.ApplyAttributeList(L"bkcolor=\"#FFFFFFFF\" inset=\"2,2,2,2\" childpadding=\"2\"");
  auto* row = new CHorizontalLayoutUI();
  row->ApplyAttributeList(L"height=\"10\" childpadding=\"2\"");
  auto* red = new CControlUI();
  red->SetBkColor(0xFFFF0000);
  auto* green = new CControlUI();
  green->SetBkColor(0xFF00FF00);
  row->Add(red);
  row->Add(green);
  auto* blue = new CControlUI();
  blue->SetBkColor(0xFF0000FF);
  blue->SetAttribute(L"bordercolor", L"#FF000000");
  blue->SetAttribute(L"bordersize", L"1");
  root.Add(row);
  root.Add(blue);
  root.SetPos(RECT{0, 0, 24, 24});

  DibCanvas canvas(24, 24);
  // Clearing to 0 makes an unpainted pixel differ from each expected colour, white included.
  canvas.Fill(0);
  EXPECT_TRUE(root.Paint(canvas.dc(), RECT{0, 0, 24, 24}, nullptr));
  // Row 2..12: red 2..11, gap, green 13..22; blue 14..22 below with a black outline.
  const struct {
    int x, y;
    DWORD color;
  } probes[] = {
      {0, 0, 0xFFFFFFFF},   {2, 2, 0xFFFF0000},   {10, 11, 0xFFFF0000}, {11, 5, 0xFFFFFFFF},
      {12, 5, 0xFFFFFFFF},  {13, 2, 0xFF00FF00},  {21, 11, 0xFF00FF00}, {22, 5, 0xFFFFFFFF},
      {5, 12, 0xFFFFFFFF},  {5, 13, 0xFFFFFFFF},  {2, 14, 0xFF000000},  {3, 15, 0xFF0000FF},
      {20, 20, 0xFF0000FF}, {21, 21, 0xFF000000}, {23, 23, 0xFFFFFFFF},
  };
  for (const auto& probe : probes) {
    EXPECT_EQ(canvas.Pixel(probe.x, probe.y), probe.color) << probe.x << "," << probe.y;
  }
}

TEST(VerticalLayoutTest, IdentityAndSeparator) {
  CVerticalLayoutUI layout;
  EXPECT_STREQ(layout.GetClass(), L"VerticalLayoutUI");
  // The interface name is matched without regard to case and lacks the "UI" ending of the class
  // name.
  EXPECT_EQ(layout.GetInterface(L"VERTICALLAYOUT"), &layout);
  EXPECT_EQ(layout.GetInterface(L"HorizontalLayout"), nullptr);
  // A negative height puts the separator at the top edge, 10 to 14. A positive one puts it at the
  // bottom, so 6 gives 104 to 110.
  layout.SetAttribute(L"sepheight", L"-4");
  layout.SetPos(RECT{10, 10, 60, 110});
  ExpectRect(layout.GetThumbRect(), 10, 10, 60, 14);
  layout.SetSepHeight(500);  // clamped inside the layout
  ExpectRect(layout.GetThumbRect(), 10, 10, 60, 110);
  layout.SetSepHeight(6);
  ExpectRect(layout.GetThumbRect(), 10, 104, 60, 110);

  ControlEvent event;
  event.Type = UIEVENT_BUTTONDOWN;
  // y = 107 lies within the separator's 104 to 110, so the press starts a drag. Moving 20 down
  // turns the height of 100 into 120, and the bottom edge ends at 130.
  event.ptMouse = POINT{30, 107};
  layout.Event(event);
  EXPECT_EQ(layout.GetSepButtonState(), 0x40u);
  event.Type = UIEVENT_MOUSEMOVE;
  event.ptMouse = POINT{30, 127};
  layout.Event(event);
  EXPECT_EQ(layout.GetFixedHeight(), 120);
  event.Type = UIEVENT_BUTTONUP;
  layout.Event(event);
  ExpectRect(layout.GetPos(), 10, 10, 60, 130);
}

}  // namespace
}  // namespace uifw
