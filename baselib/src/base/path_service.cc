// PathService: the provider chain, the cache and the overrides, under one lock.
#include "base/path_service.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "base/files/file_util.h"
#include "base/lazy_instance.h"
#include "base/logging.h"
#include "base/synchronization/lock.h"

namespace cr_base {

namespace {

struct Provider {
  PathService::ProviderFunc func;
  const Provider* next;
};

// The built-in providers: the platform's first, then the base keys.
const Provider g_base_provider = {PathProvider, nullptr};
const Provider g_platform_provider = {PathProviderPosix, &g_base_provider};

struct PathData {
  Lock lock;
  // Records are only ever put in front, so a walk needs the lock only to read the head.
  const Provider* providers = &g_platform_provider;
  std::vector<std::unique_ptr<Provider>> registered;
  std::unordered_map<int, FilePath> cache;
  std::unordered_map<int, FilePath> overrides;
};

LazyInstance<PathData> g_path_data;

}  // namespace

bool PathService::Get(int key, FilePath* path) {
  DCHECK_GE(key, DIR_CURRENT);
  DCHECK(path);
  if (key < DIR_CURRENT || !path) return false;
  if (key == DIR_CURRENT) return GetCurrentDirectory(path);

  PathData& data = g_path_data.Get();
  const Provider* provider;
  {
    AutoLock lock(data.lock);
    auto cached = data.cache.find(key);
    if (cached != data.cache.end()) {
      *path = cached->second;
      return true;
    }
    auto overridden = data.overrides.find(key);
    if (overridden != data.overrides.end()) {
      *path = overridden->second;
      return true;
    }
    provider = data.providers;
  }

  // Providers run without the lock: they may call Get themselves.
  FilePath result;
  for (; provider; provider = provider->next) {
    if (provider->func(key, &result)) break;
    DCHECK(result.empty()) << "provider should not have modified path";
  }
  if (result.empty()) return false;

  AutoLock lock(data.lock);
  data.cache[key] = result;
  *path = result;
  return true;
}

bool PathService::Override(int key, const FilePath& path) {
  return OverrideAndCreateIfNeeded(key, path, true);
}

bool PathService::OverrideAndCreateIfNeeded(int key, const FilePath& path, bool create) {
  DCHECK_GT(key, DIR_CURRENT) << "invalid path key";
  if (key <= DIR_CURRENT) return false;
  if (create && !PathExists(path) && !CreateDirectory(path)) return false;
  FilePath absolute = path;
  if (!AbsolutePath(&absolute)) return false;

  PathData& data = g_path_data.Get();
  AutoLock lock(data.lock);
  // Cached answers may have been derived from the old value.
  data.cache.clear();
  data.cache[key] = absolute;
  data.overrides[key] = absolute;
  return true;
}

void PathService::RegisterProvider(ProviderFunc provider, int key_start, int key_end) {
  DCHECK(provider);
  DCHECK_GT(key_end, key_start);
  if (!provider || key_end <= key_start) return;
  PathData& data = g_path_data.Get();
  AutoLock lock(data.lock);
  data.registered.push_back(std::make_unique<Provider>(Provider{provider, data.providers}));
  data.providers = data.registered.back().get();
}

void PathService::ResetForTesting() {
  PathData& data = g_path_data.Get();
  AutoLock lock(data.lock);
  // The registered records stay alive: a walk on another thread may still be reading them.
  data.providers = &g_platform_provider;
  data.cache.clear();
  data.overrides.clear();
}

}  // namespace cr_base
