// Tests of the scroll bar: geometry of its parts, range and position, presses, thumb drags,
// owners and painting without images.
#include "uiframework/control/scroll_bar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/control/container.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"

namespace uifw {
namespace {

// Checks a scroll bar without a real mouse or system timer: tests set range, position and
// rectangle, send control events with chosen coordinates, and read back part rectangles, scroll
// position, state bits or painted pixels. The bar's length serves as the page, so the thumb takes
// length / (range + length) of the track between the arrows. That layout decides what a press at a
// given y hits, so the event tests rest on the same numbers as the geometry table. A drag takes a
// press, a move and a timer event, in that order.
void ExpectRect(const RECT& rc, LONG left, LONG top, LONG right, LONG bottom) {
  EXPECT_EQ(rc.left, left);
  EXPECT_EQ(rc.top, top);
  EXPECT_EQ(rc.right, right);
  EXPECT_EQ(rc.bottom, bottom);
}

TEST(ScrollBarTest, NewBarIsVerticalAndSixteenWide) {
  CScrollBarUI bar;
  EXPECT_FALSE(bar.IsHorizontal());
  EXPECT_EQ(bar.GetFixedWidth(), 16);
  EXPECT_EQ(bar.GetFixedHeight(), 0);
  EXPECT_EQ(bar.GetLineSize(), 8);
  EXPECT_EQ(bar.GetScrollRange(), 0);
  EXPECT_STREQ(bar.GetClass(), L"ScrollBarUI");
  EXPECT_EQ(bar.GetInterface(L"scrollbar"), &bar);
  // The thickness moves with the direction: the width of 16 goes back to 0 and the height becomes
  // 16.
  bar.SetAttribute(L"hor", L"TRUE");
  EXPECT_EQ(bar.GetFixedWidth(), 0);
  EXPECT_EQ(bar.GetFixedHeight(), 16);
  bar.SetAttribute(L"hor", L"false");
  EXPECT_EQ(bar.GetFixedWidth(), 16);
  // A bar that already has a thickness keeps it.
  bar.SetFixedHeight(9);
  bar.SetAttribute(L"hor", L"true");
  EXPECT_EQ(bar.GetFixedHeight(), 9);
  EXPECT_EQ(bar.GetFixedWidth(), 16);
}

TEST(ScrollBarTest, PartsArePlacedByRangeAndPosition) {
  struct Case {
    const wchar_t* attributes;
    RECT pos;
    RECT button1;
    RECT button2;
    RECT thumb;
  };
  // With 200 pixels and two arrows of 16, the track is 168 long. Range 400 gives a thumb of 168 *
  // 200 / 600 = 56, which leaves 112 to travel, so position 200 of 400 starts it at 16 + 56 = 72.
  // Range 10000 would give 3 pixels, and the thumb is held at 16. Range 0 fills the track. A bar
  // 20 long is split into two arrows of 10 with no room for a thumb. Horizontal bars use the same
  // sums along x.
  const Case cases[] = {
      {L"range=\"400\"", {0, 0, 16, 200}, {0, 0, 16, 16}, {0, 184, 16, 200}, {0, 16, 16, 72}},
      {L"range=\"400\" value=\"400\"",
       {0, 0, 16, 200},
       {0, 0, 16, 16},
       {0, 184, 16, 200},
       {0, 128, 16, 184}},
      {L"range=\"400\" value=\"200\"",
       {0, 0, 16, 200},
       {0, 0, 16, 16},
       {0, 184, 16, 200},
       {0, 72, 16, 128}},
      {L"range=\"10000\"", {0, 0, 16, 200}, {0, 0, 16, 16}, {0, 184, 16, 200}, {0, 16, 16, 32}},
      {L"", {0, 0, 16, 200}, {0, 0, 16, 16}, {0, 184, 16, 200}, {0, 16, 16, 184}},
      {L"range=\"50\"", {0, 0, 16, 20}, {0, 0, 16, 10}, {0, 10, 16, 20}, {0, 0, 0, 0}},
      {L"showbutton1=\"false\"", {0, 0, 16, 200}, {0, 0, 0, 0}, {0, 184, 16, 200}, {0, 0, 16, 184}},
      {L"hor=\"true\" range=\"400\" value=\"200\"",
       {10, 5, 210, 21},
       {10, 5, 26, 21},
       {194, 5, 210, 21},
       {82, 5, 138, 21}},
      {L"hor=\"true\" showbutton2=\"false\"",
       {0, 0, 100, 16},
       {0, 0, 16, 16},
       {100, 0, 100, 0},
       {16, 0, 100, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::string(c.attributes, c.attributes + wcslen(c.attributes)));
    CScrollBarUI bar;
    bar.ApplyAttributeList(c.attributes);
    bar.SetPos(c.pos);
    ExpectRect(bar.GetButton1Rect(), c.button1.left, c.button1.top, c.button1.right,
               c.button1.bottom);
    ExpectRect(bar.GetButton2Rect(), c.button2.left, c.button2.top, c.button2.right,
               c.button2.bottom);
    ExpectRect(bar.GetThumbRect(), c.thumb.left, c.thumb.top, c.thumb.right, c.thumb.bottom);
  }
}

TEST(ScrollBarTest, RangeAndPositionAreClamped) {
  CScrollBarUI bar;
  bar.SetAttribute(L"range", L"-5");
  EXPECT_EQ(bar.GetScrollRange(), 0);
  bar.SetAttribute(L"range", L"20");
  bar.SetAttribute(L"value", L"50");
  EXPECT_EQ(bar.GetScrollPos(), 20);
  bar.SetScrollPos(-3);
  EXPECT_EQ(bar.GetScrollPos(), 0);
  // Shrinking the range below the position pulls the position down with it, from 15 to 10.
  bar.SetScrollPos(15);
  bar.SetScrollRange(10);
  EXPECT_EQ(bar.GetScrollPos(), 10);
  // A line step of zero or less is ignored and the 8 from before stays.
  bar.SetAttribute(L"linesize", L"0");
  EXPECT_EQ(bar.GetLineSize(), 8);
  bar.SetAttribute(L"linesize", L"-2");
  EXPECT_EQ(bar.GetLineSize(), 8);
  bar.SetAttribute(L"linesize", L"3");
  EXPECT_EQ(bar.GetLineSize(), 3);
}

// "value" moves the bar like a drag does, so the window hears "scroll" from it; an unchanged
// position says nothing.
TEST(ScrollBarTest, ValueAttributeSendsScroll) {
  MarkupWindow window(
      L"<Window><VerticalLayout><ScrollBar name=\"bar\" range=\"100\"/></VerticalLayout>"
      L"</Window>");
  ASSERT_TRUE(window.Open(100, 100));
  CScrollBarUI* bar = window.Find<CScrollBarUI>(L"bar");
  ASSERT_NE(bar, nullptr);
  struct Case {
    const wchar_t* value;
    int position;
    size_t scrolls;
  };
  // The cases share one bar, so each starts where the last one ended: 0 to 30, no move, then 500
  // cut to 100 and -4 raised to 0.
  const Case cases[] = {{L"30", 30, 1}, {L"30", 30, 0}, {L"500", 100, 1}, {L"-4", 0, 1}};
  for (const Case& c : cases) {
    window.notifications.clear();
    bar->SetAttribute(L"value", c.value);
    EXPECT_EQ(bar->GetScrollPos(), c.position) << c.value;
    ASSERT_EQ(window.notifications.size(), c.scrolls) << c.value;
    if (c.scrolls == 1) {
      EXPECT_EQ(window.notifications[0].type, L"scroll");
      EXPECT_EQ(window.notifications[0].sender, bar);
    }
  }
}

// A vertical bar 16 x 200 with range 400 and no owner.
class ScrollBarEventTest : public testing::Test {
 protected:
  // This gives a thumb at 16..72 and arrows at 0..16 and 184..200, the places the y values below
  // aim at.
  ScrollBarEventTest() {
    bar_.SetScrollRange(400);
    bar_.SetPos(RECT{0, 0, 16, 200});
  }

  void Send(int type, int y, WPARAM wparam = 0) {
    ControlEvent event;
    event.Type = type;
    event.ptMouse = POINT{8, y};
    event.wParam = wparam;
    bar_.Event(event);
  }

  CScrollBarUI bar_;
};

TEST_F(ScrollBarEventTest, ArrowsScrollOneLinePerPress) {
  Send(UIEVENT_BUTTONDOWN, 190);
  EXPECT_EQ(bar_.GetScrollPos(), 8);
  // Bit 0x10 is set while the arrow is held and cleared by the release.
  EXPECT_NE(bar_.GetButton2State() & 0x10, 0u);
  Send(UIEVENT_TIMER, 190, CScrollBarUI::kThumbTimerId);  // held: no repeat
  EXPECT_EQ(bar_.GetScrollPos(), 8);
  Send(UIEVENT_BUTTONUP, 190);
  EXPECT_EQ(bar_.GetButton2State() & 0x10, 0u);
  // A double click counts as a press, so a fast second click on an arrow still scrolls: y 5 is in
  // arrow 1, and 8 - 8 = 0.
  Send(UIEVENT_DBLCLICK, 5);
  EXPECT_EQ(bar_.GetScrollPos(), 0);
}

TEST_F(ScrollBarEventTest, RailPressesScrollAPage) {
  Send(UIEVENT_BUTTONDOWN, 150);  // below the thumb
  // A page is the bar's length of 200. The thumb moves to 72..128, which puts y 20 above it.
  EXPECT_EQ(bar_.GetScrollPos(), 200);
  Send(UIEVENT_BUTTONUP, 150);
  Send(UIEVENT_BUTTONDOWN, 20);  // above the thumb, now in the middle
  EXPECT_EQ(bar_.GetScrollPos(), 0);
}

TEST_F(ScrollBarEventTest, DraggingTheThumbMovesOnTheTimer) {
  Send(UIEVENT_BUTTONDOWN, 40);
  EXPECT_EQ(bar_.GetThumbState() & 0x50, 0x50u);
  Send(UIEVENT_MOUSEMOVE, 80);
  EXPECT_EQ(bar_.GetScrollPos(), 0);  // not before the tick
  Send(UIEVENT_TIMER, 80, CScrollBarUI::kThumbTimerId);
  // 40 pixels over a free track of 112 for a range of 400.
  EXPECT_EQ(bar_.GetScrollPos(), 142);
  // This is far above the press at y 40, so the position would be negative and is held at 0.
  Send(UIEVENT_MOUSEMOVE, -1000);
  Send(UIEVENT_TIMER, 0, CScrollBarUI::kThumbTimerId);
  EXPECT_EQ(bar_.GetScrollPos(), 0);
  Send(UIEVENT_BUTTONUP, 0);
  EXPECT_EQ(bar_.GetThumbState() & 0x50, 0u);
}

TEST_F(ScrollBarEventTest, HotStatesFollowTheMouse) {
  Send(UIEVENT_MOUSEENTER, 30);
  EXPECT_NE(bar_.GetThumbState() & 0x08, 0u);
  // The arrow takes its hot bit from the mouse entering the bar, though y 30 is over the thumb;
  // the thumb's bit follows the pointer.
  EXPECT_NE(bar_.GetButton1State() & 0x08, 0u);
  Send(UIEVENT_MOUSEMOVE, 150);
  EXPECT_EQ(bar_.GetThumbState() & 0x08, 0u);
  Send(UIEVENT_MOUSEMOVE, 30);
  EXPECT_NE(bar_.GetThumbState() & 0x08, 0u);
  Send(UIEVENT_MOUSELEAVE, 300);
  EXPECT_EQ(bar_.GetThumbState() & 0x08, 0u);
  EXPECT_EQ(bar_.GetButton1State() & 0x08, 0u);
}

TEST_F(ScrollBarEventTest, DisabledBarIgnoresPresses) {
  Send(UIEVENT_BUTTONDOWN, 190);
  bar_.SetEnabled(false);
  // Disabling during a press clears the arrow's state without a release.
  EXPECT_EQ(bar_.GetButton2State(), 0u);
  Send(UIEVENT_BUTTONDOWN, 190);
  EXPECT_EQ(bar_.GetScrollPos(), 8);
}

TEST(ScrollBarOwnerTest, PressesScrollTheOwner) {
  CContainerUI owner;
  owner.EnableScrollBar(true, false);
  auto* child = new CControlUI();
  owner.Add(child);
  owner.SetPos(RECT{0, 0, 100, 100});
  CScrollBarUI* bar = owner.GetVerticalScrollBar();
  bar->SetScrollRange(300);
  // The arrow at the end then covers y 84 to 100, so the press at 95 lands on it.
  bar->SetPos(RECT{84, 0, 100, 100});
  ControlEvent event;
  event.Type = UIEVENT_BUTTONDOWN;
  event.ptMouse = POINT{90, 95};
  bar->Event(event);
  // The owner's line step (8 without a window font) moved its children with the bar.
  EXPECT_EQ(owner.GetScrollPos().cy, 8);
  EXPECT_EQ(child->GetPos().top, -8);
}

TEST(ScrollBarPaintTest, PartsWithoutImagesAreOutlined) {
  DibCanvas canvas(16, 200);
  canvas.Fill(0xFFFFFFFF);
  CScrollBarUI bar;
  bar.SetScrollRange(400);
  bar.SetPos(RECT{0, 0, 16, 200});
  EXPECT_TRUE(bar.Paint(canvas.dc(), RECT{0, 0, 16, 200}, nullptr));
  const DWORD outline = 0xFF85E4FF;
  EXPECT_EQ(canvas.Pixel(0, 0), outline);  // arrow 1
  // x 1 is still outline and x 8 is not, so the frame is more than one pixel thick and the inside
  // stays unpainted.
  EXPECT_EQ(canvas.Pixel(1, 8), outline);
  EXPECT_EQ(canvas.Pixel(8, 8), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.Pixel(15, 199), outline);  // arrow 2
  EXPECT_EQ(canvas.Pixel(0, 40), outline);    // thumb 16..72
  EXPECT_EQ(canvas.Pixel(8, 40), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.Pixel(0, 100), 0xFFFFFFFFu);

  // Too short for a thumb: only the arrows are drawn.
  canvas.Fill(0xFFFFFFFF);
  bar.SetPos(RECT{0, 0, 16, 20});
  bar.Paint(canvas.dc(), RECT{0, 0, 16, 200}, nullptr);
  EXPECT_EQ(canvas.Pixel(0, 19), outline);
  // The paint rectangle still reaches y 200, yet nothing is drawn below the bar's new end at 20.
  EXPECT_EQ(canvas.Pixel(0, 100), 0xFFFFFFFFu);
}

TEST(ScrollBarPaintTest, ArrowImagesLandOnTheArrowsAtAnyScale) {
  CPaintManagerUI manager;
  manager.GetDpiScaler()->SetDPI(144);
  // At 150 percent the window reads the image's 150-percent file.
  ScopedTempFolder dir;
  std::filesystem::copy_file(std::filesystem::path(FixturePath(L"magenta.jpg")),
                             dir.path().string() + "/magenta@150.jpg");
  CPaintManagerUI::SetResourcePath(dir.path().wstring().c_str());
  const std::wstring image = L"file='magenta.jpg'";

  CScrollBarUI bar;
  bar.SetManager(&manager, nullptr, false);
  bar.SetAttribute(L"button2normalimage", image.c_str());
  bar.SetPos(RECT{10, 20, 34, 320});  // 16 wide in markup units
  // At 150 percent an arrow of 16 units is 24 pixels: 320 - 24 = 296.
  ExpectRect(bar.GetButton2Rect(), 10, 296, 34, 320);
  DibCanvas canvas(40, 330);
  canvas.Fill(0xFFFFFFFF);
  bar.Paint(canvas.dc(), RECT{0, 0, 40, 330}, nullptr);
  // The image's left half is magenta; stretched over the arrow it covers x 10 to 21.
  for (POINT p : {POINT{10, 296}, POINT{15, 308}, POINT{21, 319}}) {
    // The mask drops the low four bits of each colour channel, because JPEG does not keep colours
    // exactly.
    EXPECT_EQ(canvas.Pixel(p.x, p.y) & 0xFFF0F0F0, 0xFFF000F0u) << p.x << "," << p.y;
  }
  EXPECT_EQ(canvas.Pixel(15, 290), 0xFFFFFFFFu);  // inside the thumb's outline
  EXPECT_EQ(canvas.Pixel(15, 325), 0xFFFFFFFFu);  // below the bar
  EXPECT_EQ(canvas.Pixel(10, 20), 0xFF85E4FFu);   // arrow 1 has no image
  bar.SetManager(nullptr, nullptr, false);
  CPaintManagerUI::SetResourcePath(L"");
}

}  // namespace
}  // namespace uifw
