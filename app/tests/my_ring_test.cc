// The rotating-image control: its keys, ticks, image loading and the rotation about its centre.
#include "app/my_ring.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/tests/skinshot_test_util.h"
#include "base/strings/sys_string_conversions.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiframework/core/control_factory.h"
#include "uiframework/core/layout_builder.h"

namespace app {
namespace {

// Hands the timer event straight to DoEvent, so the tests turn the ring without a message loop or
// any waiting; one call is one rotation step.
void Tick(CMYRingUI* ring) {
  uifw::ControlEvent event;
  event.Type = uifw::UIEVENT_TIMER;
  event.wParam = CMYRingUI::kRotationTimerId;
  ring->DoEvent(event);
}

// The key is matched with its case: the later "Angle" leaves the step at 45. Eight ticks of 45
// reach 360, which stays 360 and is not wrapped to 0.
TEST(MyRingTest, AngleKeySetsTheStepAndTicksRunAFullTurn) {
  CMYRingUI ring;
  ring.SetAttribute(L"angle", L"45");
  ring.SetAttribute(L"Angle", L"10");
  ring.SetAttribute(L"speed", L"30");
  EXPECT_EQ(ring.step(), 45);
  EXPECT_EQ(ring.interval(), 30);
  for (int tick = 1; tick <= 8; ++tick) {
    Tick(&ring);
    EXPECT_FLOAT_EQ(ring.angle(), 45.0f * tick);
  }
  // The step past 360 begins a new turn, so the ninth tick gives 45 and not 405.
  Tick(&ring);
  EXPECT_FLOAT_EQ(ring.angle(), 45.0f);
  // Text that is no number sets the step to 0; the earlier 45 does not survive.
  ring.SetAttribute(L"angle", L"fast");
  EXPECT_EQ(ring.step(), 0);
}

TEST(MyRingTest, AnswersItsOwnNameExactly) {
  CMYRingUI ring;
  EXPECT_STREQ(ring.GetClass(), L"MYRing");
  EXPECT_EQ(ring.GetInterface(L"MYRing"), &ring);
  EXPECT_EQ(ring.GetInterface(L"myring"), nullptr);
  EXPECT_NE(ring.GetInterface(L"Label"), nullptr);
}

// A ring of `width` x `height` over a picture red on its left half and blue on its right.
class MyRingImageTest : public testing::Test {
 protected:
  void SetUp() override {
    // The builder can make a MYRing element only once its class is registered, so this has to come
    // before Build.
    uifw::CControlFactory::GetInstance()->RegisterControl(L"CMYRingUI", &CMYRingUI::CreateControl);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool red = x < 4;
        pixels.insert(pixels.end(), {static_cast<uint8_t>(red ? 255 : 0), 0,
                                     static_cast<uint8_t>(red ? 0 : 255), 255});
      }
    }
    WriteFile(folder_ + "/halves.png", PngFromPixels(8, 8, pixels));
    WriteFile(folder_ + "/other.png", SolidPng(8, 8, 0, 255, 0, 255));
    // The markup names its images relative to this folder. The path is static, shared by the whole
    // process, which is why TearDown clears it.
    uifw::CPaintManagerUI::SetResourcePath(cr_base::SysUTF8ToWide(folder_).c_str());
  }
  void TearDown() override { uifw::CPaintManagerUI::SetResourcePath(L""); }

  // Null when the markup builds no control. The window carries no size, so SetPos gives the ring
  // its area before it is rendered. The cast holds because MYRing is the only element inside
  // Window and so becomes the root.
  CMYRingUI* Build(const wchar_t* image, int width, int height) {
    const std::wstring markup =
        std::wstring(L"<Window><MYRing bkimage=\"") + image + L"\"/></Window>";
    uifw::CLayoutBuilder builder;
    uifw::CControlUI* root = builder.Create(markup.c_str(), nullptr, nullptr, &manager_);
    if (root == nullptr) return nullptr;
    manager_.AttachDialog(root);
    root->SetPos(RECT{0, 0, width, height}, false);
    return static_cast<CMYRingUI*>(root);
  }

  // The rendered pixel as 0xAARRGGBB.
  std::vector<DWORD> Render(int* width) {
    HBITMAP bitmap = uiext::SkiaCanvasManager::GetInstance()->RenderToBitmap(manager_.GetRoot());
    EXPECT_NE(bitmap, nullptr);
    BITMAP info = {};
    GetObjectW(bitmap, sizeof(info), &info);
    *width = info.bmWidth;
    const auto* words = static_cast<const DWORD*>(info.bmBits);
    // bmBits points into the bitmap's own memory, so the pixels are copied before DeleteObject.
    // Rows of 32-bit pixels need no padding, so width * height words cover the picture.
    std::vector<DWORD> pixels(words, words + info.bmWidth * info.bmHeight);
    DeleteObject(bitmap);
    return pixels;
  }

  const ScopedTempFolder temp_;
  // Members are initialised in the order of their declaration, so temp_ has to stay above folder_,
  // which reads it.
  const std::string folder_ = temp_.path().string();
  uifw::CPaintManagerUI manager_;
};

TEST_F(MyRingImageTest, OnePaintDrawsTheImageUprightAndScaled) {
  CMYRingUI* ring = Build(L"halves.png", 40, 20);
  ASSERT_NE(ring, nullptr);
  int width = 0;
  const std::vector<DWORD> pixels = Render(&width);
  ASSERT_EQ(width, 40);
  // The 8 columns stretch to 40, so the colours meet at column 20; columns 5 and 34 lie well clear
  // of that edge.
  EXPECT_EQ(pixels[10 * 40 + 5], 0xFFFF0000u);
  EXPECT_EQ(pixels[10 * 40 + 34], 0xFF0000FFu);
  EXPECT_TRUE(ring->HasImage());
}

TEST_F(MyRingImageTest, TurnedImageTurnsAboutTheCentre) {
  CMYRingUI* ring = Build(L"halves.png", 20, 20);
  ASSERT_NE(ring, nullptr);
  // No angle key is set, so the turn rests on the ring's default step; another default would move
  // the colours checked below.
  for (int i = 0; i < 5; ++i) Tick(ring);
  int width = 0;
  const std::vector<DWORD> pixels = Render(&width);
  // A quarter turn clockwise brings the red left half to the top.
  EXPECT_EQ(pixels[3 * 20 + 10], 0xFFFF0000u);
  EXPECT_EQ(pixels[16 * 20 + 10], 0xFF0000FFu);
}

TEST_F(MyRingImageTest, NewImageTextDropsTheLoadedBitmap) {
  CMYRingUI* ring = Build(L"halves.png", 20, 20);
  ASSERT_NE(ring, nullptr);
  int width = 0;
  Render(&width);
  ASSERT_TRUE(ring->HasImage());
  // Setting the same text again keeps the loaded bitmap. A different text drops it at once, and
  // the new file is loaded by the next paint.
  ring->SetBkImage(L"halves.png");
  EXPECT_TRUE(ring->HasImage());
  ring->SetBkImage(L"other.png");
  EXPECT_FALSE(ring->HasImage());
  const std::vector<DWORD> pixels = Render(&width);
  EXPECT_EQ(pixels[10 * 20 + 10], 0xFF00FF00u);
}

TEST_F(MyRingImageTest, MissingImageDrawsNothing) {
  CMYRingUI* ring = Build(L"missing.png", 20, 20);
  ASSERT_NE(ring, nullptr);
  int width = 0;
  const std::vector<DWORD> pixels = Render(&width);
  EXPECT_FALSE(ring->HasImage());
  for (DWORD p : pixels) ASSERT_EQ(p >> 24, 0u);
}

}  // namespace
}  // namespace app
