// SkCanvas: save counting, clips, fills, strokes, bitmaps and nine-grids on real pixel buffers.
#include "SkCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "skia_test_util.h"

namespace {

using sk_test::Pixel;
using sk_test::PixelCanvas;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;

// Shared by the tests below; antialiasing is off unless asked for, so edges on whole pixels can be
// compared as exact words.
SkPaint Fill(SkColor color, bool aa = false) {
  SkPaint paint;
  paint.setColor(color);
  paint.setAntiAlias(aa);
  return paint;
}

TEST(SkCanvasSaveTest, CountsLikeSkia) {
  PixelCanvas pc(4, 4);
  SkCanvas& canvas = pc.canvas();
  EXPECT_EQ(canvas.getSaveCount(), 1);
  // save() returns the count from before the call, which is the value restoreToCount() needs to
  // undo it.
  EXPECT_EQ(canvas.save(), 1);
  EXPECT_EQ(canvas.save(), 2);
  EXPECT_EQ(canvas.getSaveCount(), 3);
  canvas.restore();
  EXPECT_EQ(canvas.getSaveCount(), 2);
  // A target below 1 is held at 1, because the base level cannot be popped.
  canvas.restoreToCount(0);
  EXPECT_EQ(canvas.getSaveCount(), 1);
  // Restoring at the first level does nothing and leaves the canvas usable.
  canvas.restore();
  canvas.restore();
  EXPECT_EQ(canvas.getSaveCount(), 1);
  canvas.drawRect(SkRect::MakeWH(4, 4), Fill(kRed));
  EXPECT_EQ(pc.word(2, 2), kRed);
}

TEST(SkCanvasSaveTest, RestoreBringsBackMatrixAndClip) {
  PixelCanvas pc(20, 20);
  SkCanvas& canvas = pc.canvas();
  int count = canvas.save();
  canvas.clipRect(SkRect::MakeWH(5, 5));
  canvas.translate(10, 0);
  canvas.restoreToCount(count);
  EXPECT_TRUE(canvas.getTotalMatrix().isIdentity());
  canvas.drawRect(SkRect::MakeWH(20, 20), Fill(kRed));
  // Each pixel catches a different leftover: a surviving clip would leave (15, 15) empty, and a
  // surviving translation would leave (0, 0) empty.
  EXPECT_EQ(pc.word(15, 15), kRed);
  EXPECT_EQ(pc.word(0, 0), kRed);
}

TEST(SkCanvasFillTest, IntegerAlignedFillsAreExact) {
  struct Case {
    SkColor color;
    bool aa;
    uint32_t expected;
  };
  // The expected words are premultiplied: red 255 at alpha 0x80 is stored as 0x80, hence
  // 0x80800000.
  const Case cases[] = {
      {kRed, false, kRed},
      {kRed, true, kRed},
      {0xFF123456, true, 0xFF123456},
      {0x80FF0000, false, 0x80800000},
  };
  for (const Case& c : cases) {
    PixelCanvas pc(10, 10);
    pc.canvas().drawRect(SkRect::MakeLTRB(2, 3, 7, 8), Fill(c.color, c.aa));
    Pixel in = pc.at(4, 5);
    EXPECT_NEAR(in.a, c.expected >> 24, 1) << std::hex << c.color;
    EXPECT_NEAR(in.r, (c.expected >> 16) & 0xFF, 1) << std::hex << c.color;
    // The right and bottom edges are exclusive, so 2..7 by 3..8 fills columns 2 to 6 and rows 3 to
    // 7. The first and last filled pixels must match, and the neighbours checked next must stay
    // empty.
    EXPECT_EQ(pc.word(2, 3), pc.word(6, 7));
    EXPECT_EQ(pc.word(1, 3), 0u);
    EXPECT_EQ(pc.word(7, 7), 0u);
    EXPECT_EQ(pc.word(6, 8), 0u);
  }
}

TEST(SkCanvasFillTest, PaintAlphaKeepsItsLowEightBits) {
  SkPaint paint = Fill(kRed);
  // Bits above the low eight are dropped, not clamped: 0x180 becomes 0x80 rather than 0xFF.
  paint.setAlpha(0x180);
  EXPECT_EQ(paint.getAlpha(), 0x80u);
  EXPECT_EQ(paint.getColor(), 0x80FF0000u);
  PixelCanvas pc(4, 4);
  pc.canvas().drawRect(SkRect::MakeWH(4, 4), paint);
  EXPECT_NEAR(pc.at(1, 1).a, 128, 1);
  EXPECT_NEAR(pc.at(1, 1).r, 128, 1);
  EXPECT_EQ(pc.at(1, 1).g, 0);
}

TEST(SkCanvasFillTest, AntiAliasedEdgeIsPartial) {
  PixelCanvas pc(10, 10);
  pc.canvas().drawRect(SkRect::MakeLTRB(2.5f, 2, 8, 8), Fill(kRed, true));
  // The edge at 2.5 covers half of column 2, so its alpha is about 128.
  EXPECT_NEAR(pc.at(2, 4).a, 128, 2);
  EXPECT_EQ(pc.word(3, 4), kRed);
  PixelCanvas aliased(10, 10);
  aliased.canvas().drawRect(SkRect::MakeLTRB(2.5f, 2, 8, 8), Fill(kRed, false));
  // The centre of pixel 2 falls exactly on the edge at 2.5. Either full or no coverage is
  // accepted, but nothing between.
  int a = aliased.at(2, 4).a;
  EXPECT_TRUE(a == 0 || a == 255) << a;
}

TEST(SkCanvasFillTest, StrokeAndFillCoverTheirUnionOnce) {
  PixelCanvas pc(20, 20);
  // The half-transparent colour shows double drawing: a fill and a stroke laid over each other
  // would reach an alpha of about 192 where they overlap.
  SkPaint paint = Fill(0x80FF0000);
  paint.setStyle(SkPaint::kStrokeAndFill_Style);
  paint.setStrokeWidth(4);
  pc.canvas().drawRect(SkRect::MakeLTRB(5, 5, 15, 15), paint);
  // Inside both the fill and the stroke band, and in the stroke band outside the fill.
  EXPECT_NEAR(pc.at(6, 10).a, 128, 1);
  EXPECT_NEAR(pc.at(4, 10).a, 128, 1);
  EXPECT_EQ(pc.at(2, 10).a, 0);
}

TEST(SkCanvasStrokeTest, HairlineIsOneDevicePixelUnderAnyScale) {
  for (SkScalar scale : {1.0f, 3.0f, 0.5f}) {
    PixelCanvas pc(30, 30);
    SkCanvas& canvas = pc.canvas();
    canvas.scale(scale, scale);
    SkPaint paint = Fill(kBlue);
    // Width 0 selects a hairline, whose thickness does not follow the matrix.
    paint.setStrokeWidth(0);
    // Dividing by the scale cancels it, so the line runs from 2 to 28 at y = 10.5 in device pixels
    // each time, through the middle of row 10.
    canvas.drawLine(2 / scale, 10.5f / scale, 28 / scale, 10.5f / scale, paint);
    EXPECT_EQ(pc.word(15, 10), kBlue) << scale;
    EXPECT_EQ(pc.word(15, 9), 0u) << scale;
    EXPECT_EQ(pc.word(15, 11), 0u) << scale;
  }
}

TEST(SkCanvasStrokeTest, StrokeWidthScalesWithMatrix) {
  PixelCanvas pc(40, 40);
  SkPaint paint = Fill(kBlue);
  paint.setStyle(SkPaint::kStroke_Style);
  paint.setStrokeWidth(2);
  pc.canvas().scale(2, 2);
  pc.canvas().drawRect(SkRect::MakeLTRB(5, 5, 15, 15), paint);
  // The edge at x = 10 device pixels is 4 pixels wide: 8 .. 12.
  EXPECT_EQ(pc.word(8, 20), kBlue);
  EXPECT_EQ(pc.word(11, 20), kBlue);
  EXPECT_EQ(pc.word(7, 20), 0u);
  EXPECT_EQ(pc.word(12, 20), 0u);
  // The centre of the rectangle stays empty, since the style strokes without filling.
  EXPECT_EQ(pc.word(20, 20), 0u);
}

TEST(SkCanvasClipTest, ClearModeEmptiesOnlyTheClip) {
  PixelCanvas pc(10, 10, kBlue);
  SkCanvas& canvas = pc.canvas();
  canvas.clipRect(SkRect::MakeLTRB(2, 2, 6, 6));
  // Clear mode writes zero whatever the colour is, so the clip is what protects the blue around
  // it.
  canvas.drawColor(0, SkXfermode::kClear_Mode);
  EXPECT_EQ(pc.word(3, 3), 0u);
  EXPECT_EQ(pc.word(1, 1), kBlue);
  EXPECT_EQ(pc.word(6, 6), kBlue);
}

TEST(SkCanvasClipTest, DifferenceKeepsOutsideOfShape) {
  PixelCanvas pc(40, 40);
  SkCanvas& canvas = pc.canvas();
  // Difference removes the shape from the clip and keeps the rest, so the two calls cut two holes:
  // pixels 10 to 29 on each axis, and a disc in the top-left corner.
  canvas.clipRect(SkRect::MakeLTRB(10, 10, 30, 30), SkRegion::kDifference_Op);
  SkRRect hole;
  hole.setRectXY(SkRect::MakeLTRB(0, 0, 8, 8), 4, 4);
  canvas.clipRRect(hole, SkRegion::kDifference_Op, true);
  canvas.drawColor(kRed);
  EXPECT_EQ(pc.word(20, 20), 0u);
  EXPECT_EQ(pc.word(10, 10), 0u);
  EXPECT_EQ(pc.word(9, 9), kRed);
  EXPECT_EQ(pc.word(30, 30), kRed);
  EXPECT_EQ(pc.word(4, 4), 0u);
  EXPECT_EQ(pc.word(0, 0), kRed);  // the rounded corner of the hole leaves its corner pixel
}

TEST(SkCanvasClipTest, IntersectionsNarrowAndAntiAliasFlagHolds) {
  PixelCanvas pc(40, 40);
  SkCanvas& canvas = pc.canvas();
  canvas.clipRect(SkRect::MakeLTRB(0, 0, 20, 40));
  // Both clips stay in force: the first still ends the area at x = 20 although the second reaches
  // 40. The antialiased edge at 10.5 leaves half coverage in column 10.
  canvas.clipRect(SkRect::MakeLTRB(10.5f, 0, 40, 40), SkRegion::kIntersect_Op, true);
  canvas.drawColor(kRed);
  EXPECT_EQ(pc.word(15, 20), kRed);
  EXPECT_NEAR(pc.at(10, 20).a, 128, 2);
  EXPECT_EQ(pc.word(9, 20), 0u);
  EXPECT_EQ(pc.word(20, 20), 0u);
}

// Records a canvas's clip operations, as the render pool does on the calling thread.
class ClipRecorder : public SkCanvas::ClipVisitor {
 public:
  void clipRect(const SkRect& rect, SkRegion::Op op, bool aa) override {
    rects_.push_back({rect, op, aa});
    order_.push_back(true);
  }
  void clipPath(const SkPath& path, SkRegion::Op op, bool aa) override {
    // The path is stored by value, so the recording can be replayed after the visit has ended.
    paths_.push_back({path, op, aa});
    order_.push_back(false);
  }
  // Walks order_ and takes the next entry from the list it names, so rectangles and paths come
  // back in their original sequence. The order must hold, as each clip acts on the result of those
  // before it.
  void ReplayOn(SkCanvas& canvas) const {
    size_t r = 0, p = 0;
    for (bool is_rect : order_) {
      if (is_rect) {
        canvas.clipRect(rects_[r].shape, rects_[r].op, rects_[r].aa);
        ++r;
      } else {
        canvas.clipPath(paths_[p].shape, paths_[p].op, paths_[p].aa);
        ++p;
      }
    }
  }

 private:
  template <typename T>
  struct Op {
    T shape;
    SkRegion::Op op;
    bool aa;
  };
  std::vector<Op<SkRect>> rects_;
  std::vector<Op<SkPath>> paths_;
  // True stands for a rectangle and false for a path. Each visit adds one flag and one shape, so
  // the flags number as many as both lists together; replay relies on this to stay within them.
  std::vector<bool> order_;
};

TEST(SkCanvasClipTest, AnotherCanvasTakesOverClipAndMatrixExactly) {
  const int w = 60, h = 50;
  PixelCanvas first(w, h);
  SkCanvas& a = first.canvas();
  // The bottom-up flip of a window canvas, then clips at two save levels.
  a.translate(0, h);
  a.scale(1, -1);
  a.clipRect(SkRect::MakeLTRB(5, 5, 55, 45));
  a.save();
  a.translate(3, 2);
  SkRRect rounded;
  rounded.setRectXY(SkRect::MakeLTRB(0, 0, 40, 30), 10, 10);
  a.clipRRect(rounded, SkRegion::kIntersect_Op, true);
  // The second save level is left open here, so the recording has to carry the clips of both
  // levels, not just the latest ones.
  a.clipRect(SkRect::MakeLTRB(10, 10, 20, 20), SkRegion::kDifference_Op);

  ClipRecorder recorder;
  a.replayClips(&recorder);
  PixelCanvas second(w, h);
  SkCanvas& b = second.canvas();
  b.save();
  // The recorded shapes already include the matrix they were clipped under, so they are replayed
  // under identity. The matrix is copied over last; set earlier, it would transform the clips a
  // second time.
  b.resetMatrix();
  recorder.ReplayOn(b);
  b.setMatrix(a.getTotalMatrix());

  SkPaint paint = Fill(kRed, true);
  a.drawCircle(20, 15, 18, paint);
  b.drawCircle(20, 15, 18, paint);
  int drawn = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      ASSERT_EQ(first.word(x, y), second.word(x, y)) << x << "," << y;
      // Counts painted pixels, so that two blank canvases cannot pass as equal.
      drawn += first.word(x, y) != 0;
    }
  }
  EXPECT_GT(drawn, 100);
  b.restore();
}

TEST(SkCanvasRobustnessTest, BadStateNeverStopsLaterDrawing) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*poison)(SkCanvas&);
  };
  const Case cases[] = {
      {"scale by zero", [](SkCanvas& c) { c.scale(0, 0); }},
      {"NaN matrix", [](SkCanvas& c) { c.translate(std::nanf(""), 1); }},
      {"NaN rect",
       [](SkCanvas& c) { c.drawRect(SkRect::MakeLTRB(std::nanf(""), 0, 5, 5), Fill(kRed)); }},
      {"huge rect",
       [](SkCanvas& c) {
         c.drawRect(SkRect::MakeLTRB(-1e30f, -1e30f, 1e30f, 1e30f), Fill(kBlue));
       }},
      {"unbalanced restores",
       [](SkCanvas& c) {
         for (int i = 0; i < 5; ++i) c.restore();
       }},
      {"zero stroke dash",
       [](SkCanvas& c) {
         SkPaint p = Fill(kBlue);
         // Both ends of the stroked line coincide, so it has no length and no direction.
         p.setStyle(SkPaint::kStroke_Style);
         c.drawLine(0, 0, 0, 0, p);
       }},
  };
  for (const Case& c : cases) {
    PixelCanvas pc(10, 10);
    SkCanvas& canvas = pc.canvas();
    // Gives the bad state a level of its own, which restoreToCount(1) later discards along with
    // its matrix and clip.
    canvas.save();
    c.poison(canvas);
    // Clipping and drawing in the bad state must not spoil the context either.
    canvas.clipRect(SkRect::MakeWH(5, 5));
    canvas.drawCircle(2, 2, 2, Fill(kRed, true));
    canvas.restoreToCount(1);
    canvas.resetMatrix();
    canvas.drawRect(SkRect::MakeLTRB(2, 2, 4, 4), Fill(kGreen));
    EXPECT_EQ(pc.word(3, 3), kGreen) << c.name;
  }
}

TEST(SkCanvasRobustnessTest, FarReachingShapesStillCoverTheSurface) {
  PixelCanvas pc(10, 10);
  // The coordinates are finite but far beyond what an int can hold, so they must be limited to the
  // surface rather than converted directly or rejected.
  pc.canvas().drawRect(SkRect::MakeLTRB(-1e30f, -1e30f, 1e30f, 1e30f), Fill(kBlue, true));
  EXPECT_EQ(pc.word(5, 5), kBlue);
  PixelCanvas clipped(10, 10);
  SkRRect huge;
  // Only the top edge at y = 2 falls on the surface: row 5 is inside the clip and row 1 is above
  // it. The rounded corners lie far off to the sides.
  huge.setRectXY(SkRect::MakeLTRB(-1e20f, 2, 1e20f, 1e20f), 1, 1);
  clipped.canvas().clipRRect(huge, SkRegion::kIntersect_Op, true);
  clipped.canvas().drawColor(kRed);
  EXPECT_EQ(clipped.word(5, 5), kRed);
  EXPECT_EQ(clipped.word(5, 1), 0u);
}

TEST(SkCanvasTest, CanvasOverBitmapDrawsIntoItsPixels) {
  std::vector<uint32_t> pixels(16, 0);
  // The bitmap refers to the vector's memory without copying it, so the vector must outlive the
  // bitmap and keep its size.
  SkBitmap bitmap = sk_test::WrapPixels(pixels, 4, 4);
  {
    SkCanvas canvas(bitmap);
    canvas.drawRect(SkRect::MakeLTRB(1, 1, 3, 3), Fill(kRed));
  }
  // Index 5 is row 1, column 1 of the 4-wide image, the first pixel inside the rectangle.
  EXPECT_EQ(pixels[5], kRed);
  EXPECT_EQ(pixels[0], 0u);
}

TEST(SkCanvasRobustnessTest, NothingToDrawIntoDrawsNothing) {
  // A canvas with no device still counts saves and accepts clips and draws, without any pixels
  // behind it.
  SkCanvas measuring;
  EXPECT_EQ(measuring.save(), 1);
  measuring.clipRect(SkRect::MakeWH(5, 5));
  measuring.drawRect(SkRect::MakeWH(5, 5), Fill(kRed));
  EXPECT_EQ(measuring.getSaveCount(), 2);

  std::vector<uint32_t> none;
  // Zero width with a height of 10 makes an image with no pixels, so there is no memory a draw
  // could write to.
  SkBitmap empty = sk_test::WrapPixels(none, 0, 10);
  sk_sp<SkBitmapDevice> device(new SkBitmapDevice(empty));
  SkCanvas canvas(device.get());
  canvas.drawColor(kRed);
  canvas.drawRect(SkRect::MakeWH(5, 5), Fill(kRed));
  EXPECT_EQ(device->getImageFilterCache(), nullptr);
}

std::vector<uint32_t> Words(std::initializer_list<uint32_t> words) { return words; }

TEST(SkCanvasBitmapTest, OneToOneCopyIsExact) {
  // In each word no colour channel exceeds its alpha, which makes it valid premultiplied data.
  // Drawn over a transparent surface, such words must come through unchanged, including the
  // translucent ones.
  std::vector<uint32_t> src = Words({0xFF102030, 0x80402010, 0x00000000, 0xFFFFFFFF, 0x40201008,
                                     0xFF00FF00, 0x7F7F0000, 0xC0000080, 0x01010101});
  SkBitmap bitmap = sk_test::WrapPixels(src, 3, 3);
  for (SkFilterQuality quality : {kNone_SkFilterQuality, kLow_SkFilterQuality}) {
    PixelCanvas pc(10, 10);
    SkPaint paint;
    paint.setFilterQuality(quality);
    // The offset (1, 2) plus the destination corner (4, 3) puts the first texel at pixel (5, 5).
    // At this scale each pixel centre meets a texel centre, so bilinear filtering has nothing to
    // mix.
    pc.canvas().translate(1, 2);
    pc.canvas().drawBitmapRectToRect(bitmap, nullptr, SkRect::MakeXYWH(4, 3, 3, 3), &paint);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) EXPECT_EQ(pc.word(5 + x, 5 + y), src[y * 3 + x]) << x << y;
    }
    EXPECT_EQ(pc.word(4, 5), 0u);
  }
}

TEST(SkCanvasBitmapTest, SamplingNearestOrBilinearWithClampedEdges) {
  std::vector<uint32_t> src = Words({kRed, kBlue});
  SkBitmap bitmap = sk_test::WrapPixels(src, 2, 1);
  PixelCanvas nearest(8, 1);
  nearest.canvas().drawBitmapRectToRect(bitmap, nullptr, SkRect::MakeWH(8, 1), nullptr);
  // Each texel covers four pixels: the centre of pixel 3 maps to 0.875 in the source, still red,
  // and that of pixel 4 to 1.125, which is blue.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(nearest.word(x, 0), x < 4 ? kRed : kBlue) << x;

  PixelCanvas bilinear(8, 1);
  SkPaint paint;
  paint.setFilterQuality(kLow_SkFilterQuality);
  bilinear.canvas().drawBitmapRectToRect(bitmap, nullptr, SkRect::MakeWH(8, 1), &paint);
  // Bilinear position is (x + 0.5) / 4 - 0.5. Pixels 0 and 1 give -0.375 and -0.125, left of the
  // first texel centre, so they clamp to pure red; pixel 7 gives 1.375 and clamps to blue.
  EXPECT_EQ(bilinear.word(0, 0), kRed);
  EXPECT_EQ(bilinear.word(1, 0), kRed);
  EXPECT_EQ(bilinear.word(7, 0), kBlue);
  // Pixel 4 maps to 0.625, so it takes 37.5% red, about 96, and 62.5% blue, about 159.
  Pixel mid = bilinear.at(4, 0);
  EXPECT_NEAR(mid.r, 96, 2);
  EXPECT_NEAR(mid.b, 159, 2);
}

TEST(SkCanvasBitmapTest, StrictSourceNeverReadsNeighbours) {
  std::vector<uint32_t> src = Words({kRed, kRed, kBlue, kBlue});
  SkBitmap bitmap = sk_test::WrapPixels(src, 4, 1);
  SkPaint paint;
  paint.setFilterQuality(kLow_SkFilterQuality);
  SkRect left_half = SkRect::MakeWH(2, 1);
  PixelCanvas strict(8, 1);
  // Without a constraint argument the source rectangle is a hard limit. Pixel 7 maps to 1.375,
  // between red texel 1 and blue texel 2, and has to clamp to the red one.
  strict.canvas().drawBitmapRect(bitmap, left_half, SkRect::MakeWH(8, 1), &paint);
  EXPECT_EQ(strict.word(7, 0), kRed);
  PixelCanvas bleed(8, 1);
  bleed.canvas().drawBitmapRectToRect(bitmap, &left_half, SkRect::MakeWH(8, 1), &paint,
                                      SkCanvas::kBleed_DrawBitmapRectFlag);
  // With bleeding allowed, the same pixel mixes in 37.5% of the blue texel outside the source
  // rectangle.
  EXPECT_GT(bleed.at(7, 0).b, 0);
}

TEST(SkCanvasBitmapTest, SourceOutsideBitmapShrinksDestination) {
  std::vector<uint32_t> src = Words({kRed, kBlue});
  SkBitmap bitmap = sk_test::WrapPixels(src, 2, 1);
  PixelCanvas pc(8, 1);
  // Four source units fill eight pixels, two each. The bitmap covers just 0..2 of the source, so
  // it lands on pixels 4..8 at unchanged scale, and pixels 0 to 3 stay empty instead of repeating
  // the edge texel.
  SkRect wide = SkRect::MakeLTRB(-2, 0, 2, 1);
  pc.canvas().drawBitmapRectToRect(bitmap, &wide, SkRect::MakeWH(8, 1), nullptr);
  EXPECT_EQ(pc.word(3, 0), 0u);
  EXPECT_EQ(pc.word(4, 0), kRed);
  EXPECT_EQ(pc.word(7, 0), kBlue);

  PixelCanvas empty(8, 1);
  // A source of zero width would mean dividing by zero when finding the scale, so it has to be
  // turned away, as does the one below that misses the bitmap altogether.
  SkRect nothing = SkRect::MakeLTRB(1, 0, 1, 1);
  empty.canvas().drawBitmapRectToRect(bitmap, &nothing, SkRect::MakeWH(8, 1), nullptr);
  SkRect outside = SkRect::MakeLTRB(5, 0, 9, 1);
  empty.canvas().drawBitmapRectToRect(bitmap, &outside, SkRect::MakeWH(8, 1), nullptr);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(empty.word(x, 0), 0u);
}

TEST(SkCanvasBitmapTest, PaintAlphaFadesBitmap) {
  std::vector<uint32_t> src = Words({kRed});
  SkBitmap bitmap = sk_test::WrapPixels(src, 1, 1);
  PixelCanvas pc(4, 4);
  SkPaint paint;
  paint.setAlpha(128);
  pc.canvas().drawBitmapRectToRect(bitmap, nullptr, SkRect::MakeWH(4, 4), &paint);
  EXPECT_NEAR(pc.at(2, 2).a, 128, 1);
  EXPECT_NEAR(pc.at(2, 2).r, 128, 1);
}

TEST(SkCanvasBitmapTest, CanvasesOverSamePixelsDrawTilesConcurrently) {
  // As the render pool does: one canvas per thread over the same pixels, one tile each.
  std::vector<uint32_t> src(64 * 64);
  // The multiplication scatters the colour bits so that neighbouring texels differ sharply and a
  // sampling offset shows up. The fixed top byte keeps every texel opaque.
  for (size_t i = 0; i < src.size(); ++i)
    src[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  SkBitmap bitmap = sk_test::WrapPixels(src, 64, 64);
  SkPaint paint;
  paint.setFilterQuality(kLow_SkFilterQuality);
  PixelCanvas whole(200, 200);
  // The fast constraint lets filtering read across the source rectangle. The tiles below need that
  // to blend over their seams as the whole image does; strict clamping would change the pixels
  // there.
  whole.canvas().drawBitmapRect(bitmap, SkRect::MakeWH(64, 64), SkRect::MakeWH(200, 200), &paint,
                                SkCanvas::kFast_SrcRectConstraint);

  std::vector<uint32_t> shared(200 * 200, 0);
  SkBitmap target = sk_test::WrapPixels(shared, 200, 200);
  std::vector<std::thread> workers;
  for (int tile = 0; tile < 4; ++tile) {
    // The tile number is captured by value because the loop goes on changing it while threads run.
    // The references stay valid since all workers are joined before the function ends.
    workers.emplace_back([&, tile] {
      SkCanvas canvas(target);
      // Each 32 x 32 source quarter fills a separate 100 x 100 block, the same scale of 3.125 as
      // the whole image. The blocks do not overlap, so the threads never write the same pixel.
      SkScalar sx = (tile % 2) * 32.0f, sy = (tile / 2) * 32.0f;
      SkScalar dx = (tile % 2) * 100.0f, dy = (tile / 2) * 100.0f;
      canvas.drawBitmapRect(bitmap, SkRect::MakeXYWH(sx, sy, 32, 32),
                            SkRect::MakeXYWH(dx, dy, 100, 100), &paint,
                            SkCanvas::kFast_SrcRectConstraint);
    });
  }
  // The joins must come before shared is read, or the comparison would race with the drawing.
  for (std::thread& t : workers) t.join();
  // Bilinear sampling of a tile and of the whole agree within the fixed-point error of 2 levels.
  int worst = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      uint32_t a = shared[y * 200 + x];
      uint32_t b = whole.word(x, y);
      // Compares the four channels one by one, as a difference between whole words would say
      // nothing about levels.
      for (int shift = 0; shift < 32; shift += 8) {
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
      }
    }
  }
  EXPECT_LE(worst, 2);
}

class SkCanvasNineTest : public ::testing::Test {
 protected:
  // 6 x 6: red corners of 2, green edges, a blue 2 x 2 centre.
  SkCanvasNineTest() : pixels_(36) {
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 6; ++x) {
        // Counts on how many axes the pixel lies in the outer two rows or columns: two make a
        // corner, one an edge, none the centre. (0, 3) counts once and is green.
        int edges = (x < 2 || x >= 4) + (y < 2 || y >= 4);
        pixels_[y * 6 + x] = edges == 2 ? kRed : edges == 1 ? kGreen : kBlue;
      }
    }
    bitmap_ = sk_test::WrapPixels(pixels_, 6, 6);
  }
  // Backs bitmap_ and is declared first, so it is destroyed after it.
  std::vector<uint32_t> pixels_;
  SkBitmap bitmap_;
};

TEST_F(SkCanvasNineTest, CornersKeepSizeEdgesAndCentreStretch) {
  PixelCanvas pc(20, 20);
  // The centre 2..4 leaves borders of 2 pixels. On a 20-pixel side these keep 0..2 and 18..20, and
  // the middle stretches from 2 to 16 pixels, hence green at (17, 1) but red at (18, 1).
  pc.canvas().drawBitmapNine(bitmap_, SkIRect::MakeLTRB(2, 2, 4, 4), SkRect::MakeWH(20, 20));
  struct Case {
    int x, y;
    uint32_t color;
  } cases[] = {{0, 0, kRed},    {1, 1, kRed},    {2, 1, kGreen}, {17, 1, kGreen}, {18, 1, kRed},
               {1, 10, kGreen}, {10, 10, kBlue}, {2, 2, kBlue},  {17, 17, kBlue}, {19, 19, kRed}};
  for (const Case& c : cases) EXPECT_EQ(pc.word(c.x, c.y), c.color) << c.x << "," << c.y;
}

TEST_F(SkCanvasNineTest, SmallDestinationShrinksCornersInProportion) {
  PixelCanvas pc(8, 8);
  // The corners need 4 pixels on each axis and get 2 and 3, so they shrink to 1 pixel wide and 1.5
  // high. Nothing is left for edges or centre, and the whole area turns red.
  pc.canvas().drawBitmapNine(bitmap_, SkIRect::MakeLTRB(2, 2, 4, 4), SkRect::MakeWH(2, 3));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 2; ++x) EXPECT_EQ(pc.word(x, y), kRed) << x << "," << y;
  }
  EXPECT_EQ(pc.word(2, 0), 0u);
  EXPECT_EQ(pc.word(0, 3), 0u);
}

TEST_F(SkCanvasNineTest, InvalidCentreDrawsNothing) {
  PixelCanvas pc(8, 8);
  // The first centre reaches column 7 of a 6-wide bitmap and the second has no width; either one
  // cancels the whole draw.
  pc.canvas().drawBitmapNine(bitmap_, SkIRect::MakeLTRB(2, 2, 7, 4), SkRect::MakeWH(8, 8));
  pc.canvas().drawBitmapNine(bitmap_, SkIRect::MakeLTRB(3, 2, 3, 4), SkRect::MakeWH(8, 8));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pc.word(x, y), 0u);
  }
}

}  // namespace
