// Windowless text services over plain text.
#include "richedit/text_services.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

// Answers a windowless host's messages and drawing calls from one plain string and its selection.
// Edits arrive through TxSendMessage or TxSetText, change the stored text and then pass through
// TextChanged, which asks the host to repaint. Drawing and measuring go the other way: the shown
// text, font, colour and flags are worked out afresh from the host on each call and handed to
// DrawTextInFormat. Property bits are the exception, since they are cached at construction and
// kept current by OnTxPropertyBitsChange. CreateTextServices is the entry point and hands its
// caller the first reference.
const IID IID_ITextHost = {
    0xC5BDD8D0, 0xD26E, 0x11CE, {0xA8, 0x9E, 0x00, 0xAA, 0x00, 0x6C, 0xAD, 0xC5}};
const IID IID_ITextServices = {
    0x8D33F740, 0xCF58, 0x11CE, {0xA8, 0x9D, 0x00, 0xAA, 0x00, 0x6C, 0xAD, 0xC5}};

namespace win_richedit {
namespace {

// The bits that describe the text, as opposed to the ones that only announce a change.
constexpr DWORD kPropertyMask = TXTBIT_RICHTEXT | TXTBIT_MULTILINE | TXTBIT_READONLY |
                                TXTBIT_SHOWACCELERATOR | TXTBIT_USEPASSWORD | TXTBIT_HIDESELECTION |
                                TXTBIT_SAVESELECTION | TXTBIT_AUTOWORDSEL | TXTBIT_VERTICAL |
                                TXTBIT_WORDWRAP | TXTBIT_ALLOWBEEP | TXTBIT_DISABLEDRAG;

// The code page of wide text.
constexpr UINT kCodePageWide = 1200;

void SetResult(LRESULT* result, LRESULT value) {
  if (result != nullptr) *result = value;
}

// Copies at most `capacity` - 1 characters of `text` and a terminator; the count copied.
LRESULT CopyTerminated(const std::wstring& text, size_t capacity, LPWSTR buffer) {
  if (buffer == nullptr || capacity == 0) return 0;
  // One place is kept for the terminator: "abcdef" with a capacity of 4 is written as "abc" and 3
  // is returned.
  const size_t count = std::min(text.size(), capacity - 1);
  std::wmemcpy(buffer, text.data(), count);
  buffer[count] = 0;
  return static_cast<LRESULT>(count);
}

// `rc` cut so that its width and height fit an int: text is laid out in int coordinates.
RECT FittedBounds(const RECT& rc) {
  RECT fitted = rc;
  // The sum cannot overflow, because a width above INT_MAX needs a negative left. From -2000000000
  // to 2000000000, the right edge becomes 147483647.
  if (static_cast<long long>(rc.right) - rc.left > INT_MAX) fitted.right = rc.left + INT_MAX;
  if (static_cast<long long>(rc.bottom) - rc.top > INT_MAX) fitted.bottom = rc.top + INT_MAX;
  return fitted;
}

}  // namespace

TextServices::TextServices(ITextHost* host) : host_(host) {
  // The host is called from within the constructor, so it must be ready to answer before the
  // services exist. Later changes come through OnTxPropertyBitsChange.
  host_->TxGetPropertyBits(kPropertyMask, &property_bits_);
}

HRESULT TextServices::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ITextServices)) {
    *object = static_cast<ITextServices*>(this);
    // The pointer handed out carries its own reference, which the caller has to release.
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG TextServices::AddRef() { return ++references_; }

// The count is a plain integer that starts at 1, so references must be taken and dropped on one
// thread. It is copied to a local because no member may be read after the delete.
ULONG TextServices::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT TextServices::TxSendMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* plresult) {
  // Cleared first, so that messages which set no result, such as EM_CANPASTE and EM_CANUNDO,
  // answer 0 for "no".
  SetResult(plresult, 0);
  return Dispatch(msg, wparam, lparam, plresult);
}

// S_OK marks a message as handled and S_FALSE one that is not. The message's own answer goes to
// `result`, which may be null and is therefore written through SetResult.
HRESULT TextServices::Dispatch(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  const bool multi_line = Has(TXTBIT_MULTILINE);
  switch (msg) {
    case WM_SETTEXT:
      text_.SetText(lparam != 0 ? reinterpret_cast<LPCWSTR>(lparam) : L"", multi_line);
      TextChanged(true);
      SetResult(result, TRUE);
      return S_OK;
    // wparam is the buffer's size in characters with the terminator, while the result counts the
    // characters without it.
    case WM_GETTEXT:
      SetResult(result,
                CopyTerminated(text_.TextWithCrlf(), wparam, reinterpret_cast<LPWSTR>(lparam)));
      return S_OK;
    case WM_GETTEXTLENGTH:
      SetResult(result, static_cast<LRESULT>(text_.LengthWithCrlf()));
      return S_OK;
    case EM_GETTEXTLENGTHEX: {
      const auto* request = reinterpret_cast<const GETTEXTLENGTHEX*>(wparam);
      const DWORD flags = request != nullptr ? request->flags : GTL_DEFAULT;
      // For "a\rb" this is 3, or 4 with GTL_USECRLF; counted in bytes of wide text, the 4 become
      // 8.
      size_t length = (flags & GTL_USECRLF) ? text_.LengthWithCrlf() : text_.length();
      // A null request is not read here: its flags are GTL_DEFAULT, which lacks the GTL_NUMBYTES
      // bit.
      if ((flags & GTL_NUMBYTES) && request->codepage == kCodePageWide) length *= 2;
      SetResult(result, static_cast<LRESULT>(length));
      return S_OK;
    }
    case EM_GETTEXTEX: {
      const auto* request = reinterpret_cast<const GETTEXTEX*>(wparam);
      // Only wide text is written; other code pages get nothing.
      if (request == nullptr || request->codepage != kCodePageWide) return S_OK;
      // One arm yields a temporary and the other a member, so the conditional makes a new string;
      // the const reference keeps it alive to the end of the case.
      const std::wstring& text =
          (request->flags & GT_USECRLF) ? text_.TextWithCrlf() : text_.text();
      // cb counts bytes, unlike the size in WM_GETTEXT: 10 bytes hold 4 characters and the
      // terminator.
      SetResult(result, CopyTerminated(text, request->cb / sizeof(WCHAR),
                                       reinterpret_cast<LPWSTR>(lparam)));
      return S_OK;
    }
    case EM_SETSEL:
      // Going through LONG keeps the low 32 bits with their sign, so a -1 that was passed as
      // 0xFFFFFFFF still means "to the end" in Select.
      text_.Select(static_cast<long long>(static_cast<LONG>(wparam)),
                   static_cast<long long>(static_cast<LONG>(lparam)));
      return S_OK;
    case EM_EXSETSEL: {
      const auto* range = reinterpret_cast<const CHARRANGE*>(lparam);
      if (range != nullptr) text_.Select(range->cpMin, range->cpMax);
      SetResult(result, static_cast<LRESULT>(text_.selection_end()));
      return S_OK;
    }
    case EM_GETSEL: {
      const auto start = static_cast<DWORD>(text_.selection_start());
      const auto end = static_cast<DWORD>(text_.selection_end());
      if (wparam != 0) *reinterpret_cast<DWORD*>(wparam) = start;
      if (lparam != 0) *reinterpret_cast<DWORD*>(lparam) = end;
      // The packed result has 16 bits for each position, so a larger end gives -1. Testing the end
      // is enough because the start does not lie beyond it; the pointers receive the full values
      // either way.
      SetResult(result, end > 0xFFFF ? -1 : MAKELRESULT(start, end));
      return S_OK;
    }
    case EM_EXGETSEL: {
      auto* range = reinterpret_cast<CHARRANGE*>(lparam);
      if (range != nullptr) {
        range->cpMin = static_cast<LONG>(text_.selection_start());
        range->cpMax = static_cast<LONG>(text_.selection_end());
      }
      return S_OK;
    }
    case EM_SELECTIONTYPE:
      SetResult(result, text_.HasSelection() ? SEL_TEXT : SEL_EMPTY);
      return S_OK;
    // The read-only bit is not consulted here, unlike in WM_CLEAR. The undo flag in wparam is
    // ignored, as no edit is recorded, and a null text deletes the selection.
    case EM_REPLACESEL: {
      const auto* text = reinterpret_cast<LPCWSTR>(lparam);
      if (text_.ReplaceSelection(text != nullptr ? text : L"", multi_line, MaxLength())) {
        TextChanged(true);
      }
      return S_OK;
    }
    case WM_CLEAR:
      // Inserting nothing deletes the selection; with a bare caret nothing changes and the host is
      // not told.
      if (!Has(TXTBIT_READONLY) && text_.ReplaceSelection(L"", multi_line, MaxLength())) {
        TextChanged(true);
      }
      return S_OK;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
      // There is no clipboard: nothing is moved and the text stays as it is.
      return S_FALSE;
    case EM_CANPASTE:
    case EM_UNDO:
    case EM_REDO:
    case EM_CANUNDO:
    case EM_CANREDO:
      // No edit is ever recorded, so there is nothing to undo or redo.
      return S_OK;
    case EM_SETEVENTMASK:
      // The old mask is the answer, so it has to be read before the new one is stored.
      SetResult(result, static_cast<LRESULT>(event_mask_));
      event_mask_ = static_cast<DWORD>(lparam);
      return S_OK;
    case EM_GETEVENTMASK:
      SetResult(result, static_cast<LRESULT>(event_mask_));
      return S_OK;
    // The options are kept for EM_GETLANGOPTIONS to return and have no effect on the text or its
    // drawing.
    case EM_SETLANGOPTIONS:
      lang_options_ = lparam;
      SetResult(result, TRUE);
      return S_OK;
    case EM_GETLANGOPTIONS:
      SetResult(result, lang_options_);
      return S_OK;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Focus only matters to a caret, and plain text shows none.
      return S_OK;
    default:
      // Keys, mouse, timers and scrolling edit nothing in plain text.
      return S_FALSE;
  }
}

// A null rectangle invalidates the whole client area. The mask starts at 0, so no EN_CHANGE is
// sent until the host sets ENM_CHANGE through EM_SETEVENTMASK.
void TextServices::TextChanged(bool notify) {
  host_->TxInvalidateRect(nullptr, FALSE);
  host_->TxViewChange(TRUE);
  if (notify && (event_mask_ & ENM_CHANGE)) host_->TxNotify(EN_CHANGE, nullptr);
}

std::wstring TextServices::DisplayText() const {
  WCHAR mask = 0;
  if (!Has(TXTBIT_USEPASSWORD) || host_->TxGetPasswordChar(&mask) != S_OK || mask == 0) {
    return text_.text();
  }
  // Paragraph breaks stay: a multi-line password box keeps its lines.
  std::wstring shown = text_.text();
  // Characters are replaced one for one, so the length stays the same: "ab\rc" with '*' becomes
  // "**\r*".
  for (wchar_t& c : shown) {
    if (c != L'\r') c = mask;
  }
  return shown;
}

// Shared by TxDraw and TxGetNaturalSize, so that text is measured with the same font and flags it
// is drawn with. Without a character format the font stays zeroed, which leaves the choice to
// GDI's defaults.
TextDrawFormat TextServices::DrawFormat(HDC dc) const {
  TextDrawFormat format = {};
  const CHARFORMATW* chars = nullptr;
  if (host_->TxGetCharFormat(&chars) == S_OK && chars != nullptr) {
    format.font = FontOfCharFormat(*chars, GetDeviceCaps(dc, LOGPIXELSY));
    // With CFE_AUTOCOLOR set, crTextColor carries no meaning and the host's window text colour is
    // used.
    format.color = (chars->dwEffects & CFE_AUTOCOLOR) ? host_->TxGetSysColor(COLOR_WINDOWTEXT)
                                                      : chars->crTextColor;
  } else {
    format.color = host_->TxGetSysColor(COLOR_WINDOWTEXT);
  }
  // An ampersand is drawn as itself instead of underlining the next character.
  format.flags = DT_NOPREFIX;
  if (!Has(TXTBIT_MULTILINE)) {
    // In this mode DrawTextW does not break the line at a carriage return.
    format.flags |= DT_SINGLELINE;
  } else if (Has(TXTBIT_WORDWRAP)) {
    // Words longer than the line break where they fill it.
    format.flags |= DT_WORDBREAK | DT_EDITCONTROL;
  }
  const PARAFORMAT* para = nullptr;
  // wAlignment counts only when the mask names it. Left needs no flag, because DT_LEFT is 0.
  if (host_->TxGetParaFormat(&para) == S_OK && para != nullptr && (para->dwMask & PFM_ALIGNMENT)) {
    if (para->wAlignment == PFA_CENTER) format.flags |= DT_CENTER;
    if (para->wAlignment == PFA_RIGHT) format.flags |= DT_RIGHT;
  }
  return format;
}

RECT TextServices::ClientRect() const {
  RECT client = {0, 0, 0, 0};
  // A fresh empty rectangle is returned on failure, whatever the host may have written to
  // `client`.
  if (host_->TxGetClientRect(&client) != S_OK) return RECT{0, 0, 0, 0};
  return client;
}

size_t TextServices::MaxLength() const {
  DWORD length = 0;
  // INT_MAX stands for "no limit" when the host gives none; it is also the longest text
  // DrawTextInFormat accepts.
  if (host_->TxGetMaxLength(&length) != S_OK) return INT_MAX;
  return length;
}

HRESULT TextServices::TxDraw(DWORD dwDrawAspect, LONG /*lindex*/, void* /*pvAspect*/,
                             DVTARGETDEVICE* /*ptd*/, HDC hdcDraw, HDC /*hicTargetDev*/,
                             LPCRECTL lprcBounds, LPCRECTL /*lprcWBounds*/, LPRECT lprcUpdate,
                             BOOL(CALLBACK* /*pfnContinue*/)(DWORD), DWORD /*dwContinue*/,
                             LONG /*lViewId*/) {
  if (dwDrawAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (hdcDraw == nullptr) return E_INVALIDARG;
  // Without bounds from the caller, the host's client rectangle is used. An empty rectangle counts
  // as success with nothing drawn.
  RECT bounds = FittedBounds(lprcBounds != nullptr ? *lprcBounds : ClientRect());
  if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) return S_OK;
  RECT visible;
  // Just the test matters: when the update area misses the bounds, drawing is skipped, otherwise
  // the full bounds are drawn.
  if (lprcUpdate != nullptr && !IntersectRect(&visible, &bounds, lprcUpdate)) return S_OK;
  TXTBACKSTYLE back = TXTBACK_TRANSPARENT;
  // The background goes first, since the text is drawn transparently over it.
  if (host_->TxGetBackStyle(&back) == S_OK && back == TXTBACK_OPAQUE) {
    FillBackground(hdcDraw, bounds, host_->TxGetSysColor(COLOR_WINDOW));
  }
  // The temporary string lives until the whole call ends, so the view passed to DrawTextInFormat
  // stays valid.
  DrawTextInFormat(hdcDraw, DisplayText(), DrawFormat(hdcDraw), &bounds);
  return S_OK;
}

HRESULT TextServices::TxGetHScroll(LONG* plMin, LONG* plMax, LONG* plPos, LONG* plPage,
                                   BOOL* pfEnabled) {
  // The text never scrolls.
  for (LONG* value : {plMin, plMax, plPos, plPage}) {
    if (value != nullptr) *value = 0;
  }
  if (pfEnabled != nullptr) *pfEnabled = FALSE;
  return S_OK;
}

HRESULT TextServices::TxGetVScroll(LONG* plMin, LONG* plMax, LONG* plPos, LONG* plPage,
                                   BOOL* pfEnabled) {
  // Both directions give the same answer: zero ranges and a disabled bar.
  return TxGetHScroll(plMin, plMax, plPos, plPage, pfEnabled);
}

HRESULT TextServices::OnTxSetCursor(DWORD /*dwDrawAspect*/, LONG /*lindex*/, void* /*pvAspect*/,
                                    DVTARGETDEVICE* /*ptd*/, HDC /*hdcDraw*/, HDC /*hicTargetDev*/,
                                    LPCRECT /*lprcClient*/, INT /*x*/, INT /*y*/) {
  host_->TxSetCursor(LoadCursorW(nullptr, IDC_IBEAM), TRUE);
  return S_OK;
}

HRESULT TextServices::TxQueryHitPoint(DWORD /*dwDrawAspect*/, LONG /*lindex*/, void* /*pvAspect*/,
                                      DVTARGETDEVICE* /*ptd*/, HDC /*hdcDraw*/,
                                      HDC /*hicTargetDev*/, LPCRECT /*lprcClient*/, INT /*x*/,
                                      INT /*y*/, DWORD* /*pHitResult*/) {
  return E_NOTIMPL;
}

HRESULT TextServices::OnTxInPlaceActivate(LPCRECT /*prcClient*/) {
  // OnTxPropertyBitsChange asks for a repaint only while this is set.
  in_place_active_ = true;
  return S_OK;
}

HRESULT TextServices::OnTxInPlaceDeactivate() {
  in_place_active_ = false;
  return S_OK;
}

HRESULT TextServices::OnTxUIActivate() { return S_OK; }

HRESULT TextServices::OnTxUIDeactivate() { return S_OK; }

// Breaks are returned as stored, as '\r', whereas WM_GETTEXT writes "\r\n". The caller owns the
// string and frees it with SysFreeString.
HRESULT TextServices::TxGetText(BSTR* pbstrText) {
  if (pbstrText == nullptr) return E_INVALIDARG;
  const std::wstring& text = text_.text();
  if (text.size() > UINT_MAX) return E_OUTOFMEMORY;
  *pbstrText = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *pbstrText != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT TextServices::TxSetText(LPCWSTR pszText) {
  text_.SetText(pszText != nullptr ? pszText : L"", Has(TXTBIT_MULTILINE));
  // No EN_CHANGE is sent here, in contrast to WM_SETTEXT; the host is still asked to repaint.
  TextChanged(false);
  return S_OK;
}

HRESULT TextServices::TxGetCurTargetX(LONG* /*x*/) { return E_NOTIMPL; }

HRESULT TextServices::TxGetBaseLinePos(LONG* /*pBaseLinePos*/) { return E_NOTIMPL; }

HRESULT TextServices::TxGetNaturalSize(DWORD dwAspect, HDC hdcDraw, HDC /*hicTargetDev*/,
                                       DVTARGETDEVICE* /*ptd*/, DWORD /*dwMode*/,
                                       const SIZEL* /*psizelExtent*/, LONG* pwidth, LONG* pheight) {
  if (dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  // pwidth is read as well as written, so it must hold the offered width on entry.
  if (hdcDraw == nullptr || pwidth == nullptr || pheight == nullptr) return E_INVALIDARG;
  // The width is the room offered; the answer is the room the text takes in it.
  RECT measured = {0, 0, std::max<LONG>(*pwidth, 0), 0};
  TextDrawFormat format = DrawFormat(hdcDraw);
  // With this flag DrawTextW draws nothing and writes the size the text needs into the rectangle.
  format.flags |= DT_CALCRECT;
  DrawTextInFormat(hdcDraw, DisplayText(), format, &measured);
  *pwidth = measured.right - measured.left;
  *pheight = measured.bottom - measured.top;
  return S_OK;
}

HRESULT TextServices::TxGetDropTarget(IDropTarget** /*ppDropTarget*/) { return E_NOTIMPL; }

HRESULT TextServices::OnTxPropertyBitsChange(DWORD dwMask, DWORD dwBits) {
  // Bits named by the mask are replaced and the rest kept: 0110 with mask 0011 and new bits 0001
  // becomes 0101. kPropertyMask drops the bits that only announce a change.
  property_bits_ = (property_bits_ & ~(dwMask & kPropertyMask)) | (dwBits & dwMask & kPropertyMask);
  // Formats, length and the other properties are read from the host when they are used, so a
  // change only needs a repaint.
  if (in_place_active_) host_->TxInvalidateRect(nullptr, FALSE);
  return S_OK;
}

HRESULT TextServices::TxGetCachedSize(DWORD* /*pdwWidth*/, DWORD* /*pdwHeight*/) {
  return E_NOTIMPL;
}

}  // namespace win_richedit

HRESULT CreateTextServices(IUnknown* punkOuter, ITextHost* pITextHost, IUnknown** ppUnk) {
  if (ppUnk == nullptr) return E_INVALIDARG;
  *ppUnk = nullptr;
  // The out pointer is already null here, so this and the later failures leave no stale value in
  // it.
  if (punkOuter != nullptr) return CLASS_E_NOAGGREGATION;
  if (pITextHost == nullptr) return E_INVALIDARG;
  // The object starts with one reference, which passes to the caller without an AddRef. The
  // constructor calls the host at once, which is why a null host is refused first.
  auto* services = new (std::nothrow) win_richedit::TextServices(pITextHost);
  if (services == nullptr) return E_OUTOFMEMORY;
  *ppUnk = services;
  return S_OK;
}
