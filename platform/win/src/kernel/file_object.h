// A descriptor behind a file or pipe handle, and the Windows error of an errno value.
#pragma once

#include "kernel/kernel_object_table.h"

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

}  // namespace win_stand_in
