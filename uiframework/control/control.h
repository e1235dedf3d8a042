// CControlUI: the base of every control — identity, placement, attributes, state and painting.
#pragma once

#include <windows.h>

#include <new>

#include "uiframework/core/paint_manager.h"
#include "uiframework/utils/delegate.h"
#include "uiframework/utils/string_ptr_map.h"
#include "uiframework/utils/ui_rect.h"
#include "uiframework/utils/ui_string.h"

namespace uifw {

class CControlUI;

// Flags answered by CControlUI::GetControlFlags.
constexpr UINT ControlFlagTabStop = 0x00000001;
constexpr UINT ControlFlagSetCursor = 0x00000002;

// Flags of CControlUI::FindControl.
constexpr UINT FindFlagVisible = 0x00000001;
constexpr UINT FindFlagEnabled = 0x00000002;
constexpr UINT FindFlagHitTest = 0x00000004;
constexpr UINT FindFlagPrune = 0x00000008;
constexpr UINT FindFlagTopFirst = 0x00000010;
constexpr UINT FindFlagSelfFirst = 0x80000000;

// Bits of a float control's alignment, and of the containers' child alignments.
constexpr UINT kAlignCenter = 0x1;
constexpr UINT kAlignRight = 0x2;
constexpr UINT kAlignVCenter = 0x4;
constexpr UINT kAlignBottom = 0x8;

// A search callback: the control itself (a hit), another control, or null (no hit).
typedef CControlUI*(CALLBACK* FindControlProc)(CControlUI* control, LPVOID data);

// The replaceable entry behind CControlUI::Invalidate.
typedef void (*InvalidateProc)(CControlUI* control);

// Float placement as fractions of the parent's size.
struct TPercentInfo {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

class CControlUI {
 public:
  CControlUI();
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;
  virtual ~CControlUI();

  // Every control lives in ControlMemory: markup may build a million of them.
  static void* operator new(size_t size);
  static void* operator new(size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block, size_t size) noexcept;

  // Identity.
  virtual CUIString GetName() const;
  virtual void SetName(LPCTSTR name);
  virtual LPCTSTR GetClass() const;
  virtual LPVOID GetInterface(LPCTSTR name);
  virtual UINT GetControlFlags() const;
  virtual bool Activate();
  virtual CPaintManagerUI* GetManager() const;
  virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true);
  virtual CControlUI* GetParent() const;

  // Text and behaviour switches.
  virtual CUIString GetText() const;
  virtual void SetText(LPCTSTR text);
  virtual bool IsResourceText() const;
  virtual void SetResourceText(bool resource);
  virtual bool IsDragEnabled() const;
  virtual void SetDragEnable(bool enable);
  virtual bool IsDropEnabled() const;
  virtual void SetDropEnable(bool enable);
  virtual bool IsRichEvent() const;
  virtual void SetRichEvent(bool enable);
  virtual void SetBkImage(LPCTSTR image);

  // Placement. Sizes are stored at 100 percent; the getters scale them.
  virtual RECT GetRelativePos() const;
  virtual RECT GetClientPos() const;
  virtual const RECT& GetPos() const;
  virtual RECT GetPaintPos() const;
  virtual void SetPos(RECT rc, bool bNeedInvalidate = true);
  virtual void Move(SIZE szOffset, bool bNeedInvalidate = true);
  virtual int GetWidth() const;
  virtual int GetHeight() const;
  virtual int GetX() const;
  virtual int GetY() const;
  virtual RECT GetPadding() const;
  virtual void SetPadding(RECT rcPadding);
  virtual SIZE GetFixedXY() const;
  virtual void SetFixedXY(SIZE szXY);
  virtual SIZE GetFixedSize() const;
  virtual int GetFixedWidth() const;
  virtual void SetFixedWidth(int cx);
  virtual int GetFixedHeight() const;
  virtual void SetFixedHeight(int cy);
  virtual int GetMinWidth() const;
  virtual void SetMinWidth(int cx);
  virtual int GetMaxWidth() const;
  virtual void SetMaxWidth(int cx);
  virtual int GetMinHeight() const;
  virtual void SetMinHeight(int cy);
  virtual int GetMaxHeight() const;
  virtual void SetMaxHeight(int cy);
  virtual TPercentInfo GetFloatPercent() const;
  virtual void SetFloatPercent(TPercentInfo piFloatPercent);
  virtual void SetFloatAlign(UINT uAlign);
  virtual UINT GetFloatAlign() const;

  // Tooltip, cursor, shortcut and user data.
  virtual CUIString GetToolTip() const;
  virtual void SetToolTip(LPCTSTR text);
  virtual void SetToolTipWidth(int width);
  virtual int GetToolTipWidth() const;
  virtual WORD GetCursor() const;
  virtual void SetCursor(WORD cursor);
  virtual TCHAR GetShortcut() const;
  virtual void SetShortcut(TCHAR ch);
  virtual bool IsContextMenuUsed() const;
  virtual void SetContextMenuUsed(bool menu_used);
  virtual const CUIString& GetUserData() const;
  virtual void SetUserData(LPCTSTR text);
  virtual UINT_PTR GetTag() const;
  virtual void SetTag(UINT_PTR tag);

  // State.
  virtual bool IsVisible() const;
  virtual void SetVisible(bool visible = true);
  virtual void SetInternVisible(bool visible = true);
  virtual bool IsEnabled() const;
  virtual void SetEnabled(bool enable = true);
  virtual bool IsMouseEnabled() const;
  virtual void SetMouseEnabled(bool enable = true);
  virtual bool IsKeyboardEnabled() const;
  virtual void SetKeyboardEnabled(bool enable = true);
  virtual bool IsFocused() const;
  virtual void SetFocus();
  virtual bool IsFloat() const;
  virtual void SetFloat(bool is_float = true);

  virtual CControlUI* FindControl(FindControlProc proc, LPVOID data, UINT flags);

  virtual void Init();
  virtual void DoInit();

  // False when the event source stopped the event before DoEvent.
  virtual bool Event(ControlEvent& event);
  virtual void DoEvent(ControlEvent& event);

  virtual void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue);

  virtual SIZE EstimateSize(SIZE szAvailable);

  // Painting. Paint and DoPaint answer false when the stop control was reached.
  virtual bool Paint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl);
  virtual bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl);
  virtual void PaintBkColor(HDC hDC);
  virtual void PaintBkImage(HDC hDC);
  virtual void PaintStatusImage(HDC hDC);
  virtual void PaintForeColor(HDC hDC);
  virtual void PaintForeImage(HDC hDC);
  virtual void PaintText(HDC hDC);
  virtual void PaintBorder(HDC hDC);
  virtual void DoPostPaint(HDC hDC, const RECT& rcPaint);

  static CControlUI* CreateControl();

  // Asks for a repaint of the visible part of the control, through the hookable entry.
  void Invalidate();
  // The framework's own invalidation, which the entry holds until it is hooked.
  static void InvalidateControl(CControlUI* control);
  // The process-wide entry (registered with the hooking calls); it holds an InvalidateProc.
  static PVOID* InvalidateEntry();

  void NeedUpdate();
  void NeedParentUpdate();
  bool IsUpdateNeeded() const { return m_bUpdateNeeded; }

  void ApplyAttributeList(LPCTSTR pstrList);

  void AddCustomAttribute(LPCTSTR pstrName, LPCTSTR pstrAttr);
  LPCTSTR GetCustomAttribute(LPCTSTR pstrName) const;
  void RemoveAllCustomAttribute();

  CUIString GetVirtualWnd() const;
  void SetVirtualWnd(LPCTSTR pstrValue);

  bool DrawImage(HDC hDC, LPCTSTR pStrImage, LPCTSTR pStrModify = nullptr);
  // Draws an image on `rcDest`, device pixels relative to the control's top-left corner, at every
  // DPI: it takes the place of any "dest" of the texts, whose other keys apply as usual. An empty
  // rectangle draws nothing and answers false.
  bool DrawImageOnPixels(HDC hDC, LPCTSTR pStrImage, const RECT& rcDest,
                         LPCTSTR pStrModify = nullptr);
  DWORD GetAdjustColor(DWORD dwColor) const;

  // Appearance.
  DWORD GetBkColor() const { return m_dwBackColor; }
  void SetBkColor(DWORD dwBackColor);
  DWORD GetBkColor2() const { return m_dwBackColor2; }
  void SetBkColor2(DWORD dwBackColor);
  DWORD GetBkColor3() const { return m_dwBackColor3; }
  void SetBkColor3(DWORD dwBackColor);
  DWORD GetForeColor() const { return m_dwForeColor; }
  void SetForeColor(DWORD dwForeColor);
  DWORD GetBorderColor() const { return m_dwBorderColor; }
  void SetBorderColor(DWORD dwBorderColor);
  DWORD GetFocusBorderColor() const { return m_dwFocusBorderColor; }
  void SetFocusBorderColor(DWORD dwBorderColor);
  const CUIString& GetGradient() const { return m_sGradient; }
  void SetGradient(LPCTSTR pStrImage);
  LPCTSTR GetBkImage() const { return m_sBkImage.GetData(); }
  LPCTSTR GetForeImage() const { return m_sForeImage.GetData(); }
  void SetForeImage(LPCTSTR pStrImage);
  bool IsColorHSL() const { return m_bColorHSL; }
  void SetColorHSL(bool bColorHSL);
  int GetBorderSize() const;
  void SetBorderSize(int nSize);
  RECT GetBorderRectSize() const;
  void SetBorderRectSize(int left, int top, int right, int bottom);
  void SetLeftBorderSize(int nSize);
  void SetTopBorderSize(int nSize);
  void SetRightBorderSize(int nSize);
  void SetBottomBorderSize(int nSize);
  int GetBorderStyle() const { return m_nBorderStyle; }
  void SetBorderStyle(int nStyle);
  SIZE GetBorderRound() const;
  void SetBorderRound(SIZE cxyRound);

 public:
  CUIEventSource OnInit;
  CUIEventSource OnDestroy;
  CUIEventSource OnSize;
  CUIEventSource OnEvent;
  CUIEventSource OnNotify;

 protected:
  // Scales a markup value by the paint manager's DPI scaler; unchanged without one.
  int Scaled(int value) const;
  RECT ScaledRect(const RECT& rc) const;

  CPaintManagerUI* m_pManager = nullptr;
  CControlUI* m_pParent = nullptr;
  CUIString m_sVirtualWnd;
  CUIString m_sName;
  bool m_bUpdateNeeded = true;
  bool m_bMenuUsed = false;
  RECT m_rcItem = {0, 0, 0, 0};
  RECT m_rcPadding = {0, 0, 0, 0};
  SIZE m_cXY = {0, 0};
  SIZE m_cxyFixed = {0, 0};
  SIZE m_cxyMin = {0, 0};
  SIZE m_cxyMax = {9999, 9999};
  bool m_bVisible = true;
  bool m_bInternVisible = true;
  bool m_bEnabled = true;
  bool m_bMouseEnabled = true;
  bool m_bKeyboardEnabled = true;
  bool m_bFocused = false;
  bool m_bFloat = false;
  TPercentInfo m_piFloatPercent;
  UINT m_uFloatAlign = 0;
  bool m_bSetPos = false;  // inside the size event
  bool m_bRichEvent = false;
  bool m_bDragEnabled = false;
  bool m_bDropEnabled = false;
  bool m_bResourceText = false;
  CUIString m_sText;
  CUIString m_sToolTip;
  TCHAR m_chShortcut = 0;
  CUIString m_sUserData;
  UINT_PTR m_pTag = 0;
  CUIString m_sGradient;
  DWORD m_dwBackColor = 0;
  DWORD m_dwBackColor2 = 0;
  DWORD m_dwBackColor3 = 0;
  DWORD m_dwForeColor = 0;
  CUIString m_sBkImage;
  CUIString m_sForeImage;
  DWORD m_dwBorderColor = 0;
  DWORD m_dwFocusBorderColor = 0;
  bool m_bColorHSL = false;
  int m_nBorderSize = 0;
  int m_nBorderStyle = PS_SOLID;
  int m_nTooltipWidth = 300;
  WORD m_wCursor = 0;
  SIZE m_cxyBorderRound = {0, 0};
  RECT m_rcPaint = {0, 0, 0, 0};
  RECT m_rcBorderSize = {0, 0, 0, 0};
  HINSTANCE m_hInstance = nullptr;
  // Attribute name -> owned CUIString value.
  CUIStringPtrMap m_mCustomAttrHash;
};

inline bool IsMouseEventType(int type) {
  return type > UIEVENT__MOUSEBEGIN && type < UIEVENT__MOUSEEND;
}

// The start of a DoEvent: a control that takes no mouse input hands a mouse event on to
// `target` (its parent, or its list owner), or without one to its Base class's handler. True
// when the event was handed on.
template <class Base, class Target>
bool PassOnMouseEvent(Base& control, Target* target, ControlEvent& event) {
  if (control.IsMouseEnabled() || !IsMouseEventType(event.Type)) return false;
  if (target != nullptr) {
    target->DoEvent(event);
  } else {
    control.Base::DoEvent(event);
  }
  return true;
}

}  // namespace uifw
