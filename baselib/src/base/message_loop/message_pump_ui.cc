// MessagePumpForUI: the run loop over the thread's message queue, the wake-up message and the
// window timer.
#include "base/message_loop/message_pump_ui.h"

#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/message_loop/message_loop_problem.h"
#include "base/process_util.h"
#include "base/win/wrapped_window_proc.h"

namespace cr_base {

namespace {

constexpr wchar_t kWndClass[] = L"Base_MessagePumpWindow";
// Paint messages processed at most by one PumpOutPendingPaintMessages.
constexpr int kMaxPaintPeeks = 20;

}  // namespace

// The window class belongs to the module that holds its procedure.
MessagePumpForUI::MessagePumpForUI()
    : instance_(GetModuleFromAddress(reinterpret_cast<void*>(&WndProcThunk))) {
  InitMessageWnd();
}

MessagePumpForUI::~MessagePumpForUI() {
  DestroyWindow(message_hwnd_);
  UnregisterClassW(kWndClass, instance_);
}

void MessagePumpForUI::ScheduleWork() {
  if (have_work_.exchange(1)) return;  // A have-work message is already in the queue.
  if (PostMessageW(message_hwnd_, kMsgHaveWork, reinterpret_cast<WPARAM>(this), 0)) return;
  // Let the next post try again.
  have_work_.store(0);
  ReportMessageLoopProblem(MESSAGE_POST_ERROR);
}

void MessagePumpForUI::ScheduleDelayedWork(const TimeTicks& delayed_work_time) {
  delayed_work_time_ = delayed_work_time;
  // The run loop's wait serves finer delays; the timer only matters inside native modal loops.
  int delay_msec = GetCurrentDelay();
  if (delay_msec < static_cast<int>(USER_TIMER_MINIMUM)) delay_msec = USER_TIMER_MINIMUM;
  // A failed timer is only counted: other wake-ups still serve the delayed work.
  if (!SetTimer(message_hwnd_, timer_id(), delay_msec, nullptr))
    ReportMessageLoopProblem(SET_TIMER_ERROR);
}

void MessagePumpForUI::PumpOutPendingPaintMessages() {
  if (!state_) return;
  for (int peek_count = 0; peek_count < kMaxPaintPeeks; ++peek_count) {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) break;
    ProcessMessageHelper(msg);
    if (state_->should_quit) break;
  }
}

void MessagePumpForUI::AddObserver(MessagePumpObserver* observer) {
  observers_.AddObserver(observer);
}

void MessagePumpForUI::RemoveObserver(MessagePumpObserver* observer) {
  observers_.RemoveObserver(observer);
}

void MessagePumpForUI::WillProcessMessage(const MSG& msg) {
  if (observers_.might_have_observers()) {
    observers_.Notify(&MessagePumpObserver::WillProcessEvent, msg);
  }
}

void MessagePumpForUI::DidProcessMessage(const MSG& msg) {
  if (observers_.might_have_observers()) {
    observers_.Notify(&MessagePumpObserver::DidProcessEvent, msg);
  }
}

// static
LRESULT CALLBACK MessagePumpForUI::WndProcThunk(HWND hwnd, UINT message, WPARAM wparam,
                                                LPARAM lparam) {
  // Both messages carry the pump: the have-work message in wParam, the timer as its id.
  switch (message) {
    case kMsgHaveWork:
      reinterpret_cast<MessagePumpForUI*>(wparam)->HandleWorkMessage();
      break;
    case WM_TIMER:
      reinterpret_cast<MessagePumpForUI*>(wparam)->HandleTimerMessage();
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void MessagePumpForUI::DoRunLoop() {
  for (;;) {
    bool more_work_is_plausible = ProcessNextWindowsMessage();
    if (state_->should_quit) break;

    more_work_is_plausible |= state_->delegate->DoWork();
    if (state_->should_quit) break;

    more_work_is_plausible |= state_->delegate->DoDelayedWork(&delayed_work_time_);
    // The timer is only needed while delayed work remains.
    if (more_work_is_plausible && delayed_work_time_.is_null()) {
      KillTimer(message_hwnd_, timer_id());
    }
    if (state_->should_quit) break;
    if (more_work_is_plausible) continue;

    more_work_is_plausible = state_->delegate->DoIdleWork();
    if (state_->should_quit) break;
    if (more_work_is_plausible) continue;

    WaitForWork();
  }
}

void MessagePumpForUI::InitMessageWnd() {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = win::WrappedWindowProc<WndProcThunk>;
  wc.hInstance = instance_;
  wc.lpszClassName = kWndClass;
  // A pump of another thread may have registered the class already.
  RegisterClassExW(&wc);
  message_hwnd_ = CreateWindowExW(0, kWndClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  instance_, nullptr);
  CHECK(message_hwnd_) << "cannot create the UI pump's message window";
}

void MessagePumpForUI::WaitForWork() {
  const int delay = GetCurrentDelay();
  const DWORD result =
      MsgWaitForMultipleObjectsEx(0, nullptr, delay < 0 ? INFINITE : static_cast<DWORD>(delay),
                                  QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  if (result != WAIT_OBJECT_0) return;
  // Mouse input that no peek can take would wake the wait again at once: wait for a change.
  MSG msg;
  if ((HIWORD(GetQueueStatus(QS_MOUSE)) & QS_MOUSE) &&
      !PeekMessageW(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEHWHEEL, PM_NOREMOVE)) {
    WaitMessage();
  }
}

void MessagePumpForUI::HandleWorkMessage() {
  // Outside a run (a native modal loop dispatches it): let the next post send another.
  if (!state_) {
    have_work_.store(0);
    return;
  }
  ProcessPumpReplacementMessage();
  if (state_->delegate->DoWork()) ScheduleWork();
}

void MessagePumpForUI::HandleTimerMessage() {
  KillTimer(message_hwnd_, timer_id());
  if (!state_) return;
  state_->delegate->DoDelayedWork(&delayed_work_time_);
  if (!delayed_work_time_.is_null()) ScheduleDelayedWork(delayed_work_time_);
}

bool MessagePumpForUI::ProcessNextWindowsMessage() {
  // Sent messages are handled inside the peek; report them as work done.
  const bool sent_messages_in_queue = HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE;
  MSG msg;
  if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return ProcessMessageHelper(msg);
  return sent_messages_in_queue;
}

bool MessagePumpForUI::ProcessMessageHelper(const MSG& msg) {
  if (msg.message == WM_QUIT) {
    // Ends this run and leaves the request for the loops around it.
    state_->should_quit = true;
    PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
  }
  if (msg.message == kMsgHaveWork && msg.hwnd == message_hwnd_) {
    return ProcessPumpReplacementMessage();
  }

  WillProcessMessage(msg);
  if (state_->dispatcher) {
    if (!state_->dispatcher->Dispatch(msg)) state_->should_quit = true;
  } else {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  DidProcessMessage(msg);
  return true;
}

bool MessagePumpForUI::ProcessPumpReplacementMessage() {
  MSG msg;
  bool have_message;
  MessageLoop* loop = MessageLoop::current();
  if (loop && loop->os_modal_loop()) {
    // Only painting and timers go on inside a native modal loop.
    have_message = PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE) ||
                   PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE);
  } else {
    have_message = PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
  }
  // The have-work message is consumed: a new one may be posted from now on.
  have_work_.store(0);
  if (!have_message) return false;
  // More tasks may wait; make sure the pump comes back for them.
  ScheduleWork();
  return ProcessMessageHelper(msg);
}

}  // namespace cr_base
