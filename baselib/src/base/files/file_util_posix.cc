// File utilities over POSIX calls.
#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/native_path.h"
#include "base/files/scoped_file.h"
#include "base/strings/stringprintf.h"
#include "base/threading/thread_restrictions.h"

namespace cr_base {

namespace {

// Delete, Move and CopyDirectory refuse paths this long, as the system they were made for does.
constexpr size_t kMaxPathLength = 260;
constexpr size_t kReadBlockSize = 65536;
constexpr int kCompareBlockSize = 2056;
constexpr int kMaxUniquePathNumber = 100;

// Counts wide characters, not UTF-8 bytes; 259 pass and 260 are refused.
bool IsTooLong(const FilePath& path) { return path.value().size() >= kMaxPathLength; }

bool WriteAll(int fd, const char* data, size_t size) {
  // write may take just part of the data, so the loop goes on with the rest; a signal that
  // interrupts it before any byte was taken means a retry. Size 0 succeeds without a call.
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// The process's file-creation mask, read without changing it.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "Umask:") == 0)
      return static_cast<mode_t>(strtol(line.c_str() + 6, nullptr, 8));
  }
  // Used when the status file cannot be read or has no Umask line.
  return 022;
}

std::string NativeDirName(const std::string& native) {
  const size_t slash = native.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : native.substr(0, slash);
}

// Writes new contents into a temporary file beside `target` and renames it over the target, so
// readers see the old file or the complete new one, never a part.
bool ReplaceFileContents(const std::string& path, mode_t mode,
                         const std::function<bool(int fd)>& write_contents) {
  // Through a symbolic link, the file it names is replaced, not the link.
  std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
  // realpath fails for a file that does not exist yet; the given path is then used as it is.
  const std::string target = resolved ? resolved.get() : path;
  // The temporary file goes into the target's own folder to keep both names on one file system;
  // across file systems rename fails with EXDEV.
  std::string temp_path = NativeDirName(target) + "/.tmp-XXXXXX";
  ScopedFD fd(mkostemp(temp_path.data(), O_CLOEXEC));
  if (!fd.is_valid()) return false;
  // The steps run in this order and stop at the first failure. mkostemp makes the file with mode
  // 0600, so the wanted mode is set by hand; fsync puts the data on disk before the rename makes
  // it visible; close is checked because it can report a late write error, and release keeps the
  // ScopedFD from closing the descriptor again.
  const bool written = fchmod(fd.get(), mode) == 0 && write_contents(fd.get()) &&
                       fsync(fd.get()) == 0 && close(fd.release()) == 0;
  if (written && rename(temp_path.c_str(), target.c_str()) == 0) return true;
  // unlink may change errno, and callers should see the error that made the replacement fail.
  const int saved_errno = errno;
  unlink(temp_path.c_str());
  errno = saved_errno;
  return false;
}

// The permissions of an existing regular file, else those a new file would get.
mode_t ModeForReplacing(const std::string& target) {
  struct stat st;
  // stat follows links, as ReplaceFileContents does, so this is the mode of the file that will be
  // replaced. With a mask of 022 a new file gets 0666 & ~022 = 0644.
  if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  return 0666 & ~CurrentUmask();
}

bool CopyLink(const std::string& from, const std::string& to) {
  std::vector<char> target(PATH_MAX + 1);
  const ssize_t length = readlink(from.c_str(), target.data(), PATH_MAX);
  if (length < 0) return false;
  target[static_cast<size_t>(length)] = '\0';
  // symlink does not overwrite, so an old file or link goes first. The result is ignored because
  // having nothing to remove is no error; a folder in the way stays, and symlink then fails.
  unlink(to.c_str());
  return symlink(target.data(), to.c_str()) == 0;
}

// Copies one entry found by an enumeration: folders are made, links copied as links (never
// followed), regular files copied; anything else is skipped.
bool CopyEntry(const FileEnumerator::FindInfo& info, const FilePath& from, const FilePath& to) {
  if (FileEnumerator::IsDirectory(info)) return CreateDirectory(to);
  if (FileEnumerator::IsLink(info)) return CopyLink(ToNativePath(from), ToNativePath(to));
  // Reporting success for pipes, sockets and devices lets the rest of the tree be copied.
  if (!S_ISREG(info.stat.st_mode)) return true;
  return CopyFile(from, to);
}

int DeleteTreeEntry(const char* path, const struct stat*, int type, FTW*) {
  // FTW_DP is a folder whose contents were already visited, FTW_DNR one that cannot be read, which
  // rmdir can still remove if it is empty.
  const int result = (type == FTW_DP || type == FTW_DNR) ? rmdir(path) : unlink(path);
  return result == 0 ? 0 : -1;
}

FILE* OpenTemporaryFileInDir(const FilePath& dir, FilePath* path) {
  ThreadRestrictions::AssertIOAllowed();
  std::string native = ToNativePath(dir.Append(FilePath::StringType(L"tmp.XXXXXX")));
  ScopedFD fd(mkostemp(native.data(), O_CLOEXEC));
  if (!fd.is_valid()) return nullptr;
  FILE* file = fdopen(fd.get(), "wb+");
  if (!file) {
    unlink(native.c_str());
    return nullptr;
  }
  // The FILE owns the descriptor from here on; without the release it would be closed when fd goes
  // out of scope. Before this point a failure leaves closing to fd.
  fd.release();
  *path = FromNativePath(native);
  return file;
}

bool IsRegularFile(const FileEnumerator::FindInfo& info) { return S_ISREG(info.stat.st_mode); }

// The sizes of the regular files an enumeration finds.
int64_t SumFileSizes(FileEnumerator& enumerator) {
  int64_t total = 0;
  for (FilePath path = enumerator.Next(); !path.empty(); path = enumerator.Next()) {
    FileEnumerator::FindInfo info;
    // Must come before the next call of Next, since it describes the entry last returned. Links
    // are not regular files and add nothing.
    enumerator.GetFindInfo(&info);
    if (IsRegularFile(info)) total += FileEnumerator::GetFilesize(info);
  }
  return total;
}

}  // namespace

bool PathExists(const FilePath& path) {
  ThreadRestrictions::AssertIOAllowed();
  // access follows links, so a link whose target is missing does not exist here.
  return access(ToNativePath(path).c_str(), F_OK) == 0;
}

bool DirectoryExists(const FilePath& path) {
  ThreadRestrictions::AssertIOAllowed();
  struct stat st;
  return stat(ToNativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathIsWritable(const FilePath& path) {
  ThreadRestrictions::AssertIOAllowed();
  // access judges by the real user ID, not the effective one.
  return access(ToNativePath(path).c_str(), W_OK) == 0;
}

bool GetFileInfo(const FilePath& file_path, PlatformFileInfo* info) {
  ThreadRestrictions::AssertIOAllowed();
  return internal::StatToPlatformFileInfo(AT_FDCWD, ToNativePath(file_path).c_str(), 0, info);
}

bool GetFileSize(const FilePath& file_path, int64_t* file_size) {
  PlatformFileInfo info;
  if (!GetFileInfo(file_path, &info)) return false;
  *file_size = info.size;
  return true;
}

bool IsLink(const FilePath& file_path) {
  ThreadRestrictions::AssertIOAllowed();
  struct stat st;
  return lstat(ToNativePath(file_path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool IsDot(const FilePath& path) { return path.BaseName().value() == FilePath::kCurrentDirectory; }

bool IsDotDot(const FilePath& path) {
  return path.BaseName().value() == FilePath::kParentDirectory;
}

bool EndsWithSeparator(const FilePath& path) {
  return !path.empty() && FilePath::IsSeparator(path.value().back());
}

bool EnsureEndsWithSeparator(FilePath* path) {
  if (!DirectoryExists(*path)) return false;
  if (!EndsWithSeparator(*path)) *path = FilePath(path->value() + FilePath::kSeparators[0]);
  return true;
}

bool IsDirectoryEmpty(const FilePath& dir_path) {
  FileEnumerator files(dir_path, false, FileEnumerator::FILES | FileEnumerator::DIRECTORIES);
  // A folder that is missing or cannot be opened yields no entries either and so counts as empty.
  return files.Next().empty();
}

bool AbsolutePath(FilePath* path) {
  ThreadRestrictions::AssertIOAllowed();
  // Works on the text: . and .. are resolved without asking the file system, so links stay in the
  // path and it need not exist. With the current folder /w, a/../b becomes /w/a/../b and then
  // /w/b.
  std::string native = ToNativePath(*path);
  if (native.empty()) return false;
  if (native[0] != '/') {
    std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
    if (!cwd) return false;
    native = std::string(cwd.get()) + "/" + native;
  }
  std::vector<std::string> components;
  size_t start = 0;
  while (start <= native.size()) {
    size_t end = native.find('/', start);
    if (end == std::string::npos) end = native.size();
    const std::string component = native.substr(start, end - start);
    if (component == "..") {
      if (!components.empty()) components.pop_back();
    } else if (!component.empty() && component != ".") {
      components.push_back(component);
    }
    start = end + 1;
  }
  std::string absolute;
  for (const std::string& component : components) absolute += "/" + component;
  *path = FromNativePath(absolute.empty() ? "/" : absolute);
  return true;
}

bool ContainsPath(const FilePath& parent, const FilePath& child) {
  FilePath abs_parent = parent;
  FilePath abs_child = child;
  if (!AbsolutePath(&abs_parent) || !AbsolutePath(&abs_child)) return false;
  const FilePath::StringType& p = abs_parent.value();
  const FilePath::StringType& c = abs_child.value();
  // Names differing only in case are different files here.
  if (c.size() <= p.size() || c.compare(0, p.size(), p) != 0) return false;
  // The parent must end at a component border: /a contains /a/b but not /ab. The root already ends
  // in a separator, so its child's next character is not looked at. Equal paths were refused
  // above.
  return FilePath::IsSeparator(p.back()) || FilePath::IsSeparator(c[p.size()]);
}

int64_t ComputeDirectorySize(const FilePath& root_path) {
  FileEnumerator enumerator(root_path, true, FileEnumerator::FILES);
  return SumFileSizes(enumerator);
}

int64_t ComputeFilesSize(const FilePath& directory, const FilePath::StringType& pattern) {
  FileEnumerator enumerator(directory, false, FileEnumerator::FILES, pattern);
  return SumFileSizes(enumerator);
}

int CountFilesCreatedAfter(const FilePath& path, const Time& comparison_time) {
  FileEnumerator enumerator(path, false, FileEnumerator::FILES | FileEnumerator::DIRECTORIES);
  int count = 0;
  for (FilePath entry = enumerator.Next(); !entry.empty(); entry = enumerator.Next()) {
    PlatformFileInfo info;
    // The flag asks about a link itself, not its target. An entry whose data cannot be read is not
    // counted, and one created exactly at comparison_time is.
    if (internal::StatToPlatformFileInfo(AT_FDCWD, ToNativePath(entry).c_str(), AT_SYMLINK_NOFOLLOW,
                                         &info) &&
        info.creation_time >= comparison_time) {
      ++count;
    }
  }
  return count;
}

bool GetFileCreationLocalTime(const FilePath& path, SYSTEMTIME* creation_time) {
  ScopedFD file(
      CreatePlatformFile(path, PLATFORM_FILE_OPEN | PLATFORM_FILE_READ, nullptr, nullptr));
  PlatformFileInfo info;
  if (!file.is_valid() || !GetPlatformFileInfo(file.get(), &info)) return false;
  Time::Exploded local;
  info.creation_time.LocalExplode(&local);
  // A time that cannot be converted explodes to zeros; a SYSTEMTIME names the years 1601-30827.
  if (!local.HasValidValues() || local.year < 1601 || local.year > 30827) return false;
  *creation_time = {static_cast<WORD>(local.year),        static_cast<WORD>(local.month),
                    static_cast<WORD>(local.day_of_week), static_cast<WORD>(local.day_of_month),
                    static_cast<WORD>(local.hour),        static_cast<WORD>(local.minute),
                    static_cast<WORD>(local.second),      static_cast<WORD>(local.millisecond)};
  return true;
}

bool HasFileBeenModifiedSince(const FileEnumerator::FindInfo& find_info, const Time& cutoff_time) {
  // An equal time counts as modified.
  return FileEnumerator::GetLastModifiedTime(find_info) >= cutoff_time;
}

bool ContentsEqual(const FilePath& filename1, const FilePath& filename2) {
  ThreadRestrictions::AssertIOAllowed();
  std::ifstream file1(ToNativePath(filename1), std::ios::in | std::ios::binary);
  std::ifstream file2(ToNativePath(filename2), std::ios::in | std::ios::binary);
  if (!file1.is_open() || !file2.is_open()) return false;
  char buffer1[kCompareBlockSize];
  char buffer2[kCompareBlockSize];
  do {
    // Two files of 5000 bytes take three rounds of 2056, 2056 and 888 bytes. The last read sets
    // fail as well as eof, which is why the test below accepts a failed stream at its end.
    file1.read(buffer1, kCompareBlockSize);
    file2.read(buffer2, kCompareBlockSize);
    // A failure other than the end of the file (a folder, a read error) is no match.
    if ((!file1 && !file1.eof()) || (!file2 && !file2.eof())) return false;
    if (file1.eof() != file2.eof() || file1.gcount() != file2.gcount() ||
        memcmp(buffer1, buffer2, static_cast<size_t>(file1.gcount())) != 0) {
      return false;
    }
  } while (!file1.eof() || !file2.eof());
  return true;
}

bool TextContentsEqual(const FilePath& filename1, const FilePath& filename2) {
  ThreadRestrictions::AssertIOAllowed();
  std::ifstream file1(ToNativePath(filename1), std::ios::in);
  std::ifstream file2(ToNativePath(filename2), std::ios::in);
  if (!file1.is_open() || !file2.is_open()) return false;
  do {
    std::string line1;
    std::string line2;
    std::getline(file1, line1);
    std::getline(file2, line2);
    // Both files must run out on the same line, so a closing newline in just one of them makes
    // them differ.
    if (file1.eof() != file2.eof() || file1.bad() || file2.bad()) return false;
    if ((!file1 && !file1.eof()) || (!file2 && !file2.eof())) return false;
    // Drops the carriage return that getline leaves, so CRLF text equals LF text. If nothing else
    // is on the line, find_last_not_of gives npos, and npos + 1 is 0, which clears it.
    line1.erase(line1.find_last_not_of("\r\n") + 1);
    line2.erase(line2.find_last_not_of("\r\n") + 1);
    if (line1 != line2) return false;
  } while (!file1.eof() || !file2.eof());
  return true;
}

int GetUniquePathNumber(const FilePath& path, const FilePath::StringType& suffix) {
  // A suffix names a companion file that must be missing as well: with .x, a.txt is free if
  // neither a.txt nor a.txt.x exists.
  auto is_free = [&suffix](const FilePath& candidate) {
    return !PathExists(candidate) &&
           (suffix.empty() || !PathExists(FilePath(candidate.value() + suffix)));
  };
  // 0 means the path itself is free, 1 to 100 the number to insert, as in a (1).txt, and -1 that
  // all of them are taken.
  if (is_free(path)) return 0;
  for (int count = 1; count <= kMaxUniquePathNumber; ++count) {
    if (is_free(path.InsertBeforeExtensionASCII(StringPrintf(" (%d)", count)))) return count;
  }
  return -1;
}

bool GetCurrentDirectory(FilePath* path) {
  ThreadRestrictions::AssertIOAllowed();
  std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
  if (!cwd) return false;
  *path = FromNativePath(cwd.get()).StripTrailingSeparators();
  return true;
}

bool SetCurrentDirectory(const FilePath& path) {
  ThreadRestrictions::AssertIOAllowed();
  return chdir(ToNativePath(path).c_str()) == 0;
}

bool GetTempDir(FilePath* path) {
  // An unset or empty TMPDIR gives /tmp. The folder is not checked for existence.
  const char* tmp = getenv("TMPDIR");
  *path = FromNativePath(tmp && *tmp ? tmp : "/tmp").StripTrailingSeparators();
  return true;
}

bool GetShmemTempDir(FilePath* path) { return GetTempDir(path); }

bool NormalizeFilePath(const FilePath& path, FilePath* real_path) {
  ThreadRestrictions::AssertIOAllowed();
  std::unique_ptr<char, decltype(&free)> resolved(realpath(ToNativePath(path).c_str(), nullptr),
                                                  &free);
  if (!resolved) return false;
  struct stat st;
  if (stat(resolved.get(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  *real_path = FromNativePath(resolved.get());
  return true;
}

bool ReadFileToString(const FilePath& path, std::string* contents) {
  ScopedFILE file(OpenFile(path, "rb"));
  if (!file) return false;
  std::vector<char> buffer(kReadBlockSize);
  size_t length;
  while ((length = fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
    // Appends without clearing, so old text stays in front, and a read error leaves the part read
    // so far. With null contents the file is read just to see whether that works.
    if (contents) contents->append(buffer.data(), length);
  }
  return !ferror(file.get());
}

int ReadFile(const FilePath& filename, char* data, int size) {
  ThreadRestrictions::AssertIOAllowed();
  if (size < 0) return -1;
  ScopedFD fd(open(ToNativePath(filename).c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.is_valid()) return -1;
  size_t total = 0;
  // Reads exactly size bytes or returns -1: a shorter file is a failure, though data has then been
  // partly filled, and a longer one gives its first size bytes.
  while (total < static_cast<size_t>(size)) {
    const ssize_t bytes = read(fd.get(), data + total, static_cast<size_t>(size) - total);
    if (bytes < 0 && errno == EINTR) continue;
    if (bytes <= 0) break;
    total += static_cast<size_t>(bytes);
  }
  return total == static_cast<size_t>(size) ? size : -1;
}

int WriteFile(const FilePath& filename, const char* data, int size) {
  ThreadRestrictions::AssertIOAllowed();
  if (size < 0) return -1;
  const std::string target = ToNativePath(filename);
  // The path gets a new file by rename, so a process that has the old one open, or another hard
  // link to it, keeps the old contents.
  const bool written = ReplaceFileContents(target, ModeForReplacing(target), [&](int fd) {
    return WriteAll(fd, data, static_cast<size_t>(size));
  });
  return written ? size : -1;
}

int AppendToFile(const FilePath& filename, const char* data, int size) {
  ThreadRestrictions::AssertIOAllowed();
  if (size < 0) return -1;
  // Without O_CREAT a missing file is a failure. O_APPEND puts each write at the current end of
  // the file; a failure midway leaves the part written.
  ScopedFD fd(open(ToNativePath(filename).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  if (!fd.is_valid()) return -1;
  return WriteAll(fd.get(), data, static_cast<size_t>(size)) ? size : -1;
}

FILE* OpenFile(const FilePath& filename, const char* mode) {
  ThreadRestrictions::AssertIOAllowed();
  // "e": the descriptor is not inherited by child processes.
  return fopen(ToNativePath(filename).c_str(), (std::string(mode) + "e").c_str());
}

FILE* OpenFile(const std::string& filename, const char* mode) {
  return OpenFile(FilePath::FromUTF8Unsafe(filename), mode);
}

bool CloseFile(FILE* file) { return file == nullptr || fclose(file) == 0; }

bool TruncateFile(FILE* file) {
  if (!file) return false;
  // Buffered data must reach the file before it is cut.
  if (fflush(file) != 0) return false;
  const long position = ftell(file);
  return position >= 0 && ftruncate(fileno(file), position) == 0;
}

bool TouchFile(const FilePath& path, const Time& last_accessed, const Time& last_modified) {
  ScopedFD file(CreatePlatformFile(path, PLATFORM_FILE_OPEN | PLATFORM_FILE_WRITE_ATTRIBUTES,
                                   nullptr, nullptr));
  return file.is_valid() && TouchPlatformFile(file.get(), last_accessed, last_modified);
}

bool SetLastModifiedTime(const FilePath& path, const Time& last_modified) {
  return TouchFile(path, last_modified, last_modified);
}

bool Delete(const FilePath& path, bool recursive) {
  ThreadRestrictions::AssertIOAllowed();
  if (IsTooLong(path)) return false;
  const std::string native = ToNativePath(path);
  struct stat st;
  // A path already gone counts as deleted; ENOTDIR means that a parent in it is no folder, so it
  // cannot exist either.
  if (lstat(native.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
  // lstat was used, so a link to a folder is removed here and the folder stays.
  if (!S_ISDIR(st.st_mode)) return unlink(native.c_str()) == 0;
  if (!recursive) return rmdir(native.c_str()) == 0;
  // Depth first, and links are removed, never followed.
  return nftw(native.c_str(), DeleteTreeEntry, 64, FTW_DEPTH | FTW_PHYS) == 0;
}

bool Move(const FilePath& from_path, const FilePath& to_path) {
  ThreadRestrictions::AssertIOAllowed();
  if (IsTooLong(from_path) || IsTooLong(to_path)) return false;
  if (rename(ToNativePath(from_path).c_str(), ToNativePath(to_path).c_str()) == 0) return true;
  const int saved_errno = errno;
  bool moved = false;
  // A folder falls back to copying whatever the reason rename failed, for example when the target
  // is a folder with entries; CopyDirectory then puts it inside that folder. A file is copied just
  // when the two paths are on different file systems. The source is deleted only after the copy
  // has succeeded.
  if (DirectoryExists(from_path)) {
    moved = CopyDirectory(from_path, to_path, true) && Delete(from_path, true);
  } else if (saved_errno == EXDEV) {
    moved = CopyFile(from_path, to_path) && Delete(from_path, false);
  }
  if (!moved) errno = saved_errno;
  return moved;
}

bool ReplaceFile(const FilePath& from_path, const FilePath& to_path) {
  ThreadRestrictions::AssertIOAllowed();
  return rename(ToNativePath(from_path).c_str(), ToNativePath(to_path).c_str()) == 0;
}

bool CopyFile(const FilePath& from_path, const FilePath& to_path) {
  ThreadRestrictions::AssertIOAllowed();
  ScopedFD source(open(ToNativePath(from_path).c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  // open succeeds on a folder for reading, so folders are refused here.
  if (!source.is_valid() || fstat(source.get(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  // The copy gets the source's permissions, not those of a file it replaces. Copying a file onto
  // itself works, since the source stays open while the new file is built beside it.
  return ReplaceFileContents(ToNativePath(to_path), st.st_mode & 07777, [&](int fd) {
    std::vector<char> buffer(kReadBlockSize);
    while (true) {
      const ssize_t bytes = read(source.get(), buffer.data(), buffer.size());
      if (bytes < 0 && errno == EINTR) continue;
      if (bytes < 0) return false;
      if (bytes == 0) return true;
      if (!WriteAll(fd, buffer.data(), static_cast<size_t>(bytes))) return false;
    }
  });
}

bool CopyDirectory(const FilePath& from_path, const FilePath& to_path, bool recursive) {
  ThreadRestrictions::AssertIOAllowed();
  if (IsTooLong(from_path) || IsTooLong(to_path) || !DirectoryExists(from_path)) return false;
  if (!recursive) {
    if (!DirectoryExists(to_path) && !CreateDirectory(to_path)) return false;
    FileEnumerator files(from_path, false, FileEnumerator::FILES);
    for (FilePath entry = files.Next(); !entry.empty(); entry = files.Next()) {
      FileEnumerator::FindInfo info;
      files.GetFindInfo(&info);
      if (!CopyEntry(info, entry, to_path.Append(entry.BaseName()))) return false;
    }
    return true;
  }

  // An existing to_path receives the folder inside it: copying s/a to an existing d fills d/a, and
  // to a missing d fills d itself.
  const FilePath target = DirectoryExists(to_path) ? to_path.Append(from_path.BaseName()) : to_path;
  // A tree copied into itself would grow for ever.
  FilePath abs_from = from_path;
  FilePath abs_target = target;
  // Equality is tested apart because ContainsPath is false for equal paths.
  if (!AbsolutePath(&abs_from) || !AbsolutePath(&abs_target) || abs_from == abs_target ||
      ContainsPath(abs_from, abs_target)) {
    return false;
  }
  if (!CreateDirectory(target)) return false;
  FileEnumerator entries(from_path, true, FileEnumerator::FILES | FileEnumerator::DIRECTORIES);
  for (FilePath entry = entries.Next(); !entry.empty(); entry = entries.Next()) {
    FilePath destination = target;
    // Rebuilds the entry's place below the target: from a, entry a/b/c and target t give t/b/c.
    // The enumerator returns a folder before what it holds, so the parent exists when its entries
    // are copied.
    if (!from_path.AppendRelativePath(entry, &destination)) return false;
    FileEnumerator::FindInfo info;
    entries.GetFindInfo(&info);
    if (!CopyEntry(info, entry, destination)) return false;
  }
  return true;
}

bool CreateDirectory(const FilePath& full_path) {
  ThreadRestrictions::AssertIOAllowed();
  const std::string native = ToNativePath(full_path);
  struct stat st;
  if (stat(native.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const FilePath parent = full_path.DirName();
  // Ends the recursion: / and . are their own DirName.
  if (parent == full_path) return false;
  // Parents are made first, since mkdir makes just one level; those already made stay if a later
  // step fails.
  if (!CreateDirectory(parent)) return false;
  if (mkdir(native.c_str(), 0777) == 0) return true;
  // Another creator may have made it in the meantime.
  return errno == EEXIST && DirectoryExists(full_path);
}

bool CreateTemporaryFileInDir(const FilePath& dir, FilePath* temp_file) {
  // The ScopedFILE closes the file at once, but the empty file stays on disk to hold the name.
  ScopedFILE file(OpenTemporaryFileInDir(dir, temp_file));
  return file != nullptr;
}

bool CreateTemporaryFile(FilePath* path) {
  FilePath directory;
  return GetTempDir(&directory) && CreateTemporaryFileInDir(directory, path);
}

FILE* CreateAndOpenTemporaryFileInDir(const FilePath& dir, FilePath* path) {
  // The caller owns the open FILE and the file on disk; nothing here deletes it later.
  return OpenTemporaryFileInDir(dir, path);
}

FILE* CreateAndOpenTemporaryFile(FilePath* path) {
  FilePath directory;
  if (!GetTempDir(&directory)) return nullptr;
  return OpenTemporaryFileInDir(directory, path);
}

FILE* CreateAndOpenTemporaryShmemFile(FilePath* path) {
  FilePath directory;
  if (!GetShmemTempDir(&directory)) return nullptr;
  return OpenTemporaryFileInDir(directory, path);
}

bool CreateTemporaryDirInDir(const FilePath& base_dir, const FilePath::StringType& prefix,
                             FilePath* new_dir) {
  ThreadRestrictions::AssertIOAllowed();
  // mkdtemp needs six X's at the end, replaces them in this buffer and makes the folder with mode
  // 0700.
  std::string native = ToNativePath(base_dir.Append(prefix + L"XXXXXX"));
  if (!mkdtemp(native.data())) return false;
  *new_dir = FromNativePath(native);
  return true;
}

bool CreateNewTempDirectory(const FilePath::StringType& prefix, FilePath* new_temp_path) {
  FilePath directory;
  return GetTempDir(&directory) && CreateTemporaryDirInDir(directory, prefix, new_temp_path);
}

void InsertBeforeExtension(FilePath::StringType* path, const FilePath::StringType& suffix) {
  // Looks for the last dot only, unlike FilePath's method of this name: with _1, a.tar.gz becomes
  // a.tar_1.gz here and a_1.tar.gz there. A dot before the last separator belongs to a folder, so
  // for d.x/a the suffix goes at the end.
  const size_t last_dot = path->rfind(FilePath::kExtensionSeparator);
  const size_t last_separator = path->find_last_of(FilePath::kSeparators);
  if (last_dot == FilePath::StringType::npos ||
      (last_separator != FilePath::StringType::npos && last_dot < last_separator)) {
    path->append(suffix);
  } else {
    path->insert(last_dot, suffix);
  }
}

}  // namespace cr_base
