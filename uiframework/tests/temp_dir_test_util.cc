// TempDir: a fresh folder under the system's temporary folder, removed with everything in it.
#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "uiframework/tests/temp_dir.h"

namespace uifw {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "uifw-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace uifw
