// Building small trees of extension views from markup and rendering them into pixels.
#include "uiextension/views/tests/view_test_util.h"

#include <gtest/gtest.h>

#include "uiextension/views/extension_registration.h"
#include "uiextension/views/roundbutton/round_button.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiframework/core/control_factory.h"
#include "uiframework/core/layout_builder.h"

namespace uiext {

ViewTree::ViewTree() {
  uifw::CControlFactory::GetInstance()->RegisterControl(L"CRoundButtonUI",
                                                        &CRoundButtonUI::CreateControl);
  RegisterExtensionControls();
}

ViewTree::~ViewTree() = default;

uifw::CControlUI* ViewTree::Build(LPCTSTR elements, int width, int height) {
  const uifw::CUIString document = uifw::CUIString(L"<Window>") + elements + L"</Window>";
  uifw::CLayoutBuilder builder;
  uifw::CControlUI* root = builder.Create(document.GetData(), nullptr, nullptr, &manager_);
  if (root == nullptr) return nullptr;
  manager_.AttachDialog(root);
  root->SetPos(RECT{0, 0, width, height}, false);
  return root;
}

uifw::CControlUI* ViewTree::Find(LPCTSTR name) const { return manager_.FindControl(name); }

ViewPixels ViewTree::Render() const {
  ViewPixels pixels;
  HBITMAP bitmap = SkiaCanvasManager::GetInstance()->RenderToBitmap(manager_.GetRoot());
  EXPECT_NE(bitmap, nullptr);
  if (bitmap == nullptr) return pixels;
  BITMAP info = {};
  ::GetObjectW(bitmap, sizeof(info), &info);
  pixels.width = info.bmWidth;
  pixels.height = info.bmHeight;
  const auto* bytes = static_cast<const BYTE*>(info.bmBits);
  pixels.argb.resize(static_cast<size_t>(info.bmWidth) * info.bmHeight);
  for (size_t i = 0; i < pixels.argb.size(); ++i) {
    const BYTE* p = bytes + i * 4;
    pixels.argb[i] = (DWORD{p[3]} << 24) | (DWORD{p[2]} << 16) | (DWORD{p[1]} << 8) | p[0];
  }
  ::DeleteObject(bitmap);
  return pixels;
}

}  // namespace uiext
