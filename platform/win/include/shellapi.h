// Shell: the file list of a dropped HDROP.
#pragma once

#include "win/kernel.h"

DECLARE_HANDLE(HDROP);

// The block a CF_HDROP medium holds: this header, then the file names from pFiles on, each
// zero-terminated, the list ended by an empty name. Wide names hold wide characters.
typedef struct _DROPFILES {
  DWORD pFiles;
  POINT pt;
  BOOL fNC;
  BOOL fWide;
} DROPFILES, *LPDROPFILES;

// With index 0xFFFFFFFF, the number of files; else copies the name at the index (at most
// size - 1 characters) and answers its length, or the length alone without a buffer. A block
// whose list runs past its end counts only the names that fit.
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR file, UINT size);

// Splits a command line by the Windows rules into a block from LocalAlloc (free it with
// LocalFree): the argument pointers, ended by null, then the texts. An empty line gives the
// executable's path alone.
LPWSTR* CommandLineToArgvW(LPCWSTR command_line, int* arg_count);
