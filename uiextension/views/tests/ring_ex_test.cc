// The rotating ring view: its attributes, timer ticks, visibility and the turned image.
#include "uiextension/views/ringex/ring_ex.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "base/strings/sys_string_conversions.h"
#include "uiextension/views/tests/view_test_util.h"

namespace uiext {
namespace {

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
  EXPECT_FALSE(ring.manual());
  ring.SetAttribute(L"manual_control", L"true");
  EXPECT_TRUE(ring.manual());
  EXPECT_EQ(ring.GetCustomAttribute(L"angle"), nullptr);

  ring.SetAttribute(L"Angle", L"90");
  EXPECT_EQ(ring.step(), 45);
  EXPECT_STREQ(ring.GetCustomAttribute(L"Angle"), L"90");
  Tick(&ring);
  EXPECT_FLOAT_EQ(ring.angle(), 45.0f);
}

TEST(RingExTest, AnswersItsOwnNameExactly) {
  CRingExUI ring;
  EXPECT_STREQ(ring.GetClass(), L"RingEx");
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
    EXPECT_FLOAT_EQ(ring->angle(), manual ? 36.0f : 0.0f) << manual;
  }
}

// A 20 x 20 picture, red on the left half and blue on the right, as a 24-bit BMP.
std::string HalfRedHalfBlueBmp() {
  constexpr int kSide = 20;
  constexpr uint32_t kRowBytes = kSide * 3;
  constexpr uint32_t kPixelBytes = kRowBytes * kSide;
  std::string bmp;
  auto put16 = [&](uint16_t v) { bmp.append(reinterpret_cast<const char*>(&v), 2); };
  auto put32 = [&](uint32_t v) { bmp.append(reinterpret_cast<const char*>(&v), 4); };
  bmp += "BM";
  put32(54 + kPixelBytes);
  put32(0);
  put32(54);
  put32(40);
  put32(kSide);
  put32(kSide);
  put16(1);
  put16(24);
  put32(0);
  put32(kPixelBytes);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const bool red = x < kSide / 2;
      bmp += static_cast<char>(red ? 0 : 255);  // blue
      bmp += static_cast<char>(0);
      bmp += static_cast<char>(red ? 255 : 0);
    }
  }
  return bmp;
}

class RingExImageTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ring_ex_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::ofstream(std::string(pattern) + "/halves.bmp", std::ios::binary) << HalfRedHalfBlueBmp();
    uifw::CPaintManagerUI::SetResourcePath(cr_base::SysUTF8ToWide(pattern).c_str());
  }
  void TearDown() override { uifw::CPaintManagerUI::SetResourcePath(L""); }
};

TEST_F(RingExImageTest, ImageTurnsAboutTheCentre) {
  ViewTree tree;
  ASSERT_NE(tree.Build(L"<RingEx name=\"r\" bkimage=\"halves.bmp\"/>", 20, 20), nullptr);
  auto* ring = static_cast<CRingExUI*>(tree.Find(L"r"));

  const ViewPixels upright = tree.Render();
  EXPECT_EQ(upright.At(3, 10), 0xFFFF0000u);
  EXPECT_EQ(upright.At(16, 10), 0xFF0000FFu);

  for (int i = 0; i < 5; ++i) Tick(ring);
  ASSERT_FLOAT_EQ(ring->angle(), 90.0f);
  // A quarter turn clockwise brings the left half to the top.
  const ViewPixels turned = tree.Render();
  EXPECT_EQ(turned.At(10, 3), 0xFFFF0000u);
  EXPECT_EQ(turned.At(10, 16), 0xFF0000FFu);
}

}  // namespace
}  // namespace uiext
