// CIPAddressExUI: an IP-address box that keeps and paints the four octets itself and edits them
// by clicks, keys and the wheel, without a native window.
#include "uiframework/control/ip_address_ex.h"

#include <algorithm>
#include <cwchar>
#include <new>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/saturate.h"
#include "uiframework/render/color_ref.h"
#include "uiframework/utils/scoped_select_object.h"

namespace uifw {

namespace {

// Keeps an IPv4 address as four numbers and turns clicks, keys and wheel turns into changes of the
// one active octet. DoEvent picks the section or hands a key to HandleKey; digits gather in
// m_sTypedDigits, and CommitSection writes their value into the octet after each one. Every change
// of an octet is followed by RefreshText, which rebuilds the edit's text, while PaintText draws
// from the octets themselves. Section 0 means that nothing is being edited: ActiveOctet then
// returns null, and commits and steps leave the octets alone.
constexpr int kSections = 4;
constexpr int kMaxOctet = 255;
// Only this many typed digits are read.
constexpr int kMaxReadDigits = 259;
// The highlight of the octet being edited, and its text.
constexpr COLORREF kActiveBackground = RGB(0x33, 0x99, 0xFF);
constexpr COLORREF kActiveText = RGB(0xFF, 0xFF, 0xFF);

// The digit a main-keyboard or keypad key stands for, or 0.
TCHAR DigitOfKey(WORD key) {
  // The virtual-key codes of the main digit keys equal their character codes; the keypad's have
  // their own run, so VK_NUMPAD5 is moved down to '5'.
  if (key >= L'0' && key <= L'9') return static_cast<TCHAR>(key);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return static_cast<TCHAR>(L'0' + (key - VK_NUMPAD0));
  return 0;
}

}  // namespace

CIPAddressExUI::CIPAddressExUI() {
  SetReadOnly(true);
  RefreshText();
}

CControlUI* CIPAddressExUI::CreateControl() { return new (std::nothrow) CIPAddressExUI(); }

LPCTSTR CIPAddressExUI::GetClass() const { return L"IPAddressExUI"; }

LPVOID CIPAddressExUI::GetInterface(LPCTSTR name) {
  if (name != nullptr && std::wcscmp(name, L"IPAddress") == 0) return this;
  return CEditUI::GetInterface(name);
}

int* CIPAddressExUI::ActiveOctet() {
  // Sections count from 1 and the array from 0, so section 4 is the last element.
  if (m_nActiveSection < 1 || m_nActiveSection > kSections) return nullptr;
  return &m_nOctets[m_nActiveSection - 1];
}

void CIPAddressExUI::RefreshText() {
  CUIString text;
  text.Format(L"%d.%d.%d.%d", m_nOctets[0], m_nOctets[1], m_nOctets[2], m_nOctets[3]);
  CEditUI::SetText(text.GetData());
}

void CIPAddressExUI::CommitSection() {
  const CUIString digits = m_sTypedDigits.Left(kMaxReadDigits);
  // Out-of-range input is limited, not refused: typing 3, 0, 0 makes the octet 3, then 30, then
  // 255.
  const int value = std::clamp(ParseIntValue(digits.GetData()), 0, kMaxOctet);
  if (int* octet = ActiveOctet()) *octet = value;
  RefreshText();
}

void CIPAddressExUI::TypeDigit(WORD key) {
  const TCHAR digit = DigitOfKey(key);
  if (digit == 0) return;
  m_chLastDigit = digit;
  m_sTypedDigits += digit;
  CommitSection();
  // Typing 1, 9, 2 fills an octet and moves on with an empty buffer, so the next digit starts a
  // new number. The last section has no successor and stays active.
  if (m_sTypedDigits.GetLength() == 3 && m_nActiveSection < kSections) {
    ++m_nActiveSection;
    m_sTypedDigits.Empty();
  }
}

void CIPAddressExUI::StepUp() {
  int* octet = ActiveOctet();
  // Stops at 255 and doesn't carry into the neighbouring octet; StepDown stops at 0 likewise.
  if (octet != nullptr && *octet < kMaxOctet) ++*octet;
  RefreshText();
}

void CIPAddressExUI::StepDown() {
  int* octet = ActiveOctet();
  if (octet != nullptr && *octet > 0) --*octet;
  RefreshText();
}

void CIPAddressExUI::SelectSectionAt(int x) {
  // Widened before subtracting, so extreme coordinates can't overflow. In a box 200 wide a quarter
  // is 50: offsets up to 50 pick section 1, 51 to 100 section 2, 101 to 150 section 3, and the
  // rest section 4, which also gets the pixels lost in the division.
  const long long quarter = (static_cast<long long>(m_rcItem.right) - m_rcItem.left) / kSections;
  const long long offset = static_cast<long long>(x) - m_rcItem.left;
  if (offset <= quarter) {
    m_nActiveSection = 1;
  } else if (offset <= 2 * quarter) {
    m_nActiveSection = 2;
  } else if (offset > 3 * quarter) {
    m_nActiveSection = 4;
  } else {
    m_nActiveSection = 3;
  }
}

void CIPAddressExUI::MoveSection(int step) {
  // Must run before the section changes, because CommitSection writes into whichever section is
  // active. The buffer is emptied so that old digits don't lead the next octet's number.
  if (!m_sTypedDigits.IsEmpty()) {
    CommitSection();
    m_sTypedDigits.Empty();
  }
  // No range check here: callers make sure the target lies within 1 to 4.
  m_nActiveSection += step;
  Invalidate();
}

void CIPAddressExUI::HandleKey(WORD key) {
  if (key == VK_DELETE || key == VK_BACK) {
    // Clears the whole octet, not just its last digit.
    if (int* octet = ActiveOctet()) *octet = 0;
    m_sTypedDigits.Empty();
    RefreshText();
  }
  if (m_nActiveSection != 0 && DigitOfKey(key) != 0) TypeDigit(key);
  if (key == VK_UP) StepUp();
  if (key == VK_DOWN) StepDown();
  if (key == VK_LEFT && m_nActiveSection > 1) MoveSection(-1);
  // A period ends an octet just as it does in written addresses. With no active section these keys
  // start at section 1, whereas Left needs a section above 1.
  const bool next = key == VK_RIGHT || key == VK_OEM_PERIOD || key == VK_DECIMAL;
  if (next && m_nActiveSection < kSections) MoveSection(1);
}

void CIPAddressExUI::DoEvent(ControlEvent& event) {
  switch (event.Type) {
    case UIEVENT_KILLFOCUS:
      if (IsEnabled()) {
        // Nothing needs committing here, as each digit went into its octet when it was typed.
        m_nActiveSection = 0;
        Invalidate();
      }
      break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
    case UIEVENT_RBUTTONDOWN:
      // Returning instead of breaking keeps the event from the label as well.
      if (!IsEnabled()) return;
      m_sTypedDigits.Empty();
      SelectSectionAt(event.ptMouse.x);
      RefreshText();
      break;
    case UIEVENT_SCROLLWHEEL:
      if (!IsEnabled()) return;
      // Low word 0: the wheel turned away from the user.
      if (LOWORD(event.wParam) == 0) {
        StepUp();
      } else {
        StepDown();
      }
      break;
    case UIEVENT_KEYDOWN:
      if (!IsEnabled()) return;
      HandleKey(event.chKey);
      break;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

void CIPAddressExUI::PaintText(HDC hDC) {
  TakeDefaultTextColors();
  if (m_pManager == nullptr || GetText().IsEmpty()) return;
  const RECT inner = DeflatedRect(m_rcItem, m_rcTextPadding);
  const COLORREF color = ToColorRef(IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor);
  const ScopedSelectObject font(hDC, m_pManager->GetFont(m_iFont));
  ::SetBkMode(hDC, TRANSPARENT);
  ::SetTextColor(hDC, color);
  const UINT style = m_uTextStyle | DT_SINGLELINE | DT_NOPREFIX;
  const long long quarter = (static_cast<long long>(inner.right) - inner.left) / kSections;
  RECT rc = inner;
  for (int i = 1; i < kSections; ++i) {
    // Only the left edge moves; the right one stays at the box's edge. With an inner width of 200
    // starting at 0, the dots' rectangles begin at 50, 100 and 150, and the octets' below at 25,
    // 75, 125 and 175.
    rc.left = SaturatedInt(inner.left + i * quarter);
    ::DrawTextW(hDC, L".", 1, &rc, style);
  }
  const bool all_zero =
      std::all_of(std::begin(m_nOctets), std::end(m_nOctets), [](int octet) { return octet == 0; });
  if (!all_zero || m_nActiveSection != 0) {
    const long long half = quarter / 2;
    for (int n = 1; n <= kSections; ++n) {
      rc = inner;
      rc.left = SaturatedInt(inner.left + (n - 1) * quarter + half);
      wchar_t digits[16];
      const int length = std::swprintf(digits, std::size(digits), L"%d", m_nOctets[n - 1]);
      const bool active = n == m_nActiveSection && IsEnabled();
      // Opaque mode makes DrawTextW fill behind the digits with the highlight colour. Mode and
      // text colour are put back after each octet, so the next one is drawn plain.
      if (active) {
        ::SetBkMode(hDC, OPAQUE);
        ::SetBkColor(hDC, kActiveBackground);
        ::SetTextColor(hDC, kActiveText);
      }
      ::DrawTextW(hDC, digits, length, &rc, style);
      ::SetBkMode(hDC, TRANSPARENT);
      ::SetTextColor(hDC, color);
    }
  }
}

}  // namespace uifw
