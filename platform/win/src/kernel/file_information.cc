// GetFileInformationByHandle over fstat.
#include <sys/stat.h>

#include "kernel/file_object.h"
#include "kernel/file_time.h"
#include "win/kernel.h"

// Takes one fstat of the descriptor behind the handle and spreads its fields over the Windows
// record. A bad handle returns at once, because StatFile has already set the last error. The
// record is written only after both checks, so a failed call leaves it untouched.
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
  // The directory test comes first, so a directory without write bits still reads as a directory.
  // A file of mode 0444 is read-only, one of 0644 normal.
  information->dwFileAttributes = S_ISDIR(status.st_mode)        ? FILE_ATTRIBUTE_DIRECTORY
                                  : (status.st_mode & 0222) == 0 ? FILE_ATTRIBUTE_READONLY
                                                                 : FILE_ATTRIBUTE_NORMAL;
  information->ftCreationTime = win_stand_in::FileTimeOf(status.st_ctim);
  information->ftLastAccessTime = win_stand_in::FileTimeOf(status.st_atim);
  information->ftLastWriteTime = win_stand_in::FileTimeOf(status.st_mtim);
  information->dwVolumeSerialNumber = static_cast<DWORD>(status.st_dev);
  // A size of 5 GiB, 0x140000000, gives 1 here and 0x40000000 in the low half.
  information->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  information->nFileSizeLow = static_cast<DWORD>(size);
  information->nNumberOfLinks = static_cast<DWORD>(status.st_nlink);
  information->nFileIndexHigh = static_cast<DWORD>(index >> 32);
  information->nFileIndexLow = static_cast<DWORD>(index);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
