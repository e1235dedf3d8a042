// AccQualityInfo: how one acceleration went, reported when it ends.
#pragma once

#include <stdint.h>

#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Holds the figures of one acceleration as plain data, with nothing computed or checked here.
// AccQualityInfo is the root: it embeds three HopMeasurements, two port maps and lists of the two
// entry types, next to texts that are already JSON. Every number and flag starts at zero or false,
// so a zero alone does not tell a measured value from one that was not filled in.
struct GameAppDelayEntry {
  int32_t unused = 0;
  double lost = 0;
  int32_t delay = 0;
  int32_t port = 0;
  std::string address;
  std::string game_name;
};

struct ContrastDetectionEntry {
  // As the first member it takes the first place in a brace initialiser; removing it would shift
  // the values after it.
  int32_t unused = 0;
  double packet_loss = 0;
  double delay_sdev = 0;
  int32_t avg_delay = 0;
  int32_t max_delay = 0;
  int32_t min_delay = 0;
  int32_t protocol = 0;
  int32_t port = 0;
  std::string out_tag;
  std::string dest_ip;
  int32_t zone_id = 0;
};

// The measurements towards one hop of the path.
struct HopMeasurements {
  // AccQualityInfo keeps this same set for the node, the VPN gateway and the local gateway, so a
  // change here reaches all three. The loss is a whole percentage, unlike the fractional
  // `packet_loss` of ContrastDetectionEntry.
  int32_t packet_loss_count = 0;
  int32_t packet_loss = 0;  // percent
  int32_t packet_loss_overruns = 0;
  int32_t delay_fluctuation = 0;
  int32_t delay = 0;  // milliseconds
};

// IP text -> (port -> state).
using PortStates = std::map<std::string, std::map<int32_t, int32_t>>;

struct AccQualityInfo {
  int64_t start_time = 0;
  int64_t end_time = 0;
  int64_t accelerated_time = 0;  // milliseconds
  int32_t close_code = 0;
  int32_t mode_code = 0;
  int32_t way_code = 0;
  int32_t game = 0;
  int32_t error_code = 0;
  std::string networking_way;
  std::string mode_name;
  std::string way_name;
  std::string close_name;
  std::string error_message;
  std::string group_id;
  std::string game_zone;
  std::string process_blacklist;
  int32_t game_zone_id = 0;
  // Game download.
  int64_t cdn_total_time = 0;
  int64_t cdn_total_kb = 0;
  std::string injected_processes;
  std::string processes_not_injected;
  int32_t inject_type = 0;
  std::string hook_injected_processes;
  std::string processes_not_hook_injected;
  bool uses_hosts_file = false;
  int64_t http_proxy_start_time = 0;
  int64_t http_proxy_stop_time = 0;
  std::string http_proxy_exit_reason;
  bool game_download_present = false;
  int64_t cn2_total_time = 0;
  int64_t cn2_total_kb = 0;
  // The acceleration node.
  HopMeasurements node;
  float node_delay_variance_max = 0;
  float node_delay_variance_mean = 0;
  std::string node_ip;
  std::string node_ip_name;
  int32_t node_ping_count = 0;
  // The VPN gateway.
  HopMeasurements vpn_gateway;
  std::string vpn_gateway_ip;
  std::string vpn_gateway_ping_error;
  int32_t vpn_gateway_ping_count = 0;
  // The local gateway.
  HopMeasurements local_gateway;
  std::string local_gateway_ip;
  int32_t local_gateway_ping_count = 0;
  // Port detection.
  PortStates tcp_ports;
  // Indexing with an unknown IP text or port inserts it with an empty map or state 0; use find()
  // to look without adding.
  PortStates udp_ports;
  bool tcp_available = false;
  bool udp_available = false;
  bool port_detection_present = false;
  int32_t game_delay = 0;
  int32_t subchannel = 0;  // non-zero selects the short report
  std::string server_port;
  int32_t pseudo_acceleration = 0;
  int32_t wfp_miss = 0;
  std::string lb_public_ip;
  int32_t lb_port = 0;
  std::string filters_text;  // JSON
  std::vector<std::string> multi_hop;
  std::string multi_hop_text;
  std::vector<GameAppDelayEntry> app_delays;
  std::vector<ContrastDetectionEntry> contrast_detections;
  // ready count -> (area, delays)
  std::map<int32_t, std::pair<std::string, std::string>> optimisation_delays;
  // The default empty string is not valid JSON, so it has to be told apart before this is parsed
  // or embedded as a value.
  std::string tls_use_text;             // JSON
  std::list<std::string> tls_failures;  // each JSON
  std::string stop_extras_text;         // JSON
  std::string client_delay_text;        // JSON
};
