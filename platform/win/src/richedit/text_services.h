// Windowless text services over plain text: the text and its selection, the host's one
// character and paragraph format, its property bits, and drawing through GDI text.
#pragma once

#include <textserv.h>

#include <string>

#include "richedit/plain_text.h"
#include "richedit/text_drawing.h"

namespace win_richedit {

class TextServices final : public ITextServices {
 public:
  // `host` must outlive the services: they keep no reference to it, since the host owns them.
  explicit TextServices(ITextHost* host);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT TxSendMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* plresult) override;
  HRESULT TxDraw(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd, HDC hdcDraw,
                 HDC hicTargetDev, LPCRECTL lprcBounds, LPCRECTL lprcWBounds, LPRECT lprcUpdate,
                 BOOL(CALLBACK* pfnContinue)(DWORD), DWORD dwContinue, LONG lViewId) override;
  HRESULT TxGetHScroll(LONG* plMin, LONG* plMax, LONG* plPos, LONG* plPage,
                       BOOL* pfEnabled) override;
  HRESULT TxGetVScroll(LONG* plMin, LONG* plMax, LONG* plPos, LONG* plPage,
                       BOOL* pfEnabled) override;
  HRESULT OnTxSetCursor(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd,
                        HDC hdcDraw, HDC hicTargetDev, LPCRECT lprcClient, INT x, INT y) override;
  HRESULT TxQueryHitPoint(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd,
                          HDC hdcDraw, HDC hicTargetDev, LPCRECT lprcClient, INT x, INT y,
                          DWORD* pHitResult) override;
  HRESULT OnTxInPlaceActivate(LPCRECT prcClient) override;
  HRESULT OnTxInPlaceDeactivate() override;
  HRESULT OnTxUIActivate() override;
  HRESULT OnTxUIDeactivate() override;
  HRESULT TxGetText(BSTR* pbstrText) override;
  HRESULT TxSetText(LPCWSTR pszText) override;
  HRESULT TxGetCurTargetX(LONG* x) override;
  HRESULT TxGetBaseLinePos(LONG* pBaseLinePos) override;
  HRESULT TxGetNaturalSize(DWORD dwAspect, HDC hdcDraw, HDC hicTargetDev, DVTARGETDEVICE* ptd,
                           DWORD dwMode, const SIZEL* psizelExtent, LONG* pwidth,
                           LONG* pheight) override;
  HRESULT TxGetDropTarget(IDropTarget** ppDropTarget) override;
  HRESULT OnTxPropertyBitsChange(DWORD dwMask, DWORD dwBits) override;
  HRESULT TxGetCachedSize(DWORD* pdwWidth, DWORD* pdwHeight) override;

 private:
  ~TextServices() = default;

  bool Has(DWORD property) const { return (property_bits_ & property) != 0; }
  // Answers a message; S_FALSE for the ones plain text does not handle.
  HRESULT Dispatch(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result);
  // After an edit: the host repaints, and hears EN_CHANGE when it asked for it.
  void TextChanged(bool notify);
  // The text as drawn: the password character in place of every character when one is used.
  std::wstring DisplayText() const;
  TextDrawFormat DrawFormat(HDC dc) const;
  // The host's client rectangle, or empty when it has none.
  RECT ClientRect() const;
  size_t MaxLength() const;

  ULONG references_ = 1;
  ITextHost* host_;
  PlainText text_;
  DWORD property_bits_ = 0;
  DWORD event_mask_ = 0;
  LRESULT lang_options_ = 0;
  bool in_place_active_ = false;
};

}  // namespace win_richedit
