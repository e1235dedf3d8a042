// A thread's message queue: posted messages, the quit request and timers.
#include "user/thread_queue.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "win/kernel.h"

namespace win_stand_in {

bool MessageFilter::Accepts(HWND target, UINT message) const {
  // This value selects messages without a window; a null filter window selects messages for any
  // window and for none.
  if (window == reinterpret_cast<HWND>(-1)) {
    if (target != nullptr) return false;
  } else if (window != nullptr && target != window) {
    return false;
  }
  // Two zeros mean no limit on the message number. Otherwise both ends are included, so equal
  // values select a single message.
  return (min == 0 && max == 0) || (message >= min && message <= max);
}

namespace {

// Guards only the map of queues; each queue's contents are guarded by its own mutex_.
std::mutex g_queues_mutex;
std::map<DWORD, std::shared_ptr<ThreadQueue>>& Queues() {
  // The map is never destroyed, because CurrentQueue destructors still use it as threads end,
  // possibly during program exit.
  static auto* queues = new std::map<DWORD, std::shared_ptr<ThreadQueue>>;
  return *queues;
}

// Drops the thread's queue when the thread ends.
struct CurrentQueue {
  // Members are initialized in the order declared, so the id must stay above the queue that is
  // looked up with it.
  DWORD thread_id = GetCurrentThreadId();
  std::shared_ptr<ThreadQueue> queue = ThreadQueue::ForThread(thread_id);
  ~CurrentQueue() {
    std::lock_guard<std::mutex> lock(g_queues_mutex);
    auto it = Queues().find(thread_id);
    // The pointer is compared as well, so a different queue registered under the same id is not
    // removed.
    if (it != Queues().end() && it->second == queue) Queues().erase(it);
  }
};

}  // namespace

// Creates the queue on first use from any thread. The shared pointer keeps it alive for a poster
// even if its thread ends and drops the map entry meanwhile.
std::shared_ptr<ThreadQueue> ThreadQueue::ForThread(DWORD thread_id) {
  std::lock_guard<std::mutex> lock(g_queues_mutex);
  std::shared_ptr<ThreadQueue>& queue = Queues()[thread_id];
  if (!queue) queue = std::make_shared<ThreadQueue>();
  return queue;
}

// The first call on a thread ties the queue's map entry to that thread's lifetime. The reference
// must not be kept beyond the end of the thread.
ThreadQueue& ThreadQueue::Current() {
  thread_local CurrentQueue current;
  return *current.queue;
}

void ThreadQueue::Post(const MSG& message) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(message);
  }
  // Notified after the lock is released, so the waiting thread does not wake only to block on the
  // mutex.
  changed_.notify_all();
}

void ThreadQueue::PostQuit(int exit_code) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // There is a single slot, not a list: a second request before the first is taken replaces its
    // exit code.
    quit_code_ = exit_code;
  }
  changed_.notify_all();
}

// Removes both the window's posted messages and its timers, so neither can later be delivered for
// that handle.
void ThreadQueue::ForgetWindow(HWND window) {
  std::lock_guard<std::mutex> lock(mutex_);
  posted_.erase(std::remove_if(posted_.begin(), posted_.end(),
                               [window](const MSG& m) { return m.hwnd == window; }),
                posted_.end());
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [window](const Timer& t) { return t.window == window; }),
                timers_.end());
}

std::optional<MSG> ThreadQueue::TakePosted(const MessageFilter& filter, bool remove) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = posted_.begin(); it != posted_.end(); ++it) {
    if (!filter.Accepts(it->hwnd, it->message)) continue;
    MSG message = *it;
    if (remove) posted_.erase(it);
    return message;
  }
  // The quit request comes only when no posted message matches, so messages already queued are
  // handled first. The filter does not apply to it.
  if (quit_code_) {
    MSG quit = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(*quit_code_), 0);
    if (remove) quit_code_.reset();
    return quit;
  }
  return std::nullopt;
}

std::optional<MSG> ThreadQueue::TakeTimer(const MessageFilter& filter, bool remove) {
  std::lock_guard<std::mutex> lock(mutex_);
  ULONGLONG now = GetTickCount64();
  for (Timer& timer : timers_) {
    if (timer.due > now || !filter.Accepts(timer.window, WM_TIMER)) continue;
    // The next due time counts from now, not from the missed one, so late periods merge into one
    // message. With a period of 100, a timer due at 1000 but taken at 1350 is next due at 1450.
    if (remove) timer.due = now + timer.elapse;
    return MakeMessage(timer.window, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.function));
  }
  return std::nullopt;
}

UINT_PTR ThreadQueue::SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC function) {
  // Very short periods are raised to the minimum, so an elapse of 0 does not make a timer that is
  // always due.
  elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Setting a timer again with the same window and id replaces its period, callback and due time
    // instead of adding a second one.
    auto existing = std::find_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.window == window && t.id == id; });
    if (window == nullptr && existing == timers_.end()) {
      // A thread timer that matches none gets a fresh id.
      auto in_use = [&](UINT_PTR candidate) {
        return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
          return t.window == nullptr && t.id == candidate;
        });
      };
      do {
        id = next_thread_timer_id_++;
      } while (id == 0 || in_use(id));
    }
    Timer timer = {window, id, elapse, function, GetTickCount64() + elapse};
    if (existing != timers_.end()) {
      *existing = timer;
    } else {
      timers_.push_back(timer);
    }
  }
  changed_.notify_all();
  // Window timers answer their id; a zero id still answers non-zero success.
  return id == 0 ? 1 : id;
}

bool ThreadQueue::KillTimer(HWND window, UINT_PTR id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

// The caller must hold mutex_. The rules here must match TakePosted and TakeTimer, including the
// quit request ignoring the filter; otherwise GetMessageW would spin on a message it cannot take
// or sleep through one it could.
DWORD ThreadQueue::StatusLocked(ULONGLONG now, const MessageFilter& filter) const {
  DWORD status = 0;
  bool posted = quit_code_.has_value() ||
                std::any_of(posted_.begin(), posted_.end(),
                            [&](const MSG& m) { return filter.Accepts(m.hwnd, m.message); });
  if (posted) status |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  for (const Timer& timer : timers_) {
    if (timer.due <= now && filter.Accepts(timer.window, WM_TIMER)) status |= QS_TIMER;
  }
  return status;
}

DWORD ThreadQueue::Status() {
  std::lock_guard<std::mutex> lock(mutex_);
  return StatusLocked(GetTickCount64(), {nullptr, 0, 0});
}

void ThreadQueue::Wait(DWORD milliseconds, DWORD status_mask, const MessageFilter& filter) {
  std::unique_lock<std::mutex> lock(mutex_);
  ULONGLONG start = GetTickCount64();
  for (;;) {
    ULONGLONG now = GetTickCount64();
    if (StatusLocked(now, filter) & status_mask) return;
    // The deadline is fixed from the start time, so wake-ups for unrelated messages do not
    // lengthen the total wait.
    ULONGLONG wake = milliseconds == INFINITE ? ~0ULL : start + milliseconds;
    if (now >= wake) return;
    if (status_mask & QS_TIMER) {
      for (const Timer& timer : timers_) {
        // Sleeps no longer than until the earliest matching timer, since a timer falling due
        // notifies nobody.
        if (filter.Accepts(timer.window, WM_TIMER)) wake = std::min(wake, timer.due);
      }
    }
    if (wake == ~0ULL) {
      changed_.wait(lock);
    } else {
      // The difference is positive here: a passed deadline or a due timer has already returned
      // above. After waking, the loop checks the status again, which also covers spurious
      // wake-ups.
      changed_.wait_for(lock, std::chrono::milliseconds(wake - now));
    }
  }
}

MSG MakeMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  MSG msg = {};
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wparam;
  msg.lParam = lparam;
  // Time and cursor position are taken when the message is built: at posting for posted messages,
  // but at retrieval for paint, timer and quit messages.
  msg.time = GetTickCount();
  GetCursorPos(&msg.pt);
  return msg;
}

}  // namespace win_stand_in
