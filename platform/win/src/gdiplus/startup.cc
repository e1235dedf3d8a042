// GdiplusStartup and GdiplusShutdown: GDI+ here needs no process-wide state, so start-up only
// checks its arguments and hands out tokens.
#include "gdiplus/startup.h"

#include <atomic>

namespace Gdiplus {

Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                             GdiplusStartupOutput* output) {
  if (!token || !input) return InvalidParameter;
  if (input->GdiplusVersion != 1 && input->GdiplusVersion != 2) return UnsupportedGdiplusVersion;
  // Without the background thread the caller must take the hooks.
  if (input->SuppressBackgroundThread && !output) return InvalidParameter;
  if (output) {
    output->NotificationHook = [](ULONG_PTR* hook_token) -> Status {
      if (!hook_token) return InvalidParameter;
      *hook_token = 1;
      return Ok;
    };
    output->NotificationUnhook = [](ULONG_PTR) {};
  }
  static std::atomic<ULONG_PTR> next_token{1};
  *token = next_token++;
  return Ok;
}

VOID WINAPI GdiplusShutdown(ULONG_PTR) {}

}  // namespace Gdiplus
