#include <gdiplus.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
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

// GIF89a files with real LZW coding, frames placed anywhere on the screen.
class GifWriter {
 public:
  struct Frame {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> indices;  // width x height palette indices, row by row
    int disposal = 0;
    int transparent = -1;
    bool interlaced = false;
    // Whether the coder starts over with a clear code when the table is full, as most encoders
    // do, or goes on with 12-bit codes and no new entries.
    bool clear_when_full = true;
  };

  // A screen with a global table of 256 colours: index i is (i, 255 - i, i / 2).
  GifWriter(int width, int height) {
    bytes_ = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(width);
    Put16(height);
    bytes_.insert(bytes_.end(), {0xF7, 0, 0});
    for (int i = 0; i < 256; ++i) {
      bytes_.insert(bytes_.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                   static_cast<uint8_t>(i / 2)});
    }
  }

  static uint32_t Colour(uint8_t index) {
    return 0xFF000000u | uint32_t{index} << 16 | uint32_t{255u - index} << 8 | index / 2u;
  }

  GifWriter& Add(const Frame& frame) {
    const int flags = frame.disposal << 2 | (frame.transparent >= 0 ? 1 : 0);
    bytes_.insert(bytes_.end(), {0x21, 0xF9, 4, static_cast<uint8_t>(flags), 0, 0,
                                 static_cast<uint8_t>(std::max(frame.transparent, 0)), 0});
    bytes_.push_back(0x2C);
    Put16(frame.x);
    Put16(frame.y);
    Put16(frame.width);
    Put16(frame.height);
    bytes_.push_back(frame.interlaced ? 0x40 : 0);
    std::vector<uint8_t> rows = frame.indices;
    if (frame.interlaced) {
      rows.clear();
      for (int pass = 0; pass < 4; ++pass) {
        const int start[] = {0, 4, 2, 1};
        const int step[] = {8, 8, 4, 2};
        for (int y = start[pass]; y < frame.height; y += step[pass]) {
          rows.insert(rows.end(), frame.indices.begin() + y * frame.width,
                      frame.indices.begin() + (y + 1) * frame.width);
        }
      }
    }
    bytes_.push_back(8);
    std::vector<uint8_t> data = Lzw(rows, frame.clear_when_full);
    for (size_t at = 0; at < data.size(); at += 255) {
      const size_t length = std::min<size_t>(255, data.size() - at);
      bytes_.push_back(static_cast<uint8_t>(length));
      bytes_.insert(bytes_.end(), data.begin() + at, data.begin() + at + length);
    }
    bytes_.push_back(0);
    return *this;
  }

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> bytes = bytes_;
    bytes.push_back(0x3B);
    return bytes;
  }

 private:
  void Put16(int value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
  }

  // LZW with a minimum code size of 8: codes 256 (clear) and 257 (end) follow the colours.
  static std::vector<uint8_t> Lzw(const std::vector<uint8_t>& pixels, bool clear_when_full) {
    std::vector<uint8_t> out;
    size_t bit = 0;
    int bits = 9;
    auto put = [&](int code) {
      for (int i = 0; i < bits; ++i, ++bit) {
        if (bit % 8 == 0) out.push_back(0);
        if (code & (1 << i)) out.back() |= static_cast<uint8_t>(1 << (bit % 8));
      }
    };
    std::map<std::pair<int, uint8_t>, int> table;
    int next = 258;
    put(256);
    int prefix = -1;
    for (uint8_t pixel : pixels) {
      if (prefix < 0) {
        prefix = pixel;
        continue;
      }
      auto found = table.find({prefix, pixel});
      if (found != table.end()) {
        prefix = found->second;
        continue;
      }
      put(prefix);
      if (next < 4096) {
        table[{prefix, pixel}] = next;
        // The decoder widens its codes one code later than the coder adds the entry.
        if (next++ == (1 << bits) && bits < 12) ++bits;
      } else if (clear_when_full) {
        put(256);
        table.clear();
        next = 258;
        bits = 9;
      }
      prefix = pixel;
    }
    if (prefix >= 0) put(prefix);
    put(257);
    return out;
  }

  std::vector<uint8_t> bytes_;
};

// The premultiplied pixels of the image's frame, drawn 1:1 onto a transparent canvas.
std::vector<uint32_t> FramePixels(Image* image, UINT frame) {
  EXPECT_EQ(image->SelectActiveFrame(&FrameDimensionTime, frame), Ok);
  const int width = static_cast<int>(image->GetWidth());
  const int height = static_cast<int>(image->GetHeight());
  Bitmap canvas(width, height, PixelFormat32bppPARGB);
  {
    Graphics graphics(&canvas);
    EXPECT_EQ(graphics.DrawImage(image, 0, 0, width, height), Ok);
  }
  BitmapData data;
  EXPECT_EQ(canvas.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data), Ok);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    std::memcpy(pixels.data() + static_cast<size_t>(y) * width,
                static_cast<uint8_t*>(data.Scan0) + static_cast<size_t>(y) * data.Stride,
                static_cast<size_t>(width) * 4);
  }
  canvas.UnlockBits(&data);
  return pixels;
}

// A frame of one index.
GifWriter::Frame Solid(int x, int y, int width, int height, uint8_t index, int disposal = 0) {
  GifWriter::Frame frame;
  frame.x = x;
  frame.y = y;
  frame.width = width;
  frame.height = height;
  frame.indices.assign(static_cast<size_t>(width) * height, index);
  frame.disposal = disposal;
  return frame;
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

TEST(GdiplusImageTest, GifCodesDecodeThroughTheirWholeTable) {
  // Noise between repeats fills the table to its 4096 codes several times over; one coder starts
  // over when it is full, the other goes on with 12-bit codes.
  for (bool clear_when_full : {true, false}) {
    GifWriter::Frame frame;
    frame.width = 211;
    frame.height = 97;
    uint32_t seed = 7;
    for (int i = 0; i < frame.width * frame.height; ++i) {
      seed = seed * 1103515245u + 12345u;
      frame.indices.push_back(static_cast<uint8_t>(i % 50 < 40 ? (seed >> 20) & 63 : i % 7));
    }
    frame.clear_when_full = clear_when_full;
    std::unique_ptr<Image> image = Load(GifWriter(frame.width, frame.height).Add(frame).Bytes());
    ASSERT_EQ(image->GetLastStatus(), Ok) << clear_when_full;
    const std::vector<uint32_t> pixels = FramePixels(image.get(), 0);
    int wrong = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
      if (pixels[i] != GifWriter::Colour(frame.indices[i])) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << clear_when_full;
  }
}

TEST(GdiplusImageTest, InterlacedGifRowsLandInPlace) {
  GifWriter::Frame frame;
  frame.width = 3;
  frame.height = 19;
  for (int y = 0; y < frame.height; ++y) frame.indices.insert(frame.indices.end(), 3, y * 10);
  frame.interlaced = true;
  std::unique_ptr<Image> image = Load(GifWriter(3, 19).Add(frame).Bytes());
  ASSERT_EQ(image->GetLastStatus(), Ok);
  const std::vector<uint32_t> pixels = FramePixels(image.get(), 0);
  for (int y = 0; y < frame.height; ++y) {
    EXPECT_EQ(pixels[y * 3 + 1], GifWriter::Colour(y * 10)) << y;
  }
}

// Each frame is composed on what the one before left, after that one's disposal: kept (0, 1),
// its area cleared (2), or its area put back as it was before it (3).
TEST(GdiplusImageTest, GifFramesComposeWithTheirDisposals) {
  const uint32_t red = GifWriter::Colour(10);
  const uint32_t green = GifWriter::Colour(20);
  const uint32_t blue = GifWriter::Colour(30);
  struct Case {
    int disposal;
    uint32_t where_the_square_was;
  } cases[] = {{0, green}, {1, green}, {2, 0}, {3, red}};
  for (const Case& c : cases) {
    GifWriter gif(4, 4);
    gif.Add(Solid(0, 0, 4, 4, 10))
        .Add(Solid(1, 1, 2, 2, 20, c.disposal))
        .Add(Solid(3, 3, 1, 1, 30));
    std::unique_ptr<Image> image = Load(gif.Bytes());
    ASSERT_EQ(image->GetLastStatus(), Ok) << c.disposal;
    ASSERT_EQ(image->GetFrameCount(&FrameDimensionTime), 3u);
    const std::vector<uint32_t> second = FramePixels(image.get(), 1);
    EXPECT_EQ(second[0], red) << c.disposal;
    EXPECT_EQ(second[5], green) << c.disposal;
    const std::vector<uint32_t> third = FramePixels(image.get(), 2);
    EXPECT_EQ(third[0], red) << c.disposal;
    EXPECT_EQ(third[5], c.where_the_square_was) << c.disposal;
    EXPECT_EQ(third[15], blue) << c.disposal;
  }
}

// Frames that put back what they covered, one after another: each area comes back as the frame
// before left it.
TEST(GdiplusImageTest, ManyFramesThatRestoreWhatTheyCovered) {
  GifWriter gif(64, 64);
  gif.Add(Solid(0, 0, 64, 64, 10));
  for (int i = 0; i < 40; ++i) gif.Add(Solid(i, i, 8, 8, static_cast<uint8_t>(50 + i), 3));
  std::unique_ptr<Image> image = Load(gif.Bytes());
  ASSERT_EQ(image->GetLastStatus(), Ok);
  ASSERT_EQ(image->GetFrameCount(&FrameDimensionTime), 41u);
  const std::vector<uint32_t> last = FramePixels(image.get(), 40);
  EXPECT_EQ(last[39 * 64 + 39], GifWriter::Colour(89));
  EXPECT_EQ(last[38 * 64 + 38], GifWriter::Colour(10)) << "the frame before was put back";
  EXPECT_EQ(last[0], GifWriter::Colour(10));
}

TEST(GdiplusImageTest, TransparentGifPixelsLeaveWhatIsBelow) {
  GifWriter::Frame top = Solid(0, 0, 2, 1, 7);
  top.indices[1] = 40;
  top.transparent = 7;
  std::unique_ptr<Image> image = Load(GifWriter(2, 1).Add(Solid(0, 0, 2, 1, 10)).Add(top).Bytes());
  ASSERT_EQ(image->GetLastStatus(), Ok);
  const std::vector<uint32_t> pixels = FramePixels(image.get(), 1);
  EXPECT_EQ(pixels[0], GifWriter::Colour(10));
  EXPECT_EQ(pixels[1], GifWriter::Colour(40));
}

TEST(GdiplusImageTest, GifFrameThatCannotBeDecodedEndsTheAnimation) {
  std::vector<uint8_t> gif = MakeGif({{0, 10}, {1, 10}, {2, 10}, {3, 10}});
  // The third frame's first code after its clear code is 7, which no dictionary holds yet.
  const size_t frame_bytes = (gif.size() - 26) / 4;
  gif[25 + 2 * frame_bytes + 8 + 12] = 0x3F;
  std::unique_ptr<Image> image = Load(gif);
  ASSERT_EQ(image->GetLastStatus(), Ok);
  EXPECT_EQ(image->GetFrameCount(&FrameDimensionTime), 2u);
  EXPECT_EQ(image->GetPropertyItemSize(PropertyTagFrameDelay), sizeof(PropertyItem) + 2 * 4);
}

// A frame of no columns at the screen's right edge, with codes for six pixels, draws nothing (the
// image fuzzer's find: its pixels were written past the screen's rows).
TEST(GdiplusImageTest, GifFrameOfNoColumnsDrawsNothing) {
  std::vector<uint8_t> gif =
      GifWriter(8, 6).Add(Solid(0, 0, 8, 6, 10)).Add(Solid(7, 0, 1, 6, 20)).Bytes();
  const uint8_t descriptor[] = {0x2C, 7, 0, 0, 0, 1, 0, 6, 0};
  auto at = std::search(gif.begin(), gif.end(), std::begin(descriptor), std::end(descriptor));
  ASSERT_NE(at, gif.end());
  at[1] = 8;  // x: the screen's width
  at[5] = 0;  // width
  std::unique_ptr<Image> image = Load(gif);
  ASSERT_EQ(image->GetLastStatus(), Ok);
  ASSERT_EQ(image->GetFrameCount(&FrameDimensionTime), 2u);
  const std::vector<uint32_t> pixels = FramePixels(image.get(), 1);
  for (int y = 0; y < 6; ++y) {
    EXPECT_EQ(pixels[y * 8], GifWriter::Colour(10)) << y;
    EXPECT_EQ(pixels[y * 8 + 7], GifWriter::Colour(10)) << y;
  }
}

// The frames of every image alive count against one bound, with what each frame keeps beside its
// pixels: an image that would pass it is refused before it is decoded, and loads again once the
// images holding the bound are gone.
TEST(GdiplusImageTest, GifFramesCountAgainstOneBoundForAllImages) {
  // 1024 x 1024 frames of 4 MiB: 40 of them fit the 256 MiB bound, 70 do not.
  auto frames = [](int count) {
    GifWriter gif(1024, 1024);
    for (int i = 0; i < count; ++i) gif.Add(Solid(i, 0, 1, 1, 10));
    return gif.Bytes();
  };
  EXPECT_EQ(Load(frames(70))->GetLastStatus(), OutOfMemory);
  std::unique_ptr<Image> first = Load(frames(40));
  ASSERT_EQ(first->GetLastStatus(), Ok);
  EXPECT_EQ(FramePixels(first.get(), 39)[39], GifWriter::Colour(10));
  EXPECT_EQ(Load(frames(40))->GetLastStatus(), OutOfMemory) << "the first image holds the bound";
  first.reset();
  EXPECT_EQ(Load(frames(40))->GetLastStatus(), Ok);
  // Frames whose pixels alone would fill the bound exactly pass it with what each frame keeps.
  GifWriter exact(64, 64);
  for (int i = 0; i < 16384; ++i) exact.Add(Solid(0, 0, 1, 1, 10));
  EXPECT_EQ(Load(exact.Bytes())->GetLastStatus(), OutOfMemory);
}

}  // namespace
