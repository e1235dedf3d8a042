#include <gdiplus.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Gdiplus;

// A read-only stream over bytes, counting its references.
class ByteStream : public IStream {
 public:
  explicit ByteStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  STDMETHODIMP QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override { return --references_; }
  STDMETHODIMP Read(void* buffer, ULONG size, ULONG* read) override {
    if (fail_reads_) return E_FAIL;
    size_t count = std::min<size_t>(size, bytes_.size() - position_);
    // An empty stream has no data pointer to copy from.
    if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    if (read) *read = static_cast<ULONG>(count);
    return count == size ? S_OK : S_FALSE;
  }
  STDMETHODIMP Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
  STDMETHODIMP Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
  STDMETHODIMP SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
  STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP Commit(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP Revert() override { return E_NOTIMPL; }
  STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

  void FailReads() { fail_reads_ = true; }
  ULONG references() const { return references_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
  ULONG references_ = 1;
  bool fail_reads_ = false;
};

struct GifFrame {
  uint8_t colour_index;  // every pixel of the frame
  uint16_t delay;        // hundredths of a second
};

// A 2 x 2 GIF89a whose frames are each one colour of the table red, green, blue, white. Each
// pixel is coded after a clear code, so the codes stay 3 bits wide.
std::vector<uint8_t> MakeGif(const std::vector<GifFrame>& frames) {
  // Header, 2 x 2 screen, a global table of four colours.
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2,   0,   0x81, 0,  0,
                              255, 0,   0,   0,   255, 0,   0, 0, 255, 255, 255,  255};
  for (const GifFrame& frame : frames) {
    const uint8_t control[] = {
        0x21, 0xF9, 4, 0, static_cast<uint8_t>(frame.delay), static_cast<uint8_t>(frame.delay >> 8),
        0,    0};
    gif.insert(gif.end(), std::begin(control), std::end(control));
    const uint8_t descriptor[] = {0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0, /* LZW code size */ 2};
    gif.insert(gif.end(), std::begin(descriptor), std::end(descriptor));
    std::vector<int> codes;
    for (int i = 0; i < 4; ++i) codes.insert(codes.end(), {4, frame.colour_index});
    codes.push_back(5);
    std::vector<uint8_t> data((codes.size() * 3 + 7) / 8, 0);
    for (size_t i = 0; i < codes.size(); ++i) {
      for (int bit = 0; bit < 3; ++bit) {
        size_t at = i * 3 + bit;
        if (codes[i] & (1 << bit)) data[at / 8] |= 1 << (at % 8);
      }
    }
    gif.push_back(static_cast<uint8_t>(data.size()));
    gif.insert(gif.end(), data.begin(), data.end());
    gif.push_back(0);
  }
  gif.push_back(0x3B);
  return gif;
}

std::vector<uint8_t> MakePng(int width, int height, const std::vector<uint32_t>& rgba) {
  std::vector<uint8_t> png;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &png, width, height, 4, rgba.data(), width * 4);
  return png;
}

std::unique_ptr<Image> Load(std::vector<uint8_t> bytes) {
  ByteStream stream(std::move(bytes));
  std::unique_ptr<Image> image(Image::FromStream(&stream));
  EXPECT_EQ(stream.references(), 1u) << "the image keeps no reference to the stream";
  return image;
}

// The premultiplied pixel at (x, y) after drawing the image's active frame 1:1.
uint32_t DrawnPixel(Image* image, int x, int y) {
  Bitmap canvas(image->GetWidth(), image->GetHeight(), PixelFormat32bppPARGB);
  {
    Graphics graphics(&canvas);
    EXPECT_EQ(graphics.DrawImage(image, 0, 0, static_cast<INT>(image->GetWidth()),
                                 static_cast<INT>(image->GetHeight())),
              Ok);
  }
  BitmapData data;
  Rect rect(x, y, 1, 1);
  canvas.LockBits(&rect, ImageLockModeRead, PixelFormat32bppPARGB, &data);
  uint32_t pixel = *static_cast<uint32_t*>(data.Scan0);
  canvas.UnlockBits(&data);
  return pixel;
}

TEST(GdiplusImageTest, GifFramesRunAlongTimeWithTheirDelays) {
  std::unique_ptr<Image> image = Load(MakeGif({{0, 10}, {1, 0}, {2, 5}}));
  ASSERT_EQ(image->GetLastStatus(), Ok);
  EXPECT_EQ(image->GetWidth(), 2u);
  EXPECT_EQ(image->GetHeight(), 2u);

  ASSERT_EQ(image->GetFrameDimensionsCount(), 1u);
  GUID dimension;
  ASSERT_EQ(image->GetFrameDimensionsList(&dimension, 1), Ok);
  EXPECT_TRUE(IsEqualGUID(dimension, FrameDimensionTime));
  EXPECT_EQ(image->GetFrameCount(&dimension), 3u);

  UINT size = image->GetPropertyItemSize(PropertyTagFrameDelay);
  ASSERT_EQ(size, sizeof(PropertyItem) + 3 * 4);
  std::vector<uint8_t> buffer(size);
  auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
  ASSERT_EQ(image->GetPropertyItem(PropertyTagFrameDelay, size, item), Ok);
  EXPECT_EQ(item->id, static_cast<PROPID>(PropertyTagFrameDelay));
  EXPECT_EQ(item->type, PropertyTagTypeLong);
  EXPECT_EQ(item->length, 12u);
  const auto* delays = static_cast<const uint32_t*>(item->value);
  EXPECT_EQ(delays[0], 10u);
  EXPECT_EQ(delays[1], 0u);
  EXPECT_EQ(delays[2], 5u);
  EXPECT_EQ(image->GetPropertyItem(PropertyTagFrameDelay, size - 1, item), InvalidParameter);
}

TEST(GdiplusImageTest, SelectedFrameIsTheOneDrawn) {
  std::unique_ptr<Image> image = Load(MakeGif({{0, 10}, {1, 10}, {2, 10}}));
  ASSERT_EQ(image->GetLastStatus(), Ok);
  const uint32_t expected[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  for (UINT frame : {2u, 0u, 1u}) {
    ASSERT_EQ(image->SelectActiveFrame(&FrameDimensionTime, frame), Ok);
    EXPECT_EQ(DrawnPixel(image.get(), 1, 1), expected[frame]) << frame;
  }
  EXPECT_EQ(image->SelectActiveFrame(&FrameDimensionTime, 3), InvalidParameter);
  EXPECT_EQ(image->SelectActiveFrame(&FrameDimensionPage, 0), InvalidParameter);
}

TEST(GdiplusImageTest, PngIsOnePageWithoutDelays) {
  // Opaque red, half-transparent white / transparent, opaque blue.
  std::unique_ptr<Image> image =
      Load(MakePng(2, 2, {0xFF0000FF, 0x80FFFFFF, 0x00000000, 0xFFFF0000}));
  ASSERT_EQ(image->GetLastStatus(), Ok);
  GUID dimension;
  ASSERT_EQ(image->GetFrameDimensionsList(&dimension, 1), Ok);
  EXPECT_TRUE(IsEqualGUID(dimension, FrameDimensionPage));
  EXPECT_EQ(image->GetFrameCount(&FrameDimensionPage), 1u);
  EXPECT_EQ(image->GetFrameCount(&FrameDimensionTime), 0u);
  EXPECT_EQ(image->GetLastStatus(), InvalidParameter);
  EXPECT_EQ(image->GetPropertyItemSize(PropertyTagFrameDelay), 0u);
  EXPECT_EQ(image->GetLastStatus(), PropertyNotFound);

  EXPECT_EQ(DrawnPixel(image.get(), 0, 0), 0xFFFF0000u);
  EXPECT_EQ(DrawnPixel(image.get(), 1, 0), 0x80808080u) << "premultiplied half white";
  EXPECT_EQ(DrawnPixel(image.get(), 0, 1), 0u);
  EXPECT_EQ(DrawnPixel(image.get(), 1, 1), 0xFF0000FFu);
}

TEST(GdiplusImageTest, BadStreamsFailCleanly) {
  std::vector<uint8_t> gif = MakeGif({{0, 10}, {1, 10}});
  // A PNG header announcing 40000 x 10 pixels, wider than a bitmap may be.
  std::vector<uint8_t> huge = MakePng(1, 1, {0xFF0000FF});
  huge[16] = 0, huge[17] = 0, huge[18] = 0x9C, huge[19] = 0x40;
  huge[20] = 0, huge[21] = 0, huge[22] = 0, huge[23] = 10;
  // A GIF of no frames: the screen, its colour table and the trailer.
  std::vector<uint8_t> no_frames(gif.begin(), gif.begin() + 25);
  no_frames.push_back(0x3B);
  // The first frame's first code is 7, which no dictionary holds yet.
  std::vector<uint8_t> bad_codes = gif;
  bad_codes[25 + 8 + 12] = 0x3F;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    Status expected;
  } cases[] = {
      {"empty", {}, UnknownImageFormat},
      {"text", {'h', 'e', 'l', 'l', 'o'}, UnknownImageFormat},
      {"cut GIF", std::vector<uint8_t>(gif.begin(), gif.begin() + 30), UnknownImageFormat},
      {"GIF without frames", no_frames, UnknownImageFormat},
      {"GIF with a bad frame", bad_codes, UnknownImageFormat},
      {"wide PNG", huge, OutOfMemory},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Image> image = Load(c.bytes);
    EXPECT_EQ(image->GetLastStatus(), c.expected) << c.name;
    EXPECT_EQ(image->GetWidth(), 0u) << c.name;
    EXPECT_EQ(image->GetFrameDimensionsCount(), 0u) << c.name;
  }
  ByteStream failing(gif);
  failing.FailReads();
  Image unreadable(&failing);
  EXPECT_EQ(unreadable.GetLastStatus(), Win32Error);
  Image no_stream(static_cast<IStream*>(nullptr));
  EXPECT_EQ(no_stream.GetLastStatus(), InvalidParameter);
}

TEST(GdiplusImageTest, GifFramesBeyondTheSizeLimitAreRefusedBeforeDecoding) {
  // A 32767 x 32767 screen: one frame would already be 4 GiB.
  std::vector<uint8_t> gif = MakeGif({{0, 10}});
  gif[6] = 0xFF, gif[7] = 0x7F, gif[8] = 0xFF, gif[9] = 0x7F;
  std::unique_ptr<Image> image = Load(gif);
  EXPECT_EQ(image->GetLastStatus(), OutOfMemory);
}

}  // namespace
