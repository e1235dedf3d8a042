// ImageFileMemory: what one window remembers of the image files it read, by the file rather than
// by the name that reached it.
#include "uiframework/core/image_file_memory.h"

namespace uifw {

template <typename T>
std::shared_ptr<T> ImageFileMemory::FindLive(std::map<ImageFileUse, std::weak_ptr<T>>& table,
                                             const ImageFileUse& use) {
  auto found = table.find(use);
  if (found == table.end()) return nullptr;
  std::shared_ptr<T> live = found->second.lock();
  if (!live) table.erase(found);
  return live;
}

std::shared_ptr<DecodedBitmap> ImageFileMemory::FindBitmap(const ImageFileUse& use) {
  return FindLive(bitmaps_, use);
}

void ImageFileMemory::AddBitmap(const ImageFileUse& use,
                                const std::shared_ptr<DecodedBitmap>& bitmap) {
  bitmaps_[use] = bitmap;
}

std::shared_ptr<Gdiplus::Image> ImageFileMemory::FindFrames(const ImageFileUse& use) {
  return FindLive(frames_, use);
}

void ImageFileMemory::AddFrames(const ImageFileUse& use,
                                const std::shared_ptr<Gdiplus::Image>& image) {
  frames_[use] = image;
}

}  // namespace uifw
