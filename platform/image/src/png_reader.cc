// PngReader: PNG through libpng, with the conversions stb_image made (16-bit channels cut to their
// high byte, palettes and gray expanded, tRNS as alpha, gamma and colour profiles ignored).
#include <png.h>

#include <cstring>

#include "image_reader.h"

namespace platform_image {
namespace {

// Ancillary chunks that change nothing here: skipped unread, as stb_image skipped them.
constexpr png_byte kSkippedChunks[] =
    "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0"
    "tIME\0zTXt";
constexpr int kSkippedChunkCount = 17;

class PngReader : public ImageReader {
 public:
  PngReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  ~PngReader() override { png_destroy_read_struct(&png_, &info_, nullptr); }

  bool ReadHeader() override;
  size_t WorkBytes() const override { return 0; }
  std::unique_ptr<uint8_t, PixelsFree> Decode() override;

 private:
  static void Read(png_structp png, png_bytep out, size_t length);
  // Errors end the decode; warnings go nowhere, since standard error stays empty.
  static void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
  static void Ignore(png_structp, png_const_charp) {}

  // Kept here rather than on the stack of the functions that set a jump point.
  bool SetUp();
  void ReadRows(uint8_t* rgba);

  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  int passes_ = 1;
};

void PngReader::Read(png_structp png, png_bytep out, size_t length) {
  auto* self = static_cast<PngReader*>(png_get_io_ptr(png));
  if (length > self->size_ - self->offset_) png_error(png, "truncated");
  std::memcpy(out, self->data_ + self->offset_, length);
  self->offset_ += length;
}

bool PngReader::SetUp() {
  png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, Fail, Ignore);
  if (png_ == nullptr) return false;
  info_ = png_create_info_struct(png_);
  if (info_ == nullptr) return false;
  png_set_read_fn(png_, this, Read);
  // stb_image checked no checksum.
  png_set_crc_action(png_, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_set_option(png_, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_set_benign_errors(png_, 1);
  png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
  return true;
}

bool PngReader::ReadHeader() {
  if (!SetUp()) return false;
  if (setjmp(png_jmpbuf(png_))) return false;
  png_read_info(png_, info_);
  const png_uint_32 width = png_get_image_width(png_, info_);
  const png_uint_32 height = png_get_image_height(png_, info_);
  const int depth = png_get_bit_depth(png_, info_);
  const int type = png_get_color_type(png_, info_);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png_);
  if ((type & PNG_COLOR_MASK_COLOR) == 0) {
    if (depth < 8) png_set_expand_gray_1_2_4_to_8(png_);
    png_set_gray_to_rgb(png_);
  }
  if (png_get_valid(png_, info_, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png_);
  if (depth == 16) png_set_strip_16(png_);
  png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
  passes_ = png_set_interlace_handling(png_);
  png_read_update_info(png_, info_);
  if (png_get_rowbytes(png_, info_) != size_t{width} * 4) return false;
  // libpng takes no side above 2^31 - 1.
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  return true;
}

void PngReader::ReadRows(uint8_t* rgba) {
  const size_t stride = static_cast<size_t>(width_) * 4;
  // An interlaced picture comes in passes, each adding its pixels to the rows already there.
  for (int pass = 0; pass < passes_; ++pass) {
    for (int y = 0; y < height_; ++y) png_read_row(png_, rgba + y * stride, nullptr);
  }
}

std::unique_ptr<uint8_t, PixelsFree> PngReader::Decode() {
  std::unique_ptr<uint8_t, PixelsFree> pixels =
      AllocatePixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  if (!pixels) return pixels;
  if (setjmp(png_jmpbuf(png_))) return {nullptr, PixelsFree{}};
  ReadRows(pixels.get());
  return pixels;
}

}  // namespace

std::unique_ptr<ImageReader> MakePngReader(const uint8_t* data, size_t size) {
  return std::make_unique<PngReader>(data, size);
}

}  // namespace platform_image
