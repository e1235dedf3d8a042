// COM: results, IUnknown, streams, initialisation and class creation. No class is installed on
// this platform: creating a class fails as Windows fails for an unregistered one, unless the
// process registered its factory.
#pragma once

#include "win/types.h"

#define interface struct
#define PURE = 0
#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE

#define MAKE_HRESULT(severity, facility, code)                                       \
  ((HRESULT)(((unsigned long)(severity) << 31) | ((unsigned long)(facility) << 16) | \
             ((unsigned long)(code))))
#define FACILITY_WIN32 7
#define HRESULT_FROM_WIN32(x)         \
  ((HRESULT)(x) <= 0 ? ((HRESULT)(x)) \
                     : ((HRESULT)(((x)&0x0000FFFF) | (FACILITY_WIN32 << 16) | 0x80000000)))

#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_ABORT ((HRESULT)0x80004004L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_UNEXPECTED ((HRESULT)0x8000FFFFL)
#define E_ACCESSDENIED ((HRESULT)0x80070005L)
#define E_HANDLE ((HRESULT)0x80070006L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110L)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154L)
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0L)
#define RPC_E_CHANGED_MODE ((HRESULT)0x80010106L)
#define STG_E_INVALIDFUNCTION ((HRESULT)0x80030001L)

typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;

extern const IID IID_IUnknown;
extern const IID IID_ISequentialStream;
extern const IID IID_IStream;

interface IUnknown {
  STDMETHOD(QueryInterface)(REFIID riid, void** object) PURE;
  STDMETHOD_(ULONG, AddRef)() PURE;
  STDMETHOD_(ULONG, Release)() PURE;
};
typedef IUnknown* LPUNKNOWN;

#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2
#define STATFLAG_DEFAULT 0
#define STATFLAG_NONAME 1
#define STGTY_STREAM 2

typedef struct tagSTATSTG {
  LPOLESTR pwcsName;
  DWORD type;
  ULARGE_INTEGER cbSize;
  FILETIME mtime;
  FILETIME ctime;
  FILETIME atime;
  DWORD grfMode;
  DWORD grfLocksSupported;
  CLSID clsid;
  DWORD grfStateBits;
  DWORD reserved;
} STATSTG;

interface ISequentialStream : public IUnknown {
  STDMETHOD(Read)(void* buffer, ULONG size, ULONG* read) PURE;
  STDMETHOD(Write)(const void* buffer, ULONG size, ULONG* written) PURE;
};

interface IStream : public ISequentialStream {
  STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* new_position) PURE;
  STDMETHOD(SetSize)(ULARGE_INTEGER new_size) PURE;
  STDMETHOD(CopyTo)
  (IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read, ULARGE_INTEGER* written) PURE;
  STDMETHOD(Commit)(DWORD flags) PURE;
  STDMETHOD(Revert)() PURE;
  STDMETHOD(LockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lock_type) PURE;
  STDMETHOD(UnlockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lock_type) PURE;
  STDMETHOD(Stat)(STATSTG* stat, DWORD flags) PURE;
  STDMETHOD(Clone)(IStream** clone) PURE;
};
typedef IStream* LPSTREAM;

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_DISABLE_OLE1DDE 0x4
#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_INPROC_HANDLER | CLSCTX_SERVER)

// S_OK for the first initialisation of a thread, S_FALSE for each further one with the same
// model, RPC_E_CHANGED_MODE for another model.
HRESULT CoInitialize(LPVOID reserved);
HRESULT CoInitializeEx(LPVOID reserved, DWORD co_init);
void CoUninitialize();
// CO_E_NOTINITIALIZED before CoInitialize on the thread; the registered factory's answer; else
// REGDB_E_CLASSNOTREG with *object null.
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid,
                         LPVOID* object);

// ---- In-process classes ----
// Class factories live in a process-wide table filled by CoRegisterClassObject; CoCreateInstance
// consults it. No class is installed, so nothing is found unless a caller registered it.
#define CO_E_CLASSSTRING ((HRESULT)0x800401F3L)
#define CO_E_OBJNOTREG ((HRESULT)0x800401FBL)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111L)
#define REGCLS_SINGLEUSE 0
#define REGCLS_MULTIPLEUSE 1

extern const GUID GUID_NULL;
#define IID_NULL GUID_NULL
#define CLSID_NULL GUID_NULL
extern const IID IID_IClassFactory;

interface IClassFactory : public IUnknown {
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** object) PURE;
  STDMETHOD(LockServer)(BOOL lock) PURE;
};
typedef IClassFactory* LPCLASSFACTORY;

// The factory gets a reference; `cookie` names the registration for CoRevokeClassObject.
HRESULT CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN factory, DWORD context, DWORD flags,
                              LPDWORD cookie);
// Releases the factory; CO_E_OBJNOTREG for an unknown cookie.
HRESULT CoRevokeClassObject(DWORD cookie);
// Only "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with hexadecimal digits is a CLSID text; other
// text is looked up as a ProgID. CO_E_CLASSSTRING otherwise, with *clsid all zero.
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
// CO_E_CLASSSTRING, with *clsid all zero, for a ProgID nobody registered.
HRESULT CLSIDFromProgID(LPCOLESTR prog_id, LPCLSID clsid);

namespace win_stand_in {
// What a class's installer writes into the registry on Windows: its ProgID. A null clsid removes
// the name.
void RegisterProgId(LPCOLESTR prog_id, const CLSID* clsid);
}  // namespace win_stand_in
