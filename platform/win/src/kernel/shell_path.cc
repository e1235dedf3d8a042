// Shell lightweight utilities: path tests.
#include <shlwapi.h>
#include <sys/stat.h>

#include "kernel/resource_path.h"
#include "win/kernel.h"

// Resolves the path as for resources, then accepts files and folders alike; stat follows links, so
// a dangling one fails.
BOOL PathFileExistsW(LPCWSTR path) {
  std::string resolved = win_stand_in::ResolveResourcePath(path);
  struct stat info;
  if (resolved.empty() || stat(resolved.c_str(), &info) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}
