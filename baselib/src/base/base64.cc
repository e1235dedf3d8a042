// Base64 encoding and decoding with the standard alphabet and '=' padding.
#include "base/base64.h"

#include <cstdint>

namespace cr_base {

namespace {

// Encoding turns three 8-bit bytes into four 6-bit indexes into the alphabet; decoding shifts the
// indexes back together and cuts bytes off the top. Both directions build the result in a local
// string and swap it into the output last, so a rejected input leaves the output as it was.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of an alphabet character, or -1.
int DecodeChar(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

bool Base64Encode(const StringPiece& input, std::string* output) {
  std::string encoded;
  encoded.reserve((input.size() + 2) / 3 * 4);
  const auto* bytes = reinterpret_cast<const uint8_t*>(input.data());
  size_t i = 0;
  for (; i + 3 <= input.size(); i += 3) {
    const uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    encoded.push_back(kAlphabet[(group >> 18) & 0x3F]);
    encoded.push_back(kAlphabet[(group >> 12) & 0x3F]);
    encoded.push_back(kAlphabet[(group >> 6) & 0x3F]);
    encoded.push_back(kAlphabet[group & 0x3F]);
  }
  const size_t rest = input.size() - i;
  if (rest > 0) {
    // One or two bytes remain. A missing byte counts as zero bits and '=' fills the group up to
    // four characters, so "Ma" gives "TWE=".
    const uint32_t group = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
    encoded.push_back(kAlphabet[(group >> 18) & 0x3F]);
    encoded.push_back(kAlphabet[(group >> 12) & 0x3F]);
    encoded.push_back(rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=');
    encoded.push_back('=');
  }
  output->swap(encoded);
  return true;
}

bool Base64Decode(const StringPiece& input, std::string* output) {
  if (input.empty()) {
    output->clear();
    return true;
  }
  if (input.size() < 4 || input.size() % 4 != 0) return false;
  size_t length = input.size();
  // At most two '=' are dropped. One left anywhere else fails in DecodeChar, so "A===" is
  // rejected.
  for (int padding = 0; padding < 2 && input[length - 1] == '='; ++padding) --length;

  std::string decoded;
  decoded.reserve(input.size() / 4 * 3);
  uint32_t group = 0;
  int bits = 0;
  for (size_t i = 0; i < length; ++i) {
    const int value = DecodeChar(input[i]);
    if (value < 0) return false;
    group = (group << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // At most 12 low bits of `group` are pending here, so older bits shifted out of its top do
      // no harm.
      decoded.push_back(static_cast<char>((group >> bits) & 0xFF));
    }
  }
  output->swap(decoded);
  return true;
}

}  // namespace cr_base
