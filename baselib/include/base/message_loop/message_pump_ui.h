// MessagePumpForUI: a pump that serves the thread's window messages and timers besides tasks,
// through a hidden message-only window.
#pragma once

#include <windows.h>

#include "base/message_loop/message_pump_win.h"
#include "base/observer_list.h"

namespace cr_base {

// Told around each window message the UI pump processes.
class MessagePumpObserver {
 public:
  virtual void WillProcessEvent(const MSG& msg) = 0;
  virtual void DidProcessEvent(const MSG& msg) = 0;

 protected:
  virtual ~MessagePumpObserver() = default;
};

// Takes the messages of a UI run in place of translating and dispatching them; false ends the
// run.
class MessagePumpDispatcher {
 public:
  virtual bool Dispatch(const MSG& msg) = 0;

 protected:
  virtual ~MessagePumpDispatcher() = default;
};

// Other threads wake it with one posted have-work message at a time; delayed work is served by
// the wait's timeout and, inside native modal loops, by a window timer.
class MessagePumpForUI : public MessagePumpWin {
 public:
  // The have-work message posted to the pump's window.
  static constexpr UINT kMsgHaveWork = WM_USER + 1;

  MessagePumpForUI();

  void ScheduleWork() override;
  void ScheduleDelayedWork(const TimeTicks& delayed_work_time) override;

  // Inside a run, processes up to 20 waiting paint messages.
  void PumpOutPendingPaintMessages();

  void AddObserver(MessagePumpObserver* observer);
  void RemoveObserver(MessagePumpObserver* observer);
  void WillProcessMessage(const MSG& msg);
  void DidProcessMessage(const MSG& msg);

 private:
  ~MessagePumpForUI() override;

  static LRESULT CALLBACK WndProcThunk(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  void DoRunLoop() override;
  void InitMessageWnd();
  void WaitForWork();
  void HandleWorkMessage();
  void HandleTimerMessage();
  bool ProcessNextWindowsMessage();
  bool ProcessMessageHelper(const MSG& msg);
  // Takes the message after a have-work message, so that tasks cannot starve window messages.
  bool ProcessPumpReplacementMessage();
  UINT_PTR timer_id() const { return reinterpret_cast<UINT_PTR>(this); }

  ObserverList<MessagePumpObserver> observers_;
  HINSTANCE instance_ = nullptr;
  HWND message_hwnd_ = nullptr;
};

}  // namespace cr_base
