// The client log over spdlog's rotating file and coloured console loggers.
#include "webclient/log/interface_log.h"

#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <stdarg.h>
#include <stdio.h>
#include <sys/stat.h>

#include <atomic>

#include "base/strings/log_line_escape.h"
#include "webclient/files/native_path.h"

namespace {

// Formats printf-style messages into single lines and hands each to a file logger and a console
// logger, flushing both at once. InitInterfaceLog picks the path, making the folders on the way,
// has CreateInterfaceLogger fill an InterfaceLog, and then publishes it in an atomic pointer that
// GetInterfaceLog reads. LogError, LogWarn and LogInfo differ only in level and suffix and meet in
// WriteLine. When the file logger cannot be had, both members hold the console logger, and logging
// goes on there.
constexpr size_t kLineSize = 4096;
constexpr size_t kRotatingFileSize = 1048576;
constexpr size_t kRotatingFiles = 2;

std::atomic<InterfaceLog*> g_interface_log{nullptr};

// Windows ignores a dot that ends a folder name ("data.\interface.log" is in "data").
std::string NativeLogPath(const std::wstring& path) {
  std::string native = NativePathFromWide(path);
  for (size_t pos = native.find("./"); pos != std::string::npos; pos = native.find("./", pos)) {
    // "data./interface.log" loses its dot and becomes "data/interface.log". A "./" at the start,
    // after a "/" or after another dot is a real path step, as in "../x", and is passed over.
    if (pos > 0 && native[pos - 1] != '/' && native[pos - 1] != '.') {
      native.erase(pos, 1);
    } else {
      pos += 2;
    }
  }
  return native;
}

bool FolderExistsOrIsMade(const std::wstring& folder) {
  const std::string native = NativePathFromWide(folder);
  struct stat info;
  if (stat(native.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  // mkdir makes one level only, so the parent must exist; CreateDirectoryTree calls this from the
  // outermost folder inwards.
  return mkdir(native.c_str(), 0755) == 0;
}

// `log` must not be null. `suffix` is itself a format and has to take a string and an int, in that
// order.
void WriteLine(InterfaceLog* log, spdlog::level::level_enum level, const char* suffix,
               const char* file, int line, const char* format, va_list args) {
  char message[kLineSize];
  int used = vsnprintf(message, sizeof(message), format, args);
  if (used < 0) used = 0;
  // vsnprintf returns the length the full message would have had, so 5000 is brought down to the
  // 4095 characters that are in the buffer.
  std::string text = cr_base::EscapeForLogLine(
      std::string(message, std::min(static_cast<size_t>(used), sizeof(message) - 1)));
  char place[kLineSize];
  snprintf(place, sizeof(place), suffix, file, line);
  // The message comes first and the limit covers both parts: after 4090 bytes of message, 5 bytes
  // of the suffix remain.
  text = text.substr(0, kLineSize - 1) + place;
  text.resize(std::min(text.size(), kLineSize - 1));
  // After a fallback both members are the same logger, and without this test each line would
  // appear twice.
  if (log->file_logger && log->file_logger != log->console_logger) {
    // The text goes in as an argument because braces in it would otherwise be read as format
    // fields.
    log->file_logger->log(level, "{}", text);
    log->file_logger->flush();
  }
  if (log->console_logger) {
    log->console_logger->log(level, "{}", text);
    log->console_logger->flush();
  }
}

}  // namespace

InterfaceLog* GetInterfaceLog() { return g_interface_log.load(); }

// For "a\b" this checks "a" at the separator and "a/b" at the last character. An empty path gives
// true with nothing made.
bool CreateDirectoryTree(const std::wstring& path) {
  std::wstring so_far;
  for (size_t i = 0; i < path.size(); ++i) {
    const wchar_t c = path[i];
    const bool separator = c == L'\\' || c == L'/';
    if (!separator) so_far.push_back(c);
    // A leading separator names the root, which exists.
    if ((separator || i + 1 == path.size()) && !so_far.empty() && so_far != L"/" &&
        !FolderExistsOrIsMade(so_far)) {
      return false;
    }
    if (separator) so_far.push_back(L'/');
  }
  return true;
}

std::wstring InterfaceLogPath(const std::wstring& data_folder) {
  const std::wstring folder = data_folder + L"\\log";
  if (CreateDirectoryTree(folder)) return folder + L"\\interface.log";
  return data_folder + L".\\interface.log";
}

std::shared_ptr<spdlog::logger> CreateInterfaceLogger(InterfaceLog* log, int32_t mode,
                                                      const std::wstring& path) {
  // The console logger is one per process; a second log shares it.
  std::shared_ptr<spdlog::logger> console = spdlog::get("console");
  // spdlog throws when a name is registered twice, so the registry is asked first.
  if (!console) console = spdlog::stderr_color_mt("console");
  log->console_logger = console;
  // Set before the attempt, so that an exception, or a mode other than the three below, leaves the
  // console logger as the result.
  std::shared_ptr<spdlog::logger> result = console;
  try {
    const std::string native = NativeLogPath(path);
    if (mode == 0) {
      result = spdlog::stderr_color_mt("console");
    } else if (mode == 1) {
      result = spdlog::rotating_logger_mt("rotating", native, kRotatingFileSize, kRotatingFiles);
    } else if (mode == 2) {
      result = spdlog::daily_logger_mt("daily", native, 2, 30);
    }
  } catch (const spdlog::spdlog_ex& failure) {
    // Standard output belongs to the renderer's picture.
    fprintf(stderr, "Log init failed: %s\n", cr_base::EscapeForLogLine(failure.what()).c_str());
  }
  log->file_logger = result;
  return result;
}

InterfaceLog* InitInterfaceLog(const std::wstring& data_folder) {
  if (InterfaceLog* existing = g_interface_log.load()) return existing;
  auto* log = new InterfaceLog;  // lives for the rest of the process
  CreateInterfaceLogger(log, 1, InterfaceLogPath(data_folder));
  // Stored only once both loggers are set, so a thread that finds the pointer never sees a
  // half-filled log.
  g_interface_log.store(log);
  return log;
}

// Variable arguments cannot be passed on as they are, so this and its two siblings wrap them in a
// va_list for WriteLine.
void LogError(InterfaceLog* log, const char* file, int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLine(log, spdlog::level::err, "[%s:%d]", file, line, format, args);
  va_end(args);
}

void LogWarn(InterfaceLog* log, const char* file, int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLine(log, spdlog::level::warn, " [%s:%d]", file, line, format, args);
  va_end(args);
}

void LogInfo(InterfaceLog* log, const char* file, int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLine(log, spdlog::level::info, " [%s:%d]", file, line, format, args);
  va_end(args);
}
