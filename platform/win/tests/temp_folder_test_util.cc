// A fresh temporary folder for a test, removed with all it holds when it goes out of scope.
#include "temp_folder_test_util.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>

ScopedTempFolder::ScopedTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "platform_test.XXXXXX").string();
  if (mkdtemp(pattern.data())) {
    path_ = pattern;
  } else {
    ADD_FAILURE() << "no temporary folder " << pattern << ": " << strerror(errno);
  }
}

ScopedTempFolder::~ScopedTempFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}
