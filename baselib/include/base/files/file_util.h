// File utilities: queries, whole-file reads and writes, copying, moving, deleting and temporary
// files and folders.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <string>

#include "base/files/file_enumerator.h"
#include "base/files/file_path.h"
#include "base/files/platform_file.h"
#include "base/time/time.h"
#include "win/types.h"

namespace cr_base {

// Queries.
bool PathExists(const FilePath& path);
bool DirectoryExists(const FilePath& path);
bool PathIsWritable(const FilePath& path);
bool GetFileInfo(const FilePath& file_path, PlatformFileInfo* info);
bool GetFileSize(const FilePath& file_path, int64_t* file_size);
// Whether the path itself is a symbolic link.
bool IsLink(const FilePath& file_path);
bool IsDot(const FilePath& path);
bool IsDotDot(const FilePath& path);
bool EndsWithSeparator(const FilePath& path);
// False when the path is not an existing folder; else appends a separator when none ends it.
bool EnsureEndsWithSeparator(FilePath* path);
bool IsDirectoryEmpty(const FilePath& dir_path);
// Makes the path absolute and removes "." and ".." components, by text alone.
bool AbsolutePath(FilePath* path);
bool ContainsPath(const FilePath& parent, const FilePath& child);
int64_t ComputeDirectorySize(const FilePath& root_path);
int64_t ComputeFilesSize(const FilePath& directory, const FilePath::StringType& pattern);
// Entries (folders included) created at or after the time.
int CountFilesCreatedAfter(const FilePath& path, const Time& comparison_time);
// The file's creation time in local time; false when the file cannot be opened or the time cannot
// be converted.
bool GetFileCreationLocalTime(const FilePath& path, SYSTEMTIME* creation_time);
bool HasFileBeenModifiedSince(const FileEnumerator::FindInfo& find_info, const Time& cutoff_time);
bool ContentsEqual(const FilePath& filename1, const FilePath& filename2);
// Compares line by line; CRLF and LF line ends are equal.
bool TextContentsEqual(const FilePath& filename1, const FilePath& filename2);
// 0 when the path is free, else the first n (1-100) for which "path (n)" is free, else -1.
int GetUniquePathNumber(const FilePath& path, const FilePath::StringType& suffix);
bool GetCurrentDirectory(FilePath* path);
bool SetCurrentDirectory(const FilePath& path);
// TMPDIR, else /tmp.
bool GetTempDir(FilePath* path);
bool GetShmemTempDir(FilePath* path);
// The real path, links resolved; false for a folder or a missing file.
bool NormalizeFilePath(const FilePath& path, FilePath* real_path);

// Reading and writing.
// Appends the file's bytes to `contents` (when given); false when the file cannot be opened or
// a read fails.
bool ReadFileToString(const FilePath& path, std::string* contents);
// `size` bytes from the start of the file: `size`, or -1 unless exactly that many came.
int ReadFile(const FilePath& filename, char* data, int size);
// Replaces the file through a temporary file and a rename, so a failure never leaves it
// truncated: `size`, or -1.
int WriteFile(const FilePath& filename, const char* data, int size);
// Appends to an existing file: `size`, or -1.
int AppendToFile(const FilePath& filename, const char* data, int size);
FILE* OpenFile(const FilePath& filename, const char* mode);
FILE* OpenFile(const std::string& filename, const char* mode);
// True for a null stream.
bool CloseFile(FILE* file);
// Cuts the file at the stream's current position.
bool TruncateFile(FILE* file);
bool TouchFile(const FilePath& path, const Time& last_accessed, const Time& last_modified);
bool SetLastModifiedTime(const FilePath& path, const Time& last_modified);

// Changing the file system. Paths of 260 characters or more are refused by Delete, Move and
// CopyDirectory. Recursive walks never follow symbolic links.
// Deleting a path that does not exist succeeds.
bool Delete(const FilePath& path, bool recursive);
bool Move(const FilePath& from_path, const FilePath& to_path);
bool ReplaceFile(const FilePath& from_path, const FilePath& to_path);
// Replaces an existing target through a temporary file and a rename.
bool CopyFile(const FilePath& from_path, const FilePath& to_path);
// Recursive: the tree of `from_path` becomes `to_path`, or `to_path`/its name when `to_path` is
// an existing folder. Otherwise: the files directly in `from_path` go into `to_path`.
bool CopyDirectory(const FilePath& from_path, const FilePath& to_path, bool recursive);
// Creates the folder and any missing parents.
bool CreateDirectory(const FilePath& full_path);
bool CreateTemporaryFileInDir(const FilePath& dir, FilePath* temp_file);
bool CreateTemporaryFile(FilePath* path);
// The new file opened with mode "wb+", or null.
FILE* CreateAndOpenTemporaryFileInDir(const FilePath& dir, FilePath* path);
FILE* CreateAndOpenTemporaryFile(FilePath* path);
FILE* CreateAndOpenTemporaryShmemFile(FilePath* path);
bool CreateTemporaryDirInDir(const FilePath& base_dir, const FilePath::StringType& prefix,
                             FilePath* new_dir);
bool CreateNewTempDirectory(const FilePath::StringType& prefix, FilePath* new_temp_path);
// Puts the suffix before the extension of the last component, or at the end when it has none.
void InsertBeforeExtension(FilePath::StringType* path, const FilePath::StringType& suffix);

}  // namespace cr_base
