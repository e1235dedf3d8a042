// ScopedTempFolder: a fresh folder for a test or the bench, removed with all it holds.
#pragma once

#include <filesystem>

// Made under TMPDIR (else /tmp) and removed when the object goes, also when a test fails at an
// assertion. A folder that cannot be made throws std::system_error, which fails the test.
class ScopedTempFolder {
 public:
  ScopedTempFolder();
  ~ScopedTempFolder();
  ScopedTempFolder(const ScopedTempFolder&) = delete;
  ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
