// Helpers of the file tests: a fresh temporary folder and direct file access.
#include "file_test_util.h"

#include <errno.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace cr_base {

ScopedTempDirForTest::ScopedTempDirForTest() {
  std::string name = (std::filesystem::temp_directory_path() / "cr_base_test.XXXXXX").string();
  if (mkdtemp(name.data())) {
    path_ = FilePath::FromUTF8Unsafe(name);
  } else {
    ADD_FAILURE() << "no temporary folder " << name << ": " << strerror(errno);
  }
}

ScopedTempDirForTest::~ScopedTempDirForTest() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_.AsUTF8Unsafe(), ignored);
}

void WriteTestFile(const FilePath& path, const std::string& contents) {
  std::ofstream(path.AsUTF8Unsafe(), std::ios::binary) << contents;
}

std::string ReadTestFile(const FilePath& path) {
  std::ifstream file(path.AsUTF8Unsafe(), std::ios::binary);
  std::stringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

}  // namespace cr_base
