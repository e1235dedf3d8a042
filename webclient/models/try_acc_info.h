// TryAccInfo: one attempt to start accelerating a game.
#pragma once

#include <stdint.h>

#include <list>
#include <string>
#include <vector>

// Plain records of one acceleration attempt, which holds its entries by value, so a copy does not
// depend on the original.
struct FakeTcpEntry {
  int32_t unused = 0;
  std::list<int32_t> data_ports;
  std::string server_ip;
  bool result = false;
};

struct TryAccInfo {
  int32_t unused = 0;
  int32_t game = 0;
  // Starts at 0 just like error_code, so an untouched record shows neither a success nor an error
  // code.
  int32_t success = 0;
  int32_t error_code = 0;
  int64_t start_time = 0;  // milliseconds since 1970-01-01 UTC
  int64_t end_time = 0;
  // Stored on its own; the struct does not derive it from start_time and end_time.
  int64_t tried_time = 0;  // milliseconds
  int32_t mode_code = 0;
  int32_t way_code = 0;
  std::string node_ip;
  std::string node_name;
  std::string game_zone;
  int32_t game_zone_id = 0;
  std::string group_id;
  std::string mode_name;
  std::string way_name;
  std::string error_message;
  std::string networking_way;
  std::string last_text;
  std::string cn2_download_ip;
  std::string cn2_ip;
  std::string hap_ip;
  int32_t subchannel = 0;
  std::string server_port;
  std::string lb_public_ip;
  int32_t lb_port = 0;
  std::vector<FakeTcpEntry> fake_tcp;
  std::list<std::string> multi_hop;
  // Not kept in step with multi_hop, so code that changes one must see to the other.
  std::string multi_hop_text;
  int32_t ping_all_node_section = 0;
  std::list<std::string> tls_failures;  // each a JSON text
};
