// CRichEditUI: the multi-line text box. Its text, selection and drawing belong to the
// platform's windowless text services, reached through its host (CTxtWinHost); around them it
// paints as a container with state images, border and tip text.
#pragma once

#include <richedit.h>
#include <windows.h>

#include "uiframework/control/container.h"
#include "uiframework/control/txt_win_host.h"
#include "uiframework/core/ui_interfaces.h"

namespace uifw {

class CRichEditUI : public CContainerUI, public IMessageFilterUI {
 public:
  CRichEditUI();
  ~CRichEditUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;
  CUIString GetText() const override;
  void SetText(LPCTSTR text) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void Move(SIZE szOffset, bool bNeedInvalidate = true) override;
  void SetEnabled(bool enable = true) override;
  void DoInit() override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;
  void PaintStatusImage(HDC hDC) override;
  // The text services draw the text, in the place of the plain control's text.
  void PaintText(HDC hDC) override;

  // Scrolling is the text services' work: the bars follow what they report.
  void SetScrollPos(SIZE szPos, bool bMsg = true) override;
  void LineUp() override;
  void LineDown() override;
  void PageUp() override;
  void PageDown() override;
  void HomeUp() override;
  void EndDown() override;
  void LineLeft() override;
  void LineRight() override;
  void PageLeft() override;
  void PageRight() override;
  void HomeLeft() override;
  void EndRight() override;

  // A message for the text services; 1 (S_FALSE) while there are none. Return is held back
  // (and reported as "return") unless the box wants it.
  virtual HRESULT TxSendMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* plresult) const;
  virtual bool OnTxViewChanged();
  // A notification of the text services: "textchanged", or WM_NOTIFY to the window.
  virtual void OnTxNotify(DWORD iNotify, void* pv);

  // IMessageFilterUI: the text services here take no keyboard or mouse input, so no window
  // message is claimed.
  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

  static CControlUI* CreateControl();

  // Editing commands through the text services; they do nothing without them.
  void Undo();
  void Redo();
  // Cut, copy and paste need a clipboard; this platform has none, so they leave the text alone.
  void Cut();
  void Copy();
  void Paste();
  void Clear();
  void SetSelAll();
  bool CanUndo() const;
  bool CanRedo() const;
  // SEL_EMPTY or SEL_TEXT.
  WORD GetSelectionType() const;
  // GTL_* flags; the length in characters.
  long GetTextLength(DWORD dwFlags = GTL_DEFAULT) const;
  // 0 and -1 select everything; a negative start leaves only the caret.
  void SetSel(long nStartChar, long nEndChar);
  void ReplaceSel(LPCTSTR lpszNewText, bool bCanUndo);
  // The host, while the text services run.
  CTxtWinHost* GetTxtWinHost() const { return m_pTwh.get(); }

  int GetFont() const { return m_iFont; }
  void SetFont(int index);
  DWORD GetTextColor() const { return m_dwTextColor; }
  void SetTextColor(DWORD color);
  int GetLimitText() const { return m_iLimitText; }
  void SetLimitText(int limit);
  bool IsMultiLine() const { return (m_lTwhStyle & ES_MULTILINE) != 0; }
  void SetMultiLine(bool multiline);
  bool IsWantTab() const { return m_bWantTab; }
  void SetWantTab(bool want) { m_bWantTab = want; }
  bool IsWantReturn() const { return m_bWantReturn; }
  void SetWantReturn(bool want) { m_bWantReturn = want; }
  bool IsWantCtrlReturn() const { return m_bWantCtrlReturn; }
  void SetWantCtrlReturn(bool want) { m_bWantCtrlReturn = want; }
  bool IsTransparent() const { return m_bTransparent; }
  void SetTransparent(bool transparent);
  bool IsRich() const { return m_bRich; }
  void SetRich(bool rich);
  bool IsReadOnly() const { return m_bReadOnly; }
  // The style word the text services would be made with (ES_* and WS_*SCROLL bits).
  LONG GetWinStyle() const { return m_lTwhStyle; }
  // Scaled by the window's DPI; the setter takes markup units.
  RECT GetTextPadding() const;
  void SetTextPadding(RECT rc);

  LPCTSTR GetNormalImage() const { return m_sNormalImage.GetData(); }
  void SetNormalImage(LPCTSTR image);
  LPCTSTR GetHotImage() const { return m_sHotImage.GetData(); }
  void SetHotImage(LPCTSTR image);
  LPCTSTR GetFocusedImage() const { return m_sFocusedImage.GetData(); }
  void SetFocusedImage(LPCTSTR image);
  LPCTSTR GetDisabledImage() const { return m_sDisabledImage.GetData(); }
  void SetDisabledImage(LPCTSTR image);
  // The tip text, translated by the resource catalog when the text is a resource id.
  CUIString GetTipValue() const;
  void SetTipValue(LPCTSTR text);
  DWORD GetTipValueColor() const { return m_dwTipValueColor; }
  void SetTipValueColor(LPCTSTR color);
  UINT GetTipValueAlign() const { return m_uTipValueAlign; }

  // The button state bits: focused, disabled and hot.
  UINT GetButtonState() const { return m_uButtonState; }

 private:
  // Sends one scroll code to the text services.
  void SendScroll(UINT message, WPARAM code);
  // Moves a shown bar to `pos` and reports its new thumb position in `message` when it moved.
  void ScrollBarTo(CScrollBarUI* bar, int pos, UINT message);
  // Sets or clears style bits of the text services' style word.
  void SetStyleBits(LONG bits, bool set);
  // Draws the tip text of an empty, unfocused box.
  void PaintTipText(HDC hDC, const RECT& rcPaint);
  // The item rectangle less the container's inset.
  RECT InsetArea() const;
  // Sends a message whose answer is its result; 0 without text services.
  LRESULT SendToServices(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) const;
  // The host's text colour: the text colour, or the window's disabled colour.
  void UpdateHostColor();

  TxtWinHostPtr m_pTwh;
  bool m_bInited = false;
  bool m_bWantTab = true;
  bool m_bWantReturn = true;
  bool m_bWantCtrlReturn = true;
  bool m_bTransparent = true;
  bool m_bRich = true;
  bool m_bReadOnly = false;
  DWORD m_dwTextColor = 0;
  int m_iFont = -1;
  int m_iLimitText = 0x7FFF;
  LONG m_lTwhStyle = ES_MULTILINE;
  RECT m_rcTextPadding = {0, 0, 0, 0};
  UINT m_uButtonState = 0;
  CUIString m_sNormalImage;
  CUIString m_sHotImage;
  CUIString m_sFocusedImage;
  CUIString m_sDisabledImage;
  CUIString m_sTipValue;
  DWORD m_dwTipValueColor = 0xFFBAC0C5;
  UINT m_uTipValueAlign = DT_SINGLELINE;
};

}  // namespace uifw
