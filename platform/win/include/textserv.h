// Windowless text services: the host interface a control implements, the text-services
// interface it calls, and CreateTextServices. The services here keep plain text in one
// character and paragraph format (the host's) and draw it with GDI text.
#pragma once

#include <oleauto.h>
#include <richedit.h>

#include "win/ole.h"

// Splits a text control in two halves that call each other. The control passes its ITextHost to
// CreateTextServices, asks the returned IUnknown for ITextServices, then forwards messages through
// TxSendMessage and paints through TxDraw. In return the services reach the window only through
// the host: device context, caret, timers, scroll bars, formats and notifications. State held by
// the host is pulled by the services, so the host has to report changes to it.
typedef const RECTL* LPCRECTL;

extern const IID IID_ITextHost;
extern const IID IID_ITextServices;

// Property bits the host reports (TxGetPropertyBits) and changes (OnTxPropertyBitsChange).
#define TXTBIT_RICHTEXT 1
#define TXTBIT_MULTILINE 2
#define TXTBIT_READONLY 4
#define TXTBIT_SHOWACCELERATOR 8
#define TXTBIT_USEPASSWORD 0x10
#define TXTBIT_HIDESELECTION 0x20
#define TXTBIT_SAVESELECTION 0x40
#define TXTBIT_AUTOWORDSEL 0x80
#define TXTBIT_VERTICAL 0x100
#define TXTBIT_SELBARCHANGE 0x200
#define TXTBIT_WORDWRAP 0x400
#define TXTBIT_ALLOWBEEP 0x800
#define TXTBIT_DISABLEDRAG 0x1000
// From here on the bits only announce that something changed; the new value is fetched by another
// host call, such as TxGetViewInset for this bit or TxGetMaxLength for TXTBIT_MAXLENGTHCHANGE.
#define TXTBIT_VIEWINSETCHANGE 0x2000
#define TXTBIT_BACKSTYLECHANGE 0x4000
#define TXTBIT_MAXLENGTHCHANGE 0x8000
#define TXTBIT_SCROLLBARCHANGE 0x10000
#define TXTBIT_CHARFORMATCHANGE 0x20000
#define TXTBIT_PARAFORMATCHANGE 0x40000
#define TXTBIT_EXTENTCHANGE 0x80000
#define TXTBIT_CLIENTRECTCHANGE 0x100000

// TxGetNaturalSize modes.
#define TXTNS_FITTOCONTENT 1
#define TXTNS_ROUNDTOLINE 2

// TxDraw views.
#define TXTVIEW_ACTIVE 0
#define TXTVIEW_INACTIVE -1

enum TXTBACKSTYLE { TXTBACK_TRANSPARENT = 0, TXTBACK_OPAQUE };

// All methods are pure, so a host must define each one, even those it has no use for, before it
// can be instantiated. Calls go through the virtual table, so callers and implementers must be
// built against the same method order.
class ITextHost : public IUnknown {
 public:
  // Pairs with TxReleaseDC: a context obtained here goes back through that call, not straight to
  // the system, as the host decides where it came from.
  virtual HDC TxGetDC() = 0;
  virtual INT TxReleaseDC(HDC hdc) = 0;
  virtual BOOL TxShowScrollBar(INT fnBar, BOOL fShow) = 0;
  virtual BOOL TxEnableScrollBar(INT fuSBFlags, INT fuArrowflags) = 0;
  virtual BOOL TxSetScrollRange(INT fnBar, LONG nMinPos, INT nMaxPos, BOOL fRedraw) = 0;
  virtual BOOL TxSetScrollPos(INT fnBar, INT nPos, BOOL fRedraw) = 0;
  virtual void TxInvalidateRect(LPCRECT prc, BOOL fMode) = 0;
  virtual void TxViewChange(BOOL fUpdate) = 0;
  virtual BOOL TxCreateCaret(HBITMAP hbmp, INT xWidth, INT yHeight) = 0;
  virtual BOOL TxShowCaret(BOOL fShow) = 0;
  virtual BOOL TxSetCaretPos(INT x, INT y) = 0;
  virtual BOOL TxSetTimer(UINT idTimer, UINT uTimeout) = 0;
  virtual void TxKillTimer(UINT idTimer) = 0;
  virtual void TxScrollWindowEx(INT dx, INT dy, LPCRECT lprcScroll, LPCRECT lprcClip,
                                HRGN hrgnUpdate, LPRECT lprcUpdate, UINT fuScroll) = 0;
  // One call does both jobs: TRUE takes the mouse capture and FALSE gives it up.
  virtual void TxSetCapture(BOOL fCapture) = 0;
  virtual void TxSetFocus() = 0;
  virtual void TxSetCursor(HCURSOR hcur, BOOL fText) = 0;
  virtual BOOL TxScreenToClient(LPPOINT lppt) = 0;
  virtual BOOL TxClientToScreen(LPPOINT lppt) = 0;
  virtual HRESULT TxActivate(LONG* plOldState) = 0;
  virtual HRESULT TxDeactivate(LONG lNewState) = 0;
  virtual HRESULT TxGetClientRect(LPRECT prc) = 0;
  virtual HRESULT TxGetViewInset(LPRECT prc) = 0;
  // Hands out a pointer to the host's own record instead of filling a buffer, so the record must
  // stay alive after the call returns; a local variable would dangle. TxGetParaFormat works the
  // same way.
  virtual HRESULT TxGetCharFormat(const CHARFORMATW** ppCF) = 0;
  virtual HRESULT TxGetParaFormat(const PARAFORMAT** ppPF) = 0;
  virtual COLORREF TxGetSysColor(int nIndex) = 0;
  virtual HRESULT TxGetBackStyle(TXTBACKSTYLE* pstyle) = 0;
  virtual HRESULT TxGetMaxLength(DWORD* plength) = 0;
  virtual HRESULT TxGetScrollBars(DWORD* pdwScrollBar) = 0;
  virtual HRESULT TxGetPasswordChar(WCHAR* pch) = 0;
  virtual HRESULT TxGetAcceleratorPos(LONG* pcp) = 0;
  virtual HRESULT TxGetExtent(LPSIZEL lpExtent) = 0;
  virtual HRESULT OnTxCharFormatChange(const CHARFORMATW* pcf) = 0;
  virtual HRESULT OnTxParaFormatChange(const PARAFORMAT* ppf) = 0;
  virtual HRESULT TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits) = 0;
  // What `pv` points to depends on the code in `iNotify`; EN_REQUESTRESIZE, for one, comes with a
  // REQRESIZE. Check the code before casting.
  virtual HRESULT TxNotify(DWORD iNotify, void* pv) = 0;
  virtual HIMC TxImmGetContext() = 0;
  virtual void TxImmReleaseContext(HIMC himc) = 0;
  virtual HRESULT TxGetSelectionBarWidth(LONG* lSelBarWidth) = 0;
};

class ITextServices : public IUnknown {
 public:
  // Two results come back: the HRESULT tells how the call itself went, while the message's own
  // answer is stored in `*plresult`.
  virtual HRESULT TxSendMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* plresult) = 0;
  virtual HRESULT TxDraw(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd,
                         HDC hdcDraw, HDC hicTargetDev, LPCRECTL lprcBounds, LPCRECTL lprcWBounds,
                         LPRECT lprcUpdate, BOOL(CALLBACK* pfnContinue)(DWORD), DWORD dwContinue,
                         LONG lViewId) = 0;
  virtual HRESULT TxGetHScroll(LONG* plMin, LONG* plMax, LONG* plPos, LONG* plPage,
                               BOOL* pfEnabled) = 0;
  virtual HRESULT TxGetVScroll(LONG* plMin, LONG* plMax, LONG* plPos, LONG* plPage,
                               BOOL* pfEnabled) = 0;
  virtual HRESULT OnTxSetCursor(DWORD dwDrawAspect, LONG lindex, void* pvAspect,
                                DVTARGETDEVICE* ptd, HDC hdcDraw, HDC hicTargetDev,
                                LPCRECT lprcClient, INT x, INT y) = 0;
  virtual HRESULT TxQueryHitPoint(DWORD dwDrawAspect, LONG lindex, void* pvAspect,
                                  DVTARGETDEVICE* ptd, HDC hdcDraw, HDC hicTargetDev,
                                  LPCRECT lprcClient, INT x, INT y, DWORD* pHitResult) = 0;
  virtual HRESULT OnTxInPlaceActivate(LPCRECT prcClient) = 0;
  virtual HRESULT OnTxInPlaceDeactivate() = 0;
  virtual HRESULT OnTxUIActivate() = 0;
  virtual HRESULT OnTxUIDeactivate() = 0;
  // The caller owns the returned string and frees it with SysFreeString.
  virtual HRESULT TxGetText(BSTR* pbstrText) = 0;
  virtual HRESULT TxSetText(LPCWSTR pszText) = 0;
  virtual HRESULT TxGetCurTargetX(LONG* x) = 0;
  virtual HRESULT TxGetBaseLinePos(LONG* pBaseLinePos) = 0;
  virtual HRESULT TxGetNaturalSize(DWORD dwAspect, HDC hdcDraw, HDC hicTargetDev,
                                   DVTARGETDEVICE* ptd, DWORD dwMode, const SIZEL* psizelExtent,
                                   LONG* pwidth, LONG* pheight) = 0;
  virtual HRESULT TxGetDropTarget(IDropTarget** ppDropTarget) = 0;
  // `dwMask` names the bits that changed and `dwBits` gives their new values. Turning read-only on
  // and password display off passes mask 0x4 | 0x10 = 0x14 with bits 0x4; a bit outside the mask
  // says nothing about its state.
  virtual HRESULT OnTxPropertyBitsChange(DWORD dwMask, DWORD dwBits) = 0;
  virtual HRESULT TxGetCachedSize(DWORD* pdwWidth, DWORD* pdwHeight) = 0;
};

// Makes text services for `pITextHost`, which must outlive them; `*ppUnk` holds the first
// reference. Aggregation is refused (CLASS_E_NOAGGREGATION). The services read the host's
// formats and property bits at once and on each change it reports.
HRESULT CreateTextServices(IUnknown* punkOuter, ITextHost* pITextHost, IUnknown** ppUnk);
// Has the same signature as CreateTextServices, for callers that hold the function's address and
// call through it.
typedef HRESULT (*PCreateTextServices)(IUnknown* punkOuter, ITextHost* pITextHost,
                                       IUnknown** ppUnk);
