// DecodeImage: image file bytes (PNG, JPEG, BMP, GIF's first frame, TGA) decoded into straight
// red, green, blue, alpha rows, within the pixel budget.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "image/pixel_budget.h"

namespace platform_image {

enum class DecodeStatus {
  kOk,
  // Not one of the formats, or broken; a BMP or TGA also when it holds less data than its
  // pixels need (a JPEG cut short decodes, its missing rows grey).
  kUndecodable,
  kOverBudget,  // its pixels (and the caller's copies) would pass the pixel budget
};

struct PixelsFree {
  void (*free)(void*) = nullptr;
  void operator()(uint8_t* pixels) const { free(pixels); }
};

struct DecodedImage {
  DecodeStatus status = DecodeStatus::kUndecodable;
  int width = 0;
  int height = 0;
  // width x height x 4 bytes, rows top down; 8 bits a channel, alpha not premultiplied.
  std::unique_ptr<uint8_t, PixelsFree> pixels;
  // Counts the pixels and the caller's copies; the caller splits its copies off for what it makes.
  PixelBudget budget;
};

// Decodes only by the format's own signature: PNG (libpng) and JPEG (libjpeg), BMP, GIF and TGA
// (stb_image); no other format is ever tried. Before anything is decoded, the declared size is
// checked against the pixel budget, counting the decoder's work space, its output and
// `caller_copies` buffers of the picture's size that the caller will hold beside the output; and
// a BMP or TGA that holds fewer bytes than its pixels need is refused.
DecodedImage DecodeImage(const uint8_t* data, size_t size, int caller_copies);

enum class HeaderStatus {
  kFits,         // a picture of a format decoded here, within what the pixel budget has left
  kUnknown,      // a PNG or JPEG whose header lies past the bytes given: only the whole file tells
  kUndecodable,  // no format's signature or header, or a BMP or TGA shorter than its pixels need
  kOverBudget,   // its pixels and the caller's copies would pass the pixel budget as it is now
};

// What the first `size` bytes of a file of `file_size` bytes tell before the rest is read, as
// DecodeImage would judge them: the format by its signature, the declared size against the pixel
// budget (nothing is taken from it), a BMP's or TGA's bytes against the file's size.
HeaderStatus CheckImageHeader(const uint8_t* data, size_t size, uint64_t file_size,
                              int caller_copies);

}  // namespace platform_image
