// The Windows rules that split a command line into arguments.
#pragma once

#include <string>
#include <vector>

namespace win_stand_in {

// The program runs to the next quote when it starts with one, else to the first blank. In later
// arguments, 2n backslashes and a quote give n backslashes and toggle quoting, 2n+1 give n
// backslashes and a literal quote, "" inside quotes gives a quote, and other backslashes are
// literal.
std::vector<std::wstring> SplitCommandLine(const std::wstring& text);

}  // namespace win_stand_in
