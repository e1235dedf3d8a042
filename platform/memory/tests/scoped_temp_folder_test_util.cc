// ScopedTempFolder: mkdtemp under the temporary folder, and remove_all.
#include "platform/memory/tests/scoped_temp_folder_test_util.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

ScopedTempFolder::ScopedTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "skinshot.XXXXXX").string();
  // Without the folder the test's files would land where it was meant to be: at the root.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
  }
  path_ = pattern;
}

ScopedTempFolder::~ScopedTempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
