// MemoryMappedFile: a whole file mapped read-only into memory.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "base/files/file_path.h"
#include "base/files/platform_file.h"
#include "base/files/scoped_file.h"

namespace cr_base {

class MemoryMappedFile {
 public:
  MemoryMappedFile() = default;
  ~MemoryMappedFile();
  MemoryMappedFile(const MemoryMappedFile&) = delete;
  MemoryMappedFile& operator=(const MemoryMappedFile&) = delete;

  // Each returns false at once when a mapping is already held, and on any failure (an empty
  // file cannot be mapped), leaving the object closed.
  bool Initialize(const FilePath& file_name);
  // Takes ownership of the file.
  bool Initialize(PlatformFile file);

  const uint8_t* data() const { return data_; }
  size_t length() const { return length_; }
  bool IsValid() const { return data_ != nullptr; }

 private:
  bool MapFileToMemory();
  void CloseHandles();

  ScopedFD file_;
  uint8_t* data_ = nullptr;
  size_t length_ = 0;
};

}  // namespace cr_base
