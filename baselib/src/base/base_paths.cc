// The built-in path providers.
#include "base/base_paths.h"

#include <limits.h>
#include <unistd.h>

#include <vector>

#include "base/files/file_util.h"
#include "base/files/native_path.h"
#include "base/path_service.h"

namespace cr_base {

namespace {

// Answers path keys with file and folder paths. The executable's path comes from the
// /proc/self/exe link, and folders of files are found by asking PathService for the file and
// taking its parent. Both providers return false for a key they do not handle as well as for a
// failed lookup.
bool GetExecutablePath(FilePath* result) {
  std::vector<char> buffer(PATH_MAX + 1);
  // readlink writes no terminator, so only the returned length marks the end of the path.
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), PATH_MAX);
  if (length <= 0) return false;
  *result = FromNativePath(std::string(buffer.data(), static_cast<size_t>(length)));
  return true;
}

bool GetFolderOf(int key, FilePath* result) {
  FilePath path;
  if (!PathService::Get(key, &path)) return false;
  *result = path.DirName();
  return true;
}

}  // namespace

bool PathProvider(int key, FilePath* result) {
  switch (key) {
    case DIR_EXE:
      return GetFolderOf(FILE_EXE, result);
    case DIR_MODULE:
      return GetFolderOf(FILE_MODULE, result);
    case DIR_TEMP:
      return GetTempDir(result);
    default:
      return false;
  }
}

bool PathProviderPosix(int key, FilePath* result) {
  switch (key) {
    case FILE_EXE:
    // The base runtime is linked statically, so its module is the executable.
    case FILE_MODULE:
      return GetExecutablePath(result);
    case DIR_EXE_GRANDPARENT: {
      FilePath exe_dir;
      // For /a/b/c/prog, DIR_EXE is /a/b/c and the result is /a.
      if (!PathService::Get(DIR_EXE, &exe_dir)) return false;
      *result = exe_dir.DirName().DirName();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace cr_base
