// OLE data transfer and drag and drop: the records and interfaces the framework implements or
// calls, the shell's drag-image helpers, and the OLE calls. No window is ever a drop target
// here and no mouse drags, so drags end at once.
#pragma once

#include "win/com.h"
#include "win/gdi.h"
#include "win/kernel.h"

typedef WORD CLIPFORMAT;
typedef HGLOBAL HMETAFILEPICT;
interface IAdviseSink;
interface IEnumSTATDATA;

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_DIB 8
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14
#define CF_HDROP 15

#define TYMED_NULL 0
#define TYMED_HGLOBAL 1
#define TYMED_FILE 2
#define TYMED_ISTREAM 4
#define TYMED_ISTORAGE 8
#define TYMED_GDI 16
#define TYMED_MFPICT 32
#define TYMED_ENHMF 64

#define DVASPECT_CONTENT 1
#define DVASPECT_THUMBNAIL 2
#define DVASPECT_ICON 4
#define DVASPECT_DOCPRINT 8

#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#define DROPEFFECT_SCROLL 0x80000000

#define DRAGDROP_S_DROP ((HRESULT)0x00040100L)
#define DRAGDROP_S_CANCEL ((HRESULT)0x00040101L)
#define DRAGDROP_S_USEDEFAULTCURSORS ((HRESULT)0x00040102L)
#define DRAGDROP_E_NOTREGISTERED ((HRESULT)0x80040100L)
#define DRAGDROP_E_INVALIDHWND ((HRESULT)0x80040102L)
#define DV_E_FORMATETC ((HRESULT)0x80040064L)
#define DV_E_TYMED ((HRESULT)0x80040069L)
#define DV_E_CLIPFORMAT ((HRESULT)0x8004006AL)
#define DV_E_DVASPECT ((HRESULT)0x8004006BL)

#define DATADIR_GET 1
#define DATADIR_SET 2

// Storages are only passed along and reference counted here; none is ever opened.
interface IStorage : public IUnknown {};
#define OLE_E_ADVISENOTSUPPORTED ((HRESULT)0x80040003L)
#define DATA_S_SAMEFORMATETC ((HRESULT)0x00040130L)

typedef struct _POINTL {
  LONG x;
  LONG y;
} POINTL, *PPOINTL;

typedef struct tagDVTARGETDEVICE {
  DWORD tdSize;
  WORD tdDriverNameOffset;
  WORD tdDeviceNameOffset;
  WORD tdPortNameOffset;
  WORD tdExtDevmodeOffset;
  BYTE tdData[1];
} DVTARGETDEVICE;

typedef struct tagFORMATETC {
  CLIPFORMAT cfFormat;
  DVTARGETDEVICE* ptd;
  DWORD dwAspect;
  LONG lindex;
  DWORD tymed;
} FORMATETC, *LPFORMATETC;

typedef struct tagSTGMEDIUM {
  DWORD tymed;
  union {
    HBITMAP hBitmap;
    HMETAFILEPICT hMetaFilePict;
    HENHMETAFILE hEnhMetaFile;
    HGLOBAL hGlobal;
    LPOLESTR lpszFileName;
    IStream* pstm;
    IStorage* pstg;
  };
  IUnknown* pUnkForRelease;
} STGMEDIUM, *LPSTGMEDIUM;

extern const IID IID_IEnumFORMATETC;
extern const IID IID_IDataObject;
extern const IID IID_IDropSource;
extern const IID IID_IDropTarget;
extern const IID IID_IDropTargetHelper;
extern const IID IID_IDragSourceHelper;
extern const CLSID CLSID_DragDropHelper;

interface IEnumFORMATETC : public IUnknown {
  STDMETHOD(Next)(ULONG count, FORMATETC* formats, ULONG* fetched) PURE;
  STDMETHOD(Skip)(ULONG count) PURE;
  STDMETHOD(Reset)() PURE;
  STDMETHOD(Clone)(IEnumFORMATETC** clone) PURE;
};

interface IDataObject : public IUnknown {
  STDMETHOD(GetData)(FORMATETC* format, STGMEDIUM* medium) PURE;
  STDMETHOD(GetDataHere)(FORMATETC* format, STGMEDIUM* medium) PURE;
  STDMETHOD(QueryGetData)(FORMATETC* format) PURE;
  STDMETHOD(GetCanonicalFormatEtc)(FORMATETC* format_in, FORMATETC* format_out) PURE;
  STDMETHOD(SetData)(FORMATETC* format, STGMEDIUM* medium, BOOL release) PURE;
  STDMETHOD(EnumFormatEtc)(DWORD direction, IEnumFORMATETC** formats) PURE;
  STDMETHOD(DAdvise)(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) PURE;
  STDMETHOD(DUnadvise)(DWORD connection) PURE;
  STDMETHOD(EnumDAdvise)(IEnumSTATDATA** advises) PURE;
};
typedef IDataObject* LPDATAOBJECT;

interface IDropSource : public IUnknown {
  STDMETHOD(QueryContinueDrag)(BOOL escape_pressed, DWORD key_state) PURE;
  STDMETHOD(GiveFeedback)(DWORD effect) PURE;
};

interface IDropTarget : public IUnknown {
  STDMETHOD(DragEnter)(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) PURE;
  STDMETHOD(DragOver)(DWORD key_state, POINTL point, DWORD* effect) PURE;
  STDMETHOD(DragLeave)() PURE;
  STDMETHOD(Drop)(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) PURE;
};
typedef IDropTarget* LPDROPTARGET;

// The shell's drag-image service (CLSID_DragDropHelper); not registered here.
interface IDropTargetHelper : public IUnknown {
  STDMETHOD(DragEnter)(HWND target, IDataObject* data, POINT* point, DWORD effect) PURE;
  STDMETHOD(DragLeave)() PURE;
  STDMETHOD(DragOver)(POINT* point, DWORD effect) PURE;
  STDMETHOD(Drop)(IDataObject* data, POINT* point, DWORD effect) PURE;
  STDMETHOD(Show)(BOOL show) PURE;
};

typedef struct SHDRAGIMAGE {
  SIZE sizeDragImage;
  POINT ptOffset;
  HBITMAP hbmpDragImage;
  COLORREF crColorKey;
} SHDRAGIMAGE, *LPSHDRAGIMAGE;

interface IDragSourceHelper : public IUnknown {
  STDMETHOD(InitializeFromBitmap)(LPSHDRAGIMAGE image, IDataObject* data) PURE;
  STDMETHOD(InitializeFromWindow)(HWND window, POINT* point, IDataObject* data) PURE;
};

// As CoInitialize, for the calling thread.
HRESULT OleInitialize(LPVOID reserved);
void OleUninitialize();
// Asks the source once whether to go on with no key or button down; no window takes the drop,
// so the effect is DROPEFFECT_NONE. A source that wants to go on is cancelled, since nothing
// here can ever change its answer.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD ok_effects, DWORD* effect);
// A copy of a medium's handle: a new bitmap for CF_BITMAP, a new global block with the same bytes
// for CF_DIB, CF_HDROP and other global formats; null for metafiles (none exist here) or failure.
HANDLE OleDuplicateData(HANDLE source, CLIPFORMAT format, UINT flags);
// Frees what the medium holds (or releases pUnkForRelease) and empties it.
void ReleaseStgMedium(LPSTGMEDIUM medium);
