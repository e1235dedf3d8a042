// Tests of CClipRegion: scoped clips, nesting, rounded clips and moved viewport origins.
#include "uiframework/render/clip_region.h"

#include <gtest/gtest.h>

#include "uiframework/render/draw_engine.h"
#include "uiframework/tests/dib_canvas.h"

namespace uifw {
namespace {

// Checks clipping by painting far more than the canvas through a clip and reading single pixels
// back, so that the clip alone decides what changes colour. A CClipRegion holds its clip until it
// is destroyed, so the tests steer clips through scopes: FillThroughClip ends its clip on return,
// while clips declared in a test body last until the test ends.
constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kBlue = 0xFF0000FF;

class ClipRegionTest : public testing::Test {
 protected:
  ClipRegionTest() : canvas_(60, 60) { canvas_.Fill(kWhite); }
  // The rectangle also covers the 60 x 60 canvas under a moved origin: shifted by (20, 10) it
  // still spans -80 to 220 across and -90 to 210 down.
  void FillAll(DWORD color) { CDrawEngine::DrawColor(canvas_.dc(), {-100, -100, 200, 200}, color); }
  // Fills through a clip to `rc` that ends with the call.
  void FillThroughClip(const RECT& rc, DWORD color) {
    CClipRegion clip;
    CClipRegion::GenerateClip(canvas_.dc(), rc, clip);
    FillAll(color);
  }

  DibCanvas canvas_;
};

TEST_F(ClipRegionTest, ClipsToTheItemAndRestoresWhenDestroyed) {
  FillThroughClip({10, 10, 20, 20}, kRed);
  EXPECT_EQ(canvas_.Pixel(15, 15), kRed);
  EXPECT_EQ(canvas_.Pixel(9, 15), kWhite);
  // The right edge is exclusive: column 20 lies outside a clip from 10 to 20.
  EXPECT_EQ(canvas_.Pixel(20, 15), kWhite);
  FillAll(kBlue);
  EXPECT_EQ(canvas_.Pixel(0, 0), kBlue);
  EXPECT_EQ(canvas_.Pixel(59, 59), kBlue);
}

TEST_F(ClipRegionTest, NestedClipsNarrowAndRestoreInReverseOrder) {
  CClipRegion outer;
  CClipRegion::GenerateClip(canvas_.dc(), {0, 0, 30, 30}, outer);
  // The clips intersect: 20 to 50 within 0 to 30 leaves 20 to 30, so 25 turns red and 35 stays
  // white.
  FillThroughClip({20, 20, 50, 50}, kRed);
  EXPECT_EQ(canvas_.Pixel(25, 25), kRed);
  EXPECT_EQ(canvas_.Pixel(35, 35), kWhite);
  EXPECT_EQ(canvas_.Pixel(10, 10), kWhite);
  // The inner clip is gone but the outer one still holds, so blue reaches (10, 10) and not (35,
  // 35).
  FillAll(kBlue);
  EXPECT_EQ(canvas_.Pixel(10, 10), kBlue);
  EXPECT_EQ(canvas_.Pixel(35, 35), kWhite);
}

TEST_F(ClipRegionTest, OldClipIsUsedBetweenBeginAndEnd) {
  CClipRegion outer;
  CClipRegion::GenerateClip(canvas_.dc(), {0, 0, 40, 40}, outer);
  // Declared after the outer clip, so it is destroyed first and the clips unwind in reverse order.
  CClipRegion item;
  CClipRegion::GenerateClip(canvas_.dc(), {10, 10, 20, 20}, item);
  CClipRegion::UseOldClipBegin(canvas_.dc(), item);
  FillAll(kBlue);
  CClipRegion::UseOldClipEnd(canvas_.dc(), item);
  FillAll(kRed);
  EXPECT_EQ(canvas_.Pixel(30, 30), kBlue);
  EXPECT_EQ(canvas_.Pixel(45, 45), kWhite);
  EXPECT_EQ(canvas_.Pixel(15, 15), kRed);
}

TEST_F(ClipRegionTest, RoundClipCutsTheCorners) {
  {
    CClipRegion clip;
    // (5, 30) lies in the first rectangle but outside the second and stays white, so both limit
    // the fill; the rounding removes (10, 10) but keeps the middle of the top edge.
    CClipRegion::GenerateRoundClip(canvas_.dc(), {0, 0, 60, 60}, {10, 10, 50, 50}, 20, 20, clip);
    FillAll(kRed);
  }
  EXPECT_EQ(canvas_.Pixel(30, 30), kRed);
  EXPECT_EQ(canvas_.Pixel(30, 10), kRed);
  EXPECT_EQ(canvas_.Pixel(10, 10), kWhite);
  EXPECT_EQ(canvas_.Pixel(5, 30), kWhite);
}

TEST_F(ClipRegionTest, MovedViewportOriginStillClipsTheItemsPlace) {
  struct Case {
    bool round;
  };
  for (Case c : {Case{false}, Case{true}}) {
    canvas_.Fill(kWhite);
    POINT old = {0, 0};
    // With this origin the item's 0 to 20 square lands on columns 20 to 39 and rows 10 to 29,
    // which the pixels below probe inside and on all four sides.
    SetViewportOrgEx(canvas_.dc(), 20, 10, &old);
    if (c.round) {
      CClipRegion clip;
      CClipRegion::GenerateRoundClip(canvas_.dc(), {0, 0, 20, 20}, {0, 0, 20, 20}, 4, 4, clip);
      FillAll(kRed);
    } else {
      FillThroughClip({0, 0, 20, 20}, kRed);
    }
    SetViewportOrgEx(canvas_.dc(), old.x, old.y, nullptr);
    EXPECT_EQ(canvas_.Pixel(30, 20), kRed) << c.round;
    EXPECT_EQ(canvas_.Pixel(15, 20), kWhite) << c.round;
    EXPECT_EQ(canvas_.Pixel(30, 5), kWhite) << c.round;
    EXPECT_EQ(canvas_.Pixel(41, 20), kWhite) << c.round;
    EXPECT_EQ(canvas_.Pixel(30, 31), kWhite) << c.round;
  }
}

}  // namespace
}  // namespace uifw
