// Platform files: thin functions over file descriptors, with open flags and error codes.
#pragma once

#include <stdint.h>

#include "base/files/file_path.h"
#include "base/time/time.h"

namespace cr_base {

typedef int PlatformFile;
constexpr PlatformFile kInvalidPlatformFileValue = -1;

// Exactly one of the first five (the disposition) is expected.
enum PlatformFileFlags {
  PLATFORM_FILE_OPEN = 0x1,
  PLATFORM_FILE_CREATE = 0x2,
  PLATFORM_FILE_OPEN_ALWAYS = 0x4,
  PLATFORM_FILE_CREATE_ALWAYS = 0x8,
  PLATFORM_FILE_OPEN_TRUNCATED = 0x10,  // Requires PLATFORM_FILE_WRITE.
  PLATFORM_FILE_READ = 0x20,
  PLATFORM_FILE_WRITE = 0x40,
  // Sharing modes, asynchronous I/O and the temporary and hidden attributes have no meaning for
  // a descriptor and are accepted without effect.
  PLATFORM_FILE_EXCLUSIVE_READ = 0x80,
  PLATFORM_FILE_EXCLUSIVE_WRITE = 0x100,
  PLATFORM_FILE_ASYNC = 0x200,
  PLATFORM_FILE_TEMPORARY = 0x400,
  PLATFORM_FILE_HIDDEN = 0x800,
  PLATFORM_FILE_DELETE_ON_CLOSE = 0x1000,
  PLATFORM_FILE_WRITE_ATTRIBUTES = 0x2000,
  PLATFORM_FILE_SHARE_DELETE = 0x8000,
};

enum PlatformFileError {
  PLATFORM_FILE_OK = 0,
  PLATFORM_FILE_ERROR_FAILED = -1,
  PLATFORM_FILE_ERROR_IN_USE = -2,
  PLATFORM_FILE_ERROR_EXISTS = -3,
  PLATFORM_FILE_ERROR_NOT_FOUND = -4,
  PLATFORM_FILE_ERROR_ACCESS_DENIED = -5,
};

struct PlatformFileInfo {
  int64_t size = 0;
  bool is_directory = false;
  bool is_symbolic_link = false;
  Time last_modified;
  Time last_accessed;
  Time creation_time;
};

// Opens or creates the file. `created` (when given) tells whether a new file was made; `error`
// (when given) receives a PlatformFileError. Without a disposition flag the result is
// kInvalidPlatformFileValue and `error` is left alone.
PlatformFile CreatePlatformFile(const FilePath& name, int flags, bool* created,
                                PlatformFileError* error);
bool ClosePlatformFile(PlatformFile file);

// One read at the offset: the bytes read, 0 at the end of the file, -1 on failure.
int ReadPlatformFile(PlatformFile file, int64_t offset, char* data, int size);
// The same at offset 0.
int ReadPlatformFile(PlatformFile file, char* data, int size);
// One write at the offset: the bytes written or -1.
int WritePlatformFile(PlatformFile file, int64_t offset, const char* data, int size);
// The same at offset 0.
int WritePlatformFile(PlatformFile file, const char* data, int size);
bool TruncatePlatformFile(PlatformFile file, int64_t length);
bool FlushPlatformFile(PlatformFile file);
bool TouchPlatformFile(PlatformFile file, const Time& last_access_time,
                       const Time& last_modified_time);
bool GetPlatformFileInfo(PlatformFile file, PlatformFileInfo* info);

// The error code for an errno value.
PlatformFileError ErrnoToPlatformFileError(int saved_errno);

namespace internal {

// statx of `path` relative to `dirfd` (or of `dirfd` itself with AT_EMPTY_PATH) into `info`;
// the creation time is the birth time where the file system keeps one, else the change time.
bool StatToPlatformFileInfo(int dirfd, const char* path, int flags, PlatformFileInfo* info);

}  // namespace internal

}  // namespace cr_base
