// A drawing target and image files for the tests of the Skia painters that take a canvas.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "SkCanvas.h"
#include "uiextension/views/skiacontrol/dib_bitmap.h"
#include "uiextension/views/skiacontrol/skia_control_fields.h"
#include "uiframework/control/control.h"

namespace uiext {

// A width x height DIB that is at once the canvas manager's pushed target and the bitmap of a
// memory DC, so that Skia and GDI painters draw into the same pixels, as in the render step.
class PainterTarget {
 public:
  PainterTarget(int width, int height);
  PainterTarget(const PainterTarget&) = delete;
  PainterTarget& operator=(const PainterTarget&) = delete;
  ~PainterTarget();

  SkCanvas* canvas() const;
  HDC hdc() const { return dc_; }
  // The pixel as 0xAARRGGBB, premultiplied.
  DWORD At(int x, int y) const;
  // Fills a rectangle with an opaque colour, or clears it with 0.
  void Fill(const RECT& rect, DWORD argb);

 private:
  int width_;
  int height_;
  DibBitmap dib_;
  HDC dc_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
};

// A PNG file of width x height pixels whose colours (0xAARRGGBB, straight alpha) the function
// gives, going with the object. Image names resolve only inside the resource folder, so every
// such file lies in one temporary folder of the process, made the resource folder.
class TempImage {
 public:
  TempImage(int width, int height, const std::function<DWORD(int x, int y)>& argb);
  TempImage(const TempImage&) = delete;
  TempImage& operator=(const TempImage&) = delete;
  ~TempImage();

  // The image attribute text "file='<name>' <extra>".
  std::wstring Text(const std::wstring& extra = L"") const;

 private:
  std::string name_;
  std::string path_;
};

// The template fields of a Skia-painted control.
SkiaControlFields& FieldsOf(uifw::CControlUI* control);

}  // namespace uiext
