// PixelStore: the pixels of decoded images, counted against one bound for the whole process.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Gdiplus {

// Bytes counted against the bound while the object lives. Decoding counts every copy it holds at
// once, so that many frames, or many images, can never add up past the bound together.
class PixelBudget {
 public:
  // Pixel bytes of decoded images alive at once, all images of the process together.
  static constexpr size_t kMaxBytes = size_t{256} << 20;

  PixelBudget() = default;
  PixelBudget(PixelBudget&& other) noexcept;
  PixelBudget& operator=(PixelBudget&& other) noexcept;
  ~PixelBudget();

  // Counts `bytes` more; false (and nothing counted) when that would pass the bound.
  bool Take(size_t bytes);
  // Gives back what this object counted.
  void Release();
  size_t bytes() const { return bytes_; }

  // What every object counts now.
  static size_t InUse();

 private:
  size_t bytes_ = 0;
};

// Zeroed pixel memory counted against the budget; empty when refused or out of memory.
class PixelStore {
 public:
  PixelStore() = default;
  // `record_bytes` more are counted for what the image keeps beside its pixels.
  explicit PixelStore(size_t bytes, size_t record_bytes = 0);
  PixelStore(PixelStore&& other) noexcept;
  PixelStore& operator=(PixelStore&& other) noexcept;
  ~PixelStore();

  explicit operator bool() const { return data_ != nullptr; }
  uint8_t* data() const { return data_; }

 private:
  void Free();

  PixelBudget budget_;
  uint8_t* data_ = nullptr;
};

}  // namespace Gdiplus
