// Reading one resource file through the process-wide settings: the resource folder or the zip.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "uiframework/core/zip_reader.h"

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
ResourceFileError ReadPlainFile(LPCTSTR path, uint64_t max_size, std::vector<BYTE>* bytes);

// Without a resource zip the file is resource folder + name. With one, the item is the name with
// '/' for '\', found without case, in the kept archive or in one opened for this read. A name
// that leaves the folder (see IsNameInsideResourceFolder) is missing.
ResourceFileError ReadResourceFile(LPCTSTR name, uint64_t max_size, std::vector<BYTE>* bytes);

// Whether ReadResourceFile would find the file or zip item, without reading it.
bool ResourceFileExists(LPCTSTR name);

// False for a name that would reach outside the resource folder: an absolute path (a leading '/'
// or '\', or a drive letter) or ".." components that climb above where the name starts. Names
// come from markup, which must not open any file the process can read.
bool IsNameInsideResourceFolder(LPCTSTR name);

}  // namespace uifw
