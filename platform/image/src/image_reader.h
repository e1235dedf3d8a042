// ImageReader: one format's decoder, asked for the picture's size before it decodes anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "image/image_decoder.h"

namespace platform_image {

class ImageReader {
 public:
  virtual ~ImageReader() = default;

  // False when the bytes hold no picture that this reader decodes, or less data than the picture
  // needs where the format cannot hold less. Sets the size.
  virtual bool ReadHeader() = 0;
  // Bytes the decoder holds beside its output while it decodes.
  virtual size_t WorkBytes() const = 0;
  // width x height x 4 bytes of straight RGBA; null when the data is broken.
  virtual std::unique_ptr<uint8_t, PixelsFree> Decode() = 0;

  int width() const { return width_; }
  int height() const { return height_; }

 protected:
  int width_ = 0;
  int height_ = 0;
};

std::unique_ptr<ImageReader> MakePngReader(const uint8_t* data, size_t size);
std::unique_ptr<ImageReader> MakeJpegReader(const uint8_t* data, size_t size);
// BMP, GIF (its first frame) and TGA; `file_size` is what the whole file holds, of which `data`
// may be the start.
std::unique_ptr<ImageReader> MakeStbReader(const uint8_t* data, size_t size, uint64_t file_size);

// Zeroed memory for a decoder's output of `bytes`, freed by PixelsFree; null without memory.
std::unique_ptr<uint8_t, PixelsFree> AllocatePixels(size_t bytes);

}  // namespace platform_image
