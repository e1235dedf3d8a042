// ImageFileMemory: what one window remembers of the image files it read — the multi-frame images
// its controls share, and the files that gave no image.
#include "uiframework/core/image_file_memory.h"

#include "uiframework/core/resource_file.h"
#include "uiframework/utils/ui_string.h"

namespace uifw {

std::wstring ImageFileMemory::KeyOf(LPCTSTR name) {
  std::wstring key(name != nullptr ? name : L"");
  for (wchar_t& c : key) c = c == L'\\' ? L'/' : ToLowerAscii(c);
  return key;
}

std::shared_ptr<Gdiplus::Image> ImageFileMemory::FindShared(const std::wstring& key) {
  auto found = shared_.find(key);
  if (found == shared_.end()) return nullptr;
  std::shared_ptr<Gdiplus::Image> image = found->second.lock();
  if (!image) shared_.erase(found);
  return image;
}

void ImageFileMemory::AddShared(const std::wstring& key,
                                const std::shared_ptr<Gdiplus::Image>& image) {
  shared_[key] = image;
}

void ImageFileMemory::NoteFailure(const std::wstring& key, LPCTSTR resolved_name) {
  if (ResourceFileExists(resolved_name)) unusable_.insert(key);
}

}  // namespace uifw
