// NodeServerInfo: one acceleration node.
#pragma once

#include <stdint.h>

#include <set>
#include <string>
#include <vector>

// Plain record of one node. udping_port starts at 8070, whereas lb_port starts at 0.
struct NodeServerInfo {
  int32_t sid = 0;
  std::string name;
  std::string sip;
  std::string support_protocol;
  std::string zone_code;
  std::string node_source;
  std::string zone_type;
  int32_t udping_port = 8070;
  std::string lb_ip;
  int32_t lb_port = 0;
  std::vector<int32_t> ping_ports;
  // Being a set, it keeps a repeated text once and iterates in sorted order.
  std::set<std::string> text_set;
};
