// Image and Bitmap: decoded images with their frames and properties, and pixel buffers.
#pragma once

#include <memory>

#include "gdiplus/base.h"
#include "gdiplus/imaging.h"
#include "gdiplus/types.h"

namespace Gdiplus {

struct GpImage;

class Image : public GdiplusBase {
 public:
  // Decodes the whole stream (from its current position) at once; the image keeps no reference to
  // it. An undecodable stream leaves an image whose status is UnknownImageFormat.
  explicit Image(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  static Image* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);

  UINT GetWidth();
  UINT GetHeight();

  UINT GetFrameDimensionsCount();
  Status GetFrameDimensionsList(GUID* dimensionIDs, UINT count);
  UINT GetFrameCount(const GUID* dimensionID);
  Status SelectActiveFrame(const GUID* dimensionID, UINT frameIndex);

  // The frame-delay property of an animated image: one LONG per frame, in hundredths of a second.
  UINT GetPropertyItemSize(PROPID propId);
  Status GetPropertyItem(PROPID propId, UINT propSize, PropertyItem* buffer);

  Status GetLastStatus() const;

 protected:
  explicit Image(std::unique_ptr<GpImage> native, Status status);
  Status SetStatus(Status status) const;

  std::unique_ptr<GpImage> native_;
  mutable Status last_status_ = Ok;

 private:
  friend class Graphics;
};

class Bitmap : public Image {
 public:
  // A zero-filled bitmap; 32bppARGB and 32bppPARGB are the formats supported.
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
  // With `scan0` the bitmap uses the caller's pixels, rows `stride` bytes apart (negative for
  // bottom-up rows); without it the bitmap allocates its own and `stride` is ignored.
  Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0);

  // Hands out the pixels of `rect` (the whole bitmap when null) in `format`; UnlockBits writes
  // them back when the lock was taken with ImageLockModeWrite. One lock at a time.
  Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* lockedBitmapData);
  Status UnlockBits(BitmapData* lockedBitmapData);
};

}  // namespace Gdiplus
