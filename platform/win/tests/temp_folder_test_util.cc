// A fresh temporary folder for a test, removed with all it holds when it goes out of scope.
#include "temp_folder_test_util.h"

#include <errno.h>
#include <stdlib.h>

#include <cstring>
#include <stdexcept>
#include <string>

ScopedTempFolder::ScopedTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "test_folder.XXXXXX").string();
  // Without it a test would write where the folder was meant to be: at the root.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("no temporary folder " + pattern + ": " + strerror(errno));
  }
  path_ = pattern;
}

ScopedTempFolder::~ScopedTempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
