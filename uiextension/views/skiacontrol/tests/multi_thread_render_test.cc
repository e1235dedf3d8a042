// Tests of the render pool: tile split, tiled drawing against a single-thread draw.
#include "uiextension/views/skiacontrol/multi_thread_render.h"

#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <vector>

#include "SkRRect.h"
#include "uiextension/views/skiacontrol/canvas_over_bitmap.h"
#include "uiextension/views/skiacontrol/dib_bitmap.h"
#include "uiextension/views/skiacontrol/observable_util.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiextension/views/skiacontrol/tests/pixel_probe.h"
#include "uiextension/views/skiacontrol/tests/skia_window_fixture.h"
#include "uiframework/control/container.h"

namespace uiext {
namespace {

// Compares pictures drawn in tiles by several threads with the same picture drawn by one call. A
// rectangle is split into tiles, the calling canvas draws the first and the worker canvases the
// others, all into one bitmap unless a test separates them. The fixture prepares both sides with
// equal matrix and clip, so a differing pixel points to the tiling. Further tests cover absent
// workers, a pool that was shut down, and windows, whose worker canvases live as long as the root
// control.
TEST(MultiThreadRenderTest, SplitRectRoundsAndClamps) {
  struct Case {
    SkRect rect;
    int columns;
    int rows;
    std::vector<SkRect> tiles;
  };
  // Tiles come row by row, left to right. Inner edges are rounded to whole pixels and the last
  // tile takes the rest: 301 in two columns splits at 150.5, rounded to 151, which leaves 150.
  // Zero columns give no tiles.
  const Case cases[] = {
      {SkRect::MakeWH(300, 100),
       2,
       2,
       {SkRect::MakeLTRB(0, 0, 150, 50), SkRect::MakeLTRB(150, 0, 300, 50),
        SkRect::MakeLTRB(0, 50, 150, 100), SkRect::MakeLTRB(150, 50, 300, 100)}},
      {SkRect::MakeWH(301, 100),
       2,
       2,
       {SkRect::MakeLTRB(0, 0, 151, 50), SkRect::MakeLTRB(151, 0, 301, 50),
        SkRect::MakeLTRB(0, 50, 151, 100), SkRect::MakeLTRB(151, 50, 301, 100)}},
      {SkRect::MakeLTRB(10, 20, 40, 23),
       3,
       1,
       {SkRect::MakeLTRB(10, 20, 20, 23), SkRect::MakeLTRB(20, 20, 30, 23),
        SkRect::MakeLTRB(30, 20, 40, 23)}},
      {SkRect::MakeWH(10, 10), 0, 2, {}},
  };
  for (const Case& c : cases) {
    const std::vector<SkRect> tiles = MultiThreadRender::SplitRect(c.rect, c.columns, c.rows);
    ASSERT_EQ(tiles.size(), c.tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(tiles[i], c.tiles[i]);
    }
  }
}

// The callback belongs to the shared object, not to a single reference, so it runs when the last
// holder lets go, whichever that is.
TEST(MultiThreadRenderTest, CompletionRunsOnceWithTheLastReference) {
  int runs = 0;
  auto done = std::make_shared<AutoComplte>([&runs] { ++runs; });
  auto copy = done;
  done.reset();
  EXPECT_EQ(runs, 0);
  copy.reset();
  EXPECT_EQ(runs, 1);
}

// Two pictures of the same draw: one tiled over the pool's workers, one drawn whole, on
// canvases with the same flip, translation and rounded clip.
class TiledDrawTest : public testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  TiledDrawTest() : image_(160, 120), tiled_(kWidth, kHeight), single_(kWidth, kHeight) {
    // Every pixel of the image is different, so a misplaced tile shows; the channels change by
    // one a pixel, so that sampling a scaled image a fraction of a pixel apart changes little.
    for (int y = 0; y < 120; ++y) {
      for (int x = 0; x < 160; ++x) {
        // x stays below 160 and y below 120, so each fits its byte, and red and green alone
        // identify a pixel.
        SetPixelAt(image_.GetBits(), 160, x, y,
                   0xFF000000u | (static_cast<DWORD>(x) << 16) | (static_cast<DWORD>(y) << 8) |
                       static_cast<DWORD>((x + y) & 0xFF));
      }
    }
  }

  // A canvas as a window has it (rows bottom-up), moved and clipped to a rounded rectangle.
  std::unique_ptr<SkCanvas> PreparedCanvas(const DibBitmap& target, SkScalar scale) {
    std::unique_ptr<SkCanvas> canvas(CreateCanvasOverBitmap(target.bitmap()));
    // Later calls apply first to a point: it is scaled, moved by (5, 7) and then flipped by y ->
    // 240 - y. At scale 1 the local origin lands at (5, 233), and local y = 220 at row 13.
    canvas->translate(0, kHeight);
    canvas->scale(1, -1);
    canvas->translate(5, 7);
    SkRRect round;
    round.setRectXY(SkRect::MakeLTRB(0, 0, 300, 220), 40, 40);
    // Set before the final scale, so the clip keeps its 300 x 220 size whatever scale is passed.
    canvas->clipRRect(round, SkRegion::kIntersect_Op, true);
    canvas->scale(scale, scale);
    return canvas;
  }

  // Plain canvases without matrix or clip: PaintTiles has to carry the caller's state over to
  // them. Three workers and the calling canvas make four tiles.
  std::vector<std::shared_ptr<SkCanvas>> Workers(const DibBitmap& target) {
    std::vector<std::shared_ptr<SkCanvas>> workers;
    for (int i = 0; i < 3; ++i) {
      workers.emplace_back(CreateCanvasOverBitmap(target.bitmap()));
    }
    return workers;
  }

  // Tiles of a scaled draw sample the image, and cover the anti-aliased clip edge, at positions
  // that may differ by rounding from the single draw's; tolerance allows for that.
  void ExpectSamePictures(int tolerance = 0) {
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const DWORD a = PixelAt(tiled_.GetBits(), kWidth, x, y);
        const DWORD b = PixelAt(single_.GetBits(), kWidth, x, y);
        for (int shift : {0, 8, 16, 24}) {
          if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) {
            // Counts pixels, not channels; the break leaves the channel loop after the first
            // difference.
            ++differing;
            break;
          }
        }
      }
    }
    EXPECT_EQ(differing, 0);
  }

  DibBitmap image_;
  DibBitmap tiled_;
  DibBitmap single_;
  SkPaint paint_;
};

TEST_F(TiledDrawTest, TilesMatchASingleDraw) {
  struct Case {
    SkRect src;
    SkRect dst;
    int tolerance;
  };
  // The second case is one to one as well, since both rectangles are 143 x 105, but starts at an
  // offset in the image. The fourth doubles 140 x 100 to 280 x 200, and the last stretches
  // unevenly, by 1.875 across and about 1.83 down.
  const Case cases[] = {
      {SkRect::MakeWH(160, 120), SkRect::MakeLTRB(20, 10, 180, 130), 0},  // one to one
      {SkRect::MakeLTRB(7, 5, 150, 110), SkRect::MakeLTRB(3, 4, 146, 109), 0},
      {SkRect::MakeWH(160, 120), SkRect::MakeLTRB(0, 0, 320, 240), 4},  // doubled
      {SkRect::MakeLTRB(10, 10, 150, 110), SkRect::MakeLTRB(3, 4, 283, 204), 4},
      {SkRect::MakeWH(160, 120), SkRect::MakeLTRB(0, 0, 300, 220), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dst.width() << " x " << c.dst.height());
    // Made anew for each case, so no matrix or clip is left over from the previous one.
    std::unique_ptr<SkCanvas> tiled = PreparedCanvas(tiled_, 1);
    std::unique_ptr<SkCanvas> single = PreparedCanvas(single_, 1);
    std::vector<std::shared_ptr<SkCanvas>> workers = Workers(tiled_);
    MultiThreadRender::GetInstance()->PaintTiles(tiled.get(), workers, image_.bitmap(), c.src,
                                                 c.dst, paint_);
    single->drawBitmapRect(image_.bitmap(), c.src, c.dst, &paint_,
                           SkCanvas::kFast_SrcRectConstraint);
    ExpectSamePictures(c.tolerance);
    // The calling canvas outside the rounded clip stays untouched.
    EXPECT_EQ(PixelAt(tiled_.GetBits(), kWidth, 6, kHeight - 8), 0u);
    for (const auto& worker : workers) {
      // A fresh canvas has a save count of 1. A higher count or a leftover matrix would shift or
      // clip the next picture drawn with the same worker.
      EXPECT_EQ(worker->getSaveCount(), 1);
      EXPECT_TRUE(worker->getTotalMatrix().isIdentity());
    }
    // The next case draws into the same memory, where old pixels would show around a smaller
    // picture and through the blended clip edge.
    memset(tiled_.GetBits(), 0, static_cast<size_t>(kWidth) * kHeight * 4);
    memset(single_.GetBits(), 0, static_cast<size_t>(kWidth) * kHeight * 4);
  }
}

TEST_F(TiledDrawTest, WorkersDrawTilesOneToThree) {
  // Each worker draws into pixels of its own here, so every tile shows who drew it.
  DibBitmap worker_pixels[3] = {{kWidth, kHeight}, {kWidth, kHeight}, {kWidth, kHeight}};
  std::vector<std::shared_ptr<SkCanvas>> workers;
  for (const DibBitmap& pixels : worker_pixels) {
    workers.emplace_back(CreateCanvasOverBitmap(pixels.bitmap()));
  }
  // No matrix or clip here, so a pixel of the image and its place in the target have the same
  // coordinates.
  std::unique_ptr<SkCanvas> canvas(CreateCanvasOverBitmap(tiled_.bitmap()));
  MultiThreadRender::GetInstance()->PaintTiles(canvas.get(), workers, image_.bitmap(),
                                               SkRect::MakeWH(160, 120), SkRect::MakeWH(160, 120),
                                               paint_);
  struct Probe {
    int x;
    int y;
    int tile;
  };
  // One probe near each corner of the picture, in tile order: top left, top right, bottom left,
  // bottom right.
  const Probe probes[] = {{10, 10, 0}, {150, 10, 1}, {10, 110, 2}, {150, 110, 3}};
  for (const Probe& probe : probes) {
    SCOPED_TRACE(probe.tile);
    const DWORD expected = PixelAt(image_.GetBits(), 160, probe.x, probe.y);
    for (int tile = 0; tile < 4; ++tile) {
      // Tile 0 is the calling canvas's own, so worker n draws tile n + 1 and its pixels are at
      // index tile - 1. The zeros expected elsewhere show that no other canvas drew over the
      // probed spot.
      const void* bits = tile == 0 ? tiled_.GetBits() : worker_pixels[tile - 1].GetBits();
      EXPECT_EQ(PixelAt(bits, kWidth, probe.x, probe.y), tile == probe.tile ? expected : 0u);
    }
  }
}

TEST_F(TiledDrawTest, EdgesOffWholePixelsAreDrawnWhole) {
  // At scale 1.3 the 201 x 151 target covers 261.3 x 196.3 pixels. Blending along seams between
  // whole pixels would differ from a single draw, so the pictures must match here without
  // tolerance.
  std::unique_ptr<SkCanvas> tiled = PreparedCanvas(tiled_, 1.3f);
  std::unique_ptr<SkCanvas> single = PreparedCanvas(single_, 1.3f);
  const SkRect src = SkRect::MakeWH(160, 120);
  const SkRect dst = SkRect::MakeLTRB(0, 0, 201, 151);
  MultiThreadRender::GetInstance()->PaintTiles(tiled.get(), Workers(tiled_), image_.bitmap(), src,
                                               dst, paint_);
  single->drawBitmapRect(image_.bitmap(), src, dst, &paint_, SkCanvas::kFast_SrcRectConstraint);
  ExpectSamePictures();
}

TEST_F(TiledDrawTest, MissingWorkersAndAStoppedPoolLeaveNoTileOut) {
  const SkRect src = SkRect::MakeWH(160, 120);
  const SkRect dst = SkRect::MakeLTRB(0, 0, 160, 120);
  std::unique_ptr<SkCanvas> single = PreparedCanvas(single_, 1);
  // Drawn once and compared twice, which is why only the tiled bitmap is cleared between the two
  // halves.
  single->drawBitmapRect(image_.bitmap(), src, dst, &paint_, SkCanvas::kFast_SrcRectConstraint);

  std::vector<std::shared_ptr<SkCanvas>> workers = Workers(tiled_);
  // Worker 1 would draw tile 2; its part of the picture has to appear all the same.
  workers[1].reset();
  {
    std::unique_ptr<SkCanvas> tiled = PreparedCanvas(tiled_, 1);
    MultiThreadRender::GetInstance()->PaintTiles(tiled.get(), workers, image_.bitmap(), src, dst,
                                                 paint_);
    ExpectSamePictures();
  }
  memset(tiled_.GetBits(), 0, static_cast<size_t>(kWidth) * kHeight * 4);
  // After a shutdown the next draw gets a new pool.
  MultiThreadRender::GetInstance()->Shutdown();
  std::unique_ptr<SkCanvas> tiled = PreparedCanvas(tiled_, 1);
  MultiThreadRender::GetInstance()->PaintTiles(tiled.get(), Workers(tiled_), image_.bitmap(), src,
                                               dst, paint_);
  ExpectSamePictures();
}

TEST_F(TiledDrawTest, WindowWithoutPixelsIsDrawnByTheCaller) {
  // A paint manager without a window has no offscreen pixels for worker canvases to draw on, so
  // the picture must come entirely from the canvas passed in.
  uifw::CPaintManagerUI pm;
  const SkRect src = SkRect::MakeWH(160, 120);
  const SkRect dst = SkRect::MakeLTRB(0, 0, 160, 120);
  std::unique_ptr<SkCanvas> tiled = PreparedCanvas(tiled_, 1);
  std::unique_ptr<SkCanvas> single = PreparedCanvas(single_, 1);
  MultiThreadRender::GetInstance()->MultiPaintImage(tiled.get(), image_.bitmap(), src, dst, paint_,
                                                    &pm);
  single->drawBitmapRect(image_.bitmap(), src, dst, &paint_, SkCanvas::kFast_SrcRectConstraint);
  ExpectSamePictures();
  EXPECT_EQ(MultiThreadRender::GetInstance()->GetWorkerCanvas(0, &pm), nullptr);
  EXPECT_EQ(MultiThreadRender::GetInstance()->GetWorkerCanvas(7, &pm), nullptr);
}

TEST_F(TiledDrawTest, WindowTilesLandInTheOffscreenPixels) {
  // Not deleted here: the root goes away after it is detached from the window below.
  auto* root = new uifw::CContainerUI();
  SkiaTestWindow window;
  ASSERT_TRUE(window.Open(200, 160, root));
  // The window needs offscreen pixels before a canvas over them can be had, so it is painted
  // first.
  window.Paint();
  uifw::CPaintManagerUI& pm = window.pm();
  SkCanvas* canvas = SkiaCanvasManager::GetInstance()->GetCanvas(&pm);
  ASSERT_NE(canvas, nullptr);
  MultiThreadRender* render = MultiThreadRender::GetInstance();
  // Source and target are both 160 x 120, so image pixel (x, y) must land at (20 + x, 30 + y).
  render->MultiPaintImage(canvas, image_.bitmap(), SkRect::MakeWH(160, 120),
                          SkRect::MakeLTRB(20, 30, 180, 150), paint_, &pm);
  struct Probe {
    int x;
    int y;
  };
  // The four outermost pixels show that no edge is cut off or shifted; the fifth lies inside the
  // picture.
  const Probe probes[] = {{0, 0}, {159, 0}, {0, 119}, {159, 119}, {100, 70}};
  for (const Probe& probe : probes) {
    SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
    EXPECT_EQ(window.OffscreenPixel(20 + probe.x, 30 + probe.y),
              PixelAt(image_.GetBits(), 160, probe.x, probe.y));
  }
  SkCanvas* worker = render->GetWorkerCanvas(2, &pm);
  ASSERT_NE(worker, nullptr);
  // A second request returns the same canvas while the window's pixels are unchanged.
  EXPECT_EQ(render->GetWorkerCanvas(2, &pm), worker);

  // The root's destruction drops the worker canvases; a window without root gets none.
  bool root_gone = false;
  // The assignment sets the flag and also yields true as the callback's result. The flag is
  // captured by reference and so has to outlive the root.
  root->OnDestroy += CDelegateCallback([&root_gone](LPVOID) { return root_gone = true; });
  pm.AttachDialog(nullptr);
  // Detaching does not destroy the root at once, so messages are pumped until its destruction is
  // reported; asking for the worker canvas earlier would test nothing.
  ASSERT_TRUE(PumpUntil([&root_gone] { return root_gone; }));
  EXPECT_EQ(render->GetWorkerCanvas(2, &pm), nullptr);
  window.Close();
}

}  // namespace
}  // namespace uiext
