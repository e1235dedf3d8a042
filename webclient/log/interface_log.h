// The client's own log: "interface.log" under the data folder's "log" folder, and the console
// (standard error). Lines are printf-style and end with the source file name and line.
#pragma once

#include <spdlog/logger.h>
#include <stdint.h>

#include <memory>
#include <string>

struct InterfaceLog {
  std::shared_ptr<spdlog::logger> file_logger;  // the console logger when no file could be had
  std::shared_ptr<spdlog::logger> console_logger;
};

// Sets the process-wide log up once, under the data folder; later calls return the same log.
InterfaceLog* InitInterfaceLog(const std::wstring& data_folder);
// The process-wide log, null until InitInterfaceLog ran; nothing is logged before.
InterfaceLog* GetInterfaceLog();

// Mode 0 console only, 1 rotating file (1 MiB x 2), 2 daily file (02:30). Fills `log` and
// returns the file logger; a logger spdlog refuses leaves the console logger in its place.
std::shared_ptr<spdlog::logger> CreateInterfaceLogger(InterfaceLog* log, int32_t mode,
                                                      const std::wstring& path);
// Makes every folder of the path ('\' or '/' separated); false when one cannot be made.
bool CreateDirectoryTree(const std::wstring& path);
// data folder\log\interface.log when that folder exists or can be made, otherwise the data
// folder text followed by ".\interface.log".
std::wstring InterfaceLogPath(const std::wstring& data_folder);

// The message, escaped by cr_base::EscapeForLogLine, is cut to 4096 bytes with its suffix:
// "[file:line]" after an error, " [file:line]" after a warning or information.
void LogError(InterfaceLog* log, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void LogWarn(InterfaceLog* log, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void LogInfo(InterfaceLog* log, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Log lines of the client, written only once the log exists.
#define WEBCLIENT_LOG(level, ...)                                 \
  do {                                                            \
    if (InterfaceLog* webclient_log = GetInterfaceLog())          \
      level(webclient_log, __FILE_NAME__, __LINE__, __VA_ARGS__); \
  } while (false)
#define WEBCLIENT_LOG_ERROR(...) WEBCLIENT_LOG(LogError, __VA_ARGS__)
#define WEBCLIENT_LOG_WARN(...) WEBCLIENT_LOG(LogWarn, __VA_ARGS__)
#define WEBCLIENT_LOG_INFO(...) WEBCLIENT_LOG(LogInfo, __VA_ARGS__)
