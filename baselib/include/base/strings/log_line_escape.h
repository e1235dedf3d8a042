// Keeps a logged text on its line: whatever a file name, a markup value or an answer body holds,
// the text written cannot start, end or reorder a line of the log.
#pragma once

#include <string>
#include <string_view>

namespace cr_base {

// The UTF-8 text with every character that could break or disguise a log line escaped: C0
// controls and DEL (\r, \n, \t, else \xNN), C1 controls, the bidirectional embeddings,
// overrides and isolates (U+202A-202E, U+2066-2069) and the line and paragraph separators
// (U+2028, U+2029) as \uNNNN, and every byte that is not part of well-formed UTF-8 as \xNN.
// Everything else, backslashes included, is kept as it is.
std::string EscapeForLogLine(std::string_view text);

}  // namespace cr_base
