// CButtonUI: a label that follows the mouse and keyboard in state bits, paints per-state images,
// colours and fonts, and sends "click" when activated.
#include "uiframework/control/button.h"

#include <algorithm>

#include "uiframework/control/attribute_value.h"
#include "uiframework/core/image_attribute.h"
#include "uiframework/layout/tab_layout.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

// Mouse, focus and enabled state live as bits in m_uButtonState, and the paint methods pick an
// image, background, text colour and font from them. DoEvent maintains the mouse bits and asks for
// repaints, while the focused and disabled bits are read again from the control during painting. A
// press and release inside the item, or Space or Enter, leads to Activate, which notifies the
// manager and then switches the bound tab page. Attributes are just stored: a state image is split
// into cells by the paint that first needs them.
UINT WithFocusAndEnabledBits(const CControlUI& control, UINT state) {
  if (control.IsFocused()) {
    state |= ButtonStateFocused;
  } else {
    state &= ~ButtonStateFocused;
  }
  if (!control.IsEnabled()) {
    state |= ButtonStateDisabled;
  } else {
    state &= ~ButtonStateDisabled;
  }
  return state;
}

void DrawStateImage(CControlUI& control, HDC hDC, const CUIString* image, const CUIString& normal) {
  // A failed draw counts the same as an unset image, so a state image that cannot be loaded still
  // leaves the normal one visible.
  if (image != nullptr && !image->IsEmpty() && control.DrawImage(hDC, image->GetData())) return;
  if (!normal.IsEmpty()) control.DrawImage(hDC, normal.GetData());
}

void PaintTextBoxStateImage(CControlUI& control, HDC hDC, UINT& state, const CUIString& normal,
                            const CUIString& hot, const CUIString& focused,
                            const CUIString& disabled) {
  // The state is a reference, so the caller's stored bits are refreshed too. With 0x0C (hot and
  // disabled) and a control that is now enabled and focused, it becomes 0x09 and the focused image
  // is chosen over the hot one.
  state = WithFocusAndEnabledBits(control, state);
  const CUIString* image = nullptr;
  if ((state & ButtonStateDisabled) != 0) {
    image = &disabled;
  } else if ((state & ButtonStateFocused) != 0) {
    image = &focused;
  } else if ((state & ButtonStateHot) != 0) {
    image = &hot;
  }
  DrawStateImage(control, hDC, image, normal);
}

// DT_VCENTER takes effect only together with DT_SINGLELINE, so dropping the latter would also lose
// the vertical centring.
CButtonUI::CButtonUI() { m_uTextStyle = DT_CENTER | DT_VCENTER | DT_SINGLELINE; }

CButtonUI::~CButtonUI() = default;

CControlUI* CButtonUI::CreateControl() { return new CButtonUI(); }

LPCTSTR CButtonUI::GetClass() const { return L"ButtonUI"; }

// The result is an untyped pointer, so a caller must cast it to the class that belongs to the
// name, as SelectBoundTab does with "TabLayout". Names not matched here are passed down to the
// label.
LPVOID CButtonUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"Button") == 0) return this;
  return CLabelUI::GetInterface(name);
}

UINT CButtonUI::GetControlFlags() const {
  // The two flags are independent: a button without keyboard support leaves the tab order but can
  // still receive cursor events while it is enabled.
  return (IsKeyboardEnabled() ? ControlFlagTabStop : 0) | (IsEnabled() ? ControlFlagSetCursor : 0);
}

// When the base class refuses, nothing is sent and false is returned. Without a manager the result
// is still true, although there is nobody to notify.
bool CButtonUI::Activate() {
  if (!CControlUI::Activate()) return false;
  if (m_pManager != nullptr) {
    m_pManager->SendNotify(this, L"click");
    // The -1 asks for the bound index. The call comes after "click", and it does nothing for a
    // button that was never given a bound index.
    SelectBoundTab(-1);
  }
  return true;
}

void CButtonUI::SelectBoundTab(int index) {
  // With no index on either side there is no page to select, so the lookup by name is skipped. An
  // explicit index works even when m_iBindTabIndex is still -1.
  if (m_iBindTabIndex < 0 && index < 0) return;
  if (m_pManager == nullptr) return;
  CControlUI* control = m_pManager->FindControl(m_sBindTabLayoutName.GetData());
  if (control == nullptr) return;
  // The named control may be of another kind; asking for the interface by name is what makes the
  // static_cast valid, and a null answer ends the call.
  auto* tab = static_cast<CTabLayoutUI*>(control->GetInterface(L"TabLayout"));
  if (tab == nullptr) return;
  tab->SelectItem(index >= 0 ? index : m_iBindTabIndex);
}

void CButtonUI::SetBindTabIndex(int index) {
  // Negative values are ignored, so -1 keeps its meaning of "not bound" and a binding once made
  // cannot be removed through this setter.
  if (index >= 0) m_iBindTabIndex = index;
}

void CButtonUI::SetBindTabLayoutName(LPCTSTR pstrName) {
  if (pstrName != nullptr) m_sBindTabLayoutName = pstrName;
}

void CButtonUI::SetEnabled(bool enable) {
  CControlUI::SetEnabled(enable);
  // The whole state is replaced, not just the disabled bit. A button disabled in the middle of a
  // press loses its captured bit, so the later release does not activate it.
  m_uButtonState = enable ? 0 : ButtonStateDisabled;
}

void CButtonUI::DoEvent(ControlEvent& event) {
  // A true result ends the handling before any state bit is touched.
  if (PassOnMouseEvent<CLabelUI>(*this, m_pParent, event)) return;
  // PtInRect leaves out the right and bottom edges, so neighbouring items that share an edge do
  // not both count as hit.
  const bool inside = ::PtInRect(&m_rcItem, event.ptMouse) != FALSE;
  switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
      Invalidate();
      break;
    case UIEVENT_KEYDOWN:
      // Other keys, and these two while keyboard support is off, go on to the label.
      if (IsKeyboardEnabled() && (event.chKey == VK_SPACE || event.chKey == VK_RETURN)) {
        Activate();
        return;
      }
      break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      if (inside && IsEnabled()) {
        // Captured records that the press began on this button, and pushed records that it should
        // look pressed now. They are separate because dragging out clears pushed but must not
        // forget the press.
        m_uButtonState |= ButtonStatePushed | ButtonStateCaptured;
        Invalidate();
        if (m_bRichEvent && m_pManager != nullptr) m_pManager->SendNotify(this, L"buttondown");
      }
      return;
    case UIEVENT_MOUSEMOVE:
      // Only a press that started here follows the mouse: leaving the item releases the look and
      // coming back restores it. Moves without a press change nothing.
      if ((m_uButtonState & ButtonStateCaptured) != 0) {
        if (inside) {
          m_uButtonState |= ButtonStatePushed;
        } else {
          m_uButtonState &= ~ButtonStatePushed;
        }
        Invalidate();
      }
      return;
    case UIEVENT_BUTTONUP:
      if ((m_uButtonState & ButtonStateCaptured) != 0) {
        // Both bits are cleared before Activate runs, so the button is already in its released
        // state when "click" is sent. A release outside the item cancels the press without a
        // click.
        m_uButtonState &= ~(ButtonStatePushed | ButtonStateCaptured);
        Invalidate();
        if (inside) Activate();
      }
      return;
    case UIEVENT_CONTEXTMENU:
      if (IsContextMenuUsed() && m_pManager != nullptr) {
        m_pManager->SendNotify(this, L"menu", event.wParam, event.lParam);
      }
      return;
    case UIEVENT_MOUSEENTER:
      if (IsEnabled()) {
        // Unlike the press and move cases, this one breaks out of the switch, so the label sees
        // the enter event as well.
        m_uButtonState |= ButtonStateHot;
        Invalidate();
        if (m_bRichEvent && m_pManager != nullptr) m_pManager->SendNotify(this, L"mouseenter");
      }
      break;
    case UIEVENT_MOUSELEAVE:
      if (IsEnabled()) {
        m_uButtonState &= ~ButtonStateHot;
        Invalidate();
        if (m_bRichEvent && m_pManager != nullptr) m_pManager->SendNotify(this, L"mouseleave");
      }
      break;
    case UIEVENT_SETCURSOR:
      // Returning here keeps the label from handling the event and replacing the hand cursor.
      if (m_iHandCursor == 1) {
        ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));
        return;
      }
      break;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

void CButtonUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  // A null value is read as empty text, which gives 0 for the numeric attributes and clears the
  // image ones.
  if (pstrValue == nullptr) pstrValue = L"";
  auto is = [pstrName](LPCTSTR name) { return CompareNoCaseAscii(pstrName, name) == 0; };
  if (is(L"normalimage")) {
    SetNormalImage(pstrValue);
  } else if (is(L"hotimage")) {
    SetHotImage(pstrValue);
  } else if (is(L"pushedimage")) {
    SetPushedImage(pstrValue);
  } else if (is(L"focusedimage")) {
    SetFocusedImage(pstrValue);
  } else if (is(L"disabledimage")) {
    SetDisabledImage(pstrValue);
  } else if (is(L"hotforeimage")) {
    SetHotForeImage(pstrValue);
  } else if (is(L"stateimage")) {
    SetStateImage(pstrValue);
  } else if (is(L"statecount")) {
    SetStateCount(ParseIntValue(pstrValue));
  } else if (is(L"bindtabindex")) {
    SetBindTabIndex(ParseIntValue(pstrValue));
  } else if (is(L"bindtablayoutname")) {
    SetBindTabLayoutName(pstrValue);
  } else if (is(L"hotbkcolor")) {
    SetHotBkColor(CDrawEngine::ParseColor(pstrValue));
  } else if (is(L"pushedbkcolor")) {
    SetPushedBkColor(CDrawEngine::ParseColor(pstrValue));
  } else if (is(L"disabledbkcolor")) {
    SetDisabledBkColor(CDrawEngine::ParseColor(pstrValue));
  } else if (is(L"hottextcolor")) {
    SetHotTextColor(CDrawEngine::ParseColor(pstrValue));
  } else if (is(L"pushedtextcolor")) {
    SetPushedTextColor(CDrawEngine::ParseColor(pstrValue));
  } else if (is(L"focusedtextcolor")) {
    SetFocusedTextColor(CDrawEngine::ParseColor(pstrValue));
  } else if (is(L"hotfont")) {
    SetHotFont(ParseIntValue(pstrValue));
  } else if (is(L"pushedfont")) {
    SetPushedFont(ParseIntValue(pstrValue));
  } else if (is(L"focuedfont")) {  // the markup spells it so
    SetFocusedFont(ParseIntValue(pstrValue));
  } else {
    // Names recognised above stop at the button; only the remaining ones reach the label.
    CLabelUI::SetAttribute(pstrName, pstrValue);
  }
}

LPCTSTR CButtonUI::GetNormalImage() { return m_sNormalImage.GetData(); }
void CButtonUI::SetNormalImage(LPCTSTR pStrImage) { StoreImage(m_sNormalImage, pStrImage); }
LPCTSTR CButtonUI::GetHotImage() { return m_sHotImage.GetData(); }
void CButtonUI::SetHotImage(LPCTSTR pStrImage) { StoreImage(m_sHotImage, pStrImage); }
LPCTSTR CButtonUI::GetPushedImage() { return m_sPushedImage.GetData(); }
void CButtonUI::SetPushedImage(LPCTSTR pStrImage) { StoreImage(m_sPushedImage, pStrImage); }
LPCTSTR CButtonUI::GetFocusedImage() { return m_sFocusedImage.GetData(); }
void CButtonUI::SetFocusedImage(LPCTSTR pStrImage) { StoreImage(m_sFocusedImage, pStrImage); }
LPCTSTR CButtonUI::GetDisabledImage() { return m_sDisabledImage.GetData(); }
void CButtonUI::SetDisabledImage(LPCTSTR pStrImage) { StoreImage(m_sDisabledImage, pStrImage); }
LPCTSTR CButtonUI::GetHotForeImage() { return m_sHotForeImage.GetData(); }
void CButtonUI::SetHotForeImage(LPCTSTR pStrImage) { StoreImage(m_sHotForeImage, pStrImage); }
LPCTSTR CButtonUI::GetStateImage() { return m_sStateImage.GetData(); }

void CButtonUI::SetStateImage(LPCTSTR pStrImage) {
  // Emptying the normal image makes the next paint cut the cells again.
  m_sNormalImage.Empty();
  StoreImage(m_sStateImage, pStrImage);
}

// The count and the state image may be set in either order, because neither setter cuts anything:
// PaintStatusImage waits until both are present.
void CButtonUI::SetStateCount(int nCount) {
  m_nStateCount = nCount;
  Invalidate();
}

void CButtonUI::SetHotBkColor(DWORD dwColor) {
  m_dwHotBkColor = dwColor;
  Invalidate();
}

void CButtonUI::SetPushedBkColor(DWORD dwColor) {
  m_dwPushedBkColor = dwColor;
  Invalidate();
}

void CButtonUI::SetDisabledBkColor(DWORD dwColor) {
  m_dwDisabledBkColor = dwColor;
  Invalidate();
}

void CButtonUI::SetHotFont(int index) {
  m_iHotFont = index;
  Invalidate();
}

void CButtonUI::SetPushedFont(int index) {
  m_iPushedFont = index;
  Invalidate();
}

void CButtonUI::SetFocusedFont(int index) {
  m_iFocusedFont = index;
  Invalidate();
}

bool CButtonUI::CutStateCells(CPaintManagerUI* manager, const CUIString& state_image, int count,
                              CUIString cells[kMaxStateCells]) {
  if (manager == nullptr || count <= 0) return false;
  // Parsed at markup scale: the cell texts are parsed again, and scaled, when they are drawn.
  ImageDrawSpec spec;
  spec.ParseImageSpec(state_image.GetData(), nullptr, nullptr);
  // An empty resource type is passed as null, not as an empty string.
  const ImageEntry* image = manager->GetOrAddImage(
      spec.sImageName.GetData(), spec.sResType.IsEmpty() ? nullptr : spec.sResType.GetData(),
      spec.dwMask, spec.bHSL);
  if (image == nullptr || image->nX <= 0 || image->nY <= 0) return false;
  // Integer division drops a remainder: an image 103 wide with 4 cells gives cells of 25, and the
  // last 3 columns are unused. The width is divided by the full count even when it exceeds
  // kMaxStateCells, so the first four cells still line up.
  const int width = image->nX / count;
  const RECT& dest = spec.rcDest;
  for (int i = 0; i < std::min(count, kMaxStateCells); ++i) {
    // Each cell takes the full image height and keeps the destination of the original text. For an
    // image 400 by 30 with 4 cells, cell 1 gets source='100,0,200,30'.
    cells[i].Format(L"res='%ls' restype='%ls' dest='%d,%d,%d,%d' source='%d,%d,%d,%d'",
                    spec.sImageName.GetData(), spec.sResType.GetData(), dest.left, dest.top,
                    dest.right, dest.bottom, width * i, 0, width * (i + 1), image->nY);
  }
  return true;
}

void CButtonUI::StoreImage(CUIString& field, LPCTSTR image) {
  field = image;
  Invalidate();
}

void CButtonUI::RefreshFocusAndEnabledBits() {
  m_uButtonState = WithFocusAndEnabledBits(*this, m_uButtonState);
}

void CButtonUI::PaintBkColor(HDC hDC) {
  DWORD color = 0;
  if ((m_uButtonState & ButtonStateDisabled) != 0) {
    // The strongest state decides alone. A pushed button with no pushed colour gets the base
    // background, even if it is also hot and has a hot colour.
    color = m_dwDisabledBkColor;
  } else if ((m_uButtonState & ButtonStatePushed) != 0) {
    color = m_dwPushedBkColor;
  } else if ((m_uButtonState & ButtonStateHot) != 0) {
    color = m_dwHotBkColor;
  }
  if (color != 0) {
    CDrawEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(color));
    return;
  }
  CControlUI::PaintBkColor(hDC);
}

void CButtonUI::PaintStatusImage(HDC hDC) {
  // The empty normal image is the sign that cells are still to be cut. A failed cut leaves it
  // empty, so the next paint tries again, while a normal image set after the state image prevents
  // the cut.
  if (!m_sStateImage.IsEmpty() && m_nStateCount > 0 && m_sNormalImage.IsEmpty()) {
    CUIString cells[kMaxStateCells];
    if (CutStateCells(m_pManager, m_sStateImage, m_nStateCount, cells)) {
      m_sNormalImage = cells[0];
      // Fewer cells are shared out: two give normal and hot, with hot also used for pushed. A
      // third replaces the pushed image and a fourth supplies the disabled one.
      if (m_nStateCount >= 2) m_sHotImage = m_sPushedImage = cells[1];
      if (m_nStateCount >= 3) m_sPushedImage = cells[2];
      if (m_nStateCount >= 4) m_sDisabledImage = cells[3];
    }
  }

  RefreshFocusAndEnabledBits();
  if (m_pManager != nullptr && m_pManager->GetPaintWindow() != nullptr &&
      !::IsWindowEnabled(m_pManager->GetPaintWindow())) {
    m_uButtonState &= ButtonStateDisabled;
  }

  const CUIString* image = nullptr;
  if ((m_uButtonState & ButtonStateDisabled) != 0) {
    image = &m_sDisabledImage;
  } else if ((m_uButtonState & ButtonStatePushed) != 0) {
    image = &m_sPushedImage;
  } else if ((m_uButtonState & ButtonStateHot) != 0) {
    image = &m_sHotImage;
  } else if ((m_uButtonState & ButtonStateFocused) != 0) {
    image = &m_sFocusedImage;
  }
  DrawStateImage(*this, hDC, image, m_sNormalImage);
}

void CButtonUI::PaintForeImage(HDC hDC) {
  const CUIString* image = nullptr;
  // Disabled and focused have no foreground image of their own. A pushed button with an empty
  // pushed image falls back to m_sForeImage, not to the hot image.
  if ((m_uButtonState & ButtonStatePushed) != 0) {
    image = &m_sPushedForeImage;
  } else if ((m_uButtonState & ButtonStateHot) != 0) {
    image = &m_sHotForeImage;
  }
  DrawStateImage(*this, hDC, image, m_sForeImage);
}

void CButtonUI::PaintText(HDC hDC) {
  RefreshFocusAndEnabledBits();
  TakeDefaultTextColors();
  const CUIString text = GetText();
  if (text.IsEmpty()) return;

  DWORD color = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
  int font = m_iFont;
  // Here an unset colour lets the next state try, unlike in PaintBkColor: a button that is pushed
  // and hot with just a hot colour set uses the hot colour.
  if ((m_uButtonState & ButtonStatePushed) != 0 && m_dwPushedTextColor != 0) {
    color = m_dwPushedTextColor;
  } else if ((m_uButtonState & ButtonStateHot) != 0 && m_dwHotTextColor != 0) {
    color = m_dwHotTextColor;
  } else if ((m_uButtonState & ButtonStateFocused) != 0 && m_dwFocusedTextColor != 0) {
    color = m_dwFocusedTextColor;
  }
  // The font is chosen separately from the colour, so the two may come from different states.
  // Unset is -1 here, which leaves 0 usable as a font id.
  if ((m_uButtonState & ButtonStatePushed) != 0 && m_iPushedFont != -1) {
    font = m_iPushedFont;
  } else if ((m_uButtonState & ButtonStateHot) != 0 && m_iHotFont != -1) {
    font = m_iHotFont;
  } else if ((m_uButtonState & ButtonStateFocused) != 0 && m_iFocusedFont != -1) {
    font = m_iFocusedFont;
  }
  DrawLabelText(hDC, text, color, font);
}

}  // namespace uifw
