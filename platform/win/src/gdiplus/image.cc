// Image and Bitmap: construction, frames, properties and LockBits.
#include "gdiplus/image.h"

#include <cstring>
#include <memory>

#include "gp_image.h"
#include "image_decoder.h"
#include "last_status.h"

namespace Gdiplus {
namespace {

// Streams larger than an image could ever be are refused before they are read whole.
constexpr size_t kMaxStreamBytes = size_t{1} << 30;

// The bytes of a stream, in a buffer that is never zeroed: a stream that tells its size is read
// with one call into a buffer of that size, so that a file of 250 MB costs one copy; others grow
// the buffer as they are read.
struct StreamBytes {
  std::unique_ptr<uint8_t[]> data;
  // Only this many bytes at the start of the buffer are set; the rest is uninitialised and must
  // not be read.
  size_t size = 0;
};

Status ReadStream(IStream* stream, StreamBytes* bytes) {
  constexpr size_t kChunk = size_t{1} << 16;
  STATSTG stat = {};
  size_t capacity = kChunk;
  // One byte more than told, so that a stream which tells its size ends with a short read.
  if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && stat.cbSize.QuadPart < kMaxStreamBytes) {
    // The limit test above also keeps this sum within 1 GiB, so it fits size_t and later the ULONG
    // passed to Read.
    capacity = static_cast<size_t>(stat.cbSize.QuadPart) + 1;
  }
  bytes->data = std::make_unique_for_overwrite<uint8_t[]>(capacity);
  for (;;) {
    if (bytes->size == capacity) {
      // Growing from 64 KiB by doubling reaches 1 GiB at most; a buffer that is full at that size
      // is refused instead of being doubled again.
      if (capacity > kMaxStreamBytes / 2) return OutOfMemory;
      auto grown = std::make_unique_for_overwrite<uint8_t[]>(capacity * 2);
      std::memcpy(grown.get(), bytes->data.get(), bytes->size);
      bytes->data = std::move(grown);
      capacity *= 2;
    }
    // The buffer never has zero room here, because a full one was grown or refused just above.
    const auto wanted = static_cast<ULONG>(capacity - bytes->size);
    ULONG read = 0;
    HRESULT result = stream->Read(bytes->data.get() + bytes->size, wanted, &read);
    if (FAILED(result)) return Win32Error;
    bytes->size += read;
    // A read shorter than asked is taken as the end. A stream that tells 1000 bytes gets a buffer
    // of 1001, so its first read returns 1000 and the loop ends without growing.
    if (read < wanted) return Ok;
  }
}

// An image has one dimension, time or page. The frame methods compare the caller's GUID with it,
// so asking an animation for pages is an error.
const GUID& FrameDimensionOf(const GpImage& image) {
  return image.animated ? FrameDimensionTime : FrameDimensionPage;
}

std::unique_ptr<GpImage> DecodeStream(IStream* stream, Status* status) {
  if (!stream) {
    *status = InvalidParameter;
    return nullptr;
  }
  StreamBytes bytes;
  *status = ReadStream(stream, &bytes);
  if (*status != Ok) return nullptr;
  DecodedImage decoded = DecodeImage({bytes.data.get(), bytes.size});
  *status = decoded.status;
  // The move is needed because a member of a local is not moved implicitly and a unique_ptr cannot
  // be copied.
  return std::move(decoded.image);
}

}  // namespace

// {6aedbd6d-3fb5-418a-83a6-7f45229dc872} and {7462dc86-6180-4c7e-8e3f-ee7333a7a483}.
const GUID FrameDimensionTime = {
    0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};
const GUID FrameDimensionPage = {
    0x7462dc86, 0x6180, 0x4c7e, {0x8e, 0x3f, 0xee, 0x73, 0x33, 0xa7, 0xa4, 0x83}};

// Every path of DecodeStream sets the status, so a failed load is known from last_status_ and a
// null native_. The colour management flag is ignored.
Image::Image(IStream* stream, BOOL) { native_ = DecodeStream(stream, &last_status_); }

Image::Image(std::unique_ptr<GpImage> native, Status status)
    : native_(std::move(native)), last_status_(status) {}

Image::~Image() = default;

Image* Image::FromStream(IStream* stream, BOOL useEmbeddedColorManagement) {
  return new Image(stream, useEmbeddedColorManagement);
}

Status Image::SetStatus(Status status) const {
  if (status != Ok) last_status_ = status;
  return status;
}

Status Image::GetLastStatus() const { return TakeLastStatus(&last_status_); }

UINT Image::GetWidth() {
  // The comma records the error and then returns 0, since these getters have no status to return.
  if (!native_) return SetStatus(InvalidParameter), 0;
  return static_cast<UINT>(native_->width);
}

UINT Image::GetHeight() {
  if (!native_) return SetStatus(InvalidParameter), 0;
  return static_cast<UINT>(native_->height);
}

UINT Image::GetFrameDimensionsCount() {
  if (!native_) return SetStatus(InvalidParameter), 0;
  return 1;
}

Status Image::GetFrameDimensionsList(GUID* dimensionIDs, UINT count) {
  // The count must be exactly the 1 that GetFrameDimensionsCount reports.
  if (!native_ || !dimensionIDs || count != 1) return SetStatus(InvalidParameter);
  dimensionIDs[0] = FrameDimensionOf(*native_);
  return Ok;
}

UINT Image::GetFrameCount(const GUID* dimensionID) {
  if (!native_ || !dimensionID || !IsEqualGUID(*dimensionID, FrameDimensionOf(*native_))) {
    return SetStatus(InvalidParameter), 0;
  }
  return static_cast<UINT>(native_->frames.size());
}

Status Image::SelectActiveFrame(const GUID* dimensionID, UINT frameIndex) {
  if (!native_ || !dimensionID || !IsEqualGUID(*dimensionID, FrameDimensionOf(*native_)) ||
      frameIndex >= native_->frames.size()) {
    return SetStatus(InvalidParameter);
  }
  // A lock for writing is stored into the active frame when it is released. Switching frames in
  // between would put those pixels into the wrong one.
  if (native_->lock) return SetStatus(WrongState);
  native_->active_frame = frameIndex;
  return Ok;
}

UINT Image::GetPropertyItemSize(PROPID propId) {
  if (!native_) return SetStatus(InvalidParameter), 0;
  if (propId != PropertyTagFrameDelay || !native_->animated) {
    return SetStatus(PropertyNotFound), 0;
  }
  // The item's header is followed by 4 bytes for each delay, so three delays add 12 bytes.
  return static_cast<UINT>(sizeof(PropertyItem) + native_->delays.size() * sizeof(uint32_t));
}

Status Image::GetPropertyItem(PROPID propId, UINT propSize, PropertyItem* buffer) {
  if (!native_ || !buffer) return SetStatus(InvalidParameter);
  if (propId != PropertyTagFrameDelay || !native_->animated) return SetStatus(PropertyNotFound);
  size_t values = native_->delays.size() * sizeof(uint32_t);
  // A larger buffer is accepted; a smaller one is refused before anything is written to it.
  if (propSize < sizeof(PropertyItem) + values) return SetStatus(InvalidParameter);
  buffer->id = propId;
  buffer->length = static_cast<ULONG>(values);
  buffer->type = PropertyTagTypeLong;
  // The values sit right behind the header in the caller's buffer. The pointer goes stale if that
  // buffer is moved or copied elsewhere.
  buffer->value = buffer + 1;
  std::memcpy(buffer->value, native_->delays.data(), values);
  return Ok;
}

namespace {

std::unique_ptr<GpImage> CreateBitmap(INT width, INT height, INT stride, PixelFormat format,
                                      BYTE* scan0, Status* status) {
  *status = InvalidParameter;
  // The status already holds InvalidParameter, which the early returns in this function rely on.
  if (width <= 0 || height <= 0 || !IsSupportedPixelFormat(format)) return nullptr;
  if (scan0) {
    // Widening before the negation keeps the smallest INT from overflowing. A row must hold the
    // width at 4 bytes a pixel, so width 3 needs at least 12 either way; a negative stride means
    // scan0 is the top row of a bottom-up buffer.
    int64_t magnitude = stride < 0 ? -int64_t{stride} : stride;
    if (magnitude < int64_t{width} * 4 || magnitude % 4 != 0) return nullptr;
  }
  // The sides are known to be positive by now, so a null result means the size exceeds the limits
  // and is reported as OutOfMemory.
  std::unique_ptr<GpImage> image = GpImage::Create(width, height, format, scan0, stride);
  *status = image ? Ok : OutOfMemory;
  return image;
}

}  // namespace

Bitmap::Bitmap(INT width, INT height, PixelFormat format)
    : Bitmap(width, height, 0, format, nullptr) {}

Bitmap::Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0)
    : Image(std::unique_ptr<GpImage>(), Ok) {
  // Done in the body because the base constructor sets last_status_ to Ok and would overwrite a
  // status stored earlier.
  native_ = CreateBitmap(width, height, stride, format, scan0, &last_status_);
}

Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format,
                        BitmapData* lockedBitmapData) {
  if (!native_ || !lockedBitmapData || !IsSupportedPixelFormat(format) ||
      !(flags & (ImageLockModeRead | ImageLockModeWrite))) {
    return SetStatus(InvalidParameter);
  }
  // One lock at a time: the image has room for a single one, and a second would replace the buffer
  // that UnlockBits needs.
  if (native_->lock) return SetStatus(WrongState);
  Rect area = rect ? *rect : Rect(0, 0, native_->width, native_->height);
  // The sums are made in 64 bits, so a huge width added to X cannot wrap round and pass the test.
  if (area.X < 0 || area.Y < 0 || area.Width <= 0 || area.Height <= 0 ||
      int64_t{area.X} + area.Width > native_->width ||
      int64_t{area.Y} + area.Height > native_->height) {
    return SetStatus(InvalidParameter);
  }
  GpLock lock;
  lock.rect = area;
  lock.flags = flags;
  lock.format = format;
  if (flags & ImageLockModeUserInputBuf) {
    int64_t stride = lockedBitmapData->Stride;
    if (!lockedBitmapData->Scan0 || (stride < 0 ? -stride : stride) < int64_t{area.Width} * 4) {
      return SetStatus(InvalidParameter);
    }
    // The caller's buffer is used directly and must stay valid until UnlockBits, which reads from
    // it when the lock is for writing.
    lock.pixels = static_cast<uint8_t*>(lockedBitmapData->Scan0);
    lock.stride = lockedBitmapData->Stride;
  } else {
    lock.stride = int64_t{area.Width} * 4;
    lock.owned.resize(static_cast<size_t>(lock.stride) * area.Height);
    // Moving the lock into the image below keeps the vector's memory where it is, so this pointer
    // and the caller's Scan0 stay valid.
    lock.pixels = lock.owned.data();
  }
  // Without the read flag the image's own lock buffer stays zero. Unlocking a write lock stores
  // the whole rectangle, so pixels the caller leaves alone become transparent black.
  if (flags & ImageLockModeRead) native_->ReadPixels(area, format, lock.pixels, lock.stride);
  lockedBitmapData->Width = static_cast<UINT>(area.Width);
  lockedBitmapData->Height = static_cast<UINT>(area.Height);
  lockedBitmapData->Stride = static_cast<INT>(lock.stride);
  lockedBitmapData->PixelFormat = format;
  lockedBitmapData->Scan0 = lock.pixels;
  lockedBitmapData->Reserved = 0;
  native_->lock = std::move(lock);
  return Ok;
}

Status Bitmap::UnlockBits(BitmapData* lockedBitmapData) {
  // The caller's structure is only tested for null. Rectangle, format and pixels come from the
  // stored lock, so changes made to the structure have no effect.
  if (!native_ || !lockedBitmapData) return SetStatus(InvalidParameter);
  if (!native_->lock) return SetStatus(WrongState);
  const GpLock& lock = *native_->lock;
  if (lock.flags & ImageLockModeWrite) {
    // The pixels must be written before the reset, which frees the buffer and ends the life of
    // `lock`.
    native_->WritePixels(lock.rect, lock.format, lock.pixels, lock.stride);
  }
  native_->lock.reset();
  return Ok;
}

}  // namespace Gdiplus
