// Building small trees of extension views from markup and rendering them into pixels.
#include "uiextension/views/tests/view_test_util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "base/strings/sys_string_conversions.h"
#include "uiextension/views/extension_registration.h"
#include "uiextension/views/roundbutton/round_button.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiframework/core/control_factory.h"
#include "uiframework/core/layout_builder.h"

namespace uiext {

// Writes BMP bytes, points resource loading at a temporary folder, and turns markup into a control
// tree whose rendered pixels can be read one by one. The resource path is process-wide, so two
// live ScopedResourceFolder objects would override each other. ViewTree registers the control
// classes before any markup is parsed, and Build must succeed before Find or Render has a tree to
// work on. Render copies the pixels out, so a ViewPixels does not depend on the bitmap it came
// from.
std::string MakeBmp(int width, int height, const std::function<DWORD(int x, int y)>& colour) {
  // Each BMP row is padded to a multiple of 4 bytes: a width of 3 needs 9 bytes and gets 12, a
  // width of 4 needs 12 and gets 12.
  const uint32_t row_bytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t pixel_bytes = row_bytes * static_cast<uint32_t>(height);
  std::string bmp;
  auto put16 = [&](uint16_t v) { bmp.append(reinterpret_cast<const char*>(&v), 2); };
  auto put32 = [&](uint32_t v) { bmp.append(reinterpret_cast<const char*>(&v), 4); };
  bmp += "BM";
  // The pixels follow a 14-byte file header and a 40-byte info header, so a 3 by 2 picture makes a
  // file of 54 + 24 = 78 bytes.
  put32(54 + pixel_bytes);
  put32(0);
  put32(54);
  put32(40);
  put32(static_cast<uint32_t>(width));
  put32(static_cast<uint32_t>(height));
  put16(1);
  put16(24);
  put32(0);
  put32(pixel_bytes);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  // Rows bottom-up, bytes blue, green, red.
  for (int y = height - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      const DWORD rgb = colour(x, y);
      row += static_cast<char>(rgb & 0xFF);
      row += static_cast<char>((rgb >> 8) & 0xFF);
      row += static_cast<char>((rgb >> 16) & 0xFF);
    }
    row.resize(row_bytes, '\0');
    bmp += row;
  }
  return bmp;
}

ScopedResourceFolder::ScopedResourceFolder() {
  uifw::CPaintManagerUI::SetResourcePath(cr_base::SysUTF8ToWide(dir_.path().string()).c_str());
}

// The path is reset before dir_ is destroyed, because members go only after the destructor's body
// has run.
ScopedResourceFolder::~ScopedResourceFolder() { uifw::CPaintManagerUI::SetResourcePath(L""); }

void ScopedResourceFolder::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(dir_.path() / name, std::ios::binary) << bytes;
}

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
  // EXPECT_NE records the failure but does not stop the test, so a null bitmap has to leave here,
  // with a 0 by 0 result.
  if (bitmap == nullptr) return pixels;
  BITMAP info = {};
  ::GetObjectW(bitmap, sizeof(info), &info);
  pixels.width = info.bmWidth;
  pixels.height = info.bmHeight;
  const auto* bytes = static_cast<const BYTE*>(info.bmBits);
  pixels.argb.resize(static_cast<size_t>(info.bmWidth) * info.bmHeight);
  for (size_t i = 0; i < pixels.argb.size(); ++i) {
    const BYTE* p = bytes + i * 4;
    // Pixels lie in memory as blue, green, red, alpha: the bytes 11 22 33 FF become 0xFF332211.
    pixels.argb[i] = (DWORD{p[3]} << 24) | (DWORD{p[2]} << 16) | (DWORD{p[1]} << 8) | p[0];
  }
  ::DeleteObject(bitmap);
  return pixels;
}

}  // namespace uiext
