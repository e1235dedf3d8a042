// Lets GoogleTest print CUIString values in failure messages.
#pragma once

#include <ostream>
#include <string>

#include "uiframework/utils/ui_string.h"

namespace uifw {

inline void PrintTo(const CUIString& s, std::ostream* os) {
  *os << '"';
  for (const wchar_t* p = s.GetData(); *p != L'\0'; ++p) {
    if (*p < 0x80) {
      *os << static_cast<char>(*p);
    } else {
      *os << "\\u{" << std::hex << static_cast<unsigned>(*p) << std::dec << '}';
    }
  }
  *os << '"';
}

}  // namespace uifw
