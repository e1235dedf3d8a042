// CDragableHostUI: hit zones, drag steps and their notifications.
#include "uiextension/views/skiacontrol/draggable_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uiextension/views/skiacontrol/tests/skia_control_test_util.h"

namespace uiext {
namespace {

// Drives a 100 x 100 host, built from markup, with hand-made mouse events and checks its geometry
// and notifications. Build puts a fresh host into the tree, Send hands an event straight to it,
// and Notify records the names of the messages it sends. A drag needs a button press before the
// moves: the pressed point selects the zone, and the zone decides whether the host is resized or
// moved.
class DraggableHostTest : public testing::Test, public uifw::INotifyUI {
 protected:
  void SetUp() override {
    tree_.manager()->AddNotifier(this);
    Build(L"");
  }
  // The tree is a member and still exists here, so the fixture unregisters before the manager goes
  // away.
  void TearDown() override { tree_.manager()->RemoveNotifier(this); }

  void Build(const wchar_t* attributes) {
    host_ = static_cast<CDragableHostUI*>(tree_.Build(
        (std::wstring(L"<DragableHost width=\"100\" height=\"100\" ") + attributes + L" />")
            .c_str(),
        100, 100));
    ASSERT_NE(host_, nullptr);
  }

  void Notify(uifw::NotifyMessage& msg) override {
    if (msg.pSender == host_) notes_.push_back(msg.sType.GetData());
  }

  void Send(int type, POINT point) {
    uifw::ControlEvent event;
    event.Type = type;
    event.pSender = host_;
    event.ptMouse = point;
    host_->DoEvent(event);
  }

  SkiaTree tree_;
  CDragableHostUI* host_ = nullptr;
  std::vector<std::wstring> notes_;
};

TEST_F(DraggableHostTest, BandAlongTheEdgesGivesTheZones) {
  struct Case {
    POINT point;
    int zone;
  };
  // The band is 4 wide by default: x = 2 is on the left edge, x = 4 already inside, and x = 98
  // lies beyond 100 - 4 = 96. A point outside the host, such as x = -20, counts for the nearest
  // edge.
  const Case cases[] = {
      {{2, 50}, CDragableHostUI::kLeft},    {{50, 2}, CDragableHostUI::kTop},
      {{2, 2}, CDragableHostUI::kTopLeft},  {{98, 2}, CDragableHostUI::kTopRight},
      {{98, 50}, CDragableHostUI::kRight},  {{2, 98}, CDragableHostUI::kBottomLeft},
      {{50, 98}, CDragableHostUI::kBottom}, {{98, 98}, CDragableHostUI::kBottomRight},
      {{50, 50}, CDragableHostUI::kInside}, {{4, 50}, CDragableHostUI::kInside},
      {{-20, 50}, CDragableHostUI::kLeft},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host_->HitTest(c.point), c.zone) << c.point.x << "," << c.point.y;
  }
}

TEST_F(DraggableHostTest, BandScalesWithTheDpi) {
  tree_.manager()->GetDpiScaler()->SetDPI(192);
  EXPECT_EQ(host_->GetDragAreaSize(), 8);
  EXPECT_EQ(host_->HitTest(POINT{7, 50}), CDragableHostUI::kLeft);
  Send(uifw::UIEVENT_BUTTONDOWN, POINT{99, 50});
  Send(uifw::UIEVENT_MOUSEMOVE, POINT{109, 50});
  // At 192 DPI the 10 pixels moved are 5 units, which are added to the unscaled width of 100; the
  // getter scales the sum, giving 210.
  EXPECT_EQ(host_->GetFixedWidth(), 2 * (100 + 5));
}

TEST_F(DraggableHostTest, DraggingTheRightEdgeWidensTheHost) {
  Send(uifw::UIEVENT_BUTTONDOWN, POINT{98, 50});
  Send(uifw::UIEVENT_MOUSEMOVE, POINT{108, 50});
  EXPECT_EQ(host_->GetFixedWidth(), 110);
  EXPECT_EQ(host_->GetFixedHeight(), 100);
  EXPECT_EQ(host_->GetFixedXY().cx, 0);
  EXPECT_EQ(notes_, std::vector<std::wstring>{L"dragareachanged"});
  Send(uifw::UIEVENT_BUTTONUP, POINT{108, 50});
  EXPECT_EQ(notes_, (std::vector<std::wstring>{L"dragareachanged", L"dragend"}));
}

TEST_F(DraggableHostTest, DraggingTheInsideMovesTheHost) {
  Send(uifw::UIEVENT_BUTTONDOWN, POINT{50, 50});
  Send(uifw::UIEVENT_MOUSEMOVE, POINT{57, 45});
  EXPECT_EQ(host_->GetFixedXY().cx, 7);
  EXPECT_EQ(host_->GetFixedXY().cy, -5);
  EXPECT_EQ(host_->GetFixedWidth(), 100);
}

TEST_F(DraggableHostTest, SizeNeverGoesBelowZero) {
  Send(uifw::UIEVENT_BUTTONDOWN, POINT{2, 2});
  Send(uifw::UIEVENT_MOUSEMOVE, POINT{300, 400});
  // The left edge follows the mouse by 300 - 2 = 298, which would leave a width of 100 - 298 =
  // -198; it stops at 0, while the position still takes the full 298.
  EXPECT_EQ(host_->GetFixedWidth(), 0);
  EXPECT_EQ(host_->GetFixedHeight(), 0);
  EXPECT_EQ(host_->GetFixedXY().cx, 298);
}

TEST_F(DraggableHostTest, IdleOrDisabledHostIgnoresTheMouse) {
  // A release without a press is no drag, so it must not send "dragend".
  Send(uifw::UIEVENT_BUTTONUP, POINT{50, 50});
  Send(uifw::UIEVENT_MOUSEMOVE, POINT{60, 60});
  EXPECT_TRUE(notes_.empty());
  EXPECT_EQ(host_->GetFixedXY().cx, 0);
  EXPECT_EQ(host_->GetControlFlags(), uifw::ControlFlagSetCursor);
  host_->SetEnabled(false);
  EXPECT_EQ(host_->GetControlFlags(), 0u);
  Send(uifw::UIEVENT_BUTTONDOWN, POINT{50, 50});
  Send(uifw::UIEVENT_MOUSEMOVE, POINT{60, 60});
  EXPECT_TRUE(notes_.empty());
}

TEST_F(DraggableHostTest, DragAreaSizeIsAlsoACustomAttribute) {
  // Replaces the host made in SetUp, and host_ points to the new one.
  Build(L"drag_area_size=\"10\"");
  EXPECT_EQ(host_->GetDragAreaSize(), 10);
  EXPECT_STREQ(host_->GetCustomAttribute(L"drag_area_size"), L"10");
}

}  // namespace
}  // namespace uiext
