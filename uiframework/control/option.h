// COptionUI: a button with a selected state, optionally one of a named group of the window in
// which selecting one option deselects the others.
#pragma once

#include <windows.h>

#include "uiframework/control/button.h"

namespace uifw {

class COptionUI : public CButtonUI {
 public:
  COptionUI();
  ~COptionUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  bool Activate() override;
  void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
  void SetEnabled(bool enable = true) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  SIZE EstimateSize(SIZE szAvailable) override;
  void PaintBkColor(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintForeImage(HDC hDC) override;
  void PaintText(HDC hDC) override;

  virtual LPCTSTR GetSelectedStateImage();
  virtual void SetSelectedStateImage(LPCTSTR pStrImage);
  // Sets the selected state; in a group, selecting deselects the other options of the group.
  virtual void Selected(bool bSelected, bool bTriggerEvent = true);

  static CControlUI* CreateControl();

  bool IsSelected() const { return m_bSelected; }
  LPCTSTR GetGroup() const { return m_sGroupName.GetData(); }
  // A null or empty name leaves the group.
  void SetGroup(LPCTSTR pStrGroupName);

  LPCTSTR GetSelectedImage() const { return m_sSelectedImage.GetData(); }
  void SetSelectedImage(LPCTSTR pStrImage);
  LPCTSTR GetSelectedHotImage() const { return m_sSelectedHotImage.GetData(); }
  void SetSelectedHotImage(LPCTSTR pStrImage);
  LPCTSTR GetSelectedPushedImage() const { return m_sSelectedPushedImage.GetData(); }
  void SetSelectedPushedImage(LPCTSTR pStrImage);
  LPCTSTR GetSelectedForeImage() const { return m_sSelectedForeImage.GetData(); }
  void SetSelectedForeImage(LPCTSTR pStrImage);
  LPCTSTR GetSelectedDisabledImage() const { return m_sSelectedDisabledImage.GetData(); }
  void SetSelectedDisabledImage(LPCTSTR pStrImage);
  int GetSelectedStateCount() const { return m_nSelectedStateCount; }
  void SetSelectedStateCount(int nCount);
  // -1 uses the label's font.
  int GetSelectedFont() const { return m_iSelectedFont; }
  void SetSelectedFont(int index);
  DWORD GetSelectedBkColor() const { return m_dwSelectedBkColor; }
  void SetSelectedBkColor(DWORD dwColor) { m_dwSelectedBkColor = dwColor; }
  DWORD GetSelectedTextColor() const { return m_dwSelectedTextColor; }
  void SetSelectedTextColor(DWORD dwColor) { m_dwSelectedTextColor = dwColor; }

 protected:
  // Selected's work; the notification carries `notify_param` as its first parameter.
  void ChangeSelected(bool bSelected, bool bTriggerEvent, WPARAM notify_param);
  // Joins the group of the current paint manager, or leaves the one joined.
  void JoinGroup();
  void LeaveGroup();

  bool m_bSelected = false;
  CUIString m_sGroupName;
  int m_iSelectedFont = -1;
  DWORD m_dwSelectedBkColor = 0;
  DWORD m_dwSelectedTextColor = 0;
  CUIString m_sSelectedImage;
  CUIString m_sSelectedHotImage;
  CUIString m_sSelectedPushedImage;
  CUIString m_sSelectedForeImage;
  CUIString m_sSelectedDisabledImage;
  int m_nSelectedStateCount = 0;
  CUIString m_sSelectedStateImage;
  // The paint manager whose group list holds this option; kept while the option is without a
  // manager (as the builder leaves it), so that a deleted option always leaves its group.
  CPaintManagerUI* m_pGroupManager = nullptr;
};

}  // namespace uifw
