// MarkupRendering: the steps of one rendering, from the input bytes to the base64 PNG.
#include "app/markup_rendering.h"

#include <string_view>
#include <utility>

#include "app/png_output.h"
#include "app/run_renderer.h"
#include "base/base64.h"
#include "base/strings/utf_string_conversions.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"

namespace app {
namespace {

constexpr char kEmptyInputMessage[] = "UI XML data is empty!\n";
constexpr char kParseErrorMessage[] = "UI XML Data parse error\n";

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

MarkupRendering::MarkupRendering() = default;

MarkupRendering::~MarkupRendering() = default;

bool MarkupRendering::Parse(std::string input, std::string* message) {
  std::string_view text(input);
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(sizeof(kByteOrderMark) - 1);
  if (text.empty()) {
    *message = kEmptyInputMessage;
    return false;
  }
  // Converted once, with room for the parser's closing zero, and parsed where it lies; the
  // builder that parsed it builds the window.
  std::wstring wide;
  wide.reserve(text.size() + 1);
  cr_base::UTF8ToWide(text.data(), text.size(), &wide);
  // The bytes go before the parse: a large document is held in as few copies as the road needs.
  std::string().swap(input);
  parsed_ = ParseMarkup(std::move(wide));
  if (!parsed_) {
    *message = kParseErrorMessage;
    return false;
  }
  // Without a root element the input is no "Contain" document; it builds no root either.
  uifw::CXmlNode root = parsed_->GetMarkup()->GetRoot();
  contain_ =
      root.IsValid() && root.GetName() != nullptr && _wcsicmp(root.GetName(), L"Contain") == 0;
  return true;
}

bool MarkupRendering::Build() {
  window_ = CreateWindowForMarkup(std::move(parsed_), contain_, &root_);
  return window_ != nullptr;
}

bool MarkupRendering::Layout() { return PlaceRoot(window_->GetHWND(), root_); }

bool MarkupRendering::Paint() {
  bitmap_.reset(uiext::SkiaCanvasManager::GetInstance()->RenderToBitmap(root_));
  return bitmap_ != nullptr;
}

bool MarkupRendering::Encode(std::string* text) {
  // The PNG goes from the encoder's buffer straight into its base64 text.
  struct Base64Text {
    std::string* text;
    bool encoded = false;
  } sink = {text};
  const auto write = [](void* context, void* data, int size) {
    auto* base64 = static_cast<Base64Text*>(context);
    base64->encoded = cr_base::Base64Encode(
        cr_base::StringPiece(static_cast<const char*>(data), static_cast<size_t>(size)),
        base64->text);
  };
  return EncodeBitmapAsPng(bitmap_.get(), write, &sink) && sink.encoded;
}

}  // namespace app
