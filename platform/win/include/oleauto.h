// Automation strings: a BSTR points at its characters; the byte length sits just before them
// and a terminator follows, so a BSTR reads as a plain wide string too.
#pragma once

#include "win/com.h"

typedef OLECHAR* BSTR;

// Null when out of memory. `text` may be null: the string is then zero-filled.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
BSTR SysAllocString(const OLECHAR* text);
// Null is allowed.
void SysFreeString(BSTR text);
// Characters, terminator not counted; 0 for null.
UINT SysStringLen(BSTR text);

// ---- Automation: VARIANT and IDispatch ----
typedef short VARIANT_BOOL;
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)
typedef unsigned short VARTYPE;
typedef LONG DISPID;
typedef DWORD LCID;

enum VARENUM {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_UI4 = 19,
  VT_INT = 22,
  VT_LPWSTR = 31,
  VT_BYREF = 0x4000,
};

interface IDispatch;

typedef struct tagVARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONG lVal;
    SHORT iVal;
    ULONG ulVal;
    INT intVal;
    VARIANT_BOOL boolVal;
    HRESULT scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    struct tagVARIANT* pvarVal;
    PVOID byref;
  };
} VARIANT, VARIANTARG, *LPVARIANT;

#define V_VT(v) ((v)->vt)
#define V_BSTR(v) ((v)->bstrVal)
#define V_BOOL(v) ((v)->boolVal)
#define V_I4(v) ((v)->lVal)
#define V_UNKNOWN(v) ((v)->punkVal)
#define V_DISPATCH(v) ((v)->pdispVal)

typedef struct tagDISPPARAMS {
  VARIANTARG* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
} DISPPARAMS;

typedef struct tagEXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  PVOID pvReserved;
  HRESULT(STDMETHODCALLTYPE* pfnDeferredFillIn)(struct tagEXCEPINFO*);
  HRESULT scode;
} EXCEPINFO;

#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPID_UNKNOWN (-1)
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400
#define DISP_E_UNKNOWNNAME ((HRESULT)0x80020006L)
#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003L)
#define DISP_E_BADVARTYPE ((HRESULT)0x80020008L)

extern const IID IID_IDispatch;

// Type information is never produced here; the interface is only named.
interface ITypeInfo : public IUnknown {};

interface IDispatch : public IUnknown {
  STDMETHOD(GetTypeInfoCount)(UINT* count) PURE;
  STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo** info) PURE;
  STDMETHOD(GetIDsOfNames)
  (REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) PURE;
  STDMETHOD(Invoke)
  (DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
   EXCEPINFO* exception, UINT* arg_error) PURE;
};
typedef IDispatch* LPDISPATCH;

// VT_EMPTY.
void VariantInit(VARIANTARG* variant);
// Frees a held BSTR or releases a held interface, then VT_EMPTY. DISP_E_BADVARTYPE for a type
// this stand-in does not know, leaving the variant as it was.
HRESULT VariantClear(VARIANTARG* variant);
