// The machine's own IPv4 address, read from its network interfaces: no lookup goes out on the
// network, so a render never waits for a name server.
#pragma once

#include <windows.h>

struct ifaddrs;

namespace uifw {

// The first IPv4 address in the list that is not a loopback one, first octet in the highest
// byte; 0 when there is none.
DWORD FirstNonLoopbackIPv4(const ifaddrs* interfaces);
// The same over the machine's interfaces; 0 when they cannot be listed.
DWORD GetLocalIPv4Address();

}  // namespace uifw
