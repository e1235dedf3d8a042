// Base64 encoding and decoding with the standard alphabet and '=' padding.
#pragma once

#include <string>

#include "base/strings/string_piece.h"

namespace cr_base {

// Always succeeds; an empty input gives an empty output.
bool Base64Encode(const StringPiece& input, std::string* output);

// Fails, leaving `output` untouched, on a length that is not a multiple of 4 or any character
// outside the alphabet (whitespace included); at most two trailing '=' are taken.
bool Base64Decode(const StringPiece& input, std::string* output);

}  // namespace cr_base
