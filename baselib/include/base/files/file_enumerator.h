// FileEnumerator: walks the entries of a folder, optionally its whole tree, filtered by type.
#pragma once

#include <stdint.h>
#include <sys/stat.h>

#include <stack>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/time/time.h"

namespace cr_base {

// Symbolic links are reported as files and never followed, so a walk stays inside its tree.
class FileEnumerator {
 public:
  struct FindInfo {
    struct stat stat;
    std::string filename;
  };

  enum FileType {
    FILES = 1 << 0,
    DIRECTORIES = 1 << 1,
    // Also return "..". Not for recursive walks.
    INCLUDE_DOT_DOT = 1 << 2,
  };

  FileEnumerator(const FilePath& root_path, bool recursive, int file_type);
  // The pattern ("*" and "?" wildcards) filters the entries of the root folder; folders below it
  // are searched whole.
  FileEnumerator(const FilePath& root_path, bool recursive, int file_type,
                 const FilePath::StringType& pattern);
  FileEnumerator(const FileEnumerator&) = delete;
  FileEnumerator& operator=(const FileEnumerator&) = delete;

  // The next path, or the empty path when there is none. A folder's own entries come before
  // those of its sub-folders; the folder found last is searched first.
  FilePath Next();

  // The record of the entry that Next returned last.
  void GetFindInfo(FindInfo* info) const;

  static bool IsDirectory(const FindInfo& info);
  static bool IsLink(const FindInfo& info);
  static FilePath GetFilename(const FindInfo& info);
  static int64_t GetFilesize(const FindInfo& info);
  static Time GetLastModifiedTime(const FindInfo& info);

 private:
  // Reads one folder's entries, sorted by name; false when the folder cannot be read.
  bool ReadDirectory(const FilePath& directory);

  FilePath root_path_;
  const bool recursive_;
  const int file_type_;
  FilePath::StringType pattern_;
  std::stack<FilePath> pending_paths_;
  std::vector<FindInfo> directory_entries_;
  size_t current_entry_ = 0;
  bool has_find_data_ = false;
};

}  // namespace cr_base
