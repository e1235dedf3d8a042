// PixelBudget: the bytes of decoded pixels alive at once, counted against one bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform_image {

// Bytes counted against the bound while the object lives. Decoding counts every copy it holds at
// once (the decoder's work space and output, the caller's converted copy), so that many images,
// frames or renderings can never add up past the bound together. The renderer draws one window
// per process, so the bound of the process is the bound of its window.
class PixelBudget {
 public:
  // Pixel bytes alive at once, all decoded images, SVG renderings and animation frames together.
  static constexpr size_t kMaxBytes = size_t{256} << 20;

  PixelBudget() = default;
  PixelBudget(PixelBudget&& other) noexcept;
  PixelBudget& operator=(PixelBudget&& other) noexcept;
  ~PixelBudget();

  // Counts `bytes` more; false (and nothing counted) when that would pass the bound.
  bool Take(size_t bytes);
  // Moves `bytes` (at most what this object counts) into a new object, which holds them on.
  PixelBudget Split(size_t bytes);
  // Gives back what this object counted.
  void Release();
  size_t bytes() const { return bytes_; }

  // What every object counts now.
  static size_t InUse();

 private:
  size_t bytes_ = 0;
};

// The longest side of a bitmap, as of a DIB section or a Cairo surface.
constexpr int64_t kMaxSide = 32767;

// Bytes of a picture of width x height at 4 bytes a pixel; nothing when a side is not positive or
// above kMaxSide, or the picture alone would pass the budget.
std::optional<size_t> PictureBytes(int64_t width, int64_t height);

}  // namespace platform_image
