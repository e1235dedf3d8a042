// CTxtWinHost: the host side of a rich edit's text services.
#include "uiframework/control/txt_win_host.h"

#include <climits>
#include <cwchar>
#include <new>

#include "uiframework/control/rich_edit.h"
#include "uiframework/control/saturate.h"
#include "uiframework/control/scroll_bar.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/render/color_ref.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// Host bits.
constexpr DWORD kAutoWordSelect = 0x1;
constexpr DWORD kWordWrap = 0x2;
constexpr DWORD kAllowBeep = 0x4;
constexpr DWORD kRich = 0x8;
constexpr DWORD kSaveSelection = 0x10;
constexpr DWORD kInPlaceActive = 0x20;
constexpr DWORD kTransparent = 0x40;
constexpr DWORD kTimer = 0x80;
constexpr DWORD kCaptured = 0x100;
constexpr DWORD kCaretShown = 0x200;
constexpr DWORD kCaretNeedsRedraw = 0x400;

constexpr LONG kDefaultMaxLength = 0x7FFF;
constexpr long long kTwipsPerInch = 1440;
// One HIMETRIC unit is a hundredth of a millimetre, so an inch of 25.4 mm holds 2540 of them.
constexpr int kHimetricPerInch = 2540;
constexpr int kDefaultDpi = 96;

// The character format mask the host fills: size, offset, face, character set, colour and
// the bold, italic and underline effects.
constexpr DWORD kCharFormatMask = CFM_SIZE | CFM_OFFSET | CFM_FACE | CFM_CHARSET | CFM_COLOR |
                                  CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
constexpr DWORD kParaFormatMaskAll = 0x8001003F;
// 720 twips is half an inch at 1440 twips to the inch.
constexpr LONG kDefaultTabStop = 720;  // twips

// The text-services constructor of the first module that has one.
PCreateTextServices FindCreateTextServices() {
  // The names are tried in order, and a module that loads but lacks the export is passed over for
  // the next one. The module is left loaded on success, because the returned pointer and the
  // services made through it run from its code.
  for (LPCWSTR module_name : {L"Msftedit.dll", L"Riched20.dll"}) {
    HMODULE module = ::LoadLibraryW(module_name);
    if (module == nullptr) continue;
    FARPROC proc = ::GetProcAddress(module, "CreateTextServices");
    if (proc != nullptr) {
      return reinterpret_cast<PCreateTextServices>(reinterpret_cast<void*>(proc));
    }
  }
  return nullptr;
}

// The bars a scroll-bar code names: vertical, horizontal, or both.
bool NamesVertical(INT bar) { return bar == SB_VERT || bar == SB_BOTH; }
bool NamesHorizontal(INT bar) { return bar == SB_HORZ || bar == SB_BOTH; }

}  // namespace

// A new host starts with one reference, which the smart pointer holds while Init runs. If Init
// fails, leaving scope releases that reference and so destroys the half-built host. On success the
// reference passes to the caller, who must give it back through Release.
CTxtWinHost* CTxtWinHost::Create(CRichEditUI* owner, LONG style, LPCTSTR text) {
  auto* host = new (std::nothrow) CTxtWinHost(owner);
  if (host == nullptr) return nullptr;
  TxtWinHostPtr owned(host);
  if (!host->Init(style, text)) return nullptr;
  return owned.release();
}

CTxtWinHost::CTxtWinHost(CRichEditUI* owner) : m_re(owner) {}

// Runs only from Release when the last reference goes. The services are null here when Init failed
// before obtaining them; otherwise they are deactivated first, while they can still call back into
// this host, and then released.
CTxtWinHost::~CTxtWinHost() {
  if (m_pServices == nullptr) return;
  m_pServices->OnTxInPlaceDeactivate();
  m_pServices->Release();
}

// Formats, style, limit and host bits are filled in before the services are created, because the
// services query the host for them as soon as they exist. Moving the creation up would let them
// read half-set values.
bool CTxtWinHost::Init(LONG style, LPCTSTR text) {
  m_cf.cbSize = sizeof(CHARFORMAT2W);
  m_cf.dwMask = kCharFormatMask;
  CPaintManagerUI* manager = m_re->GetManager();
  // Without a paint manager the LOGFONT stays zeroed, which gives a text height of 0 twips, no
  // effects and an empty face name.
  LOGFONTW font = {};
  if (manager != nullptr) ::GetObjectW(manager->GetFont(m_re->GetFont()), sizeof(font), &font);
  SetCharFormatFont(font);
  DWORD color = m_re->GetTextColor();
  if (manager != nullptr && manager->IsLayered()) CDrawEngine::AvoidPureBlack(color);
  m_cf.crTextColor = ToColorRef(color);

  m_pf.cbSize = sizeof(PARAFORMAT2);
  m_pf.dwMask = kParaFormatMaskAll;
  m_pf.wAlignment = PFA_LEFT;
  m_pf.cTabCount = 1;
  m_pf.rgxTabs[0] = kDefaultTabStop;

  m_lStyle = style;
  SetBit(kRich, m_re->IsRich());
  LimitText(m_re->GetLimitText());
  // Lines wrap only when the style asks for no horizontal scrolling of either kind.
  if ((style & (ES_AUTOHSCROLL | WS_HSCROLL)) == 0) SetBit(kWordWrap, true);
  if (style & ES_CENTER) m_pf.wAlignment = PFA_CENTER;
  // Tested after ES_CENTER, so right alignment wins when a style carries both bits.
  if (style & ES_RIGHT) m_pf.wAlignment = PFA_RIGHT;
  SetBit(kInPlaceActive, true);

  PCreateTextServices create = FindCreateTextServices();
  if (create == nullptr) return false;
  IUnknown* unknown = nullptr;
  if (create(nullptr, this, &unknown) != S_OK || unknown == nullptr) return false;
  void* services = nullptr;
  const HRESULT hr = unknown->QueryInterface(IID_ITextServices, &services);
  // The queried interface holds its own reference, so the creation reference is dropped at once,
  // whether or not the query worked.
  unknown->Release();
  if (hr != S_OK || services == nullptr) return false;
  m_pServices = static_cast<ITextServices*>(services);
  // The services are already stored at this point, so when the text is refused the destructor
  // deactivates and releases them. Null or empty text is not sent at all.
  if (text != nullptr && *text != L'\0' && m_pServices->TxSetText(text) != S_OK) return false;
  return true;
}

// A negative lfHeight is a character height in pixels, and the sign is turned to get a positive
// size. For example, -12 at 96 pixels per inch gives 12 * 1440 / 96 = 180 twips, which is 9
// points.
void CTxtWinHost::SetCharFormatFont(const LOGFONTW& font) {
  // Pixels to twips in 64 bits: font sizes come from markup.
  const long long twips =
      -static_cast<long long>(font.lfHeight) * kTwipsPerInch / WindowDpi(LOGPIXELSY);
  m_cf.yHeight = SaturatedInt(twips);
  // The three effects are cleared first, so that a plain font removes what a bold or italic one
  // set before. Other effect bits are kept.
  m_cf.dwEffects &= ~(CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE);
  if (font.lfWeight >= FW_BOLD) m_cf.dwEffects |= CFE_BOLD;
  if (font.lfItalic) m_cf.dwEffects |= CFE_ITALIC;
  if (font.lfUnderline) m_cf.dwEffects |= CFE_UNDERLINE;
  m_cf.bCharSet = font.lfCharSet;
  m_cf.bPitchAndFamily = font.lfPitchAndFamily;
  std::wcsncpy(m_cf.szFaceName, font.lfFaceName, LF_FACESIZE - 1);
  // wcsncpy writes no terminator when the name fills the space it was given, so the last element
  // is set by hand.
  m_cf.szFaceName[LF_FACESIZE - 1] = 0;
}

// Falls back to 96 when there is no manager, no device context or no usable answer. The result is
// therefore above zero, which the divisions in SetCharFormatFont and SetClientRect depend on.
int CTxtWinHost::WindowDpi(int axis) const {
  CPaintManagerUI* manager = m_re->GetManager();
  HDC dc = manager != nullptr ? manager->GetPaintDC() : nullptr;
  const int dpi = dc != nullptr ? ::GetDeviceCaps(dc, axis) : 0;
  return dpi > 0 ? dpi : kDefaultDpi;
}

void CTxtWinHost::SetBit(DWORD bit, bool set) {
  if (set) {
    m_dwBits |= bit;
  } else {
    m_dwBits &= ~bit;
  }
}

// The null test matters during Init, where LimitText runs before the services exist. Nothing is
// lost then, since the services read the current values from the host when they are created.
void CTxtWinHost::PropertyChanged(DWORD mask, DWORD bits) {
  if (m_pServices != nullptr) m_pServices->OnTxPropertyBitsChange(mask, bits);
}

// Both interfaces are answered with the same pointer, and a successful answer adds a reference
// that the caller must release.
HRESULT CTxtWinHost::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ITextHost)) {
    *object = static_cast<ITextHost*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG CTxtWinHost::AddRef() { return ++m_cRefs; }

// The new count is kept in a local because the member is gone after the delete. The count is a
// plain integer, so references must be taken and dropped on one thread.
ULONG CTxtWinHost::Release() {
  const ULONG left = --m_cRefs;
  if (left == 0) delete this;
  return left;
}

HDC CTxtWinHost::TxGetDC() {
  CPaintManagerUI* manager = m_re->GetManager();
  return manager != nullptr ? manager->GetPaintDC() : nullptr;
}

// TxGetDC lends the paint manager's own device context, so there is nothing to give back and
// success is reported.
INT CTxtWinHost::TxReleaseDC(HDC /*hdc*/) { return 1; }

// SB_BOTH acts on both bars. A bar the control does not have is skipped, and the answer is still
// TRUE.
BOOL CTxtWinHost::TxShowScrollBar(INT fnBar, BOOL fShow) {
  CScrollBarUI* vertical = m_re->GetVerticalScrollBar();
  CScrollBarUI* horizontal = m_re->GetHorizontalScrollBar();
  if (vertical != nullptr && NamesVertical(fnBar)) vertical->SetVisible(fShow == TRUE);
  if (horizontal != nullptr && NamesHorizontal(fnBar)) horizontal->SetVisible(fShow == TRUE);
  return TRUE;
}

// A bar that already exists is kept in the request even if the flags name only the other one, so
// enabling one does not drop its partner. Only the named bars are then shown or hidden:
// ESB_DISABLE_BOTH hides them, while disabling a single arrow leaves them visible.
BOOL CTxtWinHost::TxEnableScrollBar(INT fuSBFlags, INT fuArrowflags) {
  const bool vertical = NamesVertical(fuSBFlags) || m_re->GetVerticalScrollBar() != nullptr;
  const bool horizontal = NamesHorizontal(fuSBFlags) || m_re->GetHorizontalScrollBar() != nullptr;
  m_re->EnableScrollBar(vertical, horizontal);
  return TxShowScrollBar(fuSBFlags, fuArrowflags != ESB_DISABLE_BOTH);
}

// The services give the whole extent of the text, while the bar needs the distance it can travel,
// so the client size is subtracted. A range of 0 to 500 in a client area 200 high gives 300. A
// range of 0 to 150 gives a negative span, which hides the bar and leaves its old range alone.
BOOL CTxtWinHost::TxSetScrollRange(INT fnBar, LONG nMinPos, INT nMaxPos, BOOL /*fRedraw*/) {
  const long long range = static_cast<long long>(nMaxPos) - nMinPos;
  auto set_range = [](CScrollBarUI* bar, long long span) {
    if (bar == nullptr) return;
    bar->SetVisible(span > 0);
    if (span > 0) bar->SetScrollRange(SaturatedInt(span));
  };
  if (fnBar == SB_VERT) {
    set_range(m_re->GetVerticalScrollBar(),
              range - (static_cast<long long>(m_rcClient.bottom) - m_rcClient.top));
  } else if (fnBar == SB_HORZ) {
    set_range(m_re->GetHorizontalScrollBar(),
              range - (static_cast<long long>(m_rcClient.right) - m_rcClient.left));
  }
  return TRUE;
}

BOOL CTxtWinHost::TxSetScrollPos(INT fnBar, INT nPos, BOOL /*fRedraw*/) {
  CScrollBarUI* bar = fnBar == SB_VERT
                          ? m_re->GetVerticalScrollBar()
                          : (fnBar == SB_HORZ ? m_re->GetHorizontalScrollBar() : nullptr);
  if (bar != nullptr) bar->SetScrollPos(nPos);
  return TRUE;
}

// A null rectangle stands for the whole client rectangle.
void CTxtWinHost::TxInvalidateRect(LPCRECT prc, BOOL /*fMode*/) {
  CPaintManagerUI* manager = m_re->GetManager();
  if (manager == nullptr) return;
  RECT rc = prc != nullptr ? *prc : m_rcClient;
  manager->Invalidate(rc);
}

// The control is told first and decides by its return value whether it needs repainting.
void CTxtWinHost::TxViewChange(BOOL /*fUpdate*/) {
  if (m_re->OnTxViewChanged()) m_re->Invalidate();
}

BOOL CTxtWinHost::TxCreateCaret(HBITMAP /*hbmp*/, INT xWidth, INT yHeight) {
  // This platform has no system caret: the size is kept for the control's own drawing.
  m_iCaretWidth = xWidth;
  m_iCaretHeight = yHeight;
  return TRUE;
}

BOOL CTxtWinHost::TxShowCaret(BOOL fShow) {
  SetBit(kCaretShown, fShow != FALSE);
  return TRUE;
}

// Uses the size saved with the last position, not the current caret size, because TxCreateCaret
// may have changed the latter since the caret was placed. The far edges are added in 64 bits and
// then saturated.
void CTxtWinHost::InvalidateCaret() {
  CPaintManagerUI* manager = m_re->GetManager();
  if (manager == nullptr) return;
  RECT rc = SaturatedRect(m_ptCaret.x, m_ptCaret.y,
                          static_cast<long long>(m_ptCaret.x) + m_iCaretLastWidth,
                          static_cast<long long>(m_ptCaret.y) + m_iCaretLastHeight);
  manager->Invalidate(rc);
}

// The old place must be invalidated before the position and size are overwritten, or the area to
// repaint would be lost. A layered window has both the old and the new place repainted on each
// move. On other windows only the old place is repainted, and only once after NeedFreshCaret.
BOOL CTxtWinHost::TxSetCaretPos(INT x, INT y) {
  CPaintManagerUI* manager = m_re->GetManager();
  const bool layered = manager != nullptr && manager->IsLayered();
  if (layered || HasBit(kCaretNeedsRedraw)) {
    InvalidateCaret();
    SetBit(kCaretNeedsRedraw, false);
  }
  m_ptCaret = POINT{x, y};
  m_iCaretLastWidth = m_iCaretWidth;
  m_iCaretLastHeight = m_iCaretHeight;
  if (layered) InvalidateCaret();
  return TRUE;
}

// The timer is registered for the control, so its ticks arrive there and not at this host. The bit
// is set only once the timer has really started.
BOOL CTxtWinHost::TxSetTimer(UINT idTimer, UINT uTimeout) {
  CPaintManagerUI* manager = m_re->GetManager();
  if (manager == nullptr || !manager->SetTimer(m_re, idTimer, uTimeout)) return FALSE;
  SetBit(kTimer, true);
  return TRUE;
}

void CTxtWinHost::TxKillTimer(UINT idTimer) {
  CPaintManagerUI* manager = m_re->GetManager();
  if (manager != nullptr) manager->KillTimer(m_re, idTimer);
  SetBit(kTimer, false);
}

// No pixels are moved here; changes of the view reach the screen through TxInvalidateRect and
// TxViewChange.
void CTxtWinHost::TxScrollWindowEx(INT /*dx*/, INT /*dy*/, LPCRECT /*lprcScroll*/,
                                   LPCRECT /*lprcClip*/, HRGN /*hrgnUpdate*/, LPRECT /*lprcUpdate*/,
                                   UINT /*fuScroll*/) {}

// Without a paint manager neither the capture nor its bit changes, so the two stay in step.
void CTxtWinHost::TxSetCapture(BOOL fCapture) {
  CPaintManagerUI* manager = m_re->GetManager();
  if (manager == nullptr) return;
  if (fCapture) {
    manager->SetCapture();
  } else {
    manager->ReleaseCapture();
  }
  SetBit(kCaptured, fCapture != FALSE);
}

void CTxtWinHost::TxSetFocus() { m_re->SetFocus(); }

void CTxtWinHost::TxSetCursor(HCURSOR hcur, BOOL /*fText*/) { ::SetCursor(hcur); }

// The result is relative to the paint manager's window, not to the control's corner. Without a
// manager the point is left as it was and the call fails.
BOOL CTxtWinHost::TxScreenToClient(LPPOINT lppt) {
  CPaintManagerUI* manager = m_re->GetManager();
  return manager != nullptr && ::ScreenToClient(manager->GetPaintWindow(), lppt);
}

BOOL CTxtWinHost::TxClientToScreen(LPPOINT lppt) {
  CPaintManagerUI* manager = m_re->GetManager();
  return manager != nullptr && ::ClientToScreen(manager->GetPaintWindow(), lppt);
}

HRESULT CTxtWinHost::TxActivate(LONG* /*plOldState*/) { return S_OK; }

HRESULT CTxtWinHost::TxDeactivate(LONG /*lNewState*/) { return S_OK; }

HRESULT CTxtWinHost::TxGetClientRect(LPRECT prc) {
  *prc = m_rcClient;
  return S_OK;
}

HRESULT CTxtWinHost::TxGetViewInset(LPRECT prc) {
  *prc = RECT{0, 0, 0, 0};
  return S_OK;
}

// The services get a pointer to the host's own structure, not a copy, so it must stay in place as
// long as they live. It is the larger CHARFORMAT2W, which its cbSize tells them.
HRESULT CTxtWinHost::TxGetCharFormat(const CHARFORMATW** ppCF) {
  *ppCF = &m_cf;
  return S_OK;
}

HRESULT CTxtWinHost::TxGetParaFormat(const PARAFORMAT** ppPF) {
  *ppPF = &m_pf;
  return S_OK;
}

COLORREF CTxtWinHost::TxGetSysColor(int nIndex) { return ::GetSysColor(nIndex); }

HRESULT CTxtWinHost::TxGetBackStyle(TXTBACKSTYLE* pstyle) {
  *pstyle = HasBit(kTransparent) ? TXTBACK_TRANSPARENT : TXTBACK_OPAQUE;
  return S_OK;
}

// LimitText keeps this value above zero, so the cast to unsigned cannot wrap.
HRESULT CTxtWinHost::TxGetMaxLength(DWORD* plength) {
  *plength = static_cast<DWORD>(m_cchTextMost);
  return S_OK;
}

HRESULT CTxtWinHost::TxGetScrollBars(DWORD* pdwScrollBar) {
  *pdwScrollBar = static_cast<DWORD>(m_lStyle) &
                  (WS_VSCROLL | WS_HSCROLL | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_DISABLENOSCROLL);
  return S_OK;
}

// The character is given whatever the style is; the ES_PASSWORD test in TxGetPropertyBits decides
// whether the services use it.
HRESULT CTxtWinHost::TxGetPasswordChar(WCHAR* pch) {
  *pch = m_chPasswordChar;
  return S_OK;
}

// The initial -1 means that the text has no accelerator.
HRESULT CTxtWinHost::TxGetAcceleratorPos(LONG* pcp) {
  *pcp = m_laccelpos;
  return S_OK;
}

// The size is in HIMETRIC, as computed by SetClientRect, and is 0 by 0 until that first runs.
HRESULT CTxtWinHost::TxGetExtent(LPSIZEL lpExtent) {
  *lpExtent = m_sizelExtent;
  return S_OK;
}

HRESULT CTxtWinHost::OnTxCharFormatChange(const CHARFORMATW* /*pcf*/) { return S_OK; }

HRESULT CTxtWinHost::OnTxParaFormatChange(const PARAFORMAT* /*ppf*/) { return S_OK; }

// The answer is built afresh from the window style and the host bits on each call, so there is no
// second copy to keep in step. A new property needs a line here as well as its own bit.
HRESULT CTxtWinHost::TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits) {
  DWORD bits = 0;
  if (m_lStyle & ES_MULTILINE) bits |= TXTBIT_MULTILINE;
  if (HasBit(kRich)) bits |= TXTBIT_RICHTEXT;
  if (m_lStyle & ES_READONLY) bits |= TXTBIT_READONLY;
  if (m_lStyle & ES_PASSWORD) bits |= TXTBIT_USEPASSWORD;
  // This style bit works the other way round: the selection is hidden without focus unless
  // ES_NOHIDESEL is set.
  if (!(m_lStyle & ES_NOHIDESEL)) bits |= TXTBIT_HIDESELECTION;
  if (HasBit(kAutoWordSelect)) bits |= TXTBIT_AUTOWORDSEL;
  if (HasBit(kWordWrap)) bits |= TXTBIT_WORDWRAP;
  if (HasBit(kAllowBeep)) bits |= TXTBIT_ALLOWBEEP;
  if (HasBit(kSaveSelection)) bits |= TXTBIT_SAVESELECTION;
  *pdwBits = bits & dwMask;
  return S_OK;
}

HRESULT CTxtWinHost::TxNotify(DWORD iNotify, void* pv) {
  // A resize request is handled here and not passed on to the control.
  if (iNotify == EN_REQUESTRESIZE) {
    if (pv != nullptr) {
      const RECT& requested = static_cast<REQRESIZE*>(pv)->rc;
      // Only the requested size is taken; the client area keeps its top left corner. A request for
      // 300 by 80 with the client at (10, 20) gives {10, 20, 310, 100}.
      m_rcClient = OffsetRect64(
          RECT{0, 0, SaturatedInt(static_cast<long long>(requested.right) - requested.left),
               SaturatedInt(static_cast<long long>(requested.bottom) - requested.top)},
          m_rcClient.left, m_rcClient.top);
    }
    return S_OK;
  }
  // The control cannot veto a notification, as the services receive S_OK in any case.
  m_re->OnTxNotify(iNotify, pv);
  return S_OK;
}

// The services are given no input method context, which is why the matching release does nothing.
HIMC CTxtWinHost::TxImmGetContext() { return nullptr; }

void CTxtWinHost::TxImmReleaseContext(HIMC /*himc*/) {}

HRESULT CTxtWinHost::TxGetSelectionBarWidth(LONG* lSelBarWidth) {
  *lSelBarWidth = m_lSelBarWidth;
  return S_OK;
}

// The rectangle and the extent are both stored before the services are notified, because they
// respond by reading them back. At 96 pixels per inch a width of 960 gives 960 * 2540 / 96 =
// 25400, or 254 mm.
void CTxtWinHost::SetClientRect(const RECT& rc) {
  m_rcClient = rc;
  // Pixels to HIMETRIC; the span of a saturated rectangle may not fit an int.
  const int width = SaturatedInt(static_cast<long long>(rc.right) - rc.left);
  const int height = SaturatedInt(static_cast<long long>(rc.bottom) - rc.top);
  m_sizelExtent.cx = ::MulDiv(width, kHimetricPerInch, WindowDpi(LOGPIXELSX));
  m_sizelExtent.cy = ::MulDiv(height, kHimetricPerInch, WindowDpi(LOGPIXELSY));
  PropertyChanged(TXTBIT_EXTENTCHANGE, TXTBIT_EXTENTCHANGE);
}

void CTxtWinHost::SetColor(DWORD color) {
  m_cf.crTextColor = ToColorRef(color);
  PropertyChanged(TXTBIT_CHARFORMATCHANGE, TXTBIT_CHARFORMATCHANGE);
}

// A null handle, or one that yields no LOGFONT, keeps the current format and sends no
// notification.
void CTxtWinHost::SetFont(HFONT font) {
  if (font == nullptr) return;
  LOGFONTW logfont = {};
  if (::GetObjectW(font, sizeof(logfont), &logfont) == 0) return;
  SetCharFormatFont(logfont);
  PropertyChanged(TXTBIT_CHARFORMATCHANGE, TXTBIT_CHARFORMATCHANGE);
}

void CTxtWinHost::LimitText(int length) {
  m_cchTextMost = length > 0 ? length : kDefaultMaxLength;
  PropertyChanged(TXTBIT_MAXLENGTHCHANGE, TXTBIT_MAXLENGTHCHANGE);
}

// Unlike the change notices above, this property has an on or off value, so the new state must be
// sent in the bits along with the mask.
void CTxtWinHost::SetRichTextFlag(bool rich) {
  SetBit(kRich, rich);
  PropertyChanged(TXTBIT_RICHTEXT, rich ? TXTBIT_RICHTEXT : 0);
}

// The mask alone announces the change; the services then ask TxGetBackStyle for the new style.
void CTxtWinHost::SetTransparent(bool transparent) {
  SetBit(kTransparent, transparent);
  PropertyChanged(TXTBIT_BACKSTYLECHANGE, 0);
}

// Needs a host from Create, which returns none without services, as the pointer is not tested
// here. The bit is set before the call and taken back if the services refuse, so DoSetCursor sees
// the true state afterwards.
bool CTxtWinHost::ActivateInPlace() {
  SetBit(kInPlaceActive, true);
  if (m_pServices->OnTxInPlaceActivate(&m_rcClient) == S_OK) return true;
  SetBit(kInPlaceActive, false);
  return false;
}

void CTxtWinHost::DoSetCursor(POINT pt) {
  // Services that are active in place already know their rectangle and expect null; inactive ones
  // must be given it.
  const RECT* client = HasBit(kInPlaceActive) ? nullptr : &m_rcClient;
  m_pServices->OnTxSetCursor(DVASPECT_CONTENT, -1, nullptr, nullptr, TxGetDC(), nullptr, client,
                             pt.x, pt.y);
}

void CTxtWinHost::NeedFreshCaret() { SetBit(kCaretNeedsRedraw, true); }

}  // namespace uifw
