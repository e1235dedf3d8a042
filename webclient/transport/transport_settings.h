// TransportSettings: the process-wide settings that every request kind of the transport reads.
#pragma once

#include <stdint.h>

#include <string>

struct TransportSettings {
  std::string build_version;  // sent after "Client-Build-Version:"; an empty value sends no line
  std::string user_agent;
  std::string cookie_file;  // when not empty, the cookie jar of exchanges with CookieJar::kUsed
  std::string proxy;        // when empty, no proxy is used (nor one from the environment)
  bool log_timing = false;  // timing lines of slow exchanges on standard error
};

// A copy taken under the settings' lock.
TransportSettings GetTransportSettings();
void SetTransportSettings(const TransportSettings& settings);

// The server's certificate chain is always verified; reported as "login_verifypeer".
constexpr int32_t kTransportVerifyPeer = 1;
