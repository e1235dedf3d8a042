// CDateTimeWnd: the native date and time picker laid over a date-time box while it is edited.
#pragma once

#include <windows.h>

#include "uiframework/control/native_child_wnd.h"

namespace uifw {

class CDateTimeUI;

class CDateTimeWnd : public CNativeChildWnd {
 public:
  CDateTimeWnd() = default;

  // Makes the window over the owner when there is none yet, gives it the owner's time and
  // focuses it; false when no window can be made.
  bool Init(CDateTimeUI* owner);
  // The owner's position cut by every ancestor; empty when an ancestor hides it.
  RECT CalcPos() const;

  LPCTSTR GetWindowClassName() const override;
  LPCTSTR GetSuperClassName() const override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hWnd) override;

  bool IsDroppedDown() const { return m_bDropDown; }

 protected:
  void ForgetOwner() override { m_pOwner = nullptr; }

 private:
  // Reads the picker's time into the owner and writes it as the owner's text.
  void WriteBack();
  // Writes `time` as the owner's text.
  void ShowTime(const SYSTEMTIME& time);

  CDateTimeUI* m_pOwner = nullptr;
  bool m_bInit = false;
  bool m_bDropDown = false;
  SYSTEMTIME m_oldSysTime = {};
};

}  // namespace uifw
