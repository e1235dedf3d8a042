// A thread's message queue: posted messages, the quit request and timers.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "win/user.h"

namespace win_stand_in {

// Which messages a retrieval accepts.
struct MessageFilter {
  HWND window;  // Null: any; (HWND)-1: thread messages only; else that window only.
  UINT min;
  UINT max;

  bool Accepts(HWND target, UINT message) const;
};

class ThreadQueue {
 public:
  // The queue of a thread, made on first use and dropped when the thread ends, so that a new
  // thread given the same id starts with an empty queue.
  static std::shared_ptr<ThreadQueue> ForThread(DWORD thread_id);
  static ThreadQueue& Current();

  void Post(const MSG& message);
  void PostQuit(int exit_code);
  // Drops the window's posted messages and timers.
  void ForgetWindow(HWND window);

  // A posted message, then WM_QUIT.
  std::optional<MSG> TakePosted(const MessageFilter& filter, bool remove);
  // A due timer as WM_TIMER; removing it starts its next period.
  std::optional<MSG> TakeTimer(const MessageFilter& filter, bool remove);

  UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC function);
  bool KillTimer(HWND window, UINT_PTR id);

  // QS_POSTMESSAGE/QS_ALLPOSTMESSAGE and QS_TIMER for what waits now.
  DWORD Status();
  // Waits until a message the filter accepts, of a kind in `status_mask`, is posted or falls
  // due, or `milliseconds` pass (INFINITE waits for ever).
  void Wait(DWORD milliseconds, DWORD status_mask, const MessageFilter& filter);

 private:
  struct Timer {
    HWND window;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC function;
    ULONGLONG due;
  };

  // The kinds of messages waiting that the filter accepts.
  DWORD StatusLocked(ULONGLONG now, const MessageFilter& filter) const;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<MSG> posted_;
  std::optional<int> quit_code_;
  std::vector<Timer> timers_;
  UINT_PTR next_thread_timer_id_ = 1;
};

// The message record as the system stamps it: time and cursor position now.
MSG MakeMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace win_stand_in
