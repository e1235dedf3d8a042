// MarkupRendering: one rendering of a window description, step by step. The main road runs the
// steps in order; the bench times each of them.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>

#include "app/main_window.h"
#include "uiframework/control/control.h"
#include "uiframework/core/layout_builder.h"

namespace app {

class MarkupRendering {
 public:
  MarkupRendering();
  MarkupRendering(const MarkupRendering&) = delete;
  MarkupRendering& operator=(const MarkupRendering&) = delete;
  ~MarkupRendering();

  // Takes the input as read from standard input (UTF-8, a leading byte-order mark skipped).
  // False, with the text to print in *message, when it is empty or is not well-formed markup.
  bool Parse(std::string input, std::string* message);
  // Builds the window and its tree, or the error window when the input builds no root; false
  // when even that builds none.
  bool Build();
  // Places the root, which lays the tree out; false when its size is above the bitmap bounds.
  bool Layout();
  // Paints the tree into a bitmap; false when none can be made.
  bool Paint();
  // The base64 text of the bitmap's PNG; false when it cannot be made.
  bool Encode(std::string* text);

  uifw::CControlUI* root() const { return root_; }

 private:
  struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
  };

  // The input, parsed, until the window takes it.
  std::unique_ptr<uifw::CLayoutBuilder> parsed_;
  bool contain_ = false;
  std::unique_ptr<MainWindow> window_;
  uifw::CControlUI* root_ = nullptr;
  std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter> bitmap_;
};

}  // namespace app
