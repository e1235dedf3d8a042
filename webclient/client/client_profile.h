// ClientProfile: the settings of the client that its requests and reports read, kept as one
// immutable record that every setter replaces whole, so a report never reads a half-written text.
#pragma once

#include <stdint.h>

#include <map>
#include <string>

#include "webclient/client/interface_logic_virtual.h"

struct ClientProfile {
  std::string client_version = "5.1.0";
  int32_t build_number = 0;
  std::string cpu = "unknown";
  std::string os = "unknown";
  std::string mac = "ARBBCCRDEEFF";
  std::string full_version = "5.1.0.0";
  int32_t cpu_count = 0;
  std::string device_id;  // lowercase hexadecimal MD5 of the MAC text
  std::string client_channel;
  std::string data_path;
  std::string certificate_path;
  std::string device_note;
  int32_t user_type = 0;
  int32_t report_client_type = 10;
  bool run_as_admin = false;
  std::map<int32_t, std::string> speed_mode_names;
  CInterfaceLogicVirtual::UnauthorizedCallback unauthorized_callback;
  CInterfaceLogicVirtual::RealNameAuthCallback real_name_auth_callback;
};
