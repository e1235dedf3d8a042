// The rotating ring view: its attributes, timer ticks, visibility and the turned image.
#include "uiextension/views/ringex/ring_ex.h"

#include <gtest/gtest.h>

#include <string>

#include "uiextension/views/tests/view_test_util.h"

namespace uiext {
namespace {

// Hands a ring a timer event directly, so the tests turn it tick by tick without waiting for a
// real timer. The angle is the state they follow: ticks add the step to it, hiding may reset it,
// and the image is painted turned by it.
void Tick(CRingExUI* ring, UINT timer = CRingExUI::kRotationTimerId) {
  uifw::ControlEvent event;
  event.Type = uifw::UIEVENT_TIMER;
  event.wParam = timer;
  ring->DoEvent(event);
}

TEST(RingExTest, TicksTurnByTheStepAndStartOverAfterAFullTurn) {
  CRingExUI ring;
  for (int tick = 1; tick <= 20; ++tick) {
    Tick(&ring);
    EXPECT_FLOAT_EQ(ring.angle(), 18.0f * tick);
  }
  // Twenty steps of 18 give 360, which is kept as 360 and not folded to 0; the next tick starts
  // over and lands on 18.
  Tick(&ring);
  EXPECT_FLOAT_EQ(ring.angle(), 18.0f);
  // Other timers do not turn it.
  Tick(&ring, 7);
  EXPECT_FLOAT_EQ(ring.angle(), 18.0f);
}

TEST(RingExTest, OwnKeysAreExactAndEndThere) {
  CRingExUI ring;
  ring.SetAttribute(L"angle", L"45");
  ring.SetAttribute(L"speed", L"20");
  ring.SetAttribute(L"manual_control", L"True");
  EXPECT_EQ(ring.step(), 45);
  EXPECT_EQ(ring.interval(), 20);
  // The value is matched with its case too, so "True" leaves the ring automatic.
  EXPECT_FALSE(ring.manual());
  ring.SetAttribute(L"manual_control", L"true");
  EXPECT_TRUE(ring.manual());
  // A key the ring takes for itself is not also stored as a custom attribute.
  EXPECT_EQ(ring.GetCustomAttribute(L"angle"), nullptr);

  // In another case the key is not the ring's own: it is stored as custom and the step stays 45.
  ring.SetAttribute(L"Angle", L"90");
  EXPECT_EQ(ring.step(), 45);
  EXPECT_STREQ(ring.GetCustomAttribute(L"Angle"), L"90");
  Tick(&ring);
  EXPECT_FLOAT_EQ(ring.angle(), 45.0f);
}

TEST(RingExTest, AnswersItsOwnNameExactly) {
  CRingExUI ring;
  EXPECT_STREQ(ring.GetClass(), L"RingEx");
  // Its own name is matched exactly, while the button's name still gets an answer.
  EXPECT_EQ(ring.GetInterface(L"RingEx"), &ring);
  EXPECT_EQ(ring.GetInterface(L"ringex"), nullptr);
  EXPECT_NE(ring.GetInterface(L"Button"), nullptr);
}

TEST(RingExTest, HidingStopsAndResetsUnlessDrivenByHand) {
  for (bool manual : {false, true}) {
    ViewTree tree;
    const std::wstring markup = std::wstring(L"<RingEx name=\"r\" manual_control=\"") +
                                (manual ? L"true" : L"false") + L"\"/>";
    ASSERT_NE(tree.Build(markup.c_str(), 20, 20), nullptr);
    auto* ring = static_cast<CRingExUI*>(tree.Find(L"r"));
    Tick(ring);
    Tick(ring);
    ring->SetVisible(false);
    // Two ticks of 18 make 36, which a manual ring keeps when hidden; otherwise the angle goes
    // back to 0.
    EXPECT_FLOAT_EQ(ring->angle(), manual ? 36.0f : 0.0f) << manual;
  }
}

class RingExImageTest : public testing::Test {
 protected:
  void SetUp() override {
    // Red on the left half, blue on the right.
    folder_.Write("halves.bmp",
                  MakeBmp(20, 20, [](int x, int) { return x < 10 ? 0xFF0000u : 0x0000FFu; }));
  }

  ScopedResourceFolder folder_;
};

TEST_F(RingExImageTest, ImageTurnsAboutTheCentre) {
  ViewTree tree;
  ASSERT_NE(tree.Build(L"<RingEx name=\"r\" bkimage=\"halves.bmp\"/>", 20, 20), nullptr);
  auto* ring = static_cast<CRingExUI*>(tree.Find(L"r"));

  // The upright picture fixes which side is red before the ring is turned.
  const ViewPixels upright = tree.Render();
  EXPECT_EQ(upright.At(3, 10), 0xFFFF0000u);
  EXPECT_EQ(upright.At(16, 10), 0xFF0000FFu);

  // Five ticks of 18 degrees make the quarter turn.
  for (int i = 0; i < 5; ++i) Tick(ring);
  ASSERT_FLOAT_EQ(ring->angle(), 90.0f);
  // A quarter turn clockwise brings the left half to the top.
  const ViewPixels turned = tree.Render();
  // About the centre (10, 10), the red point (3, 10) moves to (10, 3) and the blue point (16, 10)
  // to (10, 16).
  EXPECT_EQ(turned.At(10, 3), 0xFFFF0000u);
  EXPECT_EQ(turned.At(10, 16), 0xFF0000FFu);
}

}  // namespace
}  // namespace uiext
