// ImageFileMemory: what one window remembers of the image files it read — the multi-frame images
// its controls share, and the files that gave no image.
#pragma once

#include <gdiplus.h>
#include <windows.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace uifw {

class ImageFileMemory {
 public:
  // The same key for every spelling of one file's name: separators and ASCII case do not count,
  // as the resource folder's lookup ignores them.
  static std::wstring KeyOf(LPCTSTR name);

  // The image decoded from the file while some control still holds it; null otherwise.
  std::shared_ptr<Gdiplus::Image> FindShared(const std::wstring& key);
  void AddShared(const std::wstring& key, const std::shared_ptr<Gdiplus::Image>& image);

  // A file that was there but gave no image is not read again: a huge or broken file named by
  // many controls costs one read. A missing file is tried again, since it may still appear.
  bool IsUnusable(const std::wstring& key) const { return unusable_.count(key) != 0; }
  void NoteFailure(const std::wstring& key, LPCTSTR resolved_name);

 private:
  std::unordered_map<std::wstring, std::weak_ptr<Gdiplus::Image>> shared_;
  std::unordered_set<std::wstring> unusable_;
};

}  // namespace uifw
