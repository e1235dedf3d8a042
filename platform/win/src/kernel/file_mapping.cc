// Read-only file mappings and their views, over mmap.
#include "win/file_mapping.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>

#include "kernel/file_descriptor.h"
#include "kernel/kernel_object_table.h"

namespace win_stand_in {
namespace {

// Views start at multiples of the allocation granularity, as on Windows.
constexpr uint64_t kAllocationGranularity = 65536;

// Owns the descriptor it is given and closes it when the last reference goes, which may be after
// the handle is closed if a MapViewOfFile call still holds the object. The size is fixed at
// creation and bounds each view. Copying is deleted because two owners would close the same
// descriptor twice.
class FileMappingObject : public KernelObject {
 public:
  FileMappingObject(int fd, uint64_t size) : fd_(fd), size_(size) {}
  ~FileMappingObject() override { close(fd_); }
  FileMappingObject(const FileMappingObject&) = delete;
  FileMappingObject& operator=(const FileMappingObject&) = delete;

  int fd() const { return fd_; }
  uint64_t size() const { return size_; }

 private:
  int fd_;
  uint64_t size_;
};

// The views of this process: their start and length.
std::mutex g_views_mutex;
// Callers must hold g_views_mutex while they use the map. It is never destroyed, so views can
// still be unmapped while the process exits.
std::map<const void*, size_t>& Views() {
  static auto* views = new std::map<const void*, size_t>;
  return *views;
}

}  // namespace
}  // namespace win_stand_in

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES /*security*/, DWORD protect,
                          DWORD maximum_size_high, DWORD maximum_size_low, LPCWSTR name) {
  if (name != nullptr && *name != 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  if (protect != PAGE_READONLY) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  int fd = win_stand_in::FileDescriptorOf(file);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const uint64_t file_size = static_cast<uint64_t>(info.st_size);
  uint64_t size = (uint64_t{maximum_size_high} << 32) | maximum_size_low;
  // A maximum size of zero means the whole file. An empty file leaves it zero and is refused,
  // since mmap cannot map zero bytes.
  if (size == 0) size = file_size;
  if (size == 0) {
    SetLastError(ERROR_FILE_INVALID);
    return nullptr;
  }
  // A read-only mapping cannot extend the file, so a larger size is an error.
  if (size > file_size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The mapping keeps its own descriptor, so the file handle may be closed first.
  int own_fd = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (own_fd < 0) {
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return win_stand_in::KernelObjectTable::Get().Add(
      std::make_shared<win_stand_in::FileMappingObject>(own_fd, size));
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD desired_access, DWORD offset_high, DWORD offset_low,
                     SIZE_T bytes_to_map) {
  auto object =
      win_stand_in::KernelObjectTable::Get().FindAs<win_stand_in::FileMappingObject>(mapping);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (desired_access != FILE_MAP_READ) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const uint64_t offset = (uint64_t{offset_high} << 32) | offset_low;
  if (offset % win_stand_in::kAllocationGranularity != 0) {
    SetLastError(ERROR_MAPPED_ALIGNMENT);
    return nullptr;
  }
  // The offset is tested first so that the subtraction cannot wrap. With a size of 100000 and an
  // offset of 65536, at most 34464 bytes may be asked for, and a request for 0 maps just those.
  if (offset >= object->size() || bytes_to_map > object->size() - offset) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const size_t length = bytes_to_map != 0 ? bytes_to_map : object->size() - offset;
  // The pages stay mapped after the descriptor is closed, so a view may outlive its mapping
  // handle.
  void* view =
      mmap(nullptr, length, PROT_READ, MAP_PRIVATE, object->fd(), static_cast<off_t>(offset));
  if (view == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(win_stand_in::g_views_mutex);
  // The length is kept because UnmapViewOfFile receives only the address, while munmap needs both.
  win_stand_in::Views()[view] = length;
  return view;
}

BOOL UnmapViewOfFile(LPCVOID base_address) {
  std::lock_guard<std::mutex> lock(win_stand_in::g_views_mutex);
  auto& views = win_stand_in::Views();
  // Only the exact start of a view matches; an address inside one is refused.
  auto it = views.find(base_address);
  if (it == views.end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  // The lock is held until the entry is erased. Otherwise another thread could be given the freed
  // address and record its view, and the erase would then drop that new entry.
  munmap(const_cast<void*>(it->first), it->second);
  views.erase(it);
  return TRUE;
}
