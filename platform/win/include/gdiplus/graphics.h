// Graphics: drawing onto a device context or an image, source-over with alpha.
#pragma once

#include <memory>

#include "gdiplus/base.h"
#include "gdiplus/types.h"

namespace Gdiplus {

class Brush;
class Font;
class GraphicsPath;
class Image;
class Pen;
class StringFormat;
struct GpGraphics;

class Graphics : public GdiplusBase {
 public:
  // Draws into the bitmap selected into `hdc`, through its viewport origin and inside its clip
  // region as they are now; a DC without a bitmap measures but draws nothing.
  explicit Graphics(HDC hdc);
  // Draws into the active frame of `image`; pixels it stores with straight alpha receive the
  // drawing when the Graphics is destroyed.
  explicit Graphics(Image* image);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  static Graphics* FromHDC(HDC hdc);
  static Graphics* FromImage(Image* image);

  Status SetSmoothingMode(SmoothingMode smoothingMode);
  Status SetInterpolationMode(InterpolationMode interpolationMode);
  Status SetTextRenderingHint(TextRenderingHint newMode);

  Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
  Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);

  Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
  Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
  Status FillRectangle(const Brush* brush, const RectF& rect);
  Status FillRectangle(const Brush* brush, const Rect& rect);
  Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
  Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height);
  Status DrawRectangle(const Pen* pen, const RectF& rect);
  Status DrawRectangle(const Pen* pen, const Rect& rect);
  Status FillPath(const Brush* brush, const GraphicsPath* path);
  Status DrawPath(const Pen* pen, const GraphicsPath* path);

  // The image's active frame stretched over the rectangle.
  Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
  Status DrawImage(Image* image, const RectF& rect);
  Status DrawImage(Image* image, const Rect& rect);

  // A negative `length` means the string ends at its terminating zero.
  Status DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                    const StringFormat* stringFormat, const Brush* brush);
  Status MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                       const StringFormat* stringFormat, RectF* boundingBox,
                       INT* codepointsFitted = nullptr, INT* linesFilled = nullptr);

  Status GetLastStatus() const;

 private:
  Status SetStatus(Status status) const;

  std::unique_ptr<GpGraphics> native_;
  mutable Status last_status_ = Ok;
};

}  // namespace Gdiplus
