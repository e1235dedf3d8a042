// CTextUI: a word-wrapping label whose HTML-like links answer the mouse and send "link".
#pragma once

#include <windows.h>

#include "uiframework/control/label.h"

namespace uifw {

class CTextUI : public CLabelUI {
 public:
  // Links after this many are neither hit-tested nor counted.
  static constexpr int kMaxLinks = 8;

  CTextUI();
  ~CTextUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;
  void DoEvent(ControlEvent& event) override;
  SIZE EstimateSize(SIZE szAvailable) override;
  void PaintText(HDC hDC) override;

  static CControlUI* CreateControl();

  int GetLinkCount() const { return m_nLinks; }
  // The target text of link `index`; empty outside the recorded links.
  CUIString GetLinkContent(int index) const;
  int GetHoverLink() const { return m_nHoverLink; }

 private:
  // The recorded link under the point, or -1.
  int HitLink(POINT pt) const;

  int m_nLinks = 0;
  RECT m_rcLinks[kMaxLinks] = {};
  CUIString m_sLinks[kMaxLinks];
  int m_nHoverLink = -1;
};

}  // namespace uifw
