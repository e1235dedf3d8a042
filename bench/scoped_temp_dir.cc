// The benchmark's scratch folder.
#include "bench/scoped_temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace bench {

ScopedTempDir::ScopedTempDir() {
  char pattern[] = "/tmp/skinshot_bench_XXXXXX";
  // mkdtemp replaces the X's in place, hence a writable array.
  if (mkdtemp(pattern) != nullptr) path_ = pattern;
}

ScopedTempDir::~ScopedTempDir() {
  if (path_.empty()) return;
  std::error_code ignored;
  // The error_code overload reports a failed removal through the code instead of throwing.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace bench
