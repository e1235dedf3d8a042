// Pixel formats, locked pixel records, image properties and frame dimensions of GDI+.
#pragma once

#include "gdiplus/types.h"
#include "win/com.h"

// Pixel format values are macros, as callers use them unqualified.
#define PixelFormatGDI 0x00020000
#define PixelFormatAlpha 0x00040000
#define PixelFormatPAlpha 0x00080000
#define PixelFormatCanonical 0x00200000
#define PixelFormat32bppARGB \
  (10 | (32 << 8) | PixelFormatAlpha | PixelFormatGDI | PixelFormatCanonical)
#define PixelFormat32bppPARGB \
  (11 | (32 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatGDI)

#define PropertyTagTypeLong 4
#define PropertyTagFrameDelay 0x5100

namespace Gdiplus {

typedef INT PixelFormat;
typedef ULONG PROPID;

enum ImageLockMode {
  ImageLockModeRead = 0x0001,
  ImageLockModeWrite = 0x0002,
  ImageLockModeUserInputBuf = 0x0004,
};

class BitmapData {
 public:
  UINT Width;
  UINT Height;
  INT Stride;
  Gdiplus::PixelFormat PixelFormat;
  VOID* Scan0;
  UINT_PTR Reserved;
};

// One property of an image; `value` points into the caller's buffer, just past the record.
class PropertyItem {
 public:
  PROPID id;
  ULONG length;
  WORD type;
  VOID* value;
};

// An animated image's frames run along the time dimension, a still image's along the page one.
extern const GUID FrameDimensionTime;
extern const GUID FrameDimensionPage;

}  // namespace Gdiplus
