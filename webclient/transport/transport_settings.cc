// TransportSettings: one record, read as copies under its lock.
#include "webclient/transport/transport_settings.h"

#include <mutex>

namespace {

// Hands out and replaces the process's one settings record under a single lock, so a reader gets a
// whole old or whole new record; lock and record are never destroyed and stay usable during exit.
std::mutex& SettingsLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

TransportSettings& CurrentSettings() {
  static TransportSettings* settings = new TransportSettings;
  return *settings;
}

}  // namespace

TransportSettings GetTransportSettings() {
  std::lock_guard<std::mutex> hold(SettingsLock());
  return CurrentSettings();
}

void SetTransportSettings(const TransportSettings& settings) {
  std::lock_guard<std::mutex> hold(SettingsLock());
  CurrentSettings() = settings;
}
