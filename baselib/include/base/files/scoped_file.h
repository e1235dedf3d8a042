// ScopedFD, ScopedFILE and ScopedDIR: owners that close a descriptor, C stream or folder stream.
#pragma once

#include <dirent.h>
#include <stdio.h>
#include <unistd.h>

#include <memory>

namespace cr_base {

class ScopedFD {
 public:
  ScopedFD() = default;
  explicit ScopedFD(int fd) : fd_(fd) {}
  ~ScopedFD() { reset(); }
  ScopedFD(ScopedFD&& other) noexcept : fd_(other.release()) {}
  ScopedFD& operator=(ScopedFD&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ScopedFD(const ScopedFD&) = delete;
  ScopedFD& operator=(const ScopedFD&) = delete;

  int get() const { return fd_; }
  bool is_valid() const { return fd_ >= 0; }
  void reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }
  // Hands the descriptor to the caller.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

struct FILECloser {
  void operator()(FILE* file) const { fclose(file); }
};
typedef std::unique_ptr<FILE, FILECloser> ScopedFILE;

struct DIRCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};
typedef std::unique_ptr<DIR, DIRCloser> ScopedDIR;

}  // namespace cr_base
