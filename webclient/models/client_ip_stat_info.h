// ClientIpStatInfo and ClientDnsInfo: the game traffic and the DNS names an acceleration saw.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// Plain records without behaviour: each summary holds its rows by value, so copying a summary
// copies the rows too.
struct IpStatEntry {
  std::string ip;
  std::string port;
  std::string type;
  // Held as text, like the port, so arithmetic on it needs a conversion first.
  std::string packets;
};

struct ClientIpStatInfo {
  int32_t game = 0;
  int32_t unused = 0;
  int32_t mode_code = 0;
  std::string mode_name;
  int32_t way_code = 0;
  std::string way_name;
  std::string remote_addr;
  std::string unused_text;
  int64_t start_time = 0;
  int64_t end_time = 0;
  std::vector<IpStatEntry> statistics;
};

struct DnsEntry {
  std::string dns_name;
  std::string ip;
};

// Here way_name follows remote_addr, not way_code as in ClientIpStatInfo, so a positional
// initializer for one does not fit the other.
struct ClientDnsInfo {
  int32_t game = 0;
  int32_t mode_code = 0;
  std::string mode_name;
  int32_t way_code = 0;
  int32_t unused = 0;
  int64_t start_time = 0;
  int64_t end_time = 0;
  std::string remote_addr;
  std::string way_name;
  std::vector<DnsEntry> dns_entries;
};
