// GUID texts for nonces and trace identifiers.
#pragma once

#include <string>

// A new random GUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hexadecimal).
std::string MakeGuidString();
