// CountSmartRouteEntries: the address through inet_addr, the mask as four parts of 0..255.
#include "webclient/client/smart_route_table.h"

#include <arpa/inet.h>
#include <ctype.h>

#include <vector>

#include "base/strings/sys_string_conversions.h"
#include "webclient/signing/split_wide_string.h"

namespace {

// The part as the C library's decimal conversion reads it (white space, a sign, digits; none
// reads 0), held within 64 bits so that long digit runs stay out of range.
int64_t ReadDecimal(const std::string& part) {
  size_t i = 0;
  while (i < part.size() && isspace(static_cast<unsigned char>(part[i]))) ++i;
  bool negative = false;
  if (i < part.size() && (part[i] == '+' || part[i] == '-')) negative = part[i++] == '-';
  int64_t value = 0;
  for (; i < part.size() && isdigit(static_cast<unsigned char>(part[i])); ++i) {
    if (value < (int64_t{1} << 40)) value = value * 10 + (part[i] - '0');
  }
  return negative ? -value : value;
}

bool IsValidMask(const std::wstring& field) {
  const std::vector<std::wstring> parts = SplitWideString(field, L'.');
  if (parts.size() != 4) return false;
  for (const std::wstring& part : parts) {
    // Compared unsigned, so a negative part is out of range.
    if (static_cast<uint32_t>(ReadDecimal(cr_base::SysWideToNativeMB(part))) > 255) return false;
  }
  return true;
}

}  // namespace

int32_t CountSmartRouteEntries(std::string text) {
  int32_t count = 0;
  for (const std::wstring& line : SplitWideString(cr_base::SysUTF8ToWide(text), L'\n')) {
    const std::vector<std::wstring> fields = SplitWideString(line, L' ');
    if (fields.size() < 2) continue;
    if (inet_addr(cr_base::SysWideToNativeMB(fields[0]).c_str()) == INADDR_NONE) continue;
    if (IsValidMask(fields[1])) ++count;
  }
  return count;
}
