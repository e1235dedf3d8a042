// Reading one resource file through the process-wide settings: the resource folder or the zip.
#pragma once

#include <windows.h>

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "uiframework/core/zip_reader.h"
#include "uiframework/utils/scoped_handle.h"

namespace uifw {

enum class ResourceFileError {
  kNone,
  kOpenFile,   // the file under the resource folder cannot be opened
  kEmpty,      // the file or zip item holds no bytes
  kTooLarge,   // above the caller's limit
  kReadFile,   // fewer bytes read than the file holds
  kOpenZip,    // the resource zip cannot be opened
  kNoZipItem,  // the zip has no item of that name
  kUnzip,      // the item cannot be read whole
};

// Opens a zip file or block with the resource zip password in the ANSI code page.
HZIP OpenResourceZip(LPCTSTR path);
HZIP OpenResourceZip(const void* memory, unsigned int length);

// The whole file at `path` itself, at most `max_size` bytes; on failure `bytes` is left empty.
// Only a regular file is read: anything else (a FIFO, a device, a folder) cannot be opened.
ResourceFileError ReadPlainFile(LPCTSTR path, uint64_t max_size, std::vector<BYTE>* bytes);

// The name resolved (see ResolveResourceName): without a resource zip the file is resource
// folder + name; with one, the item is the name, found without case, in the kept archive or in
// one opened for this read. A name that ends outside the folder is missing.
ResourceFileError ReadResourceFile(LPCTSTR name, uint64_t max_size, std::vector<BYTE>* bytes);

// One resource file or zip item (found as ReadResourceFile finds it) open for reading in parts:
// its size is known before a byte is read, so that a caller can look at its first bytes and
// decide whether to read the rest.
class ResourceFileReader {
 public:
  explicit ResourceFileReader(LPCTSTR name);
  ResourceFileReader(const ResourceFileReader&) = delete;
  ResourceFileReader& operator=(const ResourceFileReader&) = delete;
  ~ResourceFileReader();

  // kNone once open; else why the file is missing, empty or unreadable.
  ResourceFileError error() const { return error_; }
  // The size the file or the zip directory gives.
  uint64_t size() const { return size_; }
  // Reads the file's next `count` bytes (within its size) into `out`. A zip item that ends early
  // leaves zeros after its end.
  ResourceFileError Read(BYTE* out, uint64_t count);

 private:
  class Zip;

  ResourceFileError error_ = ResourceFileError::kNone;
  uint64_t size_ = 0;
  uint64_t read_ = 0;
  ScopedHandle file_;
  std::unique_ptr<Zip> zip_;
};

// The name as a path below the resource folder, its "." and ".." steps taken and '/' between its
// parts; nothing for a name that ends outside the folder: an absolute path (a leading '/' or
// '\', or a drive letter), or ".." steps that leave the folder without coming back into it
// ("../skin/a.png" with the folder ".../skin" is "a.png"). Folder names compare without ASCII
// case, as the file lookup does. Names come from markup, which must not open any file the
// process can read.
std::optional<std::wstring> ResolveResourceName(LPCTSTR name);

// What tells one resource file from another, whatever name reached it: the volume and index of
// a file of the resource folder, or the archive and index of a zip item.
struct ResourceFileId {
  std::wstring archive;  // empty for a file of the folder
  uint64_t volume = 0;
  uint64_t index = 0;

  auto operator<=>(const ResourceFileId&) const = default;
};

// The file or zip item that ReadResourceFile would read, without reading it; nothing when it is
// missing.
std::optional<ResourceFileId> IdentifyResourceFile(LPCTSTR name);

}  // namespace uifw
