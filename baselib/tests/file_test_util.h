// ScopedTempDir for tests: a fresh temporary folder, deleted with its contents at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/files/file_path.h"

namespace cr_base {

class ScopedTempDirForTest {
 public:
  ScopedTempDirForTest();
  ~ScopedTempDirForTest();
  ScopedTempDirForTest(const ScopedTempDirForTest&) = delete;
  ScopedTempDirForTest& operator=(const ScopedTempDirForTest&) = delete;

  const FilePath& path() const { return path_; }

 private:
  FilePath path_;
};

// A test in a fresh temporary folder, naming files relative to it.
class TempDirTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(temp_.path().empty()); }

  FilePath Path(const char* relative) const { return temp_.path().AppendASCII(relative); }

  ScopedTempDirForTest temp_;
};

// Writes the text to the file directly, without the utilities under test.
void WriteTestFile(const FilePath& path, const std::string& contents);
std::string ReadTestFile(const FilePath& path);

}  // namespace cr_base
