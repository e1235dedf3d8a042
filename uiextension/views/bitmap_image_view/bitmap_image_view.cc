// CBitmapImageViewUI: the round button's painting under the "BitmapImageView" element.
#include "uiextension/views/bitmap_image_view/bitmap_image_view.h"

namespace uiext {

CBitmapImageViewUI::CBitmapImageViewUI() = default;

CBitmapImageViewUI::~CBitmapImageViewUI() = default;

uifw::CControlUI* CBitmapImageViewUI::CreateControl() { return new CBitmapImageViewUI(); }

}  // namespace uiext
