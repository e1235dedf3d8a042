// Tests of the platform-file functions.
#include "base/files/platform_file.h"

#include <gtest/gtest.h>

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_file.h"
#include "file_test_util.h"

namespace cr_base {
namespace {

// Adds nothing to TempDirTest; it gives these tests a suite name of their own.
class PlatformFileTest : public TempDirTest {};

TEST_F(PlatformFileTest, DispositionsReportCreationAndErrors) {
  struct Case {
    int flags;
    bool exists_before;
    bool valid;
    bool created;
    PlatformFileError error;
  };
  // Replacing an existing file with CREATE_ALWAYS counts as creation, unlike opening one with
  // OPEN_ALWAYS. Truncating on open needs write access, so OPEN_TRUNCATED with only READ fails
  // even though the file exists.
  const Case cases[] = {
      {PLATFORM_FILE_OPEN_ALWAYS | PLATFORM_FILE_READ, false, true, true, PLATFORM_FILE_OK},
      {PLATFORM_FILE_OPEN_ALWAYS | PLATFORM_FILE_READ, true, true, false, PLATFORM_FILE_OK},
      {PLATFORM_FILE_OPEN | PLATFORM_FILE_READ, false, false, false, PLATFORM_FILE_ERROR_NOT_FOUND},
      {PLATFORM_FILE_OPEN | PLATFORM_FILE_READ, true, true, false, PLATFORM_FILE_OK},
      {PLATFORM_FILE_CREATE | PLATFORM_FILE_WRITE, false, true, true, PLATFORM_FILE_OK},
      {PLATFORM_FILE_CREATE | PLATFORM_FILE_WRITE, true, false, false, PLATFORM_FILE_ERROR_EXISTS},
      {PLATFORM_FILE_CREATE_ALWAYS | PLATFORM_FILE_WRITE, true, true, true, PLATFORM_FILE_OK},
      {PLATFORM_FILE_OPEN_TRUNCATED | PLATFORM_FILE_WRITE, false, false, false,
       PLATFORM_FILE_ERROR_NOT_FOUND},
      {PLATFORM_FILE_OPEN_TRUNCATED | PLATFORM_FILE_READ, true, false, false,
       PLATFORM_FILE_ERROR_FAILED},
  };
  int index = 0;
  for (const Case& c : cases) {
    // A name per case keeps one case's file from deciding the next one's outcome. The index is
    // already advanced when a failure prints it: the first case uses f0 and reports 1.
    std::string name = "f";
    name += std::to_string(index++);
    const FilePath path = Path(name.c_str());
    if (c.exists_before) WriteTestFile(path, "old");
    // Both outputs start with values that the case does not expect, so a call that leaves either
    // of them unset fails the checks.
    bool created = !c.created;
    PlatformFileError error = PLATFORM_FILE_ERROR_IN_USE;
    ScopedFD file(CreatePlatformFile(path, c.flags, &created, &error));
    EXPECT_EQ(c.valid, file.is_valid()) << index;
    EXPECT_EQ(c.created, created) << index;
    EXPECT_EQ(c.error, error) << index;
  }
}

// Without a disposition flag the call fails before any error is reported: `created` is reset to
// false, but the caller's error value stays as it was.
TEST_F(PlatformFileTest, NoDispositionGivesNoFileAndLeavesTheErrorAlone) {
  bool created = true;
  PlatformFileError error = PLATFORM_FILE_ERROR_IN_USE;
  EXPECT_EQ(kInvalidPlatformFileValue,
            CreatePlatformFile(Path("f"), PLATFORM_FILE_READ, &created, &error));
  EXPECT_FALSE(created);
  EXPECT_EQ(PLATFORM_FILE_ERROR_IN_USE, error);
}

TEST_F(PlatformFileTest, ReadWriteTruncateAndInfo) {
  // Callers that don't need the creation flag or the error may pass null for both.
  ScopedFD file(CreatePlatformFile(Path("f"),
                                   PLATFORM_FILE_CREATE | PLATFORM_FILE_READ | PLATFORM_FILE_WRITE,
                                   nullptr, nullptr));
  ASSERT_TRUE(file.is_valid());
  EXPECT_EQ(5, WritePlatformFile(file.get(), 0, "hello", 5));
  // Writing at 10 after only 5 bytes leaves a gap, which counts towards the length: 10 + 3 = 13.
  // The read below therefore returns 13 although the buffer holds 16.
  EXPECT_EQ(3, WritePlatformFile(file.get(), 10, "abc", 3));
  char buffer[16] = {};
  EXPECT_EQ(13, ReadPlatformFile(file.get(), 0, buffer, sizeof(buffer)));
  // Reading past the end is not an error: it gives 0, while an invalid handle gives -1.
  EXPECT_EQ(0, ReadPlatformFile(file.get(), 100, buffer, sizeof(buffer)));
  EXPECT_EQ(-1, ReadPlatformFile(kInvalidPlatformFileValue, 0, buffer, 1));
  EXPECT_TRUE(TruncatePlatformFile(file.get(), 4));
  EXPECT_TRUE(FlushPlatformFile(file.get()));
  PlatformFileInfo info;
  EXPECT_FALSE(GetPlatformFileInfo(file.get(), nullptr));
  ASSERT_TRUE(GetPlatformFileInfo(file.get(), &info));
  EXPECT_EQ(4, info.size);
  EXPECT_FALSE(info.is_directory);
  // A time in whole seconds has no fraction to lose when the file system stores it, so it can be
  // compared exactly.
  const Time when = Time::FromTimeT(1234567890);
  EXPECT_TRUE(TouchPlatformFile(file.get(), when, when));
  ASSERT_TRUE(GetPlatformFileInfo(file.get(), &info));
  EXPECT_EQ(when, info.last_modified);
}

TEST_F(PlatformFileTest, FormsWithoutAnOffsetWorkAtTheStart) {
  ScopedFD file(CreatePlatformFile(Path("f"),
                                   PLATFORM_FILE_CREATE | PLATFORM_FILE_READ | PLATFORM_FILE_WRITE,
                                   nullptr, nullptr));
  ASSERT_TRUE(file.is_valid());
  // Starts at offset 4 and leaves the first four bytes for "head", so a write that lands anywhere
  // else shows in the final text.
  EXPECT_EQ(6, WritePlatformFile(file.get(), 4, "-tail-", 6));
  EXPECT_EQ(4, WritePlatformFile(file.get(), "head", 4));
  // Again at the start, not after what was just written.
  EXPECT_EQ(1, WritePlatformFile(file.get(), "H", 1));
  char buffer[16] = {};
  EXPECT_EQ(10, ReadPlatformFile(file.get(), buffer, sizeof(buffer)));
  EXPECT_EQ("Head-tail-", std::string(buffer, 10));
  // The read before this one reached the end of the file. Getting "He" shows that this form does
  // not continue from there.
  EXPECT_EQ(2, ReadPlatformFile(file.get(), buffer, 2));
  EXPECT_EQ("He", std::string(buffer, 2));
  EXPECT_EQ(-1, ReadPlatformFile(kInvalidPlatformFileValue, buffer, 1));
  EXPECT_EQ(-1, WritePlatformFile(kInvalidPlatformFileValue, "x", 1));
}

TEST_F(PlatformFileTest, DeleteOnCloseRemovesTheName) {
  ScopedFD file(CreatePlatformFile(
      Path("f"), PLATFORM_FILE_CREATE | PLATFORM_FILE_WRITE | PLATFORM_FILE_DELETE_ON_CLOSE,
      nullptr, nullptr));
  ASSERT_TRUE(file.is_valid());
  EXPECT_EQ(1, WritePlatformFile(file.get(), 0, "x", 1));
  // Checked while the descriptor is still open: the name is already gone, yet the write above
  // succeeded. Code using this flag can't reach the file by its path, only through the handle.
  EXPECT_FALSE(PathExists(Path("f")));
}

}  // namespace
}  // namespace cr_base
