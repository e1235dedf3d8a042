// Building small control trees from markup and rendering them into pixels for the Skia
// control tests.
#include "uiextension/views/skiacontrol/tests/skia_control_test_util.h"

#include <gtest/gtest.h>

#include "uiextension/views/extension_registration.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiframework/core/layout_builder.h"

namespace uiext {

// Turns markup into a laid-out control tree and its picture into pixels that tests can read. The
// constructor registers the extension's controls before any markup is parsed. Build comes first,
// because Find and Render work on the root it attaches to the shared manager.
SkiaTree::SkiaTree() { RegisterExtensionControls(); }

SkiaTree::~SkiaTree() = default;

uifw::CControlUI* SkiaTree::Build(LPCTSTR markup, int width, int height) {
  const uifw::CUIString document = uifw::CUIString(L"<Window>") + markup + L"</Window>";
  uifw::CLayoutBuilder builder;
  uifw::CControlUI* root = builder.Create(document.GetData(), nullptr, nullptr, &manager_);
  if (root == nullptr) return nullptr;
  manager_.AttachDialog(root);
  root->SetPos(RECT{0, 0, width, height}, false);
  return root;
}

uifw::CControlUI* SkiaTree::Find(LPCTSTR name) const { return manager_.FindControl(name); }

RenderedPixels SkiaTree::Render() const {
  HBITMAP bitmap = SkiaCanvasManager::GetInstance()->RenderToBitmap(manager_.GetRoot());
  EXPECT_NE(bitmap, nullptr);
  // EXPECT_NE records the failure without returning, so this check keeps the null handle away from
  // GetObjectW.
  if (bitmap == nullptr) return RenderedPixels(0, 0, {});
  BITMAP info = {};
  ::GetObjectW(bitmap, sizeof(info), &info);
  const auto* bytes = static_cast<const BYTE*>(info.bmBits);
  std::vector<DWORD> pixels(static_cast<size_t>(info.bmWidth) * info.bmHeight);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Rows of four-byte pixels need no padding, so one index covers the whole bitmap. Bytes 00 00
    // FF 80 become 0x80FF0000.
    const BYTE* p = bytes + i * 4;
    pixels[i] = (DWORD{p[3]} << 24) | (DWORD{p[2]} << 16) | (DWORD{p[1]} << 8) | p[0];
  }
  ::DeleteObject(bitmap);
  return RenderedPixels(info.bmWidth, info.bmHeight, std::move(pixels));
}

}  // namespace uiext
