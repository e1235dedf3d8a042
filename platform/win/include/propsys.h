// Property stores: property keys, the tagged property value and the store interface, with the
// COM task allocator that owns the texts of values.
#pragma once

#include <oleauto.h>

#include "win/com.h"

typedef struct _tagpropertykey {
  GUID fmtid;
  DWORD pid;
} PROPERTYKEY;
typedef const PROPERTYKEY& REFPROPERTYKEY;

// The value kinds the runtime stores: a task-allocated text, a boolean, a 32-bit number.
typedef struct tagPROPVARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LPWSTR pwszVal;
    VARIANT_BOOL boolVal;
    ULONG ulVal;
    ULONGLONG uhVal;
  };
} PROPVARIANT, *LPPROPVARIANT;
typedef const PROPVARIANT& REFPROPVARIANT;

// Null when out of memory.
LPVOID CoTaskMemAlloc(SIZE_T size);
void CoTaskMemFree(LPVOID memory);
// Frees what the value owns (the text of VT_LPWSTR) and makes it VT_EMPTY.
HRESULT PropVariantClear(PROPVARIANT* value);

// No store exists on this platform; callers bring their own implementation.
interface IPropertyStore : public IUnknown {
  STDMETHOD(GetCount)(DWORD* count) PURE;
  STDMETHOD(GetAt)(DWORD index, PROPERTYKEY* key) PURE;
  STDMETHOD(GetValue)(REFPROPERTYKEY key, PROPVARIANT* value) PURE;
  STDMETHOD(SetValue)(REFPROPERTYKEY key, REFPROPVARIANT value) PURE;
  STDMETHOD(Commit)() PURE;
};
