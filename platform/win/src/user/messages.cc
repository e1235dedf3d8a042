// Sending, posting and retrieving messages, and timers.
#include <optional>

#include "user/thread_queue.h"
#include "user/window_messages.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace win_stand_in {
namespace {

// WM_PAINT for a visible window of this thread whose update region is not empty.
std::optional<MSG> TakePaint(const MessageFilter& filter) {
  // The update region is left as it is, so the same window yields WM_PAINT again on the next call
  // until something empties the region, such as ValidateRect with a null rectangle. Whether the
  // caller asked to remove the message makes no difference here.
  for (const auto& window : WindowTable::Get().WindowsOfThread(GetCurrentThreadId())) {
    if (IsRectEmpty(&window->update) || !IsWindowVisible(window->handle)) continue;
    if (filter.Accepts(window->handle, WM_PAINT)) {
      return MakeMessage(window->handle, WM_PAINT, 0, 0);
    }
  }
  return std::nullopt;
}

// `kinds` holds QS_* bits of the kinds of messages to look at.
std::optional<MSG> TakeNext(const MessageFilter& filter, bool remove, DWORD kinds) {
  ThreadQueue& queue = ThreadQueue::Current();
  // The order of these checks is the priority: posted messages first, then the quit request
  // (TakePosted returns it once no posted message matches), then painting, then timers. A due
  // timer therefore waits as long as a matching window still needs painting.
  if (kinds & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) {
    if (auto message = queue.TakePosted(filter, remove)) return message;
  }
  if (kinds & QS_PAINT) {
    if (auto message = TakePaint(filter)) return message;
  }
  if (kinds & QS_TIMER) return queue.TakeTimer(filter, remove);
  return std::nullopt;
}

// A filter window must be a live window of this thread; (HWND)-1 asks for thread messages.
bool FilterWindowIsValid(HWND window) {
  // Null means no restriction by window. Neither of these two values is a real handle, so they
  // must be let through before the table lookup.
  if (window == nullptr || window == reinterpret_cast<HWND>(-1)) return true;
  auto found = FindWindowOrFail(window);
  return found && found->thread_id == GetCurrentThreadId();
}

}  // namespace

// Runs the procedure directly on the calling thread and returns its result; no queue is involved.
// A window without a procedure answers 0.
LRESULT SendTo(const Window& window, UINT message, WPARAM wparam, LPARAM lparam) {
  WNDPROC procedure = window.procedure;
  return procedure == nullptr ? 0 : procedure(window.handle, message, wparam, lparam);
}

}  // namespace win_stand_in

using win_stand_in::MessageFilter;
using win_stand_in::ThreadQueue;

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  // A window of another thread is called on the sending thread; nothing in this system sends
  // across threads.
  auto window = win_stand_in::FindWindowOrFail(handle);
  // A failed lookup also gives 0, so the result alone does not tell a missing window from a
  // procedure that returned 0.
  return window ? win_stand_in::SendTo(*window, message, wparam, lparam) : 0;
}

BOOL PostMessageW(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  // With a null handle the message goes to the calling thread's own queue as a thread message.
  // Otherwise it goes to the queue of the thread that owns the window, whichever thread posts it.
  DWORD thread_id = GetCurrentThreadId();
  if (handle != nullptr) {
    auto window = win_stand_in::FindWindowOrFail(handle);
    if (!window) return FALSE;
    thread_id = window->thread_id;
  }
  // ForThread creates a queue that does not exist yet, so a message posted before the target
  // thread first looks at its queue is kept.
  ThreadQueue::ForThread(thread_id)->Post(
      win_stand_in::MakeMessage(handle, message, wparam, lparam));
  return TRUE;
}

void PostQuitMessage(int exit_code) { ThreadQueue::Current().PostQuit(exit_code); }

// The result has three values despite its type: -1 for a null message or an unusable filter
// window, 0 for WM_QUIT and 1 for other messages. A loop that only tests for non-zero would keep
// running on -1.
BOOL GetMessageW(LPMSG message, HWND window, UINT filter_min, UINT filter_max) {
  if (message == nullptr || !win_stand_in::FilterWindowIsValid(window)) return -1;
  MessageFilter filter = {window, filter_min, filter_max};
  for (;;) {
    if (auto next = win_stand_in::TakeNext(filter, true, QS_ALLEVENTS)) {
      *message = *next;
      return message->message == WM_QUIT ? FALSE : TRUE;
    }
    // Wait sees only the queue, not update regions, so QS_PAINT is not in the mask; TakeNext has
    // just looked for painting. The same filter is passed on, because a wait that woke for
    // messages TakeNext rejects would make this loop spin.
    ThreadQueue::Current().Wait(INFINITE, QS_ALLPOSTMESSAGE | QS_TIMER, filter);
  }
}

BOOL PeekMessageW(LPMSG message, HWND window, UINT filter_min, UINT filter_max, UINT remove) {
  if (message == nullptr || !win_stand_in::FilterWindowIsValid(window)) return FALSE;
  // The high word may limit the search to some kinds of messages; zero there means all of them.
  // For example, PM_REMOVE | (QS_PAINT << 16) looks for WM_PAINT only and leaves posted messages
  // and timers alone.
  DWORD kinds = HIWORD(remove) != 0 ? HIWORD(remove) : QS_ALLEVENTS;
  auto next = win_stand_in::TakeNext({window, filter_min, filter_max}, remove & PM_REMOVE, kinds);
  if (!next) return FALSE;
  *message = *next;
  return TRUE;
}

BOOL TranslateMessage(const MSG* message) {
  if (message == nullptr) return FALSE;
  bool down = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
  bool up = message->message == WM_KEYUP || message->message == WM_SYSKEYUP;
  // A key release posts no character but still counts as a translated key message; anything that
  // is not a key message returns FALSE.
  if (!down) return up;
  // The US layout with no key held (GetKeyState reports none): letters come out lower case.
  WPARAM key = message->wParam;
  wchar_t character = 0;
  if (key >= 'A' && key <= 'Z') {
    // For example, key 'A' is 65, and 65 - 65 + 97 gives 97, which is 'a'.
    character = static_cast<wchar_t>(key - 'A' + 'a');
  } else if ((key >= '0' && key <= '9') || key == VK_SPACE) {
    character = static_cast<wchar_t>(key);
  } else if (key == VK_RETURN || key == VK_BACK || key == VK_TAB || key == VK_ESCAPE) {
    character = static_cast<wchar_t>(key);  // '\r', '\b', '\t' and ESC share their codes.
  }
  if (character != 0) {
    UINT char_message = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // The character joins the end of the queue, behind messages already posted. Keys without a
    // mapping above post nothing, yet the function still returns TRUE for them.
    PostMessageW(message->hwnd, char_message, character, message->lParam);
  }
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* message) {
  if (message == nullptr) return 0;
  // TakeTimer puts the timer's callback in lParam. This test must come before the null-window test
  // below, because a thread timer has a callback but no window.
  if (message->message == WM_TIMER && message->lParam != 0) {
    auto function = reinterpret_cast<TIMERPROC>(message->lParam);
    function(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
    return 0;
  }
  if (message->hwnd == nullptr) return 0;
  auto window = win_stand_in::FindWindowOrFail(message->hwnd);
  if (!window) return 0;
  return win_stand_in::SendTo(*window, message->message, message->wParam, message->lParam);
}

BOOL WaitMessage() {
  ThreadQueue::Current().Wait(INFINITE, QS_ALLPOSTMESSAGE | QS_TIMER, {nullptr, 0, 0});
  return TRUE;
}

DWORD GetQueueStatus(UINT flags) {
  DWORD status = ThreadQueue::Current().Status();
  // The queue knows nothing of update regions, so the paint bit is added here.
  if (win_stand_in::TakePaint({nullptr, 0, 0})) status |= QS_PAINT;
  status &= flags;
  // Both words carry the same current state; kinds that arrived since the last call are not told
  // apart from older ones.
  return MAKELONG(status, status);
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* /*handles*/, DWORD milliseconds,
                                  DWORD wake_mask, DWORD /*flags*/) {
  // Waiting on handles is not supported, so a non-zero count fails at once instead of blocking on
  // something that would not be watched.
  if (count != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // Painting has to be checked before the wait, since Wait cannot see update regions.
  if ((wake_mask & QS_PAINT) && win_stand_in::TakePaint({nullptr, 0, 0})) return WAIT_OBJECT_0;
  ThreadQueue& queue = ThreadQueue::Current();
  queue.Wait(milliseconds, wake_mask, {nullptr, 0, 0});
  // The status is read again because Wait returns nothing to tell a wake-up from a timeout. With a
  // count of zero, WAIT_OBJECT_0 means that input is available.
  return (queue.Status() & wake_mask) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

UINT_PTR SetTimer(HWND handle, UINT_PTR id, UINT elapse, TIMERPROC function) {
  if (handle != nullptr) {
    auto window = win_stand_in::FindWindowOrFail(handle);
    if (!window) return 0;
    // The timer is stored in the calling thread's queue, so a window of another thread is refused:
    // its own message loop would not find the timer there.
    if (window->thread_id != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  return ThreadQueue::Current().SetTimer(handle, id, elapse, function);
}

BOOL KillTimer(HWND handle, UINT_PTR id) {
  if (handle != nullptr && !win_stand_in::FindWindowOrFail(handle)) return FALSE;
  // Only the calling thread's queue is searched, so a timer set on another thread is not found and
  // the result is FALSE.
  return ThreadQueue::Current().KillTimer(handle, id);
}
