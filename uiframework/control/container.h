// CContainerUI and IContainerUI: the control that owns, paints and hit-tests child controls.
#pragma once

#include <windows.h>

#include "uiframework/control/control.h"
#include "uiframework/utils/ptr_array.h"

namespace uifw {

class CScrollBarUI;

// The child list of a container, as the builder and other controls reach it.
class IContainerUI {
 public:
  virtual CControlUI* GetItemAt(int iIndex) const = 0;
  virtual int GetItemIndex(CControlUI* pControl) const = 0;
  virtual bool SetItemIndex(CControlUI* pControl, int iNewIndex) = 0;
  virtual int GetCount() const = 0;
  virtual bool Add(CControlUI* pControl) = 0;
  virtual bool AddAt(CControlUI* pControl, int iIndex) = 0;
  virtual bool Remove(CControlUI* pControl) = 0;
  virtual bool RemoveAt(int iIndex) = 0;
  virtual void RemoveAll() = 0;

 protected:
  ~IContainerUI() = default;
};

class CContainerUI : public CControlUI, public IContainerUI {
 public:
  CContainerUI();
  ~CContainerUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
  RECT GetClientPos() const override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void Move(SIZE szOffset, bool bNeedInvalidate = true) override;
  void SetVisible(bool visible = true) override;
  void SetInternVisible(bool visible = true) override;
  void SetEnabled(bool enable = true) override;
  void SetMouseEnabled(bool enable = true) override;
  CControlUI* FindControl(FindControlProc proc, LPVOID data, UINT flags) override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;

  // IContainerUI. The container owns its children while auto destroy is on.
  CControlUI* GetItemAt(int iIndex) const override;
  int GetItemIndex(CControlUI* pControl) const override;
  bool SetItemIndex(CControlUI* pControl, int iNewIndex) override;
  int GetCount() const override;
  bool Add(CControlUI* pControl) override;
  bool AddAt(CControlUI* pControl, int iIndex) override;
  bool Remove(CControlUI* pControl) override;
  bool RemoveAt(int iIndex) override;
  void RemoveAll() override;

  virtual RECT GetInset() const;
  virtual void SetInset(RECT rcInset);
  virtual int GetChildPadding() const;
  virtual void SetChildPadding(int iPadding);
  virtual UINT GetChildAlign() const;
  virtual void SetChildAlign(UINT iAlign);
  virtual UINT GetChildVAlign() const;
  virtual void SetChildVAlign(UINT iVAlign);
  virtual bool IsAutoDestroy() const;
  virtual void SetAutoDestroy(bool bAuto);
  virtual bool IsDelayedDestroy() const;
  virtual void SetDelayedDestroy(bool bDelayed);
  virtual bool IsMouseChildEnabled() const;
  virtual void SetMouseChildEnabled(bool bEnable = true);

  // The index of a visible, enabled list item from iIndex on (or back); -1 when none.
  virtual int FindSelectable(int iIndex, bool bForward = true) const;

  // Scrolling. Positions and ranges are 0 for a missing or hidden bar.
  virtual SIZE GetScrollPos() const;
  virtual SIZE GetScrollRange() const;
  virtual void SetScrollPos(SIZE szPos, bool bMsg = true);
  virtual void SetScrollStepSize(int nSize);
  virtual int GetScrollStepSize() const;
  virtual void LineUp();
  virtual void LineDown();
  virtual void PageUp();
  virtual void PageDown();
  virtual void HomeUp();
  virtual void EndDown();
  virtual void LineLeft();
  virtual void LineRight();
  virtual void PageLeft();
  virtual void PageRight();
  virtual void HomeLeft();
  virtual void EndRight();
  virtual void EnableScrollBar(bool bEnableVertical = true, bool bEnableHorizontal = false);
  virtual CScrollBarUI* GetVerticalScrollBar() const;
  virtual CScrollBarUI* GetHorizontalScrollBar() const;

  // Places the float child at iIndex by its alignment or float percentages.
  virtual void SetFloatPos(int iIndex);
  // Shows, hides, sizes and places the bars for content of cxRequired x cyRequired in rc.
  virtual void ProcessScrollBar(RECT rc, int cxRequired, int cyRequired);

  static CControlUI* CreateControl();

 protected:
  // The container's own child at an index. Its walks use this, never the virtual GetItemAt:
  // a list answers GetItemAt with the items of its body, not with its own header and body.
  CControlUI* OwnItemAt(int iIndex) const {
    return static_cast<CControlUI*>(m_items.GetAt(iIndex));
  }
  // The children's part of DoPaint, leaving out those `skip` answers true for; false when the
  // stop control was reached.
  bool PaintChildren(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl,
                     bool (*skip)(CControlUI*) = nullptr);
  // The visible scroll bars' part of DoPaint.
  bool PaintScrollBars(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl);
  // The position less the inset and the visible bars: where the children are seen.
  RECT GetVisibleClientRect() const;
  // Moves the visible bars to `pos` and the laid-out children by how far the bars moved, which
  // *moved receives; false (nothing moved) when the bars stay where they were.
  bool ScrollChildren(SIZE pos, SIZE* moved);
  // Tells the window the vertical bar's line after a scroll, when `send`.
  void NotifyScrolled(bool send);
  // Hands a removed child to the delayed clean-up, or deletes it now.
  void DestroyChild(CControlUI* pControl);
  // The vertical step of one line scroll.
  int GetLineStep() const;
  // The size of the visible client area: one page of scrolling.
  long long GetPageHeight() const;
  long long GetPageWidth() const;
  // Applies a scroll-bar style (a style name or an attribute list) to a bar.
  void ApplyScrollBarStyle(CScrollBarUI* pBar, const CUIString& style);
  // Lays the container out again after its bars changed. Bounded: bars whose need flips with
  // their own visibility would otherwise lay the container out forever.
  void RelayoutForScrollBars();

  CUIPtrArray m_items;
  RECT m_rcInset = {0, 0, 0, 0};
  int m_iChildPadding = 0;
  UINT m_iChildAlign = 0;
  UINT m_iChildVAlign = 0;
  bool m_bAutoDestroy = true;
  bool m_bDelayedDestroy = true;
  bool m_bMouseChildEnabled = true;
  int m_nScrollStepSize = 0;
  CScrollBarUI* m_pVerticalScrollBar = nullptr;    // owned
  CScrollBarUI* m_pHorizontalScrollBar = nullptr;  // owned
  CUIString m_sVerticalScrollBarStyle;
  CUIString m_sHorizontalScrollBarStyle;
  int m_nScrollRelayoutDepth = 0;  // nested relayouts asked for by the bars
};

}  // namespace uifw
