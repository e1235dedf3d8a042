// CDateTimeUI: a label that shows a date, or a date and time, and edits it in a native date and
// time picker laid over it while it has the focus.
#pragma once

#include <windows.h>

#include "uiframework/control/native_host_label.h"

namespace uifw {

class CDateTimeWnd;

class CDateTimeUI : public CNativeHostLabelUI<CDateTimeWnd> {
 public:
  // Shows the local time.
  CDateTimeUI();
  ~CDateTimeUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

  static CControlUI* CreateControl();

  const SYSTEMTIME& GetTime() const { return m_sysTime; }
  void SetTime(const SYSTEMTIME& time) { m_sysTime = time; }
  // The text keeps its format until the time is next written back.
  void SetShowTime(bool show);
  bool IsShowTime() const { return m_bShowTime; }
  // Kept for the caller; the box itself edits a read-only time as any other.
  void SetReadOnly(bool read_only);
  bool IsReadOnly() const { return m_bReadOnly; }
  // Writes the time as the text when the update flag asks for it.
  void UpdateText();

 private:
  friend class CDateTimeWnd;

  bool DoBoxEvent(ControlEvent& event) override;
  void OpenOnFocus() override;

  // Makes a picker when there is none, starts it and shows it with the focus; leaves none when
  // it cannot be made.
  void StartPicker();

  SYSTEMTIME m_sysTime = {};
  // 1: the next text update formats the time.
  int m_nDTUpdateFlag = 0;
  bool m_bReadOnly = false;
  bool m_bShowTime = true;
};

}  // namespace uifw
