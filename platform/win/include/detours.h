// The API-hooking transaction calls. Nothing is patched in code here: a function that may be
// hooked is called through an entry (a function pointer variable) that its owner registers,
// and attaching swaps that entry.
#pragma once

#include "win/kernel.h"

// Registers `entry` as the hookable entry of the function whose address it holds.
void DetourRegisterEntry(PVOID* entry);

LONG WINAPI DetourTransactionBegin();
LONG WINAPI DetourUpdateThread(HANDLE thread);
// `*pointer` holds the address of a function whose entry is registered. On commit the entry
// calls `detour`, and `*pointer` keeps leading to the original function, as the trampoline of a
// patched function would.
LONG WINAPI DetourAttach(PVOID* pointer, PVOID detour);
LONG WINAPI DetourTransactionCommit();
