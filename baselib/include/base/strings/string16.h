// The UTF-16 string type of the base runtime; wide strings (wchar_t) hold code points here.
#pragma once

#include <string>

namespace cr_base {

typedef char16_t char16;
typedef std::u16string string16;

}  // namespace cr_base
