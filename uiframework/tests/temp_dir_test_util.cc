// TempDir: a fresh folder under the system's temporary folder, removed with everything in it.
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "uiframework/tests/temp_dir.h"

namespace uifw {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "uifw-XXXXXX").string();
  // Without the folder the test's files would land at the root: the test fails instead.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace uifw
