// The resource zip reader: open an archive (file or memory), find an item, read it, close.
#pragma once

#include <windows.h>

namespace uifw {

struct ZipHandle;
typedef ZipHandle* HZIP;

typedef DWORD ZRESULT;
constexpr ZRESULT ZR_OK = 0x00000000;
constexpr ZRESULT ZR_NOFILE = 0x00000200;     // opening the file or reading the directory failed
constexpr ZRESULT ZR_WRITE = 0x00000400;      // writing an extracted file failed
constexpr ZRESULT ZR_NOTFOUND = 0x00000500;   // no item of that name
constexpr ZRESULT ZR_MORE = 0x00000600;       // the buffer filled before the item's end
constexpr ZRESULT ZR_CORRUPT = 0x00000700;    // reading the item's header failed
constexpr ZRESULT ZR_READ = 0x00000800;       // reading the item's extra field failed
constexpr ZRESULT ZR_PASSWORD = 0x00001000;   // wrong password
constexpr ZRESULT ZR_ARGS = 0x00010000;       // bad argument
constexpr ZRESULT ZR_ZMODE = 0x00080000;      // not a zip-reading handle
constexpr ZRESULT ZR_NOTINITED = 0x01000000;  // the reader is already open
constexpr ZRESULT ZR_SEEK = 0x02000000;       // a file that cannot seek
constexpr ZRESULT ZR_FLATE = 0x05000000;      // inflating or reading the item failed

// Attribute bits of an entry.
constexpr DWORD kZipAttrReadOnly = 0x01;
constexpr DWORD kZipAttrHidden = 0x02;
constexpr DWORD kZipAttrSystem = 0x04;
constexpr DWORD kZipAttrDirectory = 0x10;
constexpr DWORD kZipAttrArchive = 0x20;

struct ZIPENTRY {
  int index;
  TCHAR name[MAX_PATH];  // cleaned of drive letters, leading separators and "\..\" steps
  DWORD attr;
  FILETIME atime;
  FILETIME ctime;
  FILETIME mtime;
  DWORD comp_size;
  DWORD unc_size;
};

// The password is in the ANSI code page (UTF-8 here); null when the archive has none. The memory
// must stay valid while the handle is in use. Null on failure.
HZIP OpenZip(const void* memory, unsigned int length, const char* password);
HZIP OpenZip(LPCTSTR file_name, const char* password);
// The item's index and entry (either may be null). Index -1 and ZR_NOTFOUND when absent.
ZRESULT FindZipItem(HZIP zip, LPCTSTR name, bool ignore_case, int* index, ZIPENTRY* entry);
// Reads the next part of an item into memory: ZR_OK at the item's end, ZR_MORE when the buffer
// filled first (the next call with the same index goes on).
ZRESULT UnzipItem(HZIP zip, int index, void* buffer, unsigned int length);
ZRESULT CloseZip(HZIP zip);

}  // namespace uifw
