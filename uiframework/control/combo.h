// CComboUI: a closed combo box that shows its selected item's text and lists its items in a
// drop-down window when activated.
#pragma once

#include <windows.h>

#include "uiframework/control/container.h"
#include "uiframework/control/list_interfaces.h"

namespace uifw {

// The header holds just a pointer to the window, so a declaration is enough.
class CWindowWnd;

// The items stay children of the combo even while the popup's list shows them, so counts and
// indexes remain valid with the list open.
class CComboUI : public CContainerUI, public IListOwnerUI {
 public:
  // Bits of the combo's state.
  static constexpr UINT kStateFocused = 0x01;
  static constexpr UINT kStateDisabled = 0x04;
  static constexpr UINT kStateHot = 0x08;
  // Set by a press and cleared when the drop-down ends, not at the button's release.
  static constexpr UINT kStatePushed = 0x10;
  // Set between a press on the combo and the release that follows.
  static constexpr UINT kStateCaptured = 0x40;

  CComboUI();
  // An open drop-down is destroyed with the combo, after the items are given back.
  ~CComboUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;
  bool Activate() override;
  CUIString GetText() const override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void Move(SIZE szOffset, bool bNeedInvalidate = true) override;
  void SetEnabled(bool enable = true) override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  SIZE EstimateSize(SIZE szAvailable) override;
  bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;
  void PaintText(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;

  // IContainerUI: items are numbered and the selection follows them.
  bool SetItemIndex(CControlUI* pControl, int iNewIndex) override;
  bool Add(CControlUI* pControl) override;
  bool AddAt(CControlUI* pControl, int iIndex) override;
  bool Remove(CControlUI* pControl) override;
  // Closes an open drop-down first, so the popup's list does not keep a removed item.
  bool RemoveAt(int iIndex) override;
  void RemoveAll() override;

  // IListOwnerUI: single selection only.
  int GetListType() override;
  ListInfo* GetListInfo() override;
  int GetCurSel() const override;
  // True when the item is selected on return, including when it already was. A false result can
  // still have cleared the old selection.
  bool SelectItem(int iIndex, bool bTakeFocus = false) override;
  bool SelectMultiItem(int iIndex, bool bTakeFocus = false) override;
  // Does nothing and returns false; a negative index to SelectItem clears the selection.
  bool UnSelectItem(int iIndex, bool bOthers = false) override;
  void SelectAllItems() override;
  void UnSelectAllItems() override;

  static CControlUI* CreateControl();

  // The drop-down window while one is open; the window clears it when it ends.
  CWindowWnd* GetDropDownWindow() const { return m_pWindow; }
  // Stores the pointer without closing or deleting a window that was set before.
  void SetDropDownWindow(CWindowWnd* pWindow) { m_pWindow = pWindow; }
  UINT GetButtonState() const { return m_uButtonState; }
  // Does not repaint; the caller invalidates if the change should show.
  void SetButtonState(UINT uState) { m_uButtonState = uState; }

  const CUIString& GetDropBoxAttributeList() const { return m_sDropBoxAttributes; }
  // Read when the popup is created, after its built-in colours and border, so it can override
  // them.
  void SetDropBoxAttributeList(LPCTSTR pstrList) { m_sDropBoxAttributes = pstrList; }
  SIZE GetDropBoxSize() const { return m_szDropBox; }
  // A width of zero or less means the combo's own width. The height is an upper limit, so zero
  // gives a list without height.
  void SetDropBoxSize(SIZE szDropBox) { m_szDropBox = szDropBox; }
  RECT GetDropBoxInset() const { return m_rcDropBoxInset; }
  // The top and bottom values add to the popup's height.
  void SetDropBoxInset(RECT rcInset) { m_rcDropBoxInset = rcInset; }
  bool IsScrollSelect() const { return m_bScrollSelect; }
  // Governs the wheel over the closed box and over the open list; when off, the open list scrolls
  // instead.
  void SetScrollSelect(bool bScrollSelect) { m_bScrollSelect = bScrollSelect; }
  bool IsShowShadow() const { return m_bShowShadow; }
  void SetShowShadow(bool bShow);

  UINT GetTextStyle() const { return m_uTextStyle; }
  DWORD GetTextColor() const { return m_dwTextColor; }
  void SetTextColor(DWORD dwTextColor);
  DWORD GetDisabledTextColor() const { return m_dwDisabledTextColor; }
  void SetDisabledTextColor(DWORD dwTextColor);
  int GetFont() const { return m_iFont; }
  void SetFont(int index);
  RECT GetTextPadding() const { return m_rcTextPadding; }
  void SetTextPadding(RECT rc);
  bool IsShowHtml() const { return m_bShowHtml; }
  void SetShowHtml(bool bShowHtml);

 protected:
  // The reference is to one of the five image members, so a single setter serves them all.
  void SetImage(CUIString& image, LPCTSTR pStrImage);

  // Not owned: the window deletes itself and sets this back to null.
  CWindowWnd* m_pWindow = nullptr;
  // -1 means no selection. It is an index, so adding, removing and moving items must keep it in
  // step.
  int m_iCurSel = -1;
  // Zero means the manager's default, filled in at the first paint; the disabled colour works the
  // same way.
  DWORD m_dwTextColor = 0;
  DWORD m_dwDisabledTextColor = 0;
  int m_iFont = -1;
  UINT m_uTextStyle = DT_VCENTER | DT_SINGLELINE;
  RECT m_rcTextPadding = {0, 0, 0, 0};
  bool m_bShowHtml = false;
  bool m_bShowShadow = false;
  CUIString m_sDropBoxAttributes;
  SIZE m_szDropBox = {0, 150};
  RECT m_rcDropBoxInset = {0, 0, 0, 0};
  // The focused and disabled bits are brought up to date by painting and may lag behind the
  // control until then.
  UINT m_uButtonState = 0;
  CUIString m_sNormalImage;
  CUIString m_sHotImage;
  CUIString m_sPushedImage;
  CUIString m_sFocusedImage;
  CUIString m_sDisabledImage;
  bool m_bScrollSelect = true;
  ListInfo m_ListInfo;
};

}  // namespace uifw
