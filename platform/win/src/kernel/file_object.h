// A descriptor behind a file or pipe handle, and the Windows error of an errno value.
#pragma once

#include <memory>

#include "kernel/kernel_object_table.h"

struct stat;

namespace win_stand_in {

// Closed with the handle unless it is a standard descriptor.
class FileObject : public KernelObject {
 public:
  FileObject(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~FileObject() override;
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
  bool owned_;
};

DWORD ErrorFromErrno(int error);

// The file behind a handle; null, with ERROR_INVALID_HANDLE, when it is none.
std::shared_ptr<FileObject> FindFile(HANDLE handle);

// fstat of the file behind a handle; false with the last error set when that fails.
bool StatFile(HANDLE handle, struct stat* status);

}  // namespace win_stand_in
