// Files and standard handles over POSIX descriptors.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "kernel/file_object.h"
#include "kernel/kernel_object_table.h"
#include "kernel/resource_path.h"
#include "win/kernel.h"

namespace win_stand_in {
namespace {

// Which standard descriptors were open when the process started. Decided before any static
// initialiser can open a file and be given descriptor 0, 1 or 2.
bool g_std_open[3] = {false, false, false};

// A closed one gets /dev/null, as Windows never hands a standard handle's place to a file: else
// the first file opened (the log, say) would take it, and the picture or the errors meant for
// the stream would be written into that file.
__attribute__((constructor(101))) void RecordOpenStandardDescriptors() {
  for (int fd = 0; fd < 3; ++fd) {
    g_std_open[fd] = fcntl(fd, F_GETFD) != -1;
    if (g_std_open[fd]) continue;
    const int null_fd = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null_fd >= 0 && null_fd != fd) {
      dup2(null_fd, fd);
      close(null_fd);
    }
  }
}

// The file of a read or write of `size` bytes at `buffer`, its count zeroed first; null, with
// the error set, for a bad handle, an overlapped transfer or a missing buffer.
std::shared_ptr<FileObject> FindFileForTransfer(HANDLE handle, const void* buffer, DWORD size,
                                                LPOVERLAPPED overlapped, LPDWORD count) {
  if (count != nullptr) *count = 0;
  auto file = FindFile(handle);
  if (!file) return nullptr;
  if (overlapped != nullptr || (buffer == nullptr && size > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return file;
}

int OpenFlags(DWORD access, DWORD disposition) {
  int flags = O_CLOEXEC;
  bool read = access & GENERIC_READ, write = access & GENERIC_WRITE;
  flags |= (read && write) ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  switch (disposition) {
    case CREATE_NEW:
      return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
      return flags | O_CREAT | O_TRUNC;
    case OPEN_ALWAYS:
      return flags | O_CREAT;
    case TRUNCATE_EXISTING:
      return flags | O_TRUNC;
    default:
      return flags;
  }
}

}  // namespace
}  // namespace win_stand_in

using win_stand_in::FileObject;
using win_stand_in::KernelObjectTable;

HANDLE CreateFileW(LPCWSTR file_name, DWORD desired_access, DWORD /*share_mode*/,
                   LPSECURITY_ATTRIBUTES /*security*/, DWORD creation_disposition,
                   DWORD /*flags_and_attributes*/, HANDLE /*template_file*/) {
  if (creation_disposition < CREATE_NEW || creation_disposition > TRUNCATE_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  if (file_name == nullptr || *file_name == 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::string path = win_stand_in::ResolveResourcePath(file_name);
  struct stat info;
  bool existed = stat(path.c_str(), &info) == 0;
  if (existed && S_ISDIR(info.st_mode)) {
    // Folders open only with backup semantics, which nothing here asks for.
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // Opened without waiting, as Windows opens a pipe or device: a FIFO would wait for its other
  // end. Reads and writes wait again afterwards.
  int fd = open(path.c_str(),
                win_stand_in::OpenFlags(desired_access, creation_disposition) | O_NONBLOCK, 0666);
  if (fd < 0) {
    SetLastError(win_stand_in::ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  const int status = fcntl(fd, F_GETFL);
  if (status != -1) fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  HANDLE handle = KernelObjectTable::Get().Add(std::make_shared<FileObject>(fd, true));
  bool reports_existing =
      creation_disposition == CREATE_ALWAYS || creation_disposition == OPEN_ALWAYS;
  SetLastError(existed && reports_existing ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes_to_read, LPDWORD bytes_read,
              LPOVERLAPPED overlapped) {
  auto object =
      win_stand_in::FindFileForTransfer(file, buffer, bytes_to_read, overlapped, bytes_read);
  if (!object) return FALSE;
  ssize_t count;
  do {
    count = read(object->fd(), buffer, bytes_to_read);
  } while (count < 0 && errno == EINTR);
  if (count < 0) {
    SetLastError(win_stand_in::ErrorFromErrno(errno));
    return FALSE;
  }
  if (bytes_read != nullptr) *bytes_read = static_cast<DWORD>(count);
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes_to_write, LPDWORD bytes_written,
               LPOVERLAPPED overlapped) {
  auto object =
      win_stand_in::FindFileForTransfer(file, buffer, bytes_to_write, overlapped, bytes_written);
  if (!object) return FALSE;
  const char* bytes = static_cast<const char*>(buffer);
  DWORD done = 0;
  while (done < bytes_to_write) {
    ssize_t count = write(object->fd(), bytes + done, bytes_to_write - done);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      SetLastError(win_stand_in::ErrorFromErrno(errno));
      if (bytes_written != nullptr) *bytes_written = done;
      return FALSE;
    }
    done += static_cast<DWORD>(count);
  }
  if (bytes_written != nullptr) *bytes_written = done;
  return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD file_size_high) {
  struct stat info;
  if (!win_stand_in::StatFile(file, &info)) return INVALID_FILE_SIZE;
  uint64_t size = static_cast<uint64_t>(info.st_size);
  if (file_size_high != nullptr) *file_size_high = static_cast<DWORD>(size >> 32);
  // A low part that reads as INVALID_FILE_SIZE is told apart by the error code.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size);
}

DWORD GetFileType(HANDLE file) {
  struct stat info;
  if (!win_stand_in::StatFile(file, &info)) return FILE_TYPE_UNKNOWN;
  SetLastError(ERROR_SUCCESS);
  if (S_ISREG(info.st_mode)) return FILE_TYPE_DISK;
  if (S_ISCHR(info.st_mode)) return FILE_TYPE_CHAR;
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return FILE_TYPE_PIPE;
  return FILE_TYPE_UNKNOWN;
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distance_high, DWORD move_method) {
  auto object = win_stand_in::FindFile(file);
  if (!object) return INVALID_SET_FILE_POINTER;
  int whence = move_method == FILE_BEGIN     ? SEEK_SET
               : move_method == FILE_CURRENT ? SEEK_CUR
               : move_method == FILE_END     ? SEEK_END
                                             : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // Without a high part the distance is a signed 32-bit value.
  int64_t offset = distance_high != nullptr
                       ? static_cast<int64_t>((static_cast<uint64_t>(*distance_high) << 32) |
                                              static_cast<uint32_t>(distance))
                       : distance;
  off_t position = lseek(object->fd(), offset, whence);
  if (position < 0) {
    SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : win_stand_in::ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (distance_high != nullptr) *distance_high = static_cast<LONG>(position >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(position);
}

BOOL CloseHandle(HANDLE object) {
  if (!KernelObjectTable::Get().Remove(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

HANDLE GetStdHandle(DWORD std_handle) {
  int fd = std_handle == STD_INPUT_HANDLE    ? 0
           : std_handle == STD_OUTPUT_HANDLE ? 1
           : std_handle == STD_ERROR_HANDLE  ? 2
                                             : -1;
  if (fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_HANDLE_VALUE;
  }
  // Made once; the handles do not own the descriptors, which the C streams go on using.
  static HANDLE* handles = [] {
    auto* made = new HANDLE[3];
    for (int i = 0; i < 3; ++i) {
      made[i] = win_stand_in::g_std_open[i]
                    ? KernelObjectTable::Get().Add(std::make_shared<FileObject>(i, false))
                    : nullptr;
    }
    return made;
  }();
  return handles[fd];
}

namespace win_stand_in {

int FileDescriptorOf(HANDLE file) {
  auto object = FindFile(file);
  return object ? object->fd() : -1;
}

}  // namespace win_stand_in
