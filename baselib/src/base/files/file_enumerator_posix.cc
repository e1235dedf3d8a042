// FileEnumerator over opendir/readdir and lstat.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>

#include <algorithm>

#include "base/files/file_enumerator.h"
#include "base/files/native_path.h"
#include "base/files/scoped_file.h"
#include "base/strings/utf_string_conversions.h"
#include "base/threading/thread_restrictions.h"

namespace cr_base {

// Walks a folder, and on request the tree below it, handing out one path per call. Next takes a
// folder from the pending paths, has ReadDirectory load and sort its entries, then steps through
// them, queueing subfolders on the way. GetFindInfo, called between two calls of Next, gives the
// stat data of the entry last returned, and the static helpers read that data.
FileEnumerator::FileEnumerator(const FilePath& root_path, bool recursive, int file_type)
    : FileEnumerator(root_path, recursive, file_type, FilePath::StringType()) {}

FileEnumerator::FileEnumerator(const FilePath& root_path, bool recursive, int file_type,
                               const FilePath::StringType& pattern)
    : recursive_(recursive),
      // ".." would make a recursive walk climb out of its tree.
      file_type_(recursive ? file_type & ~INCLUDE_DOT_DOT : file_type),
      pattern_(pattern) {
  pending_paths_.push(root_path);
}

bool FileEnumerator::ReadDirectory(const FilePath& directory) {
  directory_entries_.clear();
  current_entry_ = 0;
  const std::string native = ToNativePath(directory);
  ScopedDIR dir(opendir(native.c_str()));
  // A folder that cannot be opened is passed over: Next sees false and goes on with the next
  // pending path, so callers get no error.
  if (!dir) return false;
  const std::string pattern = WideToUTF8(pattern_);
  while (dirent* entry = readdir(dir.get())) {
    FindInfo info;
    info.filename = entry->d_name;
    if (!pattern.empty() && fnmatch(pattern.c_str(), info.filename.c_str(), 0) != 0) {
      continue;
    }
    // The link itself is examined, so a link to a folder has no folder mode: Next reports it as a
    // file and does not descend into it. An entry removed since readdir is skipped.
    if (fstatat(dirfd(dir.get()), entry->d_name, &info.stat, AT_SYMLINK_NOFOLLOW) != 0) continue;
    directory_entries_.push_back(std::move(info));
  }
  // readdir promises no order; sorting by name makes the results repeatable.
  std::sort(directory_entries_.begin(), directory_entries_.end(),
            [](const FindInfo& a, const FindInfo& b) { return a.filename < b.filename; });
  return true;
}

FilePath FileEnumerator::Next() {
  ThreadRestrictions::AssertIOAllowed();
  while (has_find_data_ || !pending_paths_.empty()) {
    if (!has_find_data_) {
      root_path_ = pending_paths_.top();
      pending_paths_.pop();
      has_find_data_ = ReadDirectory(root_path_);
      continue;
    }
    if (current_entry_ >= directory_entries_.size()) {
      // The pattern only filters the first folder; folders found through it are searched whole.
      has_find_data_ = false;
      pattern_.clear();
      continue;
    }
    const FindInfo& info = directory_entries_[current_entry_++];
    if (info.filename == ".") continue;
    if (info.filename == ".." && !(file_type_ & INCLUDE_DOT_DOT)) continue;
    const FilePath candidate = root_path_.Append(FromNativePath(info.filename));
    if (S_ISDIR(info.stat.st_mode)) {
      // The folder is queued even when DIRECTORIES is not asked for, since files below it may be.
      if (recursive_ && info.filename != "..") pending_paths_.push(candidate);
      if (file_type_ & DIRECTORIES) return candidate;
    } else if (file_type_ & FILES) {
      return candidate;
    }
  }
  return FilePath();
}

void FileEnumerator::GetFindInfo(FindInfo* info) const {
  // Without a current entry, *info stays as the caller left it.
  if (!has_find_data_ || current_entry_ == 0) return;
  *info = directory_entries_[current_entry_ - 1];
}

bool FileEnumerator::IsDirectory(const FindInfo& info) { return S_ISDIR(info.stat.st_mode); }

bool FileEnumerator::IsLink(const FindInfo& info) { return S_ISLNK(info.stat.st_mode); }

FilePath FileEnumerator::GetFilename(const FindInfo& info) { return FromNativePath(info.filename); }

int64_t FileEnumerator::GetFilesize(const FindInfo& info) { return info.stat.st_size; }

Time FileEnumerator::GetLastModifiedTime(const FindInfo& info) {
  return Time::FromTimeSpec(info.stat.st_mtim);
}

}  // namespace cr_base
