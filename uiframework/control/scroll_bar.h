// CScrollBarUI: two arrow buttons, a rail and a thumb over a scrollable range.
#pragma once

#include <windows.h>

#include <cstdint>

#include "uiframework/control/control.h"

namespace uifw {

class CContainerUI;

class CScrollBarUI : public CControlUI {
 public:
  // The default line size, also used for a line size of 0 or less (it is a divisor).
  static constexpr int kDefaultLineSize = 8;
  // The default thickness of a bar.
  static constexpr int kDefaultThickness = 16;
  // The thumb-drag timer of the bar.
  static constexpr UINT kThumbTimerId = 10;
  static constexpr UINT kThumbTimerElapse = 50;

  CScrollBarUI();
  ~CScrollBarUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void SetVisible(bool visible = true) override;
  void SetEnabled(bool enable = true) override;
  void SetFocus() override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;

  static CControlUI* CreateControl();

  CContainerUI* GetOwner() const { return m_pOwner; }
  void SetOwner(CContainerUI* pOwner);

  bool IsHorizontal() const { return m_bHorizontal; }
  void SetHorizontal(bool bHorizontal = true);
  int GetScrollRange() const;
  void SetScrollRange(int nRange);
  int GetScrollPos() const;
  void SetScrollPos(int nPos);
  // The stored line size; 8 is used in its place when it is 0 or less.
  int GetLineSize() const;
  void SetLineSize(int nSize);

  bool GetShowButton1() const { return m_bShowButton1; }
  void SetShowButton1(bool bShow);
  bool GetShowButton2() const { return m_bShowButton2; }
  void SetShowButton2(bool bShow);

  LPCTSTR GetButton1NormalImage() const { return m_sButton1Images[kNormal].GetData(); }
  void SetButton1NormalImage(LPCTSTR pStrImage);
  LPCTSTR GetButton1HotImage() const { return m_sButton1Images[kHot].GetData(); }
  void SetButton1HotImage(LPCTSTR pStrImage);
  LPCTSTR GetButton1PushedImage() const { return m_sButton1Images[kPushed].GetData(); }
  void SetButton1PushedImage(LPCTSTR pStrImage);
  LPCTSTR GetButton1DisabledImage() const { return m_sButton1Images[kDisabled].GetData(); }
  void SetButton1DisabledImage(LPCTSTR pStrImage);
  LPCTSTR GetButton2NormalImage() const { return m_sButton2Images[kNormal].GetData(); }
  void SetButton2NormalImage(LPCTSTR pStrImage);
  LPCTSTR GetButton2HotImage() const { return m_sButton2Images[kHot].GetData(); }
  void SetButton2HotImage(LPCTSTR pStrImage);
  LPCTSTR GetButton2PushedImage() const { return m_sButton2Images[kPushed].GetData(); }
  void SetButton2PushedImage(LPCTSTR pStrImage);
  LPCTSTR GetButton2DisabledImage() const { return m_sButton2Images[kDisabled].GetData(); }
  void SetButton2DisabledImage(LPCTSTR pStrImage);
  LPCTSTR GetThumbNormalImage() const { return m_sThumbImages[kNormal].GetData(); }
  void SetThumbNormalImage(LPCTSTR pStrImage);
  LPCTSTR GetThumbHotImage() const { return m_sThumbImages[kHot].GetData(); }
  void SetThumbHotImage(LPCTSTR pStrImage);
  LPCTSTR GetThumbPushedImage() const { return m_sThumbImages[kPushed].GetData(); }
  void SetThumbPushedImage(LPCTSTR pStrImage);
  LPCTSTR GetThumbDisabledImage() const { return m_sThumbImages[kDisabled].GetData(); }
  void SetThumbDisabledImage(LPCTSTR pStrImage);
  LPCTSTR GetRailNormalImage() const { return m_sRailImages[kNormal].GetData(); }
  void SetRailNormalImage(LPCTSTR pStrImage);
  LPCTSTR GetRailHotImage() const { return m_sRailImages[kHot].GetData(); }
  void SetRailHotImage(LPCTSTR pStrImage);
  LPCTSTR GetRailPushedImage() const { return m_sRailImages[kPushed].GetData(); }
  void SetRailPushedImage(LPCTSTR pStrImage);
  LPCTSTR GetRailDisabledImage() const { return m_sRailImages[kDisabled].GetData(); }
  void SetRailDisabledImage(LPCTSTR pStrImage);
  LPCTSTR GetBkNormalImage() const { return m_sBkImages[kNormal].GetData(); }
  void SetBkNormalImage(LPCTSTR pStrImage);
  LPCTSTR GetBkHotImage() const { return m_sBkImages[kHot].GetData(); }
  void SetBkHotImage(LPCTSTR pStrImage);
  LPCTSTR GetBkPushedImage() const { return m_sBkImages[kPushed].GetData(); }
  void SetBkPushedImage(LPCTSTR pStrImage);
  LPCTSTR GetBkDisabledImage() const { return m_sBkImages[kDisabled].GetData(); }
  void SetBkDisabledImage(LPCTSTR pStrImage);

  // The parts placed by SetPos, in client coordinates.
  const RECT& GetButton1Rect() const { return m_rcButton1; }
  const RECT& GetButton2Rect() const { return m_rcButton2; }
  const RECT& GetThumbRect() const { return m_rcThumb; }
  UINT GetButton1State() const { return m_uButton1State; }
  UINT GetButton2State() const { return m_uButton2State; }
  UINT GetThumbState() const { return m_uThumbState; }

 protected:
  // The indexes of a part's four state images.
  enum ImageState { kNormal = 0, kHot = 1, kPushed = 2, kDisabled = 3, kImageStates = 4 };

  // Stores one state image of a part and repaints.
  void SetPartImage(CUIString* images, ImageState state, LPCTSTR pStrImage);
  // Draws a part by its state: the state image, else the normal one, on the part's rectangle
  // (window pixels), or over the whole bar without one; false when neither drew.
  bool PaintPart(HDC hDC, const CUIString* images, UINT& state, const RECT* part);
  void PaintBk(HDC hDC);
  void PaintButton(HDC hDC, const RECT& rc, const CUIString* images, UINT& state);
  void PaintThumb(HDC hDC);
  void PaintRail(HDC hDC);
  // One line or page back (negative) or forward, through the owner when there is one.
  void ScrollLine(bool forward);
  void ScrollPage(bool forward);
  // Passes an event the bar does not handle to its owner, or to the base handling.
  void ForwardEvent(ControlEvent& event);
  // The bar's thickness, DPI-scaled.
  int GetThickness() const;

  bool m_bHorizontal = false;
  int64_t m_nRange = 0;
  int64_t m_nScrollPos = 0;
  int m_nLineSize = kDefaultLineSize;
  CContainerUI* m_pOwner = nullptr;
  POINT m_ptLastMouse = {0, 0};
  int m_nLastScrollPos = 0;
  int m_nLastScrollOffset = 0;
  int m_nScrollRepeatDelay = 0;

  CUIString m_sBkImages[kImageStates];

  bool m_bShowButton1 = true;
  RECT m_rcButton1 = {0, 0, 0, 0};
  UINT m_uButton1State = 0;
  CUIString m_sButton1Images[kImageStates];

  bool m_bShowButton2 = true;
  RECT m_rcButton2 = {0, 0, 0, 0};
  UINT m_uButton2State = 0;
  CUIString m_sButton2Images[kImageStates];

  RECT m_rcThumb = {0, 0, 0, 0};
  UINT m_uThumbState = 0;
  CUIString m_sThumbImages[kImageStates];

  CUIString m_sRailImages[kImageStates];
};

}  // namespace uifw
