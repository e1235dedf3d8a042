// Helpers of the file tests: a temporary folder's path as a FilePath, a fixture in such a folder,
// and direct file access.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/files/file_path.h"
#include "platform/memory/tests/scoped_temp_folder_test_util.h"

namespace cr_base {

// The folder as a FilePath.
FilePath PathOf(const ScopedTempFolder& folder);

// A test in a fresh temporary folder, naming files relative to it.
class TempDirTest : public testing::Test {
 protected:
  FilePath Dir() const { return PathOf(temp_); }
  FilePath Path(const char* relative) const { return Dir().AppendASCII(relative); }

 private:
  ScopedTempFolder temp_;
};

// Writes the text to the file directly, without the utilities under test.
void WriteTestFile(const FilePath& path, const std::string& contents);
std::string ReadTestFile(const FilePath& path);

}  // namespace cr_base
