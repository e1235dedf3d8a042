// GetFileInformationByHandle over fstat.
#include <sys/stat.h>

#include "kernel/file_object.h"
#include "win/kernel.h"

namespace win_stand_in {
namespace {

constexpr uint64_t kUnixEpochIn100ns = 116444736000000000ULL;

FILETIME FileTimeOf(const timespec& time) {
  const uint64_t value = kUnixEpochIn100ns + static_cast<uint64_t>(time.tv_sec) * 10000000 +
                         static_cast<uint64_t>(time.tv_nsec) / 100;
  return {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

}  // namespace
}  // namespace win_stand_in

BOOL GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION information) {
  struct stat status;
  if (!win_stand_in::StatFile(file, &status)) return FALSE;
  if (information == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const uint64_t size = static_cast<uint64_t>(status.st_size);
  const uint64_t index = status.st_ino;
  *information = {};
  information->dwFileAttributes = S_ISDIR(status.st_mode)        ? FILE_ATTRIBUTE_DIRECTORY
                                  : (status.st_mode & 0222) == 0 ? FILE_ATTRIBUTE_READONLY
                                                                 : FILE_ATTRIBUTE_NORMAL;
  information->ftCreationTime = win_stand_in::FileTimeOf(status.st_ctim);
  information->ftLastAccessTime = win_stand_in::FileTimeOf(status.st_atim);
  information->ftLastWriteTime = win_stand_in::FileTimeOf(status.st_mtim);
  information->dwVolumeSerialNumber = static_cast<DWORD>(status.st_dev);
  information->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  information->nFileSizeLow = static_cast<DWORD>(size);
  information->nNumberOfLinks = static_cast<DWORD>(status.st_nlink);
  information->nFileIndexHigh = static_cast<DWORD>(index >> 32);
  information->nFileIndexLow = static_cast<DWORD>(index);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
