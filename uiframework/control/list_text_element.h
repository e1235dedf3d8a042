// CListTextElementUI: a list item drawn as one text per column of its list's header, with links.
#pragma once

#include <windows.h>

#include "uiframework/control/list_label_element.h"
#include "uiframework/utils/ptr_array.h"

namespace uifw {

class CListTextElementUI : public CListLabelElementUI {
 public:
  static constexpr int kMaxLinks = 8;

  CListTextElementUI();
  ~CListTextElementUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;
  void SetOwner(CControlUI* pOwner) override;
  void DoEvent(ControlEvent& event) override;
  SIZE EstimateSize(SIZE szAvailable) override;
  void DrawItemText(HDC hDC, const RECT& rcItem) override;

  static CControlUI* CreateControl();

  // The text and colour of one cell when the list has no text callback; null when unset.
  LPCTSTR GetText(int iIndex) const;
  void SetText(int iIndex, LPCTSTR pstrText);
  DWORD GetTextColor(int iIndex) const;
  void SetTextColor(int iIndex, DWORD dwColor);
  int GetLinkCount() const { return m_nLinks; }
  const RECT& GetLinkRect(int iIndex) const { return m_rcLinks[iIndex]; }
  const CUIString& GetLinkUrl(int iIndex) const { return m_sLinks[iIndex]; }

  using CListLabelElementUI::GetText;
  using CListLabelElementUI::SetText;

 protected:
  // The link under a point, or -1.
  int LinkAt(POINT pt) const;

  int m_nLinks = 0;
  RECT m_rcLinks[kMaxLinks] = {};
  CUIString m_sLinks[kMaxLinks];
  int m_nHoverLink = -1;
  IListUI* m_pListOwner = nullptr;  // the owner as a full list, when it is one
  CUIPtrArray m_aTexts;             // owned CUIString pointers, one per column
  CUIPtrArray m_aTextColors;        // ARGB values, one per column
};

}  // namespace uifw
