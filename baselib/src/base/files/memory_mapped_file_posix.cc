// MemoryMappedFile over mmap.
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <limits>

#include "base/files/memory_mapped_file.h"
#include "base/metrics/linear_histogram.h"
#include "base/threading/thread_restrictions.h"

namespace cr_base {

// Maps a whole file read-only into memory and owns both the mapping and the descriptor. Either
// Initialize ends in MapFileToMemory, which takes the size from the descriptor and sets data_ and
// length_ on success. A failed attempt, like destruction, goes through CloseHandles, which leaves
// the object empty and ready for another Initialize.
MemoryMappedFile::~MemoryMappedFile() { CloseHandles(); }

bool MemoryMappedFile::Initialize(const FilePath& file_name) {
  if (IsValid()) return false;
  return Initialize(
      CreatePlatformFile(file_name, PLATFORM_FILE_OPEN | PLATFORM_FILE_READ, nullptr, nullptr));
}

bool MemoryMappedFile::Initialize(PlatformFile file) {
  if (IsValid()) {
    // The file is ours either way.
    if (file >= 0) ClosePlatformFile(file);
    return false;
  }
  file_.reset(file);
  if (!file_.is_valid() || !MapFileToMemory()) {
    CloseHandles();
    return false;
  }
  return true;
}

bool MemoryMappedFile::MapFileToMemory() {
  ThreadRestrictions::AssertIOAllowed();
  struct stat st;
  // Empty files are refused, as mmap rejects a zero length. With a 32-bit size_t, 5 GiB would be
  // cut to 1 GiB by the casts below.
  if (fstat(file_.get(), &st) != 0 || st.st_size <= 0 ||
      static_cast<uint64_t>(st.st_size) > std::numeric_limits<size_t>::max()) {
    return false;
  }
  void* data =
      mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, file_.get(), 0);
  if (data == MAP_FAILED) {
    // mmap creates the mapping and its view in one step; its error code goes to the view's count.
    static Histogram* const failures = LinearHistogram::FactoryGet(
        "MemoryMappedFile.MapViewOfFile", 1, 16000, 16001, Histogram::kUmaTargetedHistogramFlag);
    failures->Add(errno);
    return false;
  }
  data_ = static_cast<uint8_t*>(data);
  length_ = static_cast<size_t>(st.st_size);
  return true;
}

void MemoryMappedFile::CloseHandles() {
  // Unmapping needs the old length_, so it comes before the reset.
  if (data_) munmap(data_, length_);
  data_ = nullptr;
  length_ = 0;
  file_.reset();
}

}  // namespace cr_base
