// GUIDs from the kernel's random generator, in the layout of a version-4 GUID.
#include "webclient/signing/guid_string.h"

#include <stdint.h>
#include <stdio.h>

#include "base/rand_util.h"

std::string MakeGuidString() {
  uint8_t b[16];
  cr_base::RandBytes(b, sizeof(b));
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
  char text[39];
  snprintf(text, sizeof(text),
           "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0], b[1],
           b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
           b[15]);
  return text;
}
