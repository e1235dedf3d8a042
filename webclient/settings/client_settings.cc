// ClientSettings: defaults from the build's configuration, read and replaced under a lock.
#include "webclient/settings/client_settings.h"

#include <mutex>

#include "webclient/client_config.h"

namespace {

// Guards the one settings object of the process. The mutex is allocated once and not deleted, so
// it can still be used while other static objects are being destroyed at exit.
std::mutex& SettingsLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

// Callers must hold SettingsLock while they use the reference. The object is built from the
// defaults on first use, even when that first use is a replacement.
ClientSettings& CurrentSettings() {
  static ClientSettings* settings = new ClientSettings(DefaultClientSettings());
  return *settings;
}

}  // namespace

// Builds a new value from the build's macros without touching the current settings, so it needs no
// lock.
ClientSettings DefaultClientSettings() {
  ClientSettings settings;
  settings.app_key = WEBCLIENT_DEFAULT_APP_KEY;
  settings.app_secret = WEBCLIENT_DEFAULT_APP_SECRET;
  settings.payload_key = WEBCLIENT_DEFAULT_PAYLOAD_KEY;
  settings.file_passphrase = WEBCLIENT_DEFAULT_FILE_PASSPHRASE;
  settings.root_certs_pem = WEBCLIENT_DEFAULT_ROOT_CERTS_PEM;
  settings.discovery_host_1 = WEBCLIENT_DEFAULT_DISCOVERY_HOST_1;
  settings.discovery_host_2 = WEBCLIENT_DEFAULT_DISCOVERY_HOST_2;
  settings.discovery_address = WEBCLIENT_DEFAULT_DISCOVERY_ADDRESS;
  settings.test_discovery_address = WEBCLIENT_DEFAULT_TEST_DISCOVERY_ADDRESS;
  settings.default_upload_host = WEBCLIENT_DEFAULT_UPLOAD_HOST;
  settings.api_host = WEBCLIENT_DEFAULT_API_HOST;
  settings.api_fast_host = WEBCLIENT_DEFAULT_API_FAST_HOST;
  settings.open_api_host = WEBCLIENT_DEFAULT_OPEN_API_HOST;
  settings.web_site = WEBCLIENT_DEFAULT_WEB_SITE;
  settings.pc_web_front = WEBCLIENT_DEFAULT_PC_WEB_FRONT;
  settings.pc_app_front = WEBCLIENT_DEFAULT_PC_APP_FRONT;
  settings.test_api_host = WEBCLIENT_DEFAULT_TEST_API_HOST;
  settings.test_api_host_2 = WEBCLIENT_DEFAULT_TEST_API_HOST_2;
  settings.test_env_host = WEBCLIENT_DEFAULT_TEST_ENV_HOST;
  settings.test_web_site = WEBCLIENT_DEFAULT_TEST_WEB_SITE;
  settings.test_pc_web_front = WEBCLIENT_DEFAULT_TEST_PC_WEB_FRONT;
  settings.test_pc_app_front = WEBCLIENT_DEFAULT_TEST_PC_APP_FRONT;
  return settings;
}

ClientSettings GetClientSettings() {
  std::lock_guard<std::mutex> hold(SettingsLock());
  // The copy is made before the lock is released, so a later SetClientSettings does not change
  // what the caller holds.
  return CurrentSettings();
}

void SetClientSettings(const ClientSettings& settings) {
  std::lock_guard<std::mutex> hold(SettingsLock());
  // Replaces the settings as a whole: to change one field, start from GetClientSettings or the
  // others are overwritten too.
  CurrentSettings() = settings;
}
