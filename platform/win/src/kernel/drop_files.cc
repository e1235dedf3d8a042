// The file list of a dropped HDROP block, read within the block's size.
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads the file names out of a dropped memory block and hands them out by index. DragQueryFileW
// has FileNames parse the list on each call, and narrow names pass through FromAnsi, so callers
// receive wide text either way.
std::wstring FromAnsi(const std::string& bytes) {
  int count =
      MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(count, L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), count);
  return wide;
}

std::vector<std::wstring> FileNames(HDROP drop) {
  std::vector<std::wstring> names;
  auto* block = static_cast<const BYTE*>(GlobalLock(reinterpret_cast<HGLOBAL>(drop)));
  SIZE_T size = GlobalSize(reinterpret_cast<HGLOBAL>(drop));
  if (block == nullptr || size < sizeof(DROPFILES)) return names;
  DROPFILES header;
  std::memcpy(&header, block, sizeof(header));
  SIZE_T unit = header.fWide ? sizeof(wchar_t) : 1;
  std::wstring wide_name;
  std::string ansi_name;
  // The bound keeps each read inside the block; a last name that lacks its terminator is not
  // added.
  for (SIZE_T offset = header.pFiles; offset + unit <= size; offset += unit) {
    wchar_t c = 0;
    if (header.fWide) {
      // Copied bytewise because the header's offset need not be aligned for wchar_t.
      std::memcpy(&c, block + offset, sizeof(c));
      if (c != 0) wide_name.push_back(c);
    } else {
      c = static_cast<wchar_t>(block[offset]);
      if (c != 0) ansi_name.push_back(static_cast<char>(block[offset]));
    }
    if (c != 0) continue;
    if (wide_name.empty() && ansi_name.empty()) break;  // The empty name ends the list.
    names.push_back(header.fWide ? wide_name : FromAnsi(ansi_name));
    wide_name.clear();
    ansi_name.clear();
  }
  return names;
}

}  // namespace

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR file, UINT size) {
  std::vector<std::wstring> names = FileNames(drop);
  // This index asks for the number of files and must be handled before the range check, which
  // would answer 0.
  if (index == 0xFFFFFFFF) return static_cast<UINT>(names.size());
  if (index >= names.size()) return 0;
  const std::wstring& name = names[index];
  if (file == nullptr || size == 0) return static_cast<UINT>(name.size());
  // One place is kept for the terminator: with size 4, "a.txt" is cut to "a.t" and 3 is returned.
  UINT count = std::min<UINT>(static_cast<UINT>(name.size()), size - 1);
  std::wmemcpy(file, name.data(), count);
  file[count] = 0;
  return count;
}
