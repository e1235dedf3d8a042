// UTF-8 and wide text at the boundary to the Linux calls.
#pragma once

#include <string>

namespace win_stand_in {

std::string Utf8FromWide(const std::wstring& wide);
std::wstring WideFromUtf8(const std::string& utf8);

}  // namespace win_stand_in
