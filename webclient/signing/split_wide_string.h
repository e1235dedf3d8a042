// Splitting of wide texts at a delimiter, keeping empty pieces.
#pragma once

#include <string>
#include <vector>

// Every piece between delimiters, the last one also when empty; none for an empty text. The
// text counts up to its first NUL.
std::vector<std::wstring> SplitWideString(const std::wstring& text, wchar_t delimiter);
