// Platform files over POSIX descriptors.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/files/native_path.h"
#include "base/files/platform_file.h"
#include "base/threading/thread_restrictions.h"

namespace cr_base {

namespace {

// Opens, reads, writes, resizes, flushes and describes files through bare descriptors, which the
// caller owns and must close. CreatePlatformFile turns the portable flags into open flags and
// reports the outcome through its return value and two optional outputs. Reads and writes take an
// explicit offset, so they neither use nor move the descriptor's own position. The public
// operations assert first that the thread may do I/O. File details come from statx, which can also
// supply a creation time.
constexpr int kDispositionMask = PLATFORM_FILE_OPEN | PLATFORM_FILE_CREATE |
                                 PLATFORM_FILE_OPEN_ALWAYS | PLATFORM_FILE_CREATE_ALWAYS |
                                 PLATFORM_FILE_OPEN_TRUNCATED;

// statx has a timestamp type of its own, so the two parts are copied into the timespec that Time
// accepts.
Time TimeFromStatx(const statx_timestamp& stamp) {
  timespec ts;
  ts.tv_sec = stamp.tv_sec;
  ts.tv_nsec = stamp.tv_nsec;
  return Time::FromTimeSpec(ts);
}

// The result of `call`, made again for as long as it fails with EINTR.
template <typename Call>
auto RetryOnInterrupt(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

int OpenRetryingOnInterrupt(const char* path, int open_flags) {
  // The mode counts only when the file is created, and the process umask still takes bits away:
  // 0666 under a umask of 022 gives 0644.
  return RetryOnInterrupt([&] { return open(path, open_flags, 0666); });
}

}  // namespace

// Call this only after a failure: there is no case for 0, which would come out as
// PLATFORM_FILE_ERROR_FAILED like any other unlisted code.
PlatformFileError ErrnoToPlatformFileError(int saved_errno) {
  switch (saved_errno) {
    case ENOENT:
      return PLATFORM_FILE_ERROR_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
      return PLATFORM_FILE_ERROR_ACCESS_DENIED;
    case ETXTBSY:
    case EBUSY:
      return PLATFORM_FILE_ERROR_IN_USE;
    case EEXIST:
      return PLATFORM_FILE_ERROR_EXISTS;
    default:
      return PLATFORM_FILE_ERROR_FAILED;
  }
}

PlatformFile CreatePlatformFile(const FilePath& name, int flags, bool* created,
                                PlatformFileError* error) {
  ThreadRestrictions::AssertIOAllowed();
  if (created) *created = false;
  if (!(flags & kDispositionMask)) return kInvalidPlatformFileValue;

  int open_flags = O_CLOEXEC;
  if (flags & PLATFORM_FILE_CREATE) open_flags |= O_CREAT | O_EXCL;
  // This and the next two lines assign instead of adding, so with several dispositions set the
  // last one tested decides the creation flags.
  if (flags & PLATFORM_FILE_OPEN_ALWAYS) open_flags = O_CLOEXEC | O_CREAT;
  if (flags & PLATFORM_FILE_CREATE_ALWAYS) open_flags = O_CLOEXEC | O_CREAT | O_TRUNC;
  if (flags & PLATFORM_FILE_OPEN_TRUNCATED) open_flags = O_CLOEXEC | O_TRUNC;
  const bool read = flags & PLATFORM_FILE_READ;
  const bool write = flags & PLATFORM_FILE_WRITE;
  if ((flags & PLATFORM_FILE_OPEN_TRUNCATED) && !write) {
    // Emptying a file needs write access.
    if (error) *error = PLATFORM_FILE_ERROR_FAILED;
    return kInvalidPlatformFileValue;
  }
  open_flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;

  const std::string path = ToNativePath(name);
  int fd;
  bool made_new = false;
  if (flags & PLATFORM_FILE_OPEN_ALWAYS) {
    // Open an existing file first, so that we know whether the file was created.
    do {
      // The plain open finds an existing file. If there is none, O_EXCL makes creation fail when
      // another process gets there first; that EEXIST leads back to the plain open. So made_new is
      // true only when this call created the file.
      fd = OpenRetryingOnInterrupt(path.c_str(), open_flags & ~O_CREAT);
      if (fd >= 0 || errno != ENOENT) break;
      fd = OpenRetryingOnInterrupt(path.c_str(), open_flags | O_EXCL);
      made_new = fd >= 0;
    } while (fd < 0 && errno == EEXIST);
  } else {
    fd = OpenRetryingOnInterrupt(path.c_str(), open_flags);
    // CREATE_ALWAYS counts as new even when it emptied a file that was already there.
    made_new = fd >= 0 && (flags & (PLATFORM_FILE_CREATE | PLATFORM_FILE_CREATE_ALWAYS));
  }
  // Kept at once, because the unlink below can change errno.
  const int saved_errno = errno;

  // The name goes right after the open, while the data stays usable until the last descriptor for
  // it is closed.
  if (fd >= 0 && (flags & PLATFORM_FILE_DELETE_ON_CLOSE)) unlink(path.c_str());
  if (created) *created = made_new;
  if (error) *error = fd >= 0 ? PLATFORM_FILE_OK : ErrnoToPlatformFileError(saved_errno);
  return fd;
}

bool ClosePlatformFile(PlatformFile file) {
  ThreadRestrictions::AssertIOAllowed();
  // Not retried on EINTR: Linux has freed the descriptor by then, and a second close could hit one
  // that another thread has just opened.
  return close(file) == 0;
}

int ReadPlatformFile(PlatformFile file, int64_t offset, char* data, int size) {
  ThreadRestrictions::AssertIOAllowed();
  if (file < 0 || size < 0 || offset < 0) return -1;
  return static_cast<int>(
      RetryOnInterrupt([&] { return pread(file, data, static_cast<size_t>(size), offset); }));
}

int WritePlatformFile(PlatformFile file, int64_t offset, const char* data, int size) {
  ThreadRestrictions::AssertIOAllowed();
  if (file < 0 || size < 0 || offset < 0) return -1;
  return static_cast<int>(
      RetryOnInterrupt([&] { return pwrite(file, data, static_cast<size_t>(size), offset); }));
}

int ReadPlatformFile(PlatformFile file, char* data, int size) {
  return ReadPlatformFile(file, 0, data, size);
}

int WritePlatformFile(PlatformFile file, const char* data, int size) {
  return WritePlatformFile(file, 0, data, size);
}

bool TruncatePlatformFile(PlatformFile file, int64_t length) {
  ThreadRestrictions::AssertIOAllowed();
  // A longer length extends the file with zero bytes.
  return file >= 0 && length >= 0 && ftruncate(file, length) == 0;
}

bool FlushPlatformFile(PlatformFile file) {
  ThreadRestrictions::AssertIOAllowed();
  return fsync(file) == 0;
}

bool TouchPlatformFile(PlatformFile file, const Time& last_access_time,
                       const Time& last_modified_time) {
  ThreadRestrictions::AssertIOAllowed();
  const timespec times[2] = {last_access_time.ToTimeSpec(), last_modified_time.ToTimeSpec()};
  return futimens(file, times) == 0;
}

bool GetPlatformFileInfo(PlatformFile file, PlatformFileInfo* info) {
  ThreadRestrictions::AssertIOAllowed();
  if (!info || file < 0) return false;
  // With AT_EMPTY_PATH and an empty path, statx describes the descriptor itself.
  return internal::StatToPlatformFileInfo(file, "", AT_EMPTY_PATH, info);
}

namespace internal {

bool StatToPlatformFileInfo(int dirfd, const char* path, int flags, PlatformFileInfo* info) {
  struct statx st;
  if (statx(dirfd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return false;
  info->size = static_cast<int64_t>(st.stx_size);
  info->is_directory = S_ISDIR(st.stx_mode);
  // Can be true for a link's path only if the flags hold AT_SYMLINK_NOFOLLOW; otherwise statx
  // follows the link.
  info->is_symbolic_link = S_ISLNK(st.stx_mode);
  info->last_modified = TimeFromStatx(st.stx_mtime);
  info->last_accessed = TimeFromStatx(st.stx_atime);
  // Some file systems keep no birth time; the returned mask tells, and the inode change time then
  // stands in.
  info->creation_time = TimeFromStatx((st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_ctime);
  return true;
}

}  // namespace internal

}  // namespace cr_base
