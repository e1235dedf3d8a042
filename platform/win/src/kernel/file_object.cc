// A descriptor behind a file or pipe handle, and the Windows error of an errno value.
#include "kernel/file_object.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include "win/kernel.h"

namespace win_stand_in {

// Turns a handle into the descriptor behind it and errno values into Windows error codes. FindFile
// looks the handle up in the kernel object table, and StatFile builds on it, so either failure
// leaves the last error set for the caller. The descriptor is closed only if the object owns it.
FileObject::~FileObject() {
  if (owned_) close(fd_);
}

std::shared_ptr<FileObject> FindFile(HANDLE handle) {
  auto file = KernelObjectTable::Get().FindAs<FileObject>(handle);
  if (!file) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

bool StatFile(HANDLE handle, struct stat* status) {
  auto file = FindFile(handle);
  if (!file) return false;
  // The shared pointer keeps the descriptor open during the call, even if another thread closes
  // the handle meanwhile.
  if (fstat(file->fd(), status) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return false;
  }
  return true;
}

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case EPIPE:
      return ERROR_BROKEN_PIPE;
    case ESPIPE:
      return ERROR_INVALID_FUNCTION;
    // An errno value without a case above becomes a general failure, so an error is never reported
    // as success.
    default:
      return ERROR_GEN_FAILURE;
  }
}

}  // namespace win_stand_in
