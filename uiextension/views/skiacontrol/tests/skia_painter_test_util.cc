// A drawing target and image files for the tests of the Skia painters that take a canvas.
#include "uiextension/views/skiacontrol/tests/skia_painter_test_util.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <unistd.h>

#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiextension/views/skiacontrol/tests/pixel_probe.h"
#include "uiframework/core/paint_manager.h"

namespace uiext {

PainterTarget::PainterTarget(int width, int height)
    : width_(width), height_(height), dib_(width, height) {
  // The DC's original bitmap is kept because it has to be selected back before the DC is deleted.
  dc_ = ::CreateCompatibleDC(nullptr);
  old_bitmap_ = ::SelectObject(dc_, dib_.GetHBitmap());
  SkiaCanvasManager::GetInstance()->PushTargetCanvas(width, height, dib_.GetBits());
}

// Runs while dib_ is still alive, since members are destroyed after this body: the manager lets go
// of the pixels first, then the DC lets go of the bitmap, which GDI cannot delete while it is
// selected. The pop names no target, so nested targets must be destroyed in reverse order of
// creation.
PainterTarget::~PainterTarget() {
  SkiaCanvasManager::GetInstance()->PopTargetCanvas();
  ::SelectObject(dc_, old_bitmap_);
  ::DeleteDC(dc_);
}

SkCanvas* PainterTarget::canvas() const {
  return SkiaCanvasManager::GetInstance()->GetCanvas(nullptr);
}

DWORD PainterTarget::At(int x, int y) const { return PixelAt(dib_.GetBits(), width_, x, y); }

// Right and bottom are exclusive, so an empty or inverted rectangle writes nothing. The loops do
// not clip to the target.
void PainterTarget::Fill(const RECT& rect, DWORD argb) {
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) SetPixelAt(dib_.GetBits(), width_, x, y, argb);
  }
}

namespace {

// The process's folder of temporary images, removed with what is left in it at exit.
const std::string& TempImagePath() {
  // The folder must be initialised before the path that is read from it. Later calls return the
  // same string, so iterators taken from two calls form a valid range.
  static const ScopedTempFolder folder;
  static const std::string path = folder.path().string();
  return path;
}

}  // namespace

TempImage::TempImage(int width, int height, const std::function<DWORD(int x, int y)>& argb) {
  // The counter is never reset, so a name is not used twice in a process, even after an earlier
  // image's file is gone.
  static int made = 0;
  name_ = "image" + std::to_string(++made) + ".png";
  path_ = TempImagePath() + "/" + name_;
  const std::wstring folder(TempImagePath().begin(), TempImagePath().end());
  uifw::CPaintManagerUI::SetResourcePath(folder.c_str());
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const DWORD c = argb(x, y);
      // Reorders the colour into the R, G, B, A byte order of a four-channel PNG: 0x80112233 is
      // stored as 11 22 33 80.
      unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<unsigned char>(c >> 16);
      p[1] = static_cast<unsigned char>(c >> 8);
      p[2] = static_cast<unsigned char>(c);
      p[3] = static_cast<unsigned char>(c >> 24);
    }
  }
  // Rows are packed, so the stride is width * 4. The writer returns 0 on failure, and EXPECT is
  // used because gtest's fatal assertions cannot be used in a constructor.
  EXPECT_NE(stbi_write_png(path_.c_str(), width, height, 4, rgba.data(), width * 4), 0);
}

TempImage::~TempImage() { unlink(path_.c_str()); }

std::wstring TempImage::Text(const std::wstring& extra) const {
  return L"file='" + std::wstring(name_.begin(), name_.end()) + L"' " + extra;
}

SkiaControlFields& FieldsOf(uifw::CControlUI* control) {
  auto* fields = dynamic_cast<SkiaControlFields*>(control);
  // The expectation reports a failed cast but does not return, so callers must pass a control that
  // carries these fields.
  EXPECT_NE(fields, nullptr);
  return *fields;
}

}  // namespace uiext
