// JpegReader: JPEG through libjpeg, the colour spaces read as stb_image read them.
// jpeglib.h needs FILE and size_t declared before it.
// clang-format off
#include <stdio.h>
#include <jpeglib.h>
// clang-format on
#include <setjmp.h>


#include "image_reader.h"

namespace platform_image {
namespace {

// Every scan of a progressive picture passes over all its coefficients: a file of many tiny scans
// would cost the picture's work many times over. Encoders write about ten.
constexpr int kMaxScans = 64;
// What libjpeg allocates beside its row and coefficient buffers, at most.
constexpr size_t kSmallBytes = size_t{8} << 20;

// An 8-bit channel times an 8-bit factor, rounded, as stb_image multiplied CMYK by K.
uint8_t MultiplyRounded(uint8_t x, uint8_t y) {
  const unsigned t = unsigned{x} * y + 128;
  return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

// How the four channels of a four-component picture become red, green and blue.
enum class FourChannels {
  kNone,
  kTimesBlack,        // CMYK (Adobe transform 0) and YCCK (transform 2): each of the first three
                      // as libjpeg gives it times the fourth
  kInvertedYCbCrRgb,  // otherwise YCbCr, the fourth ignored: libjpeg's YCCK gives 255 - RGB
};

struct ErrorManager {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

class JpegReader : public ImageReader {
 public:
  JpegReader(const uint8_t* data, size_t size) : data_(data), size_(size) {
    info_.err = jpeg_std_error(&errors_.manager);
    errors_.manager.error_exit = Fail;
    errors_.manager.output_message = Ignore;
    errors_.manager.emit_message = [](j_common_ptr, int) {};
    progress_.progress_monitor = CountScans;
  }
  ~JpegReader() override {
    if (created_) jpeg_destroy_decompress(&info_);
  }

  bool ReadHeader() override;
  size_t WorkBytes() const override { return work_bytes_; }
  std::unique_ptr<uint8_t, PixelsFree> Decode() override;

 private:
  // Errors end the decode; messages go nowhere, since standard error stays empty.
  static void Fail(j_common_ptr info) {
    longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
  }
  static void Ignore(j_common_ptr) {}
  static void CountScans(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) Fail(info);
  }

  void ChooseColourSpaces();
  size_t EstimateWorkBytes() const;
  void ReadRows(uint8_t* rgba);

  const uint8_t* data_;
  size_t size_;
  jpeg_decompress_struct info_ = {};
  ErrorManager errors_ = {};
  jpeg_progress_mgr progress_ = {};
  bool created_ = false;
  FourChannels four_ = FourChannels::kNone;
  size_t work_bytes_ = 0;
};

void JpegReader::ChooseColourSpaces() {
  if (info_.num_components == 3) {
    // Red, green and blue when the components are named so, or Adobe says so without JFIF.
    const jpeg_component_info* c = info_.comp_info;
    const bool named_rgb =
        c[0].component_id == 'R' && c[1].component_id == 'G' && c[2].component_id == 'B';
    const bool adobe_rgb =
        info_.saw_Adobe_marker && info_.Adobe_transform == 0 && !info_.saw_JFIF_marker;
    info_.jpeg_color_space = named_rgb || adobe_rgb ? JCS_RGB : JCS_YCbCr;
    info_.out_color_space = JCS_EXT_RGBA;
  } else if (info_.num_components == 4) {
    const int transform = info_.saw_Adobe_marker ? info_.Adobe_transform : -1;
    info_.jpeg_color_space = transform == 0 ? JCS_CMYK : JCS_YCCK;
    info_.out_color_space = JCS_CMYK;
    four_ = transform == 0 || transform == 2 ? FourChannels::kTimesBlack
                                             : FourChannels::kInvertedYCbCrRgb;
  } else {
    info_.jpeg_color_space = JCS_GRAYSCALE;
    info_.out_color_space = JCS_EXT_RGBA;
  }
}

size_t JpegReader::EstimateWorkBytes() const {
  uint64_t bytes = kSmallBytes;
  const bool whole_picture = info_.progressive_mode || info_.comps_in_scan < info_.num_components;
  for (int i = 0; i < info_.num_components; ++i) {
    const jpeg_component_info& c = info_.comp_info[i];
    const uint64_t columns = (uint64_t{c.width_in_blocks} + c.h_samp_factor) * DCTSIZE;
    const uint64_t rows = (uint64_t{c.height_in_blocks} + c.v_samp_factor) * DCTSIZE;
    // Sample rows of each component, with the context rows and upsampled rows around them.
    bytes += columns * static_cast<uint64_t>(info_.max_v_samp_factor) * DCTSIZE * 4;
    // Pictures of several scans keep every coefficient until the last (2 bytes each).
    if (whole_picture) bytes += columns * rows * 2;
  }
  return bytes > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(bytes);
}

bool JpegReader::ReadHeader() {
  if (setjmp(errors_.jump)) return false;
  jpeg_create_decompress(&info_);
  created_ = true;
  info_.progress = &progress_;
  jpeg_mem_src(&info_, data_, size_);
  if (jpeg_read_header(&info_, TRUE) != JPEG_HEADER_OK) return false;
  if (info_.num_components != 1 && info_.num_components != 3 && info_.num_components != 4) {
    return false;
  }
  ChooseColourSpaces();
  jpeg_calc_output_dimensions(&info_);
  if (info_.output_width == 0 || info_.output_height == 0 || info_.output_components != 4) {
    return false;
  }
  work_bytes_ = EstimateWorkBytes();
  // The coefficients of a many-scan picture past that estimate fail the decode.
  info_.mem->max_memory_to_use = static_cast<long>(work_bytes_);
  width_ = static_cast<int>(info_.output_width);
  height_ = static_cast<int>(info_.output_height);
  return true;
}

void JpegReader::ReadRows(uint8_t* rgba) {
  const size_t stride = static_cast<size_t>(width_) * 4;
  jpeg_start_decompress(&info_);
  while (info_.output_scanline < info_.output_height) {
    JSAMPROW row = rgba + info_.output_scanline * stride;
    jpeg_read_scanlines(&info_, &row, 1);
  }
}

std::unique_ptr<uint8_t, PixelsFree> JpegReader::Decode() {
  const size_t bytes = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
  std::unique_ptr<uint8_t, PixelsFree> pixels = AllocatePixels(bytes);
  if (!pixels) return pixels;
  if (setjmp(errors_.jump)) return {nullptr, PixelsFree{}};
  ReadRows(pixels.get());
  uint8_t* p = pixels.get();
  if (four_ == FourChannels::kTimesBlack) {
    for (size_t i = 0; i < bytes; i += 4) {
      const uint8_t k = p[i + 3];
      for (int c = 0; c < 3; ++c) p[i + c] = MultiplyRounded(p[i + c], k);
      p[i + 3] = 255;
    }
  } else if (four_ == FourChannels::kInvertedYCbCrRgb) {
    for (size_t i = 0; i < bytes; i += 4) {
      for (int c = 0; c < 3; ++c) p[i + c] = static_cast<uint8_t>(255 - p[i + c]);
      p[i + 3] = 255;
    }
  }
  return pixels;
}

}  // namespace

std::unique_ptr<ImageReader> MakeJpegReader(const uint8_t* data, size_t size) {
  return std::make_unique<JpegReader>(data, size);
}

}  // namespace platform_image
