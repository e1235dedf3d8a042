// PathService: where a well-known location is, by key, from a chain of providers, with a cache
// and overrides.
#pragma once

#include "base/base_paths.h"
#include "base/files/file_path.h"

namespace cr_base {

class PathService {
 public:
  // Sets the path and returns true when it knows the key; leaves the path alone otherwise.
  typedef bool (*ProviderFunc)(int key, FilePath* result);

  PathService() = delete;

  // False when no provider knows the key.
  static bool Get(int key, FilePath* path);
  // Creates the folder when it does not exist.
  static bool Override(int key, const FilePath& path);
  // Stores the absolute form of the path for the key and empties the cache.
  static bool OverrideAndCreateIfNeeded(int key, const FilePath& path, bool create);
  // The provider is asked before every one registered earlier. key_end must exceed key_start.
  static void RegisterProvider(ProviderFunc provider, int key_start, int key_end);
  // Back to the built-in providers, with no override and nothing cached, as the process starts;
  // for tests, which share one process.
  static void ResetForTesting();
};

}  // namespace cr_base
