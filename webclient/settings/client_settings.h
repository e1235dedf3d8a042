// ClientSettings: the secrets and hosts of the web-API client, one process-wide record.
#pragma once

#include <string>

// Hosts are written without scheme and may carry a port ("host:port"); the request layers add
// the scheme their use asks for.
struct ClientSettings {
  std::string app_key;          // "X-Ca-Key" of gateway requests
  std::string app_secret;       // HMAC key of the gateway signature; never sent
  std::string payload_key;      // AES-128 key and IV of encrypted answers
  std::string file_passphrase;  // pass phrase of the encrypted cache files
  std::string root_certs_pem;   // extra trusted roots of every TLS exchange
  std::string discovery_host_1;
  std::string discovery_host_2;
  std::string discovery_address;
  std::string test_discovery_address;
  std::string default_upload_host;
  std::string api_host;
  std::string api_fast_host;
  std::string open_api_host;
  std::string web_site;
  std::string pc_web_front;
  std::string pc_app_front;
  std::string test_api_host;
  std::string test_api_host_2;
  std::string test_env_host;
  std::string test_web_site;
  std::string test_pc_web_front;
  std::string test_pc_app_front;
};

// The defaults of the build's configuration.
ClientSettings DefaultClientSettings();
// A copy of the current settings, taken under their lock.
ClientSettings GetClientSettings();
// For embedders and tests; requests that already run keep the copy they took.
void SetClientSettings(const ClientSettings& settings);
