/*
 * Checks how a GDI+ Bitmap is created, locked, converted and written back, and which requests it
 * refuses. Tests read pixels through ReadAll, and several write them through WriteAll; both lock
 * the whole bitmap, copy it row by row and unlock it, so that the next lock can succeed. Pixels
 * travel as 32-bit values with alpha in the top byte, and the format given to the lock, not the
 * bitmap's own, decides whether they are straight or premultiplied.
 */
#include <gdiplus.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Gdiplus;

// Each channel is widened before its shift, since a uint8_t would promote to a signed int and an
// alpha of 128 or more would run into the sign bit. Argb(128, 200, 100, 0) gives 0x80C86400.
uint32_t Argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  return (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

// Writes `pixels` (row-major, width x height) into the bitmap in `format`.
Status WriteAll(Bitmap* bitmap, PixelFormat format, const std::vector<uint32_t>& pixels, int width,
                int height) {
  BitmapData data;
  Rect rect(0, 0, width, height);
  Status status = bitmap->LockBits(&rect, ImageLockModeWrite, format, &data);
  if (status != Ok) return status;
  for (int y = 0; y < height; ++y) {
    // Stride is the distance between rows in bytes and may differ from width * 4, so each row is
    // copied on its own. `pixels` must hold width * height values, and the format must take four
    // bytes a pixel.
    std::memcpy(static_cast<uint8_t*>(data.Scan0) + y * data.Stride, &pixels[y * width], width * 4);
  }
  return bitmap->UnlockBits(&data);
}

// Returns the pixels without row padding, so pixel (x, y) is at y * width + x and whole vectors
// can be compared. The null rectangle locks the whole bitmap.
std::vector<uint32_t> ReadAll(Bitmap* bitmap, PixelFormat format) {
  BitmapData data;
  EXPECT_EQ(bitmap->LockBits(nullptr, ImageLockModeRead, format, &data), Ok);
  std::vector<uint32_t> pixels(data.Width * data.Height);
  for (UINT y = 0; y < data.Height; ++y) {
    std::memcpy(&pixels[y * data.Width], static_cast<uint8_t*>(data.Scan0) + y * data.Stride,
                data.Width * 4);
  }
  EXPECT_EQ(bitmap->UnlockBits(&data), Ok);
  return pixels;
}

// A refused size or format shows in the status, not as a null object. 32768 x 1 needs only 128 KiB
// and is still OutOfMemory, so the side length itself is limited; 30000 x 30000 has shorter sides
// but needs 3.6 GB.
TEST(GdiplusBitmapTest, CreationChecksSizeAndFormat) {
  struct Case {
    int width, height;
    PixelFormat format;
    Status expected;
  } cases[] = {
      {10, 7, PixelFormat32bppPARGB, Ok},
      {10, 7, PixelFormat32bppARGB, Ok},
      {0, 7, PixelFormat32bppARGB, InvalidParameter},
      {10, -1, PixelFormat32bppARGB, InvalidParameter},
      {10, 7, 0x00021808 /* 24 bits, not stored here */, InvalidParameter},
      {32768, 1, PixelFormat32bppARGB, OutOfMemory},
      {30000, 30000, PixelFormat32bppPARGB, OutOfMemory},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Bitmap> bitmap(new Bitmap(c.width, c.height, c.format));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetLastStatus(), c.expected) << c.width << "x" << c.height;
    EXPECT_EQ(bitmap->GetLastStatus(), Ok) << "the status is reset once read";
    if (c.expected == Ok) {
      EXPECT_EQ(bitmap->GetWidth(), static_cast<UINT>(c.width));
      EXPECT_EQ(bitmap->GetHeight(), static_cast<UINT>(c.height));
    } else {
      EXPECT_EQ(bitmap->GetWidth(), 0u);
      EXPECT_EQ(bitmap->LockBits(nullptr, ImageLockModeRead, c.format, nullptr), InvalidParameter);
    }
  }
}

TEST(GdiplusBitmapTest, PixelFormatValues) {
  EXPECT_EQ(PixelFormat32bppARGB, 0x0026200A);
  EXPECT_EQ(PixelFormat32bppPARGB, 0x000E200B);
}

TEST(GdiplusBitmapTest, NewBitmapStartsTransparentBlack) {
  Bitmap bitmap(3, 2, PixelFormat32bppPARGB);
  for (uint32_t pixel : ReadAll(&bitmap, PixelFormat32bppPARGB)) EXPECT_EQ(pixel, 0u);
}

TEST(GdiplusBitmapTest, LockBitsRoundTripKeepsEveryByteInTheStoredFormat) {
  // Argb(1, 200, 0, 0) has a channel above its alpha, which no premultiplied colour has. It must
  // still come back unchanged, so a lock in the stored format may neither convert nor clamp.
  const std::vector<uint32_t> pixels = {Argb(0, 12, 34, 56),      Argb(1, 200, 0, 0),
                                        Argb(128, 255, 255, 255), Argb(255, 1, 2, 3),
                                        Argb(77, 40, 30, 20),     Argb(255, 255, 255, 255)};
  for (PixelFormat format : {PixelFormat32bppARGB, PixelFormat32bppPARGB}) {
    Bitmap bitmap(3, 2, format);
    ASSERT_EQ(WriteAll(&bitmap, format, pixels, 3, 2), Ok);
    EXPECT_EQ(ReadAll(&bitmap, format), pixels) << format;
  }
}

TEST(GdiplusBitmapTest, LockBitsConvertsBetweenStraightAndPremultiplied) {
  Bitmap straight(1, 1, PixelFormat32bppARGB);
  ASSERT_EQ(WriteAll(&straight, PixelFormat32bppARGB, {Argb(128, 200, 100, 0)}, 1, 1), Ok);
  EXPECT_EQ(ReadAll(&straight, PixelFormat32bppPARGB)[0], Argb(128, 100, 50, 0));

  Bitmap premultiplied(1, 1, PixelFormat32bppPARGB);
  ASSERT_EQ(WriteAll(&premultiplied, PixelFormat32bppPARGB, {Argb(128, 100, 50, 0)}, 1, 1), Ok);
  // 100 * 255 / 128 is 199.2 and gives 199, not the 200 that premultiplied to 100 above; 50 * 255
  // / 128 is 99.6 and gives 100. Results are rounded to nearest, so a round trip can lose
  // precision.
  EXPECT_EQ(ReadAll(&premultiplied, PixelFormat32bppARGB)[0], Argb(128, 199, 100, 0));
}

TEST(GdiplusBitmapTest, LockingPartOfTheBitmapChangesOnlyThatPart) {
  Bitmap bitmap(6, 5, PixelFormat32bppPARGB);
  BitmapData data;
  Rect rect(2, 1, 3, 2);
  ASSERT_EQ(bitmap.LockBits(&rect, ImageLockModeWrite, PixelFormat32bppPARGB, &data), Ok);
  EXPECT_EQ(data.Width, 3u);
  EXPECT_EQ(data.Height, 2u);
  EXPECT_GE(data.Stride, 12);
  EXPECT_EQ(data.PixelFormat, PixelFormat32bppPARGB);
  for (int y = 0; y < 2; ++y) {
    // Scan0 is the first pixel of the locked rectangle, so row 0, column 0 here is bitmap pixel
    // (2, 1).
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(data.Scan0) + y * data.Stride);
    for (int x = 0; x < 3; ++x) row[x] = Argb(255, 9, 9, 9);
  }
  ASSERT_EQ(bitmap.UnlockBits(&data), Ok);
  std::vector<uint32_t> pixels = ReadAll(&bitmap, PixelFormat32bppPARGB);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
      EXPECT_EQ(pixels[y * 6 + x], inside ? Argb(255, 9, 9, 9) : 0u) << x << "," << y;
    }
  }
}

TEST(GdiplusBitmapTest, ReadOnlyLockDiscardsChanges) {
  Bitmap bitmap(2, 2, PixelFormat32bppPARGB);
  BitmapData data;
  ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data), Ok);
  // Eight bytes are the first row of two pixels. The zero read back below shows that unlocking a
  // read lock stores nothing.
  std::memset(data.Scan0, 0xFF, 8);
  ASSERT_EQ(bitmap.UnlockBits(&data), Ok);
  EXPECT_EQ(ReadAll(&bitmap, PixelFormat32bppPARGB)[0], 0u);
}

TEST(GdiplusBitmapTest, LockMisuseFails) {
  Bitmap bitmap(4, 4, PixelFormat32bppPARGB);
  BitmapData data;
  struct Case {
    Rect rect;
    UINT flags;
    PixelFormat format;
  } refused[] = {
      {Rect(0, 0, 5, 4), ImageLockModeRead, PixelFormat32bppPARGB},
      {Rect(-1, 0, 2, 2), ImageLockModeRead, PixelFormat32bppPARGB},
      {Rect(3, 3, 2, 1), ImageLockModeWrite, PixelFormat32bppPARGB},
      {Rect(0, 0, 0, 2), ImageLockModeRead, PixelFormat32bppPARGB},
      {Rect(0, 0, 2, 2), 0, PixelFormat32bppPARGB},
      {Rect(0, 0, 2, 2), ImageLockModeRead, 0x00021808},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(bitmap.LockBits(&c.rect, c.flags, c.format, &data), InvalidParameter)
        << c.rect.X << "," << c.rect.Y << " " << c.rect.Width << "x" << c.rect.Height;
  }
  // WrongState here shows that none of the refused calls left the bitmap locked.
  EXPECT_EQ(bitmap.UnlockBits(&data), WrongState);
  ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data), Ok);
  // A second lock is refused even when both only read. It gets its own BitmapData so that `data`
  // still describes the lock to release.
  BitmapData second;
  EXPECT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &second),
            WrongState);
  EXPECT_EQ(bitmap.UnlockBits(&data), Ok);
}

TEST(GdiplusBitmapTest, UserBufferLockUsesTheCallersRows) {
  Bitmap bitmap(2, 2, PixelFormat32bppARGB);
  // Rows 16 bytes apart, wider than the two pixels they hold.
  std::vector<uint32_t> buffer(8, Argb(255, 0, 0, 200));
  BitmapData data;
  // With ImageLockModeUserInputBuf the caller sets Scan0 and Stride before the lock, and the
  // buffer must last until the unlock.
  data.Scan0 = buffer.data();
  data.Stride = 16;
  ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeWrite | ImageLockModeUserInputBuf,
                            PixelFormat32bppARGB, &data),
            Ok);
  EXPECT_EQ(data.Scan0, buffer.data());
  ASSERT_EQ(bitmap.UnlockBits(&data), Ok);
  EXPECT_EQ(ReadAll(&bitmap, PixelFormat32bppARGB), std::vector<uint32_t>(4, Argb(255, 0, 0, 200)));

  data.Scan0 = buffer.data();
  data.Stride = 4;  // narrower than a row
  EXPECT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead | ImageLockModeUserInputBuf,
                            PixelFormat32bppARGB, &data),
            InvalidParameter);
}

TEST(GdiplusBitmapTest, BitmapOverCallerPixelsWithBottomUpRows) {
  // Three rows stored bottom row first; Scan0 names the top row, the stride is negative.
  std::vector<uint32_t> memory = {Argb(255, 3, 0, 0), Argb(255, 2, 0, 0), Argb(255, 1, 0, 0)};
  // Row y is at Scan0 + y * -4, that is memory[2 - y]. `memory` must outlive the bitmap, which
  // uses it in place, as the write below shows.
  Bitmap bitmap(1, 3, -4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(&memory[2]));
  ASSERT_EQ(bitmap.GetLastStatus(), Ok);
  EXPECT_EQ(ReadAll(&bitmap, PixelFormat32bppPARGB),
            (std::vector<uint32_t>{Argb(255, 1, 0, 0), Argb(255, 2, 0, 0), Argb(255, 3, 0, 0)}));
  ASSERT_EQ(WriteAll(&bitmap, PixelFormat32bppPARGB, {7, 8, 9}, 1, 3), Ok);
  EXPECT_EQ(memory, (std::vector<uint32_t>{9, 8, 7}));

  Bitmap narrow(2, 1, 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(memory.data()));
  EXPECT_EQ(narrow.GetLastStatus(), InvalidParameter);
}

}  // namespace
