// The client's record of the server clock, and the local wall clock it falls back on.
#pragma once

#include <stdint.h>

// Milliseconds since 1970-01-01 UTC by the local clock.
int64_t CurrentTimeMs();
// Stores the server's time (ms since 1970-01-01 UTC) and the local counter at this moment.
void SetServerTime(int64_t server_ms);
// The server's time now, or 0 while it was never set.
int64_t GetServerTime();
