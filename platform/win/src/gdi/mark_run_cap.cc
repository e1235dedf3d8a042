// MarkRunCap: the first cut of a process leaves one line in the log.
#include "gdi/mark_run_cap.h"

#include <glib.h>

#include <atomic>

namespace win_gdi {
namespace {

void LogFirstCut() {
  static std::atomic<bool> logged{false};
  if (logged.exchange(true)) return;
  g_log("text", G_LOG_LEVEL_WARNING,
        "a run of more than %d combining marks is drawn to its %dth mark; the rest of the run is "
        "not drawn",
        MarkRunCap::kMaxNonStarters, MarkRunCap::kMaxNonStarters);
}

}  // namespace

bool IsNonStarter(wchar_t c) {
  const auto code = static_cast<gunichar>(c);
  return code <= 0x10FFFF && g_unichar_combining_class(code) != 0;
}

bool MarkRunCap::Keeps(wchar_t c) {
  if (!IsNonStarter(c)) {
    non_starters_ = 0;
    return true;
  }
  if (++non_starters_ <= kMaxNonStarters) return true;
  LogFirstCut();
  return false;
}

}  // namespace win_gdi
