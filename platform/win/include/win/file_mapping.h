// File mappings: read-only views of a file's bytes, as a file mapped as data.
#pragma once

#include "win/kernel.h"
#include "win/types.h"

#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define FILE_MAP_COPY 0x0001
#define FILE_MAP_WRITE 0x0002
#define FILE_MAP_READ 0x0004
#define ERROR_FILE_INVALID 1006L
#define ERROR_INVALID_ADDRESS 487L
#define ERROR_MAPPED_ALIGNMENT 1132L

// Only PAGE_READONLY mappings of a file exist here; a size of 0 maps the whole file, which
// must not be empty, and a size beyond the file's end is refused. Names are not supported. The
// file handle may be closed while the mapping is open. Unlike Windows, nothing stops another
// program from shortening a mapped file; reading a view past the new end then faults.
HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect,
                          DWORD maximum_size_high, DWORD maximum_size_low, LPCWSTR name);
// FILE_MAP_READ views; the offset is a multiple of 64 KiB and a size of 0 maps to the end.
LPVOID MapViewOfFile(HANDLE mapping, DWORD desired_access, DWORD offset_high, DWORD offset_low,
                     SIZE_T bytes_to_map);
BOOL UnmapViewOfFile(LPCVOID base_address);
