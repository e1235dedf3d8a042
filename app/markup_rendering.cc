// MarkupRendering: the steps of one rendering, from the input bytes to the base64 PNG.
#include "app/markup_rendering.h"

#include <utility>

#include "app/png_output.h"
#include "app/run_renderer.h"
#include "base/base64.h"
#include "base/strings/sys_string_conversions.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiframework/core/markup.h"

namespace app {
namespace {

constexpr char kEmptyInputMessage[] = "UI XML data is empty!\n";
constexpr char kParseErrorMessage[] = "UI XML Data parse error\n";

// The input without a leading UTF-8 byte-order mark.
void SkipByteOrderMark(std::string* input) {
  if (input->compare(0, 3, "\xEF\xBB\xBF") == 0) input->erase(0, 3);
}

}  // namespace

MarkupRendering::MarkupRendering() = default;

MarkupRendering::~MarkupRendering() = default;

bool MarkupRendering::Parse(std::string input, std::string* message) {
  SkipByteOrderMark(&input);
  if (input.empty()) {
    *message = kEmptyInputMessage;
    return false;
  }
  input_ = cr_base::SysUTF8ToWide(input);
  uifw::CXmlMarkup check_markup;
  if (!check_markup.Load(input_.c_str())) {
    *message = kParseErrorMessage;
    return false;
  }
  // Without a root element the input is no "Contain" document; it builds no root either.
  uifw::CXmlNode check_root = check_markup.GetRoot();
  contain_ = check_root.IsValid() && check_root.GetName() != nullptr &&
             _wcsicmp(check_root.GetName(), L"Contain") == 0;
  return true;
}

bool MarkupRendering::Build() {
  window_ = CreateWindowForMarkup(input_, contain_, &root_);
  return window_ != nullptr;
}

bool MarkupRendering::Layout() { return PlaceRoot(window_->GetHWND(), root_); }

bool MarkupRendering::Paint() {
  bitmap_.reset(uiext::SkiaCanvasManager::GetInstance()->RenderToBitmap(root_));
  return bitmap_ != nullptr;
}

bool MarkupRendering::Encode(std::string* text) {
  std::string png;
  return EncodeBitmapAsPng(bitmap_.get(), &png) && cr_base::Base64Encode(png, text);
}

}  // namespace app
