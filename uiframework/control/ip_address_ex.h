// CIPAddressExUI: an IP-address box that keeps and paints the four octets itself and edits them
// by clicks, keys and the wheel, without a native window.
#pragma once

#include <windows.h>

#include "uiframework/control/edit.h"

namespace uifw {

class CIPAddressExUI : public CEditUI {
 public:
  // Read-only, showing 0.0.0.0.
  CIPAddressExUI();

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  // Handles clicks, keys, the wheel and the focus itself, then hands every event it does not
  // drop to the label; the edit's own handling, and with it the native edit, never runs.
  void DoEvent(ControlEvent& event) override;
  // Paints the octets from the separators' quarters, the active one highlighted.
  void PaintText(HDC hDC) override;

  static CControlUI* CreateControl();

  // The text becomes the four octets joined by dots.
  void RefreshText();
  // The typed digits become the active octet, limited to 0..255.
  void CommitSection();
  // Takes a digit key of the main keyboard or the keypad into the active section; three digits
  // move on to the next section.
  void TypeDigit(WORD key);
  void StepUp();
  void StepDown();

  // 0 when no section is active, else 1 to 4.
  int GetActiveSection() const { return m_nActiveSection; }
  // The octet of section 1 to 4.
  int GetOctet(int section) const { return m_nOctets[section - 1]; }
  // The digit most recently typed, or 0 before the first.
  TCHAR GetLastDigit() const { return m_chLastDigit; }

 private:
  // The octet being edited, or null when no section is active.
  int* ActiveOctet();
  // Picks the section of the quarter of the box that holds x.
  void SelectSectionAt(int x);
  void HandleKey(WORD key);
  // Commits what was typed and moves to the section `step` away.
  void MoveSection(int step);

  int m_nOctets[4] = {0, 0, 0, 0};
  int m_nActiveSection = 0;
  TCHAR m_chLastDigit = 0;
  CUIString m_sTypedDigits;
};

}  // namespace uifw
