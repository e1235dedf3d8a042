// Building small control trees from markup and rendering them into pixels for the Skia
// control tests.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "uiframework/control/control.h"
#include "uiframework/core/paint_manager.h"

namespace uiext {

// The pixels of a rendered tree, rows top-down, as 0xAARRGGBB (premultiplied).
class RenderedPixels {
 public:
  RenderedPixels(int width, int height, std::vector<DWORD> pixels)
      : width_(width), height_(height), pixels_(std::move(pixels)) {}

  int width() const { return width_; }
  int height() const { return height_; }
  DWORD At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

 private:
  int width_;
  int height_;
  std::vector<DWORD> pixels_;
};

inline int RedOf(DWORD argb) { return static_cast<int>((argb >> 16) & 0xFF); }
inline int GreenOf(DWORD argb) { return static_cast<int>((argb >> 8) & 0xFF); }
inline int BlueOf(DWORD argb) { return static_cast<int>(argb & 0xFF); }
inline int AlphaOf(DWORD argb) { return static_cast<int>(argb >> 24); }

// A window's paint manager (never shown) holding a tree built from markup with the Skia
// controls registered.
class SkiaTree {
 public:
  SkiaTree();
  SkiaTree(const SkiaTree&) = delete;
  SkiaTree& operator=(const SkiaTree&) = delete;
  ~SkiaTree();

  // Builds the markup (the elements inside a Window), attaches it to the window and places the
  // root at (0, 0, width, height); the root.
  uifw::CControlUI* Build(LPCTSTR markup, int width, int height);
  // The control of that name in the tree.
  uifw::CControlUI* Find(LPCTSTR name) const;
  // Renders the tree through the canvas manager's render step.
  RenderedPixels Render() const;

  uifw::CPaintManagerUI* manager() { return &manager_; }

 private:
  // Owns the root.
  uifw::CPaintManagerUI manager_;
};

}  // namespace uiext
