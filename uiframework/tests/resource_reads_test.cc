// Tests of ResourceReads: image files judged by their first bytes, and the window's bound of
// resource bytes.
#include "uiframework/core/resource_reads.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/tests/log_capture.h"
#include "uiframework/tests/resource_folder_test_util.h"
#include "uiframework/tests/zip_fixture.h"

namespace uifw {
namespace {

constexpr off_t kLargeFile = off_t{1} << 20;

std::string Big32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// A PNG's signature, header and the start of its data; the decoders check no checksum.
std::string PngStart(uint32_t width, uint32_t height) {
  return "\x89PNG\r\n\x1a\n" + Big32(13) + "IHDR" + Big32(width) + Big32(height) +
         std::string("\x08\x06\0\0\0", 5) + Big32(0) + Big32(100) + "IDAT";
}

// The header of a 24-bit BMP of 1000 x 1000, whose pixels need 3 MB.
std::string ShortBmp() {
  auto little = [](uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i));
    return out;
  };
  return "BM" + little(54, 4) + little(0, 4) + little(54, 4) + little(40, 4) + little(1000, 4) +
         little(1000, 4) + little(1, 2) + little(24, 2) + std::string(24, '\0');
}

// Bytes that are no image: letters in a cycle.
std::string Letters(size_t size) {
  std::string text(size, 'A');
  for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('A' + i % 26);
  return text;
}

class ResourceReadsTest : public ResourceFolderTest {
 protected:
  // Writes `start` and extends it with a hole to `size` bytes.
  void WriteSparse(const std::string& name, const std::string& start, off_t size) const {
    const std::string path = dir_.path().string() + "/" + name;
    WriteFileBytes(path, start);
    ASSERT_EQ(truncate(path.c_str(), size), 0);
  }
};

// An image file past its first bytes is read whole only when they show a picture the decoders
// take; a file no larger than them is read whole, for the decoder to judge.
TEST_F(ResourceReadsTest, LargeImageFilesAreJudgedByTheirFirstBytes) {
  struct Case {
    const char* name;
    std::string start;
    off_t size;
    bool read_whole;
    bool logged;
  };
  const Case cases[] = {
      {"zeros.png", "", kLargeFile, false, false},
      {"letters.png", Letters(100), kLargeFile, false, false},
      {"huge.png", PngStart(16384, 16384), kLargeFile, false, true},
      {"padded.png", PngStart(64, 64), kLargeFile, true, false},
      {"short.bmp", ShortBmp(), kLargeFile, false, false},
      {"small.png", Letters(100), 100, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSparse(c.name, c.start, c.size);
    LogCapture log;
    ResourceReads reads;
    const std::wstring name(c.name, c.name + std::string(c.name).size());
    const FileBytes bytes = reads.ReadImage(name.c_str());
    if (c.read_whole) {
      ASSERT_EQ(bytes.size, static_cast<size_t>(c.size));
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data.get()), bytes.size),
                c.start + std::string(bytes.size - c.start.size(), '\0'));
      EXPECT_EQ(reads.bytes_read(), static_cast<uint64_t>(c.size));
    } else {
      EXPECT_EQ(bytes.size, 0u);
      EXPECT_EQ(reads.bytes_read(), ResourceReads::kHeadBytes);
    }
    ASSERT_EQ(log.messages().size(), c.logged ? 1u : 0u);
    if (c.logged) {
      EXPECT_EQ(log.messages()[0],
                "image huge.png is not loaded: its pixels would pass the bound of the decoded "
                "images alive at once\n");
    }
  }
}

// Past the window's bound a file is missing; one line tells it, and a smaller file that still
// fits is read.
TEST_F(ResourceReadsTest, FilesPastTheWindowsBoundAreMissing) {
  for (const char* name : {"a.svg", "b.svg", "c.svg", "d.svg"}) {
    const size_t size = name[0] == 'c' ? 300 : name[0] == 'd' ? 200 : 600;
    WriteFileBytes(dir_.path().string() + "/" + name, Letters(size));
  }
  LogCapture log;
  ResourceReads reads(1000);
  EXPECT_EQ(reads.ReadDocument(L"a.svg").size, 600u);
  EXPECT_EQ(reads.ReadDocument(L"b.svg").size, 0u);
  EXPECT_EQ(reads.ReadDocument(L"c.svg").size, 300u);
  EXPECT_EQ(reads.ReadDocument(L"d.svg").size, 0u);
  EXPECT_EQ(reads.ReadImage(L"missing.png").size, 0u);
  EXPECT_EQ(reads.bytes_read(), 900u);
  ASSERT_EQ(log.messages().size(), 1u);
  EXPECT_EQ(log.messages()[0],
            "resource file b.svg is not read: a window reads at most 1000 bytes of resource "
            "files, and files past them count as missing\n");
}

// An item of a kept archive whose first bytes refused it is read whole from its start the next
// time.
TEST_F(ResourceReadsTest, ZipItemsRefusedByTheirFirstBytesReadWholeLater) {
  const std::string letters = Letters(kLargeFile);
  ASSERT_TRUE(
      WriteZipFixture(dir_.path().string() + "/skin.zip", {ZipEntry("letters.png", letters)}));
  CPaintManagerUI::SetResourceZip(L"skin.zip", true);
  ResourceReads reads;
  EXPECT_EQ(reads.ReadImage(L"letters.png").size, 0u);
  const FileBytes whole = reads.ReadDocument(L"letters.png");
  ASSERT_EQ(whole.size, letters.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(whole.data.get()), whole.size), letters);
}

}  // namespace
}  // namespace uifw
