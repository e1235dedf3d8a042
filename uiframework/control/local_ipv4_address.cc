// The machine's own IPv4 address, read from its network interfaces.
#include "uiframework/control/local_ipv4_address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <memory>

namespace uifw {

namespace {

struct InterfaceListDeleter {
  void operator()(ifaddrs* list) const { freeifaddrs(list); }
};

}  // namespace

DWORD FirstNonLoopbackIPv4(const ifaddrs* interfaces) {
  for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    if ((entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    const DWORD host_order = ntohl(address->sin_addr.s_addr);
    // 127.0.0.0/8 is a loopback address whatever the interface says of itself.
    if ((host_order >> 24) == 127) continue;
    return host_order;
  }
  return 0;
}

DWORD GetLocalIPv4Address() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return 0;
  const std::unique_ptr<ifaddrs, InterfaceListDeleter> owned(list);
  return FirstNonLoopbackIPv4(owned.get());
}

}  // namespace uifw
