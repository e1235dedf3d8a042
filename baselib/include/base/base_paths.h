// The keys of the well-known locations that the path service answers, and their providers.
#pragma once

#include "base/files/file_path.h"

namespace cr_base {

enum BasePathKey {
  PATH_START = 0,

  DIR_CURRENT = 1,          // The current folder; never cached.
  DIR_EXE = 2,              // The folder of FILE_EXE.
  DIR_MODULE = 3,           // The folder of FILE_MODULE.
  DIR_TEMP = 4,             // The temporary folder.
  FILE_EXE = 5,             // The executable's full path.
  FILE_MODULE = 6,          // The full path of the module that holds this code.
  DIR_EXE_GRANDPARENT = 7,  // Two folders above DIR_EXE.

  PATH_END
};

// Keys DIR_EXE, DIR_MODULE and DIR_TEMP.
bool PathProvider(int key, FilePath* result);
// Keys FILE_EXE, FILE_MODULE and DIR_EXE_GRANDPARENT.
bool PathProviderPosix(int key, FilePath* result);

}  // namespace cr_base
