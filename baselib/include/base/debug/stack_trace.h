// Symbolised stack traces written without the heap, so that a crash handler can write them.
#pragma once

namespace cr_base {

// Loads what the unwinder needs now, so that WriteStackTrace allocates nothing later.
void PrepareStackTrace();

// Writes `title` and a line end, then the calling thread's stack to the descriptor, one frame a
// line: its address, the function holding it with the offset into it, and the module. Function
// names are the linker's (mangled) names from the module's symbol table, or from its dynamic
// symbols when it carries no full table; a frame without either shows only the module.
void WriteStackTrace(int fd, const char* title);

}  // namespace cr_base
