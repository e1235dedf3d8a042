// Decoding of GIF files: every frame composed onto the logical screen as the animation shows it.
#include "gif_decoder.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "image/pixel_store.h"

namespace Gdiplus {
namespace {

using platform_image::PixelBudget;
using platform_image::PixelStore;

constexpr size_t kScreenBytes = 13;
// What each frame costs beside its pixels: its record in the image and its delay, counted with
// the pixels so that a file of many tiny frames is bounded as well.
constexpr size_t kFrameRecordBytes = 64;
constexpr int kMaxCodes = 4096;
constexpr int kMaxCodeSize = 12;

// Disposal methods of the graphic control extension.
constexpr int kRestoreBackground = 2;
constexpr int kRestorePrevious = 3;

size_t ColourTableBytes(uint8_t flags) {
  return (flags & 0x80) ? 3 * (size_t{2} << (flags & 7)) : 0;
}

// What the graphic control extension before an image says about it.
struct GraphicControl {
  int disposal = 0;
  int transparent = -1;
  uint16_t delay = 0;  // hundredths of a second
};

struct ImageBlock {
  GraphicControl control;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool interlaced = false;
  size_t table = 0;  // offset of the local colour table
  size_t table_bytes = 0;
  size_t data = 0;  // offset of the minimum code size, then the data sub-blocks
};

class GifFile {
 public:
  explicit GifFile(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  int width() const { return bytes_[6] | bytes_[7] << 8; }
  int height() const { return bytes_[8] | bytes_[9] << 8; }
  size_t global_table_bytes() const { return ColourTableBytes(bytes_[10]); }
  uint8_t background() const { return bytes_[11]; }
  const uint8_t* at(size_t offset) const { return bytes_.data() + offset; }
  size_t size() const { return bytes_.size(); }

  // Calls visit(ImageBlock) for each image in order until it answers false. False when the block
  // structure is broken (the visitor may not have seen every image then).
  template <typename Visit>
  bool ForEachImage(Visit visit) const {
    size_t pos = kScreenBytes + global_table_bytes();
    GraphicControl control;
    while (pos < size()) {
      const uint8_t block = bytes_[pos];
      if (block == 0x3B) break;
      if (block == 0x21) {
        if (pos + 2 > size()) return false;
        const bool graphic_control = bytes_[pos + 1] == 0xF9;
        if (graphic_control && pos + 7 <= size() && bytes_[pos + 2] == 4) {
          const uint8_t flags = bytes_[pos + 3];
          control.disposal = (flags >> 2) & 7;
          control.delay = static_cast<uint16_t>(bytes_[pos + 4] | bytes_[pos + 5] << 8);
          control.transparent = (flags & 1) ? bytes_[pos + 6] : -1;
        }
        if (!SkipSubBlocks(pos + 2, &pos)) return false;
      } else if (block == 0x2C) {
        if (pos + 10 > size()) return false;
        ImageBlock image;
        image.control = control;
        control = GraphicControl();
        image.x = bytes_[pos + 1] | bytes_[pos + 2] << 8;
        image.y = bytes_[pos + 3] | bytes_[pos + 4] << 8;
        image.width = bytes_[pos + 5] | bytes_[pos + 6] << 8;
        image.height = bytes_[pos + 7] | bytes_[pos + 8] << 8;
        image.interlaced = (bytes_[pos + 9] & 0x40) != 0;
        image.table = pos + 10;
        image.table_bytes = ColourTableBytes(bytes_[pos + 9]);
        image.data = image.table + image.table_bytes;
        if (!SkipSubBlocks(image.data + 1, &pos)) return false;
        if (!visit(image)) return true;
      } else {
        return false;
      }
    }
    return true;
  }

 private:
  // The offset after the sub-blocks that start at `pos` and their terminator.
  bool SkipSubBlocks(size_t pos, size_t* end) const {
    while (pos < size()) {
      const uint8_t length = bytes_[pos];
      pos += 1 + size_t{length};
      if (length == 0) {
        *end = pos;
        return true;
      }
    }
    return false;
  }

  std::span<const uint8_t> bytes_;
};

// Premultiplied blue, green, red, alpha as one value; 0 for the transparent index and for indices
// past the table, which draw nothing.
struct Palette {
  uint32_t colours[256] = {};

  Palette(const uint8_t* table, size_t table_bytes, int transparent) {
    for (size_t i = 0; i * 3 < table_bytes; ++i) {
      const uint8_t* rgb = table + i * 3;
      colours[i] = 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
    }
    if (transparent >= 0) colours[transparent] = 0;
  }
};

// The codes of one image, read from its data sub-blocks, lowest bit first.
class CodeReader {
 public:
  CodeReader(const GifFile& file, size_t pos) : file_(file), pos_(pos) {}

  // The next code of `bits` bits; -1 when the data has ended.
  int Next(int bits) {
    while (count_ < bits) {
      if (block_left_ == 0) {
        if (pos_ >= file_.size()) return -1;
        block_left_ = *file_.at(pos_++);
        if (block_left_ == 0 || pos_ + block_left_ > file_.size()) return -1;
      }
      buffer_ |= uint32_t{*file_.at(pos_++)} << count_;
      count_ += 8;
      --block_left_;
    }
    const int code = static_cast<int>(buffer_ & ((1u << bits) - 1));
    buffer_ >>= bits;
    count_ -= bits;
    return code;
  }

 private:
  const GifFile& file_;
  size_t pos_;
  size_t block_left_ = 0;
  uint32_t buffer_ = 0;
  int count_ = 0;
};

// Writes an image's pixels in their order (interlaced or not) onto the screen-sized canvas;
// pixels past the image's last row are dropped.
class PixelWriter {
 public:
  // The four passes of an interlaced image: their first row and their row step.
  static constexpr int kPassStart[4] = {0, 4, 2, 1};
  static constexpr int kPassStep[4] = {8, 8, 4, 2};

  PixelWriter(uint8_t* canvas, int screen_width, const ImageBlock& image, const Palette& palette)
      : canvas_(reinterpret_cast<uint32_t*>(canvas)),
        screen_width_(screen_width),
        image_(image),
        palette_(palette),
        step_(image.interlaced ? kPassStep[0] : 1) {}

  // An image of no columns has no pixels, whatever its rows and codes.
  bool done() const { return image_.width == 0 || row_ >= image_.height; }

  void Put(uint8_t index) {
    if (done()) return;
    const uint32_t colour = palette_.colours[index];
    if (colour != 0)
      canvas_[int64_t{image_.y + row_} * screen_width_ + image_.x + column_] = colour;
    if (++column_ < image_.width) return;
    column_ = 0;
    row_ += step_;
    while (image_.interlaced && row_ >= image_.height && pass_ < 3) {
      ++pass_;
      row_ = kPassStart[pass_];
      step_ = kPassStep[pass_];
    }
  }

 private:
  uint32_t* canvas_;
  int screen_width_;
  const ImageBlock& image_;
  const Palette& palette_;
  int row_ = 0;
  int column_ = 0;
  int step_;
  int pass_ = 0;
};

// The string table of the LZW decoder.
struct CodeTable {
  uint16_t prefix[kMaxCodes];
  uint8_t suffix[kMaxCodes];
  uint8_t first[kMaxCodes];
  uint8_t stack[kMaxCodes];
};

// Decodes one image's codes into `out`; false when a code names no string yet.
bool DecodeRaster(const GifFile& file, const ImageBlock& image, CodeTable& table,
                  PixelWriter& out) {
  const int minimum = *file.at(image.data);
  if (minimum < 1 || minimum > 8) return false;
  const int clear = 1 << minimum;
  const int end = clear + 1;
  for (int code = 0; code < clear; ++code) {
    table.suffix[code] = table.first[code] = static_cast<uint8_t>(code);
  }
  CodeReader reader(file, image.data + 1);
  int bits = minimum + 1;
  int next = clear + 2;
  int previous = -1;
  while (!out.done()) {
    const int code = reader.Next(bits);
    if (code < 0 || code == end) return true;
    if (code == clear) {
      bits = minimum + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (previous < 0) {
      if (code > clear) return false;
      out.Put(static_cast<uint8_t>(code));
      previous = code;
      continue;
    }
    if (code > next || (code == next && next == kMaxCodes)) return false;
    if (next < kMaxCodes) {
      table.prefix[next] = static_cast<uint16_t>(previous);
      table.first[next] = table.first[previous];
      table.suffix[next] = code < next ? table.first[code] : table.first[previous];
      if (++next == 1 << bits && bits < kMaxCodeSize) ++bits;
    }
    // Every entry's prefix is an earlier entry, so the chain ends within the table's size.
    int length = 0;
    for (int c = code; c >= clear; c = table.prefix[c]) table.stack[length++] = table.suffix[c];
    table.stack[length++] = static_cast<uint8_t>(code >= clear ? table.first[code] : code);
    while (length > 0) out.Put(table.stack[--length]);
    previous = code;
  }
  return true;
}

// A rectangle of the screen.
struct Area {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Copies the area's rows between two screen-sized canvases.
void CopyArea(const Area& area, int screen_width, const uint8_t* from, uint8_t* to) {
  const size_t row_bytes = static_cast<size_t>(area.right - area.left) * 4;
  for (int y = area.top; y < area.bottom; ++y) {
    const size_t offset = (static_cast<size_t>(y) * screen_width + area.left) * 4;
    std::memcpy(to + offset, from + offset, row_bytes);
  }
}

void ClearArea(const Area& area, int screen_width, uint8_t* canvas) {
  const size_t row_bytes = static_cast<size_t>(area.right - area.left) * 4;
  for (int y = area.top; y < area.bottom; ++y) {
    std::memset(canvas + (static_cast<size_t>(y) * screen_width + area.left) * 4, 0, row_bytes);
  }
}

// Pixels that the first image leaves uncovered take the screen's background colour, opaque.
void FillAroundFirstImage(const GifFile& file, const Area& covered, uint8_t* canvas) {
  if (file.background() == 0) return;
  uint32_t colour = 0xFF000000u;
  if (size_t{file.background()} * 3 < file.global_table_bytes()) {
    const uint8_t* rgb = file.at(kScreenBytes + size_t{file.background()} * 3);
    colour |= uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
  }
  auto* pixels = reinterpret_cast<uint32_t*>(canvas);
  for (int y = 0; y < file.height(); ++y) {
    for (int x = 0; x < file.width(); ++x) {
      if (!covered.Contains(x, y)) pixels[int64_t{y} * file.width() + x] = colour;
    }
  }
}

}  // namespace

bool IsGif(std::span<const uint8_t> bytes) {
  return bytes.size() >= 6 && std::memcmp(bytes.data(), "GIF8", 4) == 0;
}

DecodedImage DecodeGif(std::span<const uint8_t> bytes) {
  if (bytes.size() < kScreenBytes || !IsGif(bytes)) return {nullptr, UnknownImageFormat};
  const GifFile file(bytes);
  const int width = file.width();
  const int height = file.height();
  if (width == 0 || height == 0) return {nullptr, UnknownImageFormat};

  size_t frame_count = 0;
  bool restores_previous = false;
  const bool well_formed = file.ForEachImage([&](const ImageBlock& image) {
    ++frame_count;
    restores_previous = restores_previous || image.control.disposal == kRestorePrevious;
    return true;
  });
  if (!well_formed || frame_count == 0) return {nullptr, UnknownImageFormat};

  // Every frame, its record and the saved area of a frame that restores what it covered must fit
  // the budget together, before anything is decoded.
  const std::optional<size_t> screen_bytes = PixelBufferBytes(width, height);
  if (!screen_bytes) return {nullptr, OutOfMemory};
  const size_t frame_bytes = *screen_bytes;
  if (frame_count > PixelBudget::kMaxBytes / (frame_bytes + kFrameRecordBytes)) {
    return {nullptr, OutOfMemory};
  }
  PixelStore saved;
  if (restores_previous && !(saved = PixelStore(frame_bytes))) return {nullptr, OutOfMemory};
  PixelStore store(frame_count * frame_bytes, frame_count * kFrameRecordBytes);
  if (!store) return {nullptr, OutOfMemory};

  auto image = std::make_unique<GpImage>();
  image->format = PixelFormat32bppPARGB;
  image->width = width;
  image->height = height;
  image->animated = true;
  image->frames.reserve(frame_count);
  image->delays.reserve(frame_count);
  auto table = std::make_unique<CodeTable>();
  uint8_t* previous = nullptr;
  Area previous_area;
  int previous_disposal = 0;
  // A frame that cannot be decoded ends the animation.
  file.ForEachImage([&](const ImageBlock& block) {
    const bool local = block.table_bytes > 0;
    if (!local && file.global_table_bytes() == 0) return false;
    const Area area{block.x, block.y, block.x + block.width, block.y + block.height};
    if (area.right > width || area.bottom > height) return false;
    uint8_t* canvas = store.data() + image->frames.size() * frame_bytes;
    if (previous != nullptr) {
      std::memcpy(canvas, previous, frame_bytes);
      if (previous_disposal == kRestoreBackground) ClearArea(previous_area, width, canvas);
      if (previous_disposal == kRestorePrevious) {
        CopyArea(previous_area, width, saved.data(), canvas);
      }
    }
    if (block.control.disposal == kRestorePrevious) CopyArea(area, width, canvas, saved.data());
    const Palette palette(file.at(local ? block.table : kScreenBytes),
                          local ? block.table_bytes : file.global_table_bytes(),
                          block.control.transparent);
    PixelWriter writer(canvas, width, block, palette);
    if (!DecodeRaster(file, block, *table, writer)) return false;
    if (previous == nullptr) FillAroundFirstImage(file, area, canvas);

    GpFrame& frame = image->frames.emplace_back();
    frame.scan0 = canvas;
    frame.stride = int64_t{width} * 4;
    image->delays.push_back(block.control.delay);
    previous = canvas;
    previous_area = area;
    previous_disposal = block.control.disposal;
    return true;
  });
  if (image->frames.empty()) return {nullptr, UnknownImageFormat};
  image->store = std::move(store);
  return {std::move(image), Ok};
}

}  // namespace Gdiplus
