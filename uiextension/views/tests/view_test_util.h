// Building small trees of extension views from markup and rendering them into pixels.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/control/control.h"
#include "uiframework/core/paint_manager.h"

namespace uiext {

// The pixels of a rendered tree, rows top-down, as 0xAARRGGBB (premultiplied).
struct ViewPixels {
  int width = 0;
  int height = 0;
  std::vector<DWORD> argb;

  DWORD At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

inline int RedOf(DWORD argb) { return static_cast<int>((argb >> 16) & 0xFF); }
inline int GreenOf(DWORD argb) { return static_cast<int>((argb >> 8) & 0xFF); }
inline int BlueOf(DWORD argb) { return static_cast<int>(argb & 0xFF); }
inline int AlphaOf(DWORD argb) { return static_cast<int>(argb >> 24); }

// A 24-bit BMP file whose pixel (x, y) has the colour 0xRRGGBB that `colour` gives.
std::string MakeBmp(int width, int height, const std::function<DWORD(int x, int y)>& colour);

// A fresh folder made the process-wide resource folder for the test's life.
class ScopedResourceFolder {
 public:
  ScopedResourceFolder();
  ScopedResourceFolder(const ScopedResourceFolder&) = delete;
  ScopedResourceFolder& operator=(const ScopedResourceFolder&) = delete;
  ~ScopedResourceFolder();

  std::string path() const { return dir_.path().string(); }
  void Write(const std::string& name, const std::string& bytes) const;

 private:
  ScopedTempFolder dir_;
};

// A paint manager without a window holding a tree built from markup, with "CRoundButtonUI" and
// every extension control class registered.
class ViewTree {
 public:
  ViewTree();
  ViewTree(const ViewTree&) = delete;
  ViewTree& operator=(const ViewTree&) = delete;
  ~ViewTree();

  // Builds the elements (the inside of a Window element), attaches the tree and places the root
  // at (0, 0, width, height); the root, or null.
  uifw::CControlUI* Build(LPCTSTR elements, int width, int height);
  uifw::CControlUI* Find(LPCTSTR name) const;
  // Renders the tree through the canvas manager's render step.
  ViewPixels Render() const;

  uifw::CPaintManagerUI* manager() { return &manager_; }

 private:
  uifw::CPaintManagerUI manager_;
};

}  // namespace uiext
