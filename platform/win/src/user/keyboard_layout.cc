// The one keyboard layout, US English: virtual keys to scan codes and the names of the keys.
#include <algorithm>
#include <cwchar>
#include <iterator>

#include "win/user.h"

namespace {

// Answers questions about keys from constant tables and keeps no changing state. MapVirtualKeyExW
// uses ScanOf in one direction and VirtualKeyOf in the other, both over the same three tables,
// while GetKeyNameTextW searches the names by the scan code inside a key message's lparam. Scan
// codes are single bytes here, and the extended bit only chooses between two names. Several
// virtual keys share a scan code, so mapping there and back can end at another key: VK_NUMPAD7
// gives 0x47, which gives VK_HOME.
struct KeyName {
  BYTE scan;
  LPCWSTR name;
  // The name with the extended bit; null when it is the same key.
  LPCWSTR extended;
};

// Searched from the start by scan code, so each code may appear only once: a second entry would
// never be reached. A null name marks a key that is known only with the extended bit, such as the
// Windows keys.
constexpr KeyName kKeyNames[] = {
    {0x01, L"Esc", nullptr},
    {0x02, L"1", nullptr},
    {0x03, L"2", nullptr},
    {0x04, L"3", nullptr},
    {0x05, L"4", nullptr},
    {0x06, L"5", nullptr},
    {0x07, L"6", nullptr},
    {0x08, L"7", nullptr},
    {0x09, L"8", nullptr},
    {0x0A, L"9", nullptr},
    {0x0B, L"0", nullptr},
    {0x0C, L"-", nullptr},
    {0x0D, L"=", nullptr},
    {0x0E, L"Backspace", nullptr},
    {0x0F, L"Tab", nullptr},
    {0x10, L"Q", nullptr},
    {0x11, L"W", nullptr},
    {0x12, L"E", nullptr},
    {0x13, L"R", nullptr},
    {0x14, L"T", nullptr},
    {0x15, L"Y", nullptr},
    {0x16, L"U", nullptr},
    {0x17, L"I", nullptr},
    {0x18, L"O", nullptr},
    {0x19, L"P", nullptr},
    {0x1A, L"[", nullptr},
    {0x1B, L"]", nullptr},
    {0x1C, L"Enter", L"Num Enter"},
    {0x1D, L"Ctrl", L"Right Ctrl"},
    {0x1E, L"A", nullptr},
    {0x1F, L"S", nullptr},
    {0x20, L"D", nullptr},
    {0x21, L"F", nullptr},
    {0x22, L"G", nullptr},
    {0x23, L"H", nullptr},
    {0x24, L"J", nullptr},
    {0x25, L"K", nullptr},
    {0x26, L"L", nullptr},
    {0x27, L";", nullptr},
    {0x28, L"'", nullptr},
    {0x29, L"`", nullptr},
    {0x2A, L"Shift", nullptr},
    {0x2B, L"\\", nullptr},
    {0x2C, L"Z", nullptr},
    {0x2D, L"X", nullptr},
    {0x2E, L"C", nullptr},
    {0x2F, L"V", nullptr},
    {0x30, L"B", nullptr},
    {0x31, L"N", nullptr},
    {0x32, L"M", nullptr},
    {0x33, L",", nullptr},
    {0x34, L".", nullptr},
    {0x35, L"/", L"Num /"},
    {0x36, L"Right Shift", nullptr},
    {0x37, L"Num *", L"Prnt Scrn"},
    {0x38, L"Alt", L"Right Alt"},
    {0x39, L"Space", nullptr},
    {0x3A, L"Caps Lock", nullptr},
    {0x3B, L"F1", nullptr},
    {0x3C, L"F2", nullptr},
    {0x3D, L"F3", nullptr},
    {0x3E, L"F4", nullptr},
    {0x3F, L"F5", nullptr},
    {0x40, L"F6", nullptr},
    {0x41, L"F7", nullptr},
    {0x42, L"F8", nullptr},
    {0x43, L"F9", nullptr},
    {0x44, L"F10", nullptr},
    {0x45, L"Pause", L"Num Lock"},
    {0x46, L"Scroll Lock", nullptr},
    {0x47, L"Num 7", L"Home"},
    {0x48, L"Num 8", L"Up"},
    {0x49, L"Num 9", L"Page Up"},
    {0x4A, L"Num -", nullptr},
    {0x4B, L"Num 4", L"Left"},
    {0x4C, L"Num 5", nullptr},
    {0x4D, L"Num 6", L"Right"},
    {0x4E, L"Num +", nullptr},
    {0x4F, L"Num 1", L"End"},
    {0x50, L"Num 2", L"Down"},
    {0x51, L"Num 3", L"Page Down"},
    {0x52, L"Num 0", L"Insert"},
    {0x53, L"Num Del", L"Delete"},
    {0x57, L"F11", nullptr},
    {0x58, L"F12", nullptr},
    {0x5B, nullptr, L"Left Windows"},
    {0x5C, nullptr, L"Right Windows"},
    {0x5D, nullptr, L"Application"},
};

// One pair, read in both directions. Virtual keys must be unique in the table below, but scan
// codes repeat, and there the earlier entry decides the reverse mapping.
struct VirtualKeyScan {
  BYTE virtual_key;
  BYTE scan;
};

// Letters and digits follow their own table below.
constexpr VirtualKeyScan kVirtualKeyScans[] = {
    {VK_BACK, 0x0E},     {VK_TAB, 0x0F},     {VK_RETURN, 0x1C},   {VK_SHIFT, 0x2A},
    {VK_CONTROL, 0x1D},  {VK_MENU, 0x38},    {VK_PAUSE, 0x45},    {VK_CAPITAL, 0x3A},
    {VK_ESCAPE, 0x01},   {VK_SPACE, 0x39},   {VK_PRIOR, 0x49},    {VK_NEXT, 0x51},
    {VK_END, 0x4F},      {VK_HOME, 0x47},    {VK_LEFT, 0x4B},     {VK_UP, 0x48},
    {VK_RIGHT, 0x4D},    {VK_DOWN, 0x50},    {VK_SNAPSHOT, 0x54}, {VK_INSERT, 0x52},
    {VK_DELETE, 0x53},   {VK_LWIN, 0x5B},    {VK_RWIN, 0x5C},     {VK_APPS, 0x5D},
    {VK_NUMPAD0, 0x52},  {VK_NUMPAD1, 0x4F}, {VK_NUMPAD2, 0x50},  {VK_NUMPAD3, 0x51},
    {VK_NUMPAD4, 0x4B},  {VK_NUMPAD5, 0x4C}, {VK_NUMPAD6, 0x4D},  {VK_NUMPAD7, 0x47},
    {VK_NUMPAD8, 0x48},  {VK_NUMPAD9, 0x49}, {VK_MULTIPLY, 0x37}, {VK_ADD, 0x4E},
    {VK_SUBTRACT, 0x4A}, {VK_DECIMAL, 0x53}, {VK_DIVIDE, 0x35},   {VK_F1, 0x3B},
    {VK_F2, 0x3C},       {VK_F3, 0x3D},      {VK_F4, 0x3E},       {VK_F5, 0x3F},
    {VK_F6, 0x40},       {VK_F7, 0x41},      {VK_F8, 0x42},       {VK_F9, 0x43},
    {VK_F10, 0x44},      {VK_F11, 0x57},     {VK_F12, 0x58},      {VK_NUMLOCK, 0x45},
    {VK_SCROLL, 0x46},   {VK_LSHIFT, 0x2A},  {VK_RSHIFT, 0x36},   {VK_LCONTROL, 0x1D},
    {VK_RCONTROL, 0x1D}, {VK_LMENU, 0x38},   {VK_RMENU, 0x38},    {0xBA, 0x27},
    {0xBB, 0x0D},        {0xBC, 0x33},       {0xBD, 0x0C},        {0xBE, 0x34},
    {0xBF, 0x35},        {0xC0, 0x29},       {0xDB, 0x1A},        {0xDC, 0x2B},
    {0xDD, 0x1B},        {0xDE, 0x28},
};

// The scan codes of the letter keys A to Z and of the digit keys 0 to 9.
constexpr BYTE kLetterScans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                   0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                   0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// Indexed by the digit, not by the place on the keyboard: 0 comes after 9 in the key row, so it
// has the highest code, 0x0B, and 1 has 0x02.
constexpr BYTE kDigitScans[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};

// Returns 0 for a key without a scan code; no table entry uses 0 as a real code.
UINT ScanOf(UINT virtual_key) {
  // Virtual keys of letters are the capital letters' character codes: 'C' is index 2 and gives
  // 0x2E. A lower-case 'a' is 0x61, which is VK_NUMPAD1, and so is found in the table below as
  // 0x4F.
  if (virtual_key >= 'A' && virtual_key <= 'Z') return kLetterScans[virtual_key - 'A'];
  if (virtual_key >= '0' && virtual_key <= '9') return kDigitScans[virtual_key - '0'];
  for (const VirtualKeyScan& entry : kVirtualKeyScans) {
    if (entry.virtual_key == virtual_key) return entry.scan;
  }
  return 0;
}

// The first virtual key of the scan code: letters and digits, then the table's order.
UINT VirtualKeyOf(UINT scan) {
  // No scan code of a letter or digit occurs in the other table, so searching these first hides
  // none of its entries.
  for (UINT key = 'A'; key <= 'Z'; ++key) {
    if (kLetterScans[key - 'A'] == scan) return key;
  }
  for (UINT key = '0'; key <= '9'; ++key) {
    if (kDigitScans[key - '0'] == scan) return key;
  }
  // The first match wins, so the order of the table matters: 0x2A gives VK_SHIFT and not
  // VK_LSHIFT, and 0x49 gives VK_PRIOR and not VK_NUMPAD9. Moving an entry can change the answer.
  for (const VirtualKeyScan& entry : kVirtualKeyScans) {
    if (entry.scan == scan) return entry.virtual_key;
  }
  return 0;
}

// The layout's stand-in handle: US English in both words.
const HKL kUsLayout = reinterpret_cast<HKL>(static_cast<ULONG_PTR>(0x04090409));

}  // namespace

// The same handle is returned for every thread id.
HKL GetKeyboardLayout(DWORD /*thread_id*/) { return kUsLayout; }

UINT MapVirtualKeyExW(UINT code, UINT map_type, HKL /*layout*/) {
  switch (map_type) {
    case MAPVK_VK_TO_VSC:
      // Codes above one byte, such as a scan code with an 0xE0 prefix, have no mapping in either
      // direction.
      return code > 0xFF ? 0 : ScanOf(code);
    case MAPVK_VSC_TO_VK:
      return code > 0xFF ? 0 : VirtualKeyOf(code);
    // The map types for characters and for telling left keys from right ones are answered with 0,
    // as "no translation".
    default:
      return 0;
  }
}

// Takes lparam in the layout of a key message and returns the length written, without the
// terminator. An unknown key returns 0.
int GetKeyNameTextW(LONG lparam, LPWSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // Terminated first, so the returns of 0 further down leave an empty string behind.
  buffer[0] = L'\0';
  // The scan code is in bits 16 to 23 and the extended flag is bit 24. An lparam of 0x001C0000
  // names "Enter", and 0x011C0000 names "Num Enter".
  const BYTE scan = static_cast<BYTE>((static_cast<DWORD>(lparam) >> 16) & 0xFF);
  const bool extended = (static_cast<DWORD>(lparam) & (1u << 24)) != 0;
  const KeyName* key = std::find_if(std::begin(kKeyNames), std::end(kKeyNames),
                                    [scan](const KeyName& k) { return k.scan == scan; });
  if (key == std::end(kKeyNames)) return 0;
  // An extended key without a second name uses its plain one. The reverse does not hold: 0x5B
  // without the extended bit has no name and returns 0.
  LPCWSTR name = extended && key->extended != nullptr ? key->extended : key->name;
  if (name == nullptr) return 0;
  // A long name is cut to leave room for the terminator: "Backspace" with a size of 5 becomes
  // "Back" and returns 4. A size of 1 gives an empty string and 0.
  const int length = std::min(static_cast<int>(std::wcslen(name)), size - 1);
  std::wmemcpy(buffer, name, static_cast<size_t>(length));
  buffer[length] = L'\0';
  return length;
}
