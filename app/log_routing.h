// Keeps standard error empty: the runtime's errors, the GLib-based libraries' warnings and
// message-box texts all go to the log file beside the executable.
#pragma once

namespace app {

// Installs the routes; later calls change nothing.
void RouteDiagnosticsToLog();

}  // namespace app
