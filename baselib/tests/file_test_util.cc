// Helpers of the file tests: a temporary folder's path and direct file access.
#include "file_test_util.h"

#include <fstream>
#include <sstream>

namespace cr_base {

FilePath PathOf(const ScopedTempFolder& folder) {
  return FilePath::FromUTF8Unsafe(folder.path().string());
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
