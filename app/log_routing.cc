// Routes every diagnostic of the process to the runtime's log file instead of standard error.
#include "app/log_routing.h"

#include <glib.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "app/fatal_endings.h"
#include "base/logging.h"

namespace app {
namespace {

// The runtime would copy errors to standard error; they go to the file alone.
bool HandleLogMessage(int severity, const char* /*file*/, int /*line*/, size_t /*message_start*/,
                      const std::string& text) {
  if (severity < cr_base::LOG_ERROR) return false;
  cr_base::WriteToLogFile(text);
  // A failed check ends the process as the crash it is; its line says why.
  if (severity >= cr_base::LOG_FATAL) EndWithAbort();
  return true;
}

void LogGlibMessage(const char* domain, GLogLevelFlags level, const char* message) {
  if ((level & G_LOG_LEVEL_DEBUG) != 0) return;
  const char* shown_domain = domain != nullptr ? domain : "GLib";
  const char* shown_message = message != nullptr ? message : "";
  // GLib's allocator ends the process with this error when memory runs out: that is the error
  // exit, not a crash, and logging it could need memory.
  if ((level & G_LOG_LEVEL_ERROR) != 0 && std::strstr(shown_message, "failed to allocate")) {
    EndOutOfMemory();
  }
  if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0) {
    LOG(WARNING) << shown_domain << ": " << shown_message;
  } else {
    LOG(INFO) << shown_domain << ": " << shown_message;
  }
}

void HandleGlibLog(const gchar* domain, GLogLevelFlags level, const gchar* message,
                   gpointer /*data*/) {
  LogGlibMessage(domain, level, message);
}

GLogWriterOutput WriteGlibLog(GLogLevelFlags level, const GLogField* fields, gsize count,
                              gpointer /*data*/) {
  const char* domain = nullptr;
  std::string message;
  for (gsize i = 0; i < count; ++i) {
    if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0 && fields[i].length < 0) {
      domain = static_cast<const char*>(fields[i].value);
    } else if (std::strcmp(fields[i].key, "MESSAGE") == 0) {
      const auto* text = static_cast<const char*>(fields[i].value);
      message = fields[i].length < 0 ? std::string(text)
                                     : std::string(text, static_cast<size_t>(fields[i].length));
    }
  }
  LogGlibMessage(domain, level, message.c_str());
  return G_LOG_WRITER_HANDLED;
}

void LogMessageBox(LPCWSTR text, LPCWSTR caption, UINT /*type*/) {
  LOG(WARNING) << (caption != nullptr ? caption : L"") << ": " << (text != nullptr ? text : L"");
}

}  // namespace

void RouteDiagnosticsToLog() {
  static bool routed = false;
  if (routed) return;
  routed = true;
  cr_base::SetLogMessageHandler(&HandleLogMessage);
  g_log_set_default_handler(&HandleGlibLog, nullptr);
  g_log_set_writer_func(&WriteGlibLog, nullptr, nullptr);
  SetMessageBoxSink(&LogMessageBox);
}

}  // namespace app
