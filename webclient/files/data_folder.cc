// The data folder, read and replaced under a lock.
#include "webclient/files/data_folder.h"

#include <mutex>

namespace {

std::mutex& FolderLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

std::wstring& Folder() {
  static std::wstring* folder = new std::wstring;
  return *folder;
}

}  // namespace

std::wstring GetClientDataFolder() {
  std::lock_guard<std::mutex> hold(FolderLock());
  return Folder();
}

void SetClientDataFolder(const std::wstring& folder) {
  std::lock_guard<std::mutex> hold(FolderLock());
  Folder() = folder;
}
