// Tests of CIPAddressExUI: octets typed, clamped and stepped by keys and the wheel, sections picked
// by quarter clicks, and the painted separators, octets and highlight.
#include "uiframework/control/ip_address_ex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "uiframework/tests/control_events.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/ui_string_printer.h"

namespace uifw {
namespace {

void Key(CControlUI& box, WORD key) {
  ControlEvent event;
  event.Type = UIEVENT_KEYDOWN;
  event.chKey = key;
  box.Event(event);
}

void Keys(CControlUI& box, const std::vector<WORD>& keys) {
  for (WORD key : keys) Key(box, key);
}

void Wheel(CControlUI& box, WORD direction) {
  ControlEvent event = MouseEvent(UIEVENT_SCROLLWHEEL, POINT{0, 0});
  event.wParam = MAKEWPARAM(direction, 120);
  box.Event(event);
}

void Click(CControlUI& box, int x, int type = UIEVENT_BUTTONDOWN) {
  ControlEvent event = MouseEvent(type, POINT{x, 5});
  box.Event(event);
}

class IPAddressExTest : public ::testing::Test {
 protected:
  // 101 pixels wide from x = 10: the quarter is 25.
  IPAddressExTest() { box_.SetPos(RECT{10, 0, 111, 20}, false); }

  CIPAddressExUI box_;
};

TEST_F(IPAddressExTest, ANewBoxIsReadOnlyAndShowsFourZeros) {
  EXPECT_EQ(box_.GetText(), L"0.0.0.0");
  EXPECT_TRUE(box_.IsReadOnly());
  EXPECT_EQ(box_.GetActiveSection(), 0);
  EXPECT_STREQ(box_.GetClass(), L"IPAddressExUI");
  EXPECT_EQ(box_.GetInterface(L"IPAddress"), &box_);
  EXPECT_EQ(box_.GetInterface(L"IPADDRESS"), nullptr);
  EXPECT_EQ(box_.GetInterface(L"Edit"), &box_);
  // Attributes are the edit's; "text" changes the text only.
  box_.SetAttribute(L"text", L"1.2.3.4");
  EXPECT_EQ(box_.GetOctet(1), 0);
}

TEST_F(IPAddressExTest, ClicksPickTheSectionOfTheirQuarter) {
  struct Case {
    int offset;
    int section;
  };
  const Case cases[] = {{0, 1},  {25, 1}, {26, 2},  {50, 2}, {51, 3},
                        {75, 3}, {76, 4}, {100, 4}, {-5, 1}};
  for (const Case& c : cases) {
    Click(box_, 10 + c.offset);
    EXPECT_EQ(box_.GetActiveSection(), c.section) << c.offset;
  }
  Click(box_, 40, UIEVENT_DBLCLICK);
  EXPECT_EQ(box_.GetActiveSection(), 2);
  Click(box_, 70, UIEVENT_RBUTTONDOWN);
  EXPECT_EQ(box_.GetActiveSection(), 3);
}

TEST_F(IPAddressExTest, ThreeDigitsFillASectionAndMoveOnClampedTo255) {
  Click(box_, 10);
  Keys(box_, {'1', '9', '2'});
  EXPECT_EQ(box_.GetOctet(1), 192);
  EXPECT_EQ(box_.GetActiveSection(), 2);
  Keys(box_, {VK_NUMPAD3, VK_NUMPAD0, VK_NUMPAD0});
  EXPECT_EQ(box_.GetOctet(2), 255);
  EXPECT_EQ(box_.GetActiveSection(), 3);
  EXPECT_EQ(box_.GetLastDigit(), L'0');
  // Each digit shows at once.
  Key(box_, '7');
  EXPECT_EQ(box_.GetText(), L"192.255.7.0");
  // Right commits and moves on; in the fourth section digits keep being appended.
  Key(box_, VK_RIGHT);
  Keys(box_, {'2', '5', '6', '1'});
  EXPECT_EQ(box_.GetActiveSection(), 4);
  EXPECT_EQ(box_.GetOctet(4), 255);
  EXPECT_EQ(box_.GetText(), L"192.255.7.255");
  // Letters are no digits.
  Key(box_, 'A');
  EXPECT_EQ(box_.GetText(), L"192.255.7.255");
}

TEST_F(IPAddressExTest, ArrowsAndDotsWalkTheSectionsWithinTheirEnds) {
  struct Case {
    int start;
    WORD key;
    int section;
  };
  const Case cases[] = {
      {0, VK_RIGHT, 1}, {0, VK_OEM_PERIOD, 1}, {0, VK_DECIMAL, 1}, {0, VK_LEFT, 0},
      {1, VK_LEFT, 1},  {2, VK_LEFT, 1},       {4, VK_RIGHT, 4},   {3, VK_DECIMAL, 4},
  };
  for (const Case& c : cases) {
    CIPAddressExUI box;
    box.SetPos(RECT{0, 0, 100, 20}, false);
    for (int i = 0; i < c.start; ++i) Key(box, VK_RIGHT);
    ASSERT_EQ(box.GetActiveSection(), c.start);
    Key(box, c.key);
    EXPECT_EQ(box.GetActiveSection(), c.section) << c.start << " " << c.key;
  }
  // Left commits what was typed before it leaves.
  Click(box_, 70);
  Keys(box_, {'4', '2'});
  Key(box_, VK_LEFT);
  EXPECT_EQ(box_.GetOctet(3), 42);
  EXPECT_EQ(box_.GetActiveSection(), 2);
  Key(box_, '5');
  EXPECT_EQ(box_.GetOctet(2), 5);
}

TEST_F(IPAddressExTest, UpDownAndTheWheelStepWithinZeroTo255) {
  Click(box_, 10);
  Keys(box_, {'2', '5', '4'});
  Key(box_, VK_LEFT);
  Key(box_, VK_UP);
  EXPECT_EQ(box_.GetOctet(1), 255);
  Wheel(box_, 0);  // away from the user
  EXPECT_EQ(box_.GetOctet(1), 255);
  Wheel(box_, 1);
  EXPECT_EQ(box_.GetOctet(1), 254);
  Key(box_, VK_RIGHT);
  Key(box_, VK_DOWN);
  EXPECT_EQ(box_.GetOctet(2), 0);
  // A text changed meanwhile is written back even when nothing steps.
  box_.SetText(L"typed");
  Key(box_, VK_DOWN);
  EXPECT_EQ(box_.GetText(), L"254.0.0.0");
  // Without a section the wheel changes nothing.
  ControlEvent kill;
  kill.Type = UIEVENT_KILLFOCUS;
  box_.Event(kill);
  EXPECT_EQ(box_.GetActiveSection(), 0);
  Wheel(box_, 0);
  EXPECT_EQ(box_.GetText(), L"254.0.0.0");
}

TEST_F(IPAddressExTest, DeleteZeroesTheActiveOctetOnly) {
  Click(box_, 10);
  Keys(box_, {'1', '2', '3', '4', '5'});
  Key(box_, VK_DELETE);
  EXPECT_EQ(box_.GetText(), L"123.0.0.0");
  Click(box_, 10);
  Key(box_, VK_BACK);
  EXPECT_EQ(box_.GetText(), L"0.0.0.0");
  // With no section active only the typed digits go.
  Click(box_, 40);
  Key(box_, '8');
  ControlEvent kill;
  kill.Type = UIEVENT_KILLFOCUS;
  box_.Event(kill);
  Key(box_, VK_DELETE);
  EXPECT_EQ(box_.GetText(), L"0.8.0.0");
  // Digits with no section active are ignored.
  Key(box_, '9');
  EXPECT_EQ(box_.GetText(), L"0.8.0.0");
}

TEST_F(IPAddressExTest, ADisabledBoxIgnoresClicksKeysAndTheWheel) {
  Click(box_, 10);
  box_.SetEnabled(false);
  Click(box_, 100);
  EXPECT_EQ(box_.GetActiveSection(), 1);
  Key(box_, '9');
  Key(box_, VK_UP);
  Wheel(box_, 0);
  EXPECT_EQ(box_.GetText(), L"0.0.0.0");
  // Without the focus event's reset either.
  ControlEvent kill;
  kill.Type = UIEVENT_KILLFOCUS;
  box_.Event(kill);
  EXPECT_EQ(box_.GetActiveSection(), 1);
}

// Painting inside a window, for its fonts and default colours.
class IPAddressExPaintTest : public ::testing::Test {
 protected:
  IPAddressExPaintTest() : canvas_(220, 40) {}

  void Open(const wchar_t* attributes) {
    window_ = std::make_unique<MarkupWindow>(
        std::wstring(L"<Window><Font id=\"1\" name=\"Tahoma\" size=\"14\"/><HorizontalLayout>"
                     L"<IPAddressEx name=\"ip\" font=\"1\" width=\"200\" height=\"30\" "
                     L"bkcolor=\"#00000000\" textcolor=\"#FF000000\" ") +
        attributes + L"/></HorizontalLayout></Window>");
    ASSERT_TRUE(window_->Open(220, 40));
    window_->Layout(220, 40);
    box_ = window_->Find<CIPAddressExUI>(L"ip");
    ASSERT_NE(box_, nullptr);
  }
  void Paint() {
    canvas_.Fill(0xFFFFFFFF);
    box_->Paint(canvas_.dc(), box_->GetPos(), nullptr);
  }
  // Inked columns, grouped into runs separated by blank columns.
  std::vector<std::pair<int, int>> InkRuns() {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < canvas_.width(); ++x) {
      bool ink = false;
      for (int y = 0; y < canvas_.height() && !ink; ++y) ink = canvas_.Pixel(x, y) != 0xFFFFFFFF;
      if (!ink) continue;
      if (!runs.empty() && runs.back().second == x - 1) {
        runs.back().second = x;
      } else {
        runs.emplace_back(x, x);
      }
    }
    return runs;
  }
  int CountPixels(DWORD colour) {
    int count = 0;
    for (int y = 0; y < canvas_.height(); ++y) {
      for (int x = 0; x < canvas_.width(); ++x) count += canvas_.Pixel(x, y) == colour ? 1 : 0;
    }
    return count;
  }

  DibCanvas canvas_;
  std::unique_ptr<MarkupWindow> window_;
  CIPAddressExUI* box_ = nullptr;
};

TEST_F(IPAddressExPaintTest, ZerosWithoutASectionPaintOnlyTheThreeDots) {
  Open(L"");
  Paint();
  // The inner width is 200 - 8: quarters of 48 from x = 4.
  const std::vector<std::pair<int, int>> runs = InkRuns();
  ASSERT_EQ(runs.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(runs[i].first, 4 + 48 * (i + 1)) << i;
    EXPECT_LE(runs[i].second, 4 + 48 * (i + 1) + 4) << i;
  }
  EXPECT_EQ(CountPixels(0xFF3399FF), 0);
}

TEST_F(IPAddressExPaintTest, AClickShowsTheOctetsWithTheActiveOneHighlighted) {
  Open(L"");
  Click(*box_, 120);  // third quarter
  Paint();
  // Dots and four zeros, each zero half a quarter into its quarter.
  const std::vector<std::pair<int, int>> runs = InkRuns();
  ASSERT_GE(runs.size(), 6u);
  EXPECT_GE(runs[0].first, 4 + 24);
  // The third octet lies on the highlight; the others do not.
  const int highlighted = CountPixels(0xFF3399FF);
  EXPECT_GT(highlighted, 20);
  for (int y = 0; y < canvas_.height(); ++y) {
    for (int x = 0; x < 4 + 2 * 48 + 24; ++x) ASSERT_NE(canvas_.Pixel(x, y), 0xFF3399FFu) << x;
  }
  // Disabled, the octet is drawn but not highlighted.
  box_->SetEnabled(false);
  Paint();
  EXPECT_EQ(CountPixels(0xFF3399FF), 0);
}

TEST_F(IPAddressExPaintTest, PaddingMovesTheOctetsAndAnEmptyTextPaintsNothing) {
  Open(L"textpadding=\"40,0,0,0\"");
  Click(*box_, 10);
  Paint();
  // Inner width 160: quarters of 40 from x = 40; the first octet starts at 60.
  const std::vector<std::pair<int, int>> runs = InkRuns();
  ASSERT_FALSE(runs.empty());
  EXPECT_GE(runs[0].first, 60);
  EXPECT_LT(runs[0].first, 70);
  box_->SetText(L"");
  Paint();
  EXPECT_TRUE(InkRuns().empty());
}

}  // namespace
}  // namespace uifw
