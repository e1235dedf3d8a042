// CTxtWinHost: the host side of a rich edit's text services. It answers their requests for a
// device context, scroll bars, timers, capture, invalidation and formats from the control, its
// window's paint manager and the control's scroll bars.
#pragma once

#include <textserv.h>
#include <windows.h>

#include <memory>

namespace uifw {

class CRichEditUI;

class CTxtWinHost final : public ITextHost {
 public:
  // A host with its text services and `text`, or null when no services can be made.
  static CTxtWinHost* Create(CRichEditUI* owner, LONG style, LPCTSTR text);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // ITextHost
  HDC TxGetDC() override;
  INT TxReleaseDC(HDC hdc) override;
  BOOL TxShowScrollBar(INT fnBar, BOOL fShow) override;
  BOOL TxEnableScrollBar(INT fuSBFlags, INT fuArrowflags) override;
  BOOL TxSetScrollRange(INT fnBar, LONG nMinPos, INT nMaxPos, BOOL fRedraw) override;
  BOOL TxSetScrollPos(INT fnBar, INT nPos, BOOL fRedraw) override;
  void TxInvalidateRect(LPCRECT prc, BOOL fMode) override;
  void TxViewChange(BOOL fUpdate) override;
  BOOL TxCreateCaret(HBITMAP hbmp, INT xWidth, INT yHeight) override;
  BOOL TxShowCaret(BOOL fShow) override;
  BOOL TxSetCaretPos(INT x, INT y) override;
  BOOL TxSetTimer(UINT idTimer, UINT uTimeout) override;
  void TxKillTimer(UINT idTimer) override;
  void TxScrollWindowEx(INT dx, INT dy, LPCRECT lprcScroll, LPCRECT lprcClip, HRGN hrgnUpdate,
                        LPRECT lprcUpdate, UINT fuScroll) override;
  void TxSetCapture(BOOL fCapture) override;
  void TxSetFocus() override;
  void TxSetCursor(HCURSOR hcur, BOOL fText) override;
  BOOL TxScreenToClient(LPPOINT lppt) override;
  BOOL TxClientToScreen(LPPOINT lppt) override;
  HRESULT TxActivate(LONG* plOldState) override;
  HRESULT TxDeactivate(LONG lNewState) override;
  HRESULT TxGetClientRect(LPRECT prc) override;
  HRESULT TxGetViewInset(LPRECT prc) override;
  HRESULT TxGetCharFormat(const CHARFORMATW** ppCF) override;
  HRESULT TxGetParaFormat(const PARAFORMAT** ppPF) override;
  COLORREF TxGetSysColor(int nIndex) override;
  HRESULT TxGetBackStyle(TXTBACKSTYLE* pstyle) override;
  HRESULT TxGetMaxLength(DWORD* plength) override;
  HRESULT TxGetScrollBars(DWORD* pdwScrollBar) override;
  HRESULT TxGetPasswordChar(WCHAR* pch) override;
  HRESULT TxGetAcceleratorPos(LONG* pcp) override;
  HRESULT TxGetExtent(LPSIZEL lpExtent) override;
  HRESULT OnTxCharFormatChange(const CHARFORMATW* pcf) override;
  HRESULT OnTxParaFormatChange(const PARAFORMAT* ppf) override;
  HRESULT TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits) override;
  HRESULT TxNotify(DWORD iNotify, void* pv) override;
  HIMC TxImmGetContext() override;
  void TxImmReleaseContext(HIMC himc) override;
  HRESULT TxGetSelectionBarWidth(LONG* lSelBarWidth) override;

  ITextServices* GetTextServices() const { return m_pServices; }
  const RECT& GetClientRect() const { return m_rcClient; }
  // Stores the rectangle and tells the services its extent changed.
  void SetClientRect(const RECT& rc);
  // The text colour, ARGB.
  void SetColor(DWORD color);
  void SetFont(HFONT font);
  // 0 or less means 0x7FFF characters.
  void LimitText(int length);
  void SetRichTextFlag(bool rich);
  void SetTransparent(bool transparent);
  // Activates the services in place; false, and inactive, when they refuse.
  bool ActivateInPlace();
  // The services set the cursor for a point in the client rectangle.
  void DoSetCursor(POINT pt);
  // The caret's old place is repainted on its next move (after the window changed size).
  void NeedFreshCaret();

 private:
  explicit CTxtWinHost(CRichEditUI* owner);
  ~CTxtWinHost();
  CTxtWinHost(const CTxtWinHost&) = delete;
  CTxtWinHost& operator=(const CTxtWinHost&) = delete;

  // Formats, style and services; false when no services can be made or `text` is refused.
  bool Init(LONG style, LPCTSTR text);
  // The face, size and effects of the character format from a font's LOGFONT.
  void SetCharFormatFont(const LOGFONTW& font);
  // Sets or clears one of the host bits below.
  void SetBit(DWORD bit, bool set);
  bool HasBit(DWORD bit) const { return (m_dwBits & bit) != 0; }
  // Tells the services that the properties in `mask` changed to `bits`.
  void PropertyChanged(DWORD mask, DWORD bits);
  // The window's pixels per inch along one axis (LOGPIXELSX or LOGPIXELSY).
  int WindowDpi(int axis) const;
  void InvalidateCaret();

  ULONG m_cRefs = 1;
  CRichEditUI* m_re;
  ITextServices* m_pServices = nullptr;
  LONG m_lStyle = ES_MULTILINE;
  DWORD m_dwBits = 0;
  LONG m_lSelBarWidth = 0;
  LONG m_cchTextMost = 0x7FFF;
  int m_iCaretWidth = 0;
  int m_iCaretHeight = 0;
  int m_iCaretLastWidth = 0;
  int m_iCaretLastHeight = 0;
  POINT m_ptCaret = {0, 0};
  RECT m_rcClient = {0, 0, 0, 0};
  SIZEL m_sizelExtent = {0, 0};
  CHARFORMAT2W m_cf = {};
  PARAFORMAT2 m_pf = {};
  LONG m_laccelpos = -1;
  WCHAR m_chPasswordChar = L'*';
};

// Releases a host reference when it leaves scope.
struct TxtWinHostRelease {
  void operator()(CTxtWinHost* host) const { host->Release(); }
};
using TxtWinHostPtr = std::unique_ptr<CTxtWinHost, TxtWinHostRelease>;

}  // namespace uifw
