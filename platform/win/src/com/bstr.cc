// Automation strings.
#include <oleauto.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// Room before the characters for their byte length, keeping them aligned for OLECHAR.
constexpr size_t kPrefix = sizeof(OLECHAR) > sizeof(UINT) ? sizeof(OLECHAR) : sizeof(UINT);

// The byte length of a BSTR's characters, stored before them.
UINT* LengthField(BSTR text) { return reinterpret_cast<UINT*>(text) - 1; }

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  const uint64_t bytes = uint64_t{length} * sizeof(OLECHAR);
  if (bytes > UINT32_MAX - sizeof(OLECHAR)) return nullptr;
  auto* block = static_cast<char*>(std::calloc(1, kPrefix + bytes + sizeof(OLECHAR)));
  if (block == nullptr) return nullptr;
  auto* chars = reinterpret_cast<OLECHAR*>(block + kPrefix);
  *LengthField(chars) = static_cast<UINT>(bytes);
  if (text != nullptr && length > 0) std::memcpy(chars, text, bytes);
  return chars;
}

BSTR SysAllocString(const OLECHAR* text) {
  if (text == nullptr) return nullptr;
  const size_t length = std::wcslen(text);
  if (length > UINT32_MAX) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(length));
}

void SysFreeString(BSTR text) {
  if (text == nullptr) return;
  std::free(reinterpret_cast<char*>(text) - kPrefix);
}

UINT SysStringLen(BSTR text) { return text == nullptr ? 0 : *LengthField(text) / sizeof(OLECHAR); }
