// The COM task allocator and the clearing of property values.
#include <propsys.h>

#include <cstdlib>

LPVOID CoTaskMemAlloc(SIZE_T size) { return std::malloc(size == 0 ? 1 : size); }

void CoTaskMemFree(LPVOID memory) { std::free(memory); }

HRESULT PropVariantClear(PROPVARIANT* value) {
  if (value == nullptr) return E_INVALIDARG;
  if (value->vt == VT_LPWSTR) CoTaskMemFree(value->pwszVal);
  *value = PROPVARIANT();
  return S_OK;
}
