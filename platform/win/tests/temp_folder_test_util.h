// A fresh temporary folder for a test, removed with all it holds when it goes out of scope.
#pragma once

#include <filesystem>

// Made under TMPDIR (else /tmp); a test that fails, also at an assertion, still removes it. A
// folder that cannot be made throws, which fails the test.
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
