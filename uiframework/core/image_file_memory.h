// ImageFileMemory: what one window remembers of the image files it read, by the file rather than
// by the name that reached it — the bitmaps and multi-frame images its entries and controls share,
// and the files that gave no image.
#pragma once

#include <gdiplus.h>
#include <windows.h>

#include <map>
#include <memory>
#include <set>

#include "uiframework/core/resource_file.h"

namespace uifw {

class DecodedBitmap;

// One way of reading one file: as a raster image with a mask colour, as an SVG rendered at a size
// and scale, or as the frames of an animation.
struct ImageFileUse {
  enum class Kind { kRaster, kSvg, kFrames };

  ResourceFileId file;
  Kind kind = Kind::kRaster;
  DWORD mask = 0;
  int width = 0;
  int height = 0;
  int scale = 0;

  auto operator<=>(const ImageFileUse&) const = default;
};

class ImageFileMemory {
 public:
  // What was made of the file while some entry or control still holds it; null otherwise.
  std::shared_ptr<DecodedBitmap> FindBitmap(const ImageFileUse& use);
  void AddBitmap(const ImageFileUse& use, const std::shared_ptr<DecodedBitmap>& bitmap);
  std::shared_ptr<Gdiplus::Image> FindFrames(const ImageFileUse& use);
  void AddFrames(const ImageFileUse& use, const std::shared_ptr<Gdiplus::Image>& image);

  // A file that was there but gave no image is not read again that way, whatever the mask: a huge
  // or broken file named by many controls, under any spelling and mask colour, costs one read. A
  // missing file has no identity and is tried again, since it may still appear.
  bool IsUnusable(const ImageFileUse& use) const { return unusable_.count(WithoutMask(use)) != 0; }
  void NoteUnusable(const ImageFileUse& use) { unusable_.insert(WithoutMask(use)); }

 private:
  // The mask changes pixels only: a file gives an image under every mask or under none.
  static ImageFileUse WithoutMask(ImageFileUse use) {
    use.mask = 0;
    return use;
  }
  template <typename T>
  static std::shared_ptr<T> FindLive(std::map<ImageFileUse, std::weak_ptr<T>>& table,
                                     const ImageFileUse& use);

  std::map<ImageFileUse, std::weak_ptr<DecodedBitmap>> bitmaps_;
  std::map<ImageFileUse, std::weak_ptr<Gdiplus::Image>> frames_;
  std::set<ImageFileUse> unusable_;
};

}  // namespace uifw
