// Tests of MemoryMappedFile.
#include "base/files/memory_mapped_file.h"

#include <gtest/gtest.h>

#include <string>

#include "file_test_util.h"

namespace cr_base {
namespace {

TEST(MemoryMappedFileTest, MapsTheWholeFileOnce) {
  const ScopedTempFolder temp;
  const FilePath path = PathOf(temp).AppendASCII("f");
  WriteTestFile(path, "mapped bytes");
  MemoryMappedFile file;
  ASSERT_TRUE(file.Initialize(path));
  EXPECT_TRUE(file.IsValid());
  // The mapped bytes are not expected to end in a zero, so the string is built from pointer and
  // length, 12 bytes here.
  EXPECT_EQ("mapped bytes", std::string(reinterpret_cast<const char*>(file.data()), file.length()));
  EXPECT_FALSE(file.Initialize(path));  // Already holds a mapping.
  // The refused second call must leave the first mapping in place.
  EXPECT_TRUE(file.IsValid());
}

TEST(MemoryMappedFileTest, FailuresLeaveTheObjectClosed) {
  const ScopedTempFolder temp;
  WriteTestFile(PathOf(temp).AppendASCII("empty"), "");
  struct Case {
    const char* name;
  };
  // One path names no file, the other a file with no bytes to map; both must end in the same
  // closed state.
  const Case cases[] = {{"missing"}, {"empty"}};
  for (const Case& c : cases) {
    // A new object for each case, so that its state comes from this failure alone.
    MemoryMappedFile file;
    EXPECT_FALSE(file.Initialize(PathOf(temp).AppendASCII(c.name))) << c.name;
    EXPECT_FALSE(file.IsValid());
    EXPECT_EQ(nullptr, file.data());
    EXPECT_EQ(0u, file.length());
  }
}

}  // namespace
}  // namespace cr_base
