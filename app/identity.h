// The renderer's identity record and the named event it holds open for its whole run.
#pragma once

#include <windows.h>

#include <string>

namespace app {

struct AppIdentity {
  AppIdentity();
  // The name of the renderer's window: the build name followed by "_class".
  std::wstring window_name;
};

// Made during static initialisation, before the entry point runs.
const AppIdentity& GetAppIdentity();

// The "scanning_event" handle made at start-up; nothing waits on it, and it ends with the process.
HANDLE GetScanningEvent();

}  // namespace app
