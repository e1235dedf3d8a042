// The smart-route table: lines of "<IPv4 network> <dotted mask> [anything]", fields split at
// single spaces; lines that are no valid entry are skipped.
#pragma once

#include <stdint.h>

#include <string>

// The number of valid entry lines of the UTF-8 text, 0 for an empty text.
int32_t CountSmartRouteEntries(std::string text);
