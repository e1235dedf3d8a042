// The process's table of registered class factories, ProgIDs, and class creation through it.
#include <mutex>
#include <string>
#include <vector>

#include "com/com_state.h"
#include "win/com.h"

namespace {

// One registered factory. The reference it holds is taken in CoRegisterClassObject and given up in
// CoRevokeClassObject. Copying the struct doesn't count references, so the vector can move entries
// freely.
struct Registration {
  DWORD cookie;
  CLSID clsid;
  DWORD context;
  IUnknown* factory;  // one reference held
};

struct ProgId {
  std::wstring name;
  CLSID clsid;
};

// One lock guards both lists and the cookie counter. Code holding it must not call back into this
// table, because the mutex is not recursive.
struct ClassTable {
  std::mutex lock;
  std::vector<Registration> classes;
  std::vector<ProgId> prog_ids;
  // Starts at 1 because 0 is what a failed registration leaves in the caller's cookie.
  DWORD next_cookie = 1;
};

// Allocated once and never deleted, so the table still works for calls made while static objects
// are being destroyed.
ClassTable& Table() {
  static ClassTable* const table = new ClassTable();
  return *table;
}

// The factory registered for the class in that context, with a reference; null when none is.
IUnknown* FindFactory(REFCLSID clsid, DWORD context) {
  ClassTable& table = Table();
  std::lock_guard<std::mutex> hold(table.lock);
  for (const Registration& entry : table.classes) {
    // Contexts are bit masks and one shared bit is enough: an entry registered with 5 matches a
    // request for 4. With several matches the earliest registration wins.
    if (entry.clsid == clsid && (entry.context & context) != 0) {
      // Taken while the lock is held; otherwise another thread could revoke the class and drop the
      // last reference before the caller has its own.
      entry.factory->AddRef();
      return entry.factory;
    }
  }
  return nullptr;
}

wchar_t FoldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

// ProgIDs are registry key names, which ignore (ASCII) case.
bool SameProgId(const std::wstring& a, LPCOLESTR b) {
  size_t i = 0;
  for (; i < a.size(); ++i) {
    // Checking for the terminator first keeps the loop from reading past the end of a shorter b.
    if (b[i] == 0 || FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  // Rejects a b that merely begins with a, such as "App.One" against "App".
  return b[i] == 0;
}

int HexValue(OLECHAR c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// Reads `digits` hexadecimal digits at text[at]; false when one is not a digit.
bool ReadHex(LPCOLESTR text, size_t at, int digits, unsigned long* value) {
  *value = 0;
  for (int i = 0; i < digits; ++i) {
    const int digit = HexValue(text[at + i]);
    // A terminating NUL isn't a digit either, so a short string ends the read here.
    if (digit < 0) return false;
    *value = (*value << 4) | static_cast<unsigned long>(digit);
  }
  return true;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", nothing more or less; `guid` is partly written
// when the text is not one.
bool ParseBracedGuid(LPCOLESTR text, GUID* guid) {
  constexpr size_t kLength = 38;
  // Proves that all 38 characters exist before the fixed positions below are read. text[38] is
  // then at worst the terminator.
  for (size_t i = 0; i < kLength; ++i) {
    if (text[i] == 0) return false;
  }
  if (text[kLength] != 0 || text[0] != L'{' || text[37] != L'}') return false;
  // The dashes follow groups of 8, 4, 4 and 4 digits, counted from the brace at 0: 1 + 8 = 9, then
  // 14, 19 and 24.
  if (text[9] != L'-' || text[14] != L'-' || text[19] != L'-' || text[24] != L'-') return false;
  unsigned long value = 0;
  if (!ReadHex(text, 1, 8, &value)) return false;
  guid->Data1 = static_cast<DWORD>(value);
  if (!ReadHex(text, 10, 4, &value)) return false;
  guid->Data2 = static_cast<WORD>(value);
  if (!ReadHex(text, 15, 4, &value)) return false;
  guid->Data3 = static_cast<WORD>(value);
  // Start of each two-digit byte. The step from 22 to 25 skips the dash at 24.
  constexpr size_t kByteAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(text, kByteAt[i], 2, &value)) return false;
    guid->Data4[i] = static_cast<BYTE>(value);
  }
  return true;
}

}  // namespace

const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Finds the factory under the lock but calls it outside, so a factory may itself create or
// register classes. The object pointer is nulled before the later checks, and `outer` goes to the
// factory unexamined.
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid,
                         LPVOID* object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (!win_stand_in::IsComInitialized()) return CO_E_NOTINITIALIZED;
  IUnknown* unknown = FindFactory(clsid, context);
  if (unknown == nullptr) return REGDB_E_CLASSNOTREG;
  IClassFactory* factory = nullptr;
  HRESULT hr = unknown->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&factory));
  // Gives back FindFactory's reference; the one from QueryInterface keeps the factory alive for
  // the call below.
  unknown->Release();
  if (FAILED(hr) || factory == nullptr) return REGDB_E_CLASSNOTREG;
  hr = factory->CreateInstance(outer, iid, object);
  factory->Release();
  return hr;
}

// The same class may be registered more than once, each time under a new cookie. The flags have no
// effect: an entry stays until its cookie is revoked.
HRESULT CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN factory, DWORD context, DWORD /*flags*/,
                              LPDWORD cookie) {
  if (factory == nullptr || cookie == nullptr) return E_INVALIDARG;
  *cookie = 0;
  if (!win_stand_in::IsComInitialized()) return CO_E_NOTINITIALIZED;
  ClassTable& table = Table();
  std::lock_guard<std::mutex> hold(table.lock);
  factory->AddRef();
  *cookie = table.next_cookie++;
  table.classes.push_back(Registration{*cookie, clsid, context, factory});
  return S_OK;
}

// Unlike registration, this doesn't require COM to be initialised on the calling thread.
HRESULT CoRevokeClassObject(DWORD cookie) {
  IUnknown* factory = nullptr;
  {
    ClassTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    for (auto it = table.classes.begin(); it != table.classes.end(); ++it) {
      if (it->cookie != cookie) continue;
      // The table's reference moves to this local, so erasing the entry needs no Release under the
      // lock.
      factory = it->factory;
      table.classes.erase(it);
      break;
    }
  }
  if (factory == nullptr) return CO_E_OBJNOTREG;
  // Released outside the lock: the factory's end may create or revoke classes.
  factory->Release();
  return S_OK;
}

// Null text succeeds with GUID_NULL. Text without an opening brace is looked up as a ProgID, and
// text with one must be a complete GUID.
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
  if (clsid == nullptr) return E_INVALIDARG;
  *clsid = GUID_NULL;
  if (text == nullptr) return S_OK;
  if (text[0] != L'{') return CLSIDFromProgID(text, clsid);
  // Parsed into a local because a failed parse can leave some fields written; the caller then
  // still sees GUID_NULL.
  GUID parsed = GUID_NULL;
  if (!ParseBracedGuid(text, &parsed)) return CO_E_CLASSSTRING;
  *clsid = parsed;
  return S_OK;
}

HRESULT CLSIDFromProgID(LPCOLESTR prog_id, LPCLSID clsid) {
  if (prog_id == nullptr || clsid == nullptr) return E_INVALIDARG;
  *clsid = GUID_NULL;
  ClassTable& table = Table();
  std::lock_guard<std::mutex> hold(table.lock);
  for (const ProgId& entry : table.prog_ids) {
    if (SameProgId(entry.name, prog_id)) {
      *clsid = entry.clsid;
      return S_OK;
    }
  }
  return CO_E_CLASSSTRING;
}

namespace win_stand_in {

// Replaces any entry of the same name, ignoring ASCII case, so a name occurs at most once. A null
// clsid just removes it.
void RegisterProgId(LPCOLESTR prog_id, const CLSID* clsid) {
  if (prog_id == nullptr) return;
  ClassTable& table = Table();
  std::lock_guard<std::mutex> hold(table.lock);
  std::erase_if(table.prog_ids,
                [&](const ProgId& entry) { return SameProgId(entry.name, prog_id); });
  if (clsid != nullptr) table.prog_ids.push_back(ProgId{prog_id, *clsid});
}

}  // namespace win_stand_in
