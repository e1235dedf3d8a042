// Start-up and shut-down of GDI+.
#pragma once

#include <cstdint>

#include "gdiplus/types.h"

namespace Gdiplus {

// Types and calls that bracket a use of GDI+: GdiplusStartup takes a GdiplusStartupInput and hands
// out a token through its first parameter, and GdiplusShutdown takes such a token back, so the
// caller has to keep it in between.
enum DebugEventLevel {
  DebugEventLevelFatal,
  DebugEventLevelWarning,
};

typedef VOID(WINAPI* DebugEventProc)(DebugEventLevel level, CHAR* message);
typedef Status(WINAPI* NotificationHookProc)(ULONG_PTR* token);
typedef VOID(WINAPI* NotificationUnhookProc)(ULONG_PTR token);

struct GdiplusStartupInput {
  uint32_t GdiplusVersion;
  DebugEventProc DebugEventCallback;
  BOOL SuppressBackgroundThread;
  BOOL SuppressExternalCodecs;

  // Each argument has a default, so a default-made record asks for version 1 with no debug
  // callback; a caller wanting version 2 must assign GdiplusVersion afterwards.
  GdiplusStartupInput(DebugEventProc debugEventCallback = nullptr,
                      BOOL suppressBackgroundThread = FALSE, BOOL suppressExternalCodecs = FALSE)
      : GdiplusVersion(1),
        DebugEventCallback(debugEventCallback),
        SuppressBackgroundThread(suppressBackgroundThread),
        SuppressExternalCodecs(suppressExternalCodecs) {}
};

struct GdiplusStartupOutput {
  NotificationHookProc NotificationHook;
  NotificationUnhookProc NotificationUnhook;
};

// Versions 1 and 2 are accepted; each successful call hands out a distinct non-zero token.
Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                             GdiplusStartupOutput* output);
VOID WINAPI GdiplusShutdown(ULONG_PTR token);

}  // namespace Gdiplus
