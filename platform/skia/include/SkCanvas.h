// SkCanvas: draws onto a bitmap device through a stack of matrices and clips.
#ifndef SKINSHOT_PLATFORM_SKIA_SKCANVAS_H_
#define SKINSHOT_PLATFORM_SKIA_SKCANVAS_H_

#include <memory>
#include <vector>

#include "SkBitmap.h"
#include "SkBitmapDevice.h"
#include "SkColor.h"
#include "SkMatrix.h"
#include "SkPaint.h"
#include "SkPath.h"
#include "SkRRect.h"
#include "SkRect.h"
#include "SkRefCnt.h"
#include "SkRegion.h"
#include "SkXfermode.h"

struct _cairo;

class SkCanvas {
 public:
  enum DrawBitmapRectFlags {
    kNone_DrawBitmapRectFlag = 0,
    // Sampling may read bitmap pixels just outside the source rectangle.
    kBleed_DrawBitmapRectFlag = 0x1,
  };
  enum SrcRectConstraint {
    kStrict_SrcRectConstraint,  // sample only inside the source rectangle
    kFast_SrcRectConstraint,    // sampling may read pixels just outside it
  };

  // Receives the clip operations of a canvas, in device coordinates, oldest first.
  class ClipVisitor {
   public:
    virtual ~ClipVisitor() = default;
    virtual void clipRect(const SkRect& rect, SkRegion::Op op, bool antialias) = 0;
    virtual void clipPath(const SkPath& path, SkRegion::Op op, bool antialias) = 0;
  };

  // Without a device: keeps matrices, clips and save counts, and draws nothing (for measuring).
  SkCanvas();
  // Draws into the device, on which it keeps a reference of its own.
  explicit SkCanvas(SkBitmapDevice* device);
  // Draws into the bitmap's pixels (through a device of its own); they must outlive the canvas.
  explicit SkCanvas(const SkBitmap& bitmap);
  SkCanvas(const SkCanvas&) = delete;
  SkCanvas& operator=(const SkCanvas&) = delete;
  ~SkCanvas();

  // Saves matrix and clip; returns the save count from before the call, for restoreToCount.
  int save();
  // Restores the last saved matrix and clip; at the first level (count 1) does nothing.
  void restore();
  // 1 for a new canvas, one more for every save not yet restored.
  int getSaveCount() const { return static_cast<int>(levels_.size()); }
  // Restores until the save count is count (at least 1).
  void restoreToCount(int count);

  void translate(SkScalar dx, SkScalar dy);
  void scale(SkScalar sx, SkScalar sy);
  // The matrix applies before the current one.
  void concat(const SkMatrix& matrix);
  void setMatrix(const SkMatrix& matrix);
  void resetMatrix();
  const SkMatrix& getTotalMatrix() const { return levels_.back().matrix; }

  void clipRect(const SkRect& rect, SkRegion::Op op = SkRegion::kIntersect_Op,
                bool doAntiAlias = false);
  void clipRRect(const SkRRect& rrect, SkRegion::Op op = SkRegion::kIntersect_Op,
                 bool doAntiAlias = false);
  void clipPath(const SkPath& path, SkRegion::Op op = SkRegion::kIntersect_Op,
                bool doAntiAlias = false);
  // Hands every clip operation in force, in device coordinates, to the visitor; replaying them
  // on a canvas over the same pixels under the identity matrix gives the same clip.
  void replayClips(ClipVisitor* visitor) const;

  // Fills the whole clip with the colour; kClear_Mode makes it transparent.
  void drawColor(SkColor color, SkXfermode::Mode mode = SkXfermode::kSrcOver_Mode);
  void drawRect(const SkRect& rect, const SkPaint& paint);
  void drawRRect(const SkRRect& rrect, const SkPaint& paint);
  void drawCircle(SkScalar cx, SkScalar cy, SkScalar radius, const SkPaint& paint);
  void drawPath(const SkPath& path, const SkPaint& paint);
  // Always stroked; a stroke width of 0 draws one device pixel wide.
  void drawLine(SkScalar x0, SkScalar y0, SkScalar x1, SkScalar y1, const SkPaint& paint);
  // The text (byteLength bytes in the paint's encoding) on the baseline y, placed at x by the
  // paint's alignment, with the glyphs' hinted advances.
  void drawText(const void* text, size_t byteLength, SkScalar x, SkScalar y, const SkPaint& paint);
  // src (null: the whole bitmap) into dst. A source reaching outside the bitmap is cut to it
  // and dst shrinks in proportion; an empty source draws nothing. Edge pixels repeat outwards.
  void drawBitmapRectToRect(const SkBitmap& bitmap, const SkRect* src, const SkRect& dst,
                            const SkPaint* paint = nullptr,
                            DrawBitmapRectFlags flags = kNone_DrawBitmapRectFlag);
  void drawBitmapRect(const SkBitmap& bitmap, const SkRect& src, const SkRect& dst,
                      const SkPaint* paint,
                      SrcRectConstraint constraint = kStrict_SrcRectConstraint);
  // The bitmap as nine cells: the corners keep their size (shrinking in proportion when dst is
  // too small), the edges stretch along one axis, the centre along both. A centre that is not
  // inside the bitmap draws nothing.
  void drawBitmapNine(const SkBitmap& bitmap, const SkIRect& center, const SkRect& dst,
                      const SkPaint* paint = nullptr);

 private:
  class Primitive;
  class ShapePrimitive;
  class BitmapPrimitive;
  class TextPrimitive;
  struct ContextDeleter {
    void operator()(_cairo* cr) const;
  };
  // One clip operation, kept in device coordinates.
  struct ClipRecord {
    bool is_rect;
    SkRect rect;
    SkPath path;
    SkRegion::Op op;
    bool anti_alias;
  };
  struct SaveLevel {
    SkMatrix matrix;
    std::vector<ClipRecord> clips;
  };

  // Adds the path to cr's current path; with clamp (for device coordinates) far points are
  // pulled in to where Cairo's fixed-point coordinates still hold them.
  static void AppendPath(_cairo* cr, const SkPath& path, bool clamp);
  void addClip(ClipRecord record);
  void applyClip(const ClipRecord& record);
  // Replaces a Cairo context that entered an error state, with the same clips.
  void recoverContext();
  SkIRect deviceClipBounds() const;
  bool canDraw() const;
  // Draws on cr, whose device space ctm maps to, within area; shape is the primitive's device
  // bounds. Applies the paint's mask filter, not its image filter.
  static void RenderPrimitive(_cairo* cr, const Primitive& primitive, const SkPaint& paint,
                              const SkMatrix& ctm, const SkIRect& area, const SkIRect& shape);
  void drawPrimitive(const Primitive& primitive, const SkPaint& paint);
  void drawShape(const SkPath& path, const SkPaint& paint, bool force_stroke);
  void drawBitmapPart(const SkBitmap& bitmap, const SkRect* src, const SkRect& dst,
                      const SkPaint* paint, bool strict);

  sk_sp<SkBitmapDevice> device_;
  std::unique_ptr<_cairo, ContextDeleter> cr_;
  std::vector<SaveLevel> levels_;
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKCANVAS_H_
