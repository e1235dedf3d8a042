// CNativeTextBoxUI: what the edit and hot-key boxes share besides their native window: a white
// box one text line high with padded text, an image for each state, and the window closed with
// the focus when the box is hidden.
#pragma once

#include <windows.h>

#include "uiframework/control/button.h"
#include "uiframework/control/native_host_label.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/utils/ui_string.h"

namespace uifw {

template <class Window>
class CNativeTextBoxUI : public CNativeHostLabelUI<Window> {
 public:
  CNativeTextBoxUI() {
    this->SetTextPadding(RECT{4, 3, 4, 3});
    this->SetBkColor(0xFFFFFFFF);
  }

  UINT GetControlFlags() const override {
    return this->IsEnabled() ? ControlFlagTabStop | ControlFlagSetCursor : 0;
  }

  void SetVisible(bool visible = true) override {
    CControlUI::SetVisible(visible);
    CloseWindowIfHidden();
  }

  void SetInternVisible(bool /*visible*/ = true) override {
    // The container's visibility is not recorded, so the box keeps its window while the
    // container is hidden.
    CloseWindowIfHidden();
  }

  void SetEnabled(bool enable = true) override {
    CControlUI::SetEnabled(enable);
    if (!this->IsEnabled()) m_uButtonState = 0;
  }

  // One line of the box's font and 6 pixels, unless a height is fixed.
  SIZE EstimateSize(SIZE szAvailable) override {
    if (this->m_cxyFixed.cy != 0 || this->m_pManager == nullptr) {
      return CControlUI::EstimateSize(szAvailable);
    }
    return SIZE{this->m_cxyFixed.cx, this->m_pManager->GetFontInfo(this->m_iFont)->tm.tmHeight + 6};
  }

  void PaintStatusImage(HDC hDC) override {
    PaintTextBoxStateImage(*this, hDC, m_uButtonState, m_sNormalImage, m_sHotImage, m_sFocusedImage,
                           m_sDisabledImage);
  }

  void SetNormalImage(LPCTSTR image) { SetStateImage(&m_sNormalImage, image); }
  LPCTSTR GetNormalImage() const { return m_sNormalImage.GetData(); }
  void SetHotImage(LPCTSTR image) { SetStateImage(&m_sHotImage, image); }
  LPCTSTR GetHotImage() const { return m_sHotImage.GetData(); }
  void SetFocusedImage(LPCTSTR image) { SetStateImage(&m_sFocusedImage, image); }
  LPCTSTR GetFocusedImage() const { return m_sFocusedImage.GetData(); }
  void SetDisabledImage(LPCTSTR image) { SetStateImage(&m_sDisabledImage, image); }
  LPCTSTR GetDisabledImage() const { return m_sDisabledImage.GetData(); }

  // The state bits: focused, disabled and hot.
  UINT GetButtonState() const { return m_uButtonState; }

 protected:
  UINT m_uButtonState = 0;

 private:
  void SetStateImage(CUIString* slot, LPCTSTR image) {
    *slot = image;
    this->Invalidate();
  }

  void CloseWindowIfHidden() {
    if (!this->IsVisible() && this->m_pWindow != nullptr && this->m_pManager != nullptr) {
      this->m_pManager->SetFocus(nullptr);
    }
  }

  CUIString m_sNormalImage;
  CUIString m_sHotImage;
  CUIString m_sFocusedImage;
  CUIString m_sDisabledImage;
};

}  // namespace uifw
