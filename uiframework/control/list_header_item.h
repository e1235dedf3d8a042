// CListHeaderItemUI: one column caption of a list header, clickable and resizable by dragging
// its separator.
#pragma once

#include <windows.h>

#include "uiframework/control/container.h"

namespace uifw {

class CPaintManagerUI;

// What every kind of column header shares: where its separator lies, the width a separator drag
// leaves, and the painting of its state images, separator image and caption.

// The separator strip of an item: at the right edge for a width of 0 or more, else at the left.
RECT HeaderThumbRect(const RECT& item, int sep_width);
// The strip widened by 4 pixels toward the caption: where a press starts a drag.
RECT HeaderDragRect(const RECT& item, int sep_width);
// The item's width without its right padding after its separator moved by dx.
long long HeaderDraggedWidth(const RECT& item, int sep_width, long long dx, int right_padding);
// What the events of a header item read and change.
struct HeaderItemEventState {
  UINT& state;
  POINT& last_mouse;
  LONG& fixed_width;  // in markup units
  int sep_width;
  bool draggable;
};
// The events of a header item: a press on the widened separator strip starts a drag of a
// draggable item, one elsewhere pushes the item and sends `click`; a drag sets the fixed width,
// not below the minimum; the release ends either; the cursor over the strip is the resize arrow;
// entering and leaving make it hot and not. False leaves the event to the container's handler.
bool DoHeaderItemEvent(CControlUI& item, ControlEvent& event, const HeaderItemEventState& s,
                       LPCTSTR click);
// The pushed, hot or focused image by `state` (the normal one under an empty state image), else
// the normal image; then the separator image on the thumb's pixels.
void PaintHeaderImages(CControlUI& item, HDC hDC, UINT state, const CUIString& normal,
                       const CUIString& hot, const CUIString& pushed, const CUIString& focused,
                       const CUIString& separator, const RECT& thumb);
// A caption, as HTML-like text or plain; nothing for an empty text.
void PaintHeaderCaption(HDC hDC, CPaintManagerUI* manager, RECT rc, const CUIString& text,
                        DWORD color, int font, UINT style, bool html);

class CListHeaderItemUI : public CContainerUI {
 public:
  // Bits of the item's state.
  static constexpr UINT kStateFocused = 0x01;
  static constexpr UINT kStateHot = 0x08;
  static constexpr UINT kStatePushed = 0x10;
  static constexpr UINT kStateCaptured = 0x40;

  CListHeaderItemUI();
  ~CListHeaderItemUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;
  void SetEnabled(bool enable = true) override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  SIZE EstimateSize(SIZE szAvailable) override;
  void PaintText(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;

  static CControlUI* CreateControl();

  // The separator strip of the item's position.
  RECT GetThumbRect() const;

  bool IsDragable() const { return m_bDragable; }
  void SetDragable(bool bDragable);
  int GetSepWidth() const { return m_iSepWidth; }
  void SetSepWidth(int iWidth) { m_iSepWidth = iWidth; }
  UINT GetTextStyle() const { return m_uTextStyle; }
  DWORD GetTextColor() const { return m_dwTextColor; }
  void SetTextColor(DWORD dwTextColor) { m_dwTextColor = dwTextColor; }
  int GetFont() const { return m_iFont; }
  void SetFont(int index) { m_iFont = index; }
  RECT GetTextPadding() const { return m_rcTextPadding; }
  void SetTextPadding(RECT rc);
  bool IsShowHtml() const { return m_bShowHtml; }
  void SetShowHtml(bool bShowHtml);
  int GetScale() const { return m_iScale; }
  void SetScale(int nScale) { m_iScale = nScale; }
  UINT GetButtonState() const { return m_uButtonState; }

 protected:
  void SetImage(CUIString& image, LPCTSTR pStrImage);

  POINT m_ptLastMouse = {0, 0};
  bool m_bDragable = true;
  UINT m_uButtonState = 0;
  int m_iSepWidth = 4;
  DWORD m_dwTextColor = 0;
  int m_iFont = -1;
  UINT m_uTextStyle = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  bool m_bShowHtml = false;
  RECT m_rcTextPadding = {2, 0, 2, 0};
  CUIString m_sNormalImage;
  CUIString m_sHotImage;
  CUIString m_sPushedImage;
  CUIString m_sFocusedImage;
  CUIString m_sSepImage;
  int m_iScale = 0;
};

}  // namespace uifw
