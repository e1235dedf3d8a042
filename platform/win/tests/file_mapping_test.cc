/*
 * Maps files for reading and checks both the bytes that the views show and the error code of each
 * refused request. The fixture writes a file and opens it; a test then makes a mapping from the
 * file handle and views from the mapping. A view keeps its own hold on the data, apart from the
 * file handle. View offsets must be multiples of 64 KiB, which decides the sizes and offsets used.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"

namespace {

namespace fs = std::filesystem;

class FileMappingTest : public testing::Test {
 protected:
  // Opens a new file of `contents` for reading.
  HANDLE OpenFileOf(const std::string& contents) {
    fs::path path = temp_.path() / "data.bin";
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before it is opened. A second call in the same test overwrites the same file.
    std::ofstream(path, std::ios::binary) << contents;
    return CreateFileW(path.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                       OPEN_EXISTING, 0, nullptr);
  }

  ScopedTempFolder temp_;
};

TEST_F(FileMappingTest, ViewsShowTheFileAfterItsHandleCloses) {
  std::string contents(70000, 'a');
  // The first byte past 64 KiB, which is where the tail view starts; 70000 bytes leave more than
  // the ten it asks for.
  contents[65536] = 'Z';
  HANDLE file = OpenFileOf(contents);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  // The mapping holds the file open by itself, so the views below are made after this handle is
  // gone.
  CloseHandle(file);
  auto* whole = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(std::string(whole, contents.size()), contents);
  auto* tail = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 65536, 10));
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(tail[0], 'Z');
  EXPECT_TRUE(UnmapViewOfFile(tail));
  EXPECT_TRUE(UnmapViewOfFile(whole));
  // The address stopped being a view with the call above, so a repeat is refused.
  EXPECT_FALSE(UnmapViewOfFile(whole));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  EXPECT_TRUE(CloseHandle(mapping));
}

TEST_F(FileMappingTest, RefusedRequests) {
  HANDLE file = OpenFileOf("0123456789");
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  struct MappingCase {
    const char* what;
    DWORD protect;
    DWORD size;
    DWORD error;
  };
  // The file has ten bytes. A size of 0 means the whole file, while 11 asks for one byte too many,
  // and a read-only mapping cannot extend the file.
  const MappingCase mappings[] = {
      {"writable", PAGE_READWRITE, 0, ERROR_NOT_SUPPORTED},
      {"beyond the file", PAGE_READONLY, 11, ERROR_INVALID_PARAMETER},
  };
  for (const MappingCase& c : mappings) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CreateFileMappingW(file, nullptr, c.protect, 0, c.size, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  struct ViewCase {
    const char* what;
    DWORD access;
    DWORD offset;
    SIZE_T size;
    DWORD error;
  };
  // Offset 4096 is a multiple of a page but not of 65536, so alignment fails. Offset 65536 is
  // aligned but lies beyond the ten bytes, so it fails on range instead.
  const ViewCase views[] = {
      {"write access", FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},
      {"unaligned offset", FILE_MAP_READ, 4096, 0, ERROR_MAPPED_ALIGNMENT},
      {"past the mapping", FILE_MAP_READ, 0, 11, ERROR_ACCESS_DENIED},
      {"offset past the end", FILE_MAP_READ, 65536, 0, ERROR_ACCESS_DENIED},
  };
  for (const ViewCase& c : views) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MapViewOfFile(mapping, c.access, 0, c.offset, c.size), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // A valid handle of the wrong kind: views come from a mapping, not from the file.
  EXPECT_EQ(MapViewOfFile(file, FILE_MAP_READ, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(mapping);
  CloseHandle(file);

  // With size 0 the mapping would take the file's length, and a mapping of no bytes cannot exist.
  HANDLE empty = OpenFileOf("");
  EXPECT_EQ(CreateFileMappingW(empty, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID));
  CloseHandle(empty);
}

}  // namespace
