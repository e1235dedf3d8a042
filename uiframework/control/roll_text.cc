// CRollTextUI: a label that can scroll its text through itself like a marquee.
#include "uiframework/control/roll_text.h"

#include <new>

#include "uiframework/control/saturate.h"
#include "uiframework/render/clip_region.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

bool IsVertical(int direction) { return direction == ROLLTEXT_UP || direction == ROLLTEXT_DOWN; }

}  // namespace

CRollTextUI::CRollTextUI() = default;

CRollTextUI::~CRollTextUI() {
  if (m_pManager != nullptr) {
    m_pManager->KillTimer(this, kRollEndTimerId);
    m_pManager->KillTimer(this, kRollTimerId);
  }
}

CControlUI* CRollTextUI::CreateControl() { return new (std::nothrow) CRollTextUI(); }

LPCTSTR CRollTextUI::GetClass() const { return L"RollTextUI"; }

LPVOID CRollTextUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"RollText") == 0) return this;
  return CLabelUI::GetInterface(name);
}

void CRollTextUI::SetText(LPCTSTR text) {
  CLabelUI::SetText(text);
  // Zero marks the text as unmeasured, so the next rolling paint measures it again; the scroll
  // position is kept.
  m_nText_W_H = 0;
}

void CRollTextUI::Reposition(RECT rc) {
  CControlUI::SetPos(rc, true);
  // A new width can change where the text wraps, and with it the height used for vertical rolling.
  m_nText_W_H = 0;
}

void CRollTextUI::BeginRoll(int direction, UINT step_interval, UINT time_limit) {
  // Ending the previous roll first kills both timers, so an old time limit cannot cut into a new
  // roll that has none.
  EndRoll();
  m_nRollDirection = direction;
  m_bUseRoll = true;
  m_nScrollPos = 0;
  // The size is a width or a height depending on the direction, so a value from an earlier roll
  // cannot be reused.
  m_nText_W_H = 0;
  if (m_pManager == nullptr) return;
  m_pManager->SetTimer(this, kRollTimerId, step_interval);
  if (time_limit > 0) m_pManager->SetTimer(this, kRollEndTimerId, time_limit);
  Invalidate();
}

void CRollTextUI::EndRoll() {
  if (m_pManager != nullptr) {
    m_pManager->KillTimer(this, kRollEndTimerId);
    m_pManager->KillTimer(this, kRollTimerId);
  }
  if (!m_bUseRoll) return;
  m_bUseRoll = false;
  Invalidate();
}

void CRollTextUI::DoEvent(ControlEvent& event) {
  if (event.Type == UIEVENT_TIMER && event.wParam == kRollEndTimerId) {
    if (m_pManager != nullptr) {
      // Killed before the notification, so the limit is reported once for each BeginRoll. The
      // rolling timer is left running here.
      m_pManager->KillTimer(this, kRollEndTimerId);
      m_pManager->SendNotify(this, L"textrollend");
    }
  } else if (event.Type == UIEVENT_TIMER && event.wParam == kRollTimerId) {
    // The position stands still until a paint has measured the text, so the roll begins from 0;
    // the repaint requested below does that measuring.
    if (m_nText_W_H > 0) m_nScrollPos += m_nStep;
    Invalidate();
    return;
  }
  CLabelUI::DoEvent(event);
}

void CRollTextUI::PaintText(HDC hDC) {
  if (!m_bUseRoll) {
    CLabelUI::PaintText(hDC);
    return;
  }
  TakeDefaultTextColors();
  const DWORD color = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
  const CUIString text = GetText();
  if (text.IsEmpty()) return;

  const RECT padding = GetTextPadding();
  RECT rc = DeflatedRect(m_rcItem, padding);
  const bool vertical = IsVertical(m_nRollDirection);
  const bool measured = m_nText_W_H > 0;
  if (measured) {
    const int length = vertical ? rc.bottom - rc.top : rc.right - rc.left;
    // Past the end of its travel the text starts again.
    if (static_cast<long long>(length) + m_nText_W_H < m_nScrollPos) m_nScrollPos = 0;
    switch (m_nRollDirection) {
      case ROLLTEXT_LEFT:
        // With a 100-pixel area and 40-pixel text, position 0 puts the text just past the right
        // edge, 100 puts it at the left edge and 140 just beyond it; above 140 the check above
        // restarts at 0.
        rc.left += length - m_nScrollPos;
        break;
      case ROLLTEXT_RIGHT:
        rc.left += m_nScrollPos - length;
        break;
      case ROLLTEXT_UP:
        rc.top += length - m_nScrollPos;
        break;
      default:
        rc.top += m_nScrollPos - length;
        break;
    }
    if (vertical) {
      rc.bottom = rc.top + m_nText_W_H;
    } else {
      rc.right = rc.left + m_nText_W_H;
    }
  }

  UINT style = DT_EDITCONTROL | DT_WORDBREAK;
  if (!measured) {
    // The first pass measures the text in room long enough for it, and draws nothing.
    style |= DT_CALCRECT;
    if (vertical) {
      // Only the rolling axis is extended: vertical text still wraps at the box width, while
      // horizontal text gets room to stay on one line.
      rc.bottom += 10000;
    } else {
      rc.right += 10000;
    }
  }
  if (m_bShowHtml) {
    int links = 0;
    CDrawEngine::DrawHtmlText(hDC, m_pManager, rc, text.GetData(), color, nullptr, nullptr, links,
                              m_iFont, style);
  } else {
    CClipRegion clip;
    // The rolled rectangle can reach outside the control, so plain text is clipped to the item
    // rectangle.
    CClipRegion::GenerateClip(hDC, m_rcItem, clip);
    CDrawEngine::DrawText(hDC, m_pManager, rc, text.GetData(), color, m_iFont, style);
  }
  // DT_CALCRECT has resized the rectangle to the text, so its extent is the size the next paint
  // rolls by. If that is 0, the next paint measures again.
  if (!measured) m_nText_W_H = vertical ? rc.bottom - rc.top : rc.right - rc.left;
}

}  // namespace uifw
