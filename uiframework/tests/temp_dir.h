// TempDir: a fresh folder under the system's temporary folder, removed with everything in it
// when the test that made it ends, whether it passed or failed. A folder that cannot be made
// throws, which fails the test.
#pragma once

#include <string>

namespace uifw {

class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::string& path() const { return path_; }
  std::wstring wpath() const { return std::wstring(path_.begin(), path_.end()); }

 private:
  std::string path_;
};

}  // namespace uifw
