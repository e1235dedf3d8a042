// DecodedBitmap and the framework's decoding of images into premultiplied top-down DIBs.
#include "uiframework/render/decoded_image.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "image/image_decoder.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

// Turns encoded images or raw RGBA pixels into 32-bit premultiplied DIBs and wraps them in image
// entries. DecodeImageEntry decodes the bytes and passes the pixels, with a share of the pixel
// budget, to the RGBA overload of MakeImageEntry, which converts them and calls the other overload
// to fill the entry. A DecodedBitmap owns the GDI handle and keeps the budget share for as long as
// it lives; entries hold it by shared pointer. Failures come back as null.
DecodedBitmap::DecodedBitmap(HBITMAP bitmap, BYTE* bits, int width, int height, bool alpha,
                             platform_image::PixelBudget counted)
    : bitmap_(bitmap),
      bits_(bits),
      width_(width),
      height_(height),
      alpha_(alpha),
      counted_(std::move(counted)) {}

// The pixel pointer refers to the bitmap's own memory, so it is invalid from here on.
DecodedBitmap::~DecodedBitmap() { DeleteObject(bitmap_); }

std::unique_ptr<ImageEntry> MakeImageEntry(std::shared_ptr<DecodedBitmap> bitmap) {
  auto entry = std::make_unique<ImageEntry>();
  // The handle and pixel pointer are borrowed copies; pDecoded keeps them valid. It is moved last
  // because the lines before still read from `bitmap`.
  entry->hBitmap = bitmap->bitmap();
  entry->nX = bitmap->width();
  entry->nY = bitmap->height();
  entry->bAlpha = bitmap->alpha();
  entry->pDibBits = bitmap->bits();
  entry->pDecoded = std::move(bitmap);
  return entry;
}

std::unique_ptr<ImageEntry> MakeImageEntry(const BYTE* rgba, int width, int height, DWORD mask,
                                           platform_image::PixelBudget counted) {
  const std::optional<size_t> bytes = platform_image::PictureBytes(width, height);
  if (!bytes) return nullptr;
  // Takes just what the caller's share lacks: for a picture of 400 bytes with 100 already counted,
  // 300 more.
  if (counted.bytes() < *bytes && !counted.Take(*bytes - counted.bytes())) return nullptr;
  BYTE* bits = nullptr;
  // The negative height asks for a top-down DIB, so its rows run in the source's order and one
  // index serves both buffers.
  HBITMAP bitmap = CDrawEngine::CreateARGB32Bitmap(nullptr, width, -height, &bits);
  if (bitmap == nullptr || bits == nullptr) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    return nullptr;
  }
  bool alpha_seen = false;
  const size_t pixels = *bytes / 4;
  for (size_t i = 0; i < pixels; ++i) {
    const BYTE* src = rgba + i * 4;
    BYTE* dst = bits + i * 4;
    BYTE alpha = src[3];
    dst[3] = alpha;
    // Red and blue swap places, as the DIB stores blue first. Opaque pixels need no scaling;
    // others are premultiplied, so red 200 at alpha 128 becomes 200 * 128 / 255 = 100.
    if (alpha == 255) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    } else {
      dst[0] = static_cast<BYTE>(src[2] * alpha / 255);
      dst[1] = static_cast<BYTE>(src[1] * alpha / 255);
      dst[2] = static_cast<BYTE>(src[0] * alpha / 255);
      alpha_seen = true;
    }
    DWORD converted = (DWORD{dst[3]} << 24) | (DWORD{dst[2]} << 16) | (DWORD{dst[1]} << 8) | dst[0];
    // The mask is compared after premultiplying, alpha included, as 0xAARRGGBB: opaque red 255,
    // green 0, blue 255 matches 0xFFFF00FF. A match becomes fully transparent.
    if (converted == mask) {
      std::fill(dst, dst + 4, BYTE{0});
      alpha_seen = true;
    }
  }
  // From here the DecodedBitmap owns the handle and deletes it with the last reference.
  return MakeImageEntry(
      std::make_shared<DecodedBitmap>(bitmap, bits, width, height, alpha_seen, std::move(counted)));
}

void LogImageOverBudget(LPCTSTR name) {
  LOG(WARNING) << "image " << cr_base::WideToUTF8(name != nullptr ? name : L"")
               << " is not loaded: its pixels would pass the bound of the decoded images alive "
                  "at once";
}

std::unique_ptr<ImageEntry> DecodeImageEntry(LPCTSTR name, std::span<const BYTE> bytes,
                                             DWORD mask) {
  // The DIB is made while the decoded pixels are alive.
  platform_image::DecodedImage decoded = platform_image::DecodeImage(bytes.data(), bytes.size(), 1);
  // Exceeding the budget is logged by name; other decoding failures just return null.
  if (decoded.status == platform_image::DecodeStatus::kOverBudget) LogImageOverBudget(name);
  if (decoded.status != platform_image::DecodeStatus::kOk) return nullptr;
  // Starting with size_t makes the whole product use that type rather than int.
  const size_t bytes_of_dib = size_t{4} * decoded.width * decoded.height;
  return MakeImageEntry(decoded.pixels.get(), decoded.width, decoded.height, mask,
                        decoded.budget.Split(bytes_of_dib));
}

}  // namespace uifw
