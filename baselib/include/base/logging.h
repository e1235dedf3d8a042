// Log messages by severity, the checks that end the process, and verbose logging per file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

namespace cr_base {

typedef int LogSeverity;
const LogSeverity LOG_VERBOSE = -1;
const LogSeverity LOG_INFO = 0;
const LogSeverity LOG_WARNING = 1;
const LogSeverity LOG_ERROR = 2;
const LogSeverity LOG_ERROR_REPORT = 3;
const LogSeverity LOG_FATAL = 4;
const LogSeverity LOG_NUM_SEVERITIES = 5;
// The Windows headers define ERROR as 0, which turns LOG(ERROR) into LOG(0).
const LogSeverity LOG_0 = LOG_ERROR;

// Where messages go besides standard error. The system debug output is standard error here.
enum LoggingDestination {
  LOG_NONE,
  LOG_ONLY_TO_FILE,
  LOG_ONLY_TO_SYSTEM_DEBUG_LOG,
  LOG_TO_BOTH_FILE_AND_SYSTEM_DEBUG_LOG,
};

// LOCK_LOG_FILE also serialises the processes that share the log file.
enum LogLockingState { LOCK_LOG_FILE, DONT_LOCK_LOG_FILE };

enum OldFileDeletionState { DELETE_OLD_LOG_FILE, APPEND_TO_OLD_LOG_FILE };

enum DcheckState {
  DISABLE_DCHECK_FOR_NON_OFFICIAL_RELEASE_BUILDS,
  ENABLE_DCHECK_FOR_NON_OFFICIAL_RELEASE_BUILDS,
};

// Turns the debug-only checks on; off unless the initialiser says otherwise.
extern DcheckState g_dcheck_state;

// Sets the log file (null: "debug.log" beside the executable), the destination and the rest.
// A log file is opened only as a regular file and never through a symbolic link; when it cannot
// be, "debug.log" in the user's state folder ($XDG_STATE_HOME/skinshot, else
// ~/.local/state/skinshot, made readable by its owner only) takes its place. A log file above
// `max_size` bytes is started afresh when opened, the full one kept with ".old" added to its name
// (or, when that name cannot be written, lost, as the fresh file's first line says). The bytes
// the process may still write to the log (see WriteToLogFile) are counted afresh. False when no
// file can be opened.
bool BaseInitLoggingImpl(const wchar_t* log_file, LoggingDestination logging_dest,
                         LogLockingState lock_log, OldFileDeletionState delete_old,
                         DcheckState dcheck_state, int64_t max_size);

// Stores min(level, LOG_ERROR_REPORT), so FATAL messages are always produced.
void SetMinLogLevel(int level);
int GetMinLogLevel();
// The verbosity of files that no vmodule pattern names.
int GetVlogVerbosity();

// The items printed before the severity in each line; by default only the time stamp.
void SetLogItems(bool enable_process_id, bool enable_thread_id, bool enable_timestamp,
                 bool enable_tickcount);

// Whether an ERROR_REPORT message that no report handler takes is shown in a message box; off
// until set.
void SetShowErrorDialogs(bool enable_dialogs);

typedef void (*LogAssertHandlerFunction)(const std::string& str);
typedef void (*LogReportHandlerFunction)(const std::string& str);
// Returns true when it has consumed the message; nothing else then happens to it.
typedef bool (*LogMessageHandlerFunction)(int severity, const char* file, int line,
                                          size_t message_start, const std::string& str);

// Called for FATAL messages instead of ending the process.
void SetLogAssertHandler(LogAssertHandlerFunction handler);
void SetLogReportHandler(LogReportHandlerFunction handler);
void SetLogMessageHandler(LogMessageHandlerFunction handler);
LogMessageHandlerFunction GetLogMessageHandler();

// The verbosity of `file` (`N` counts its terminator), from "v" and "vmodule".
int GetVlogLevelHelper(const char* file_start, size_t N);
template <size_t N>
int GetVlogLevel(const char (&file)[N]) {
  return GetVlogLevelHelper(file, N);
}

typedef int SystemErrorCode;
// The calling thread's errno.
SystemErrorCode GetLastSystemErrorCode();

// Keeps the thread's errno across its lifetime, so that logging never changes it.
class SaveLastError {
 public:
  SaveLastError();
  ~SaveLastError();
  SaveLastError(const SaveLastError&) = delete;
  SaveLastError& operator=(const SaveLastError&) = delete;

  SystemErrorCode get_error() const { return last_error_; }

 private:
  const SystemErrorCode last_error_;
};

// The stream of one message. Wide text goes in as UTF-8; everything else as std::ostream
// writes it.
class LogStream {
 public:
  explicit LogStream(std::ostream* out) : out_(out) {}
  LogStream(const LogStream&) = delete;
  LogStream& operator=(const LogStream&) = delete;

  std::ostream& ostream() { return *out_; }

  LogStream& operator<<(const wchar_t* wstr);
  LogStream& operator<<(wchar_t* wstr) { return *this << static_cast<const wchar_t*>(wstr); }
  LogStream& operator<<(const std::wstring& wstr) { return *this << wstr.c_str(); }
  LogStream& operator<<(std::ostream& (*manipulator)(std::ostream&)) {
    manipulator(*out_);
    return *this;
  }
  LogStream& operator<<(std::ios_base& (*manipulator)(std::ios_base&)) {
    manipulator(*out_);
    return *this;
  }
  template <typename T>
  LogStream& operator<<(const T& value) {
    *out_ << value;
    return *this;
  }

 private:
  std::ostream* const out_;
};

// One message: the prefix is written on construction, the whole line is sent on destruction.
class LogMessage {
 public:
  LogMessage(const char* file, int line);
  LogMessage(const char* file, int line, LogSeverity severity);
  LogMessage(const char* file, int line, LogSeverity severity, int ctr);
  // A failed check: FATAL, "Check failed: " and `result`.
  LogMessage(const char* file, int line, std::unique_ptr<std::string> result);
  LogMessage(const char* file, int line, LogSeverity severity, std::unique_ptr<std::string> result);
  ~LogMessage();
  LogMessage(const LogMessage&) = delete;
  LogMessage& operator=(const LogMessage&) = delete;

  LogStream& stream() { return log_stream_; }

 private:
  void Init(const char* file, int line);

  const LogSeverity severity_;
  std::ostringstream stream_;
  LogStream log_stream_{&stream_};
  size_t message_start_ = 0;
  const char* const file_;
  const int line_;
  SaveLastError last_error_;
};

// A message followed by ": " and the system's text for an error code.
class Win32ErrorLogMessage {
 public:
  Win32ErrorLogMessage(const char* file, int line, LogSeverity severity, SystemErrorCode err);
  ~Win32ErrorLogMessage();
  Win32ErrorLogMessage(const Win32ErrorLogMessage&) = delete;
  Win32ErrorLogMessage& operator=(const Win32ErrorLogMessage&) = delete;

  LogStream& stream() { return log_message_.stream(); }

 private:
  const SystemErrorCode err_;
  LogMessage log_message_;
};

// Turns the stream expression of the logging forms into void, so they fit the ?: of LAZY_STREAM.
class LogMessageVoidify {
 public:
  void operator&(LogStream&) {}
};

// Writes `message` to standard error without building a LogMessage; FATAL ends the process.
void RawLog(int level, const char* message);

// Closes the log file; the next message opens it again.
void CloseLogFile();

// Appends `text` to the log file, opening it as a message does (by default a file found above
// 8 MiB is started afresh, the full one kept as "debug.log.old"). The text is written as one line:
// line breaks, other controls and bidirectional controls in it are escaped (EscapeForLogLine),
// except a final line feed. A process writes at most 1 MiB there (a forked one counts afresh):
// the write that would pass that bound adds one line saying so, and later ones nothing. The sink
// writes messages with it; a message handler may too.
void WriteToLogFile(const std::string& text);

// Finds the log file's places ahead of time, for WriteToLogFileFromSignalHandler.
void PrepareLogFileForSignalHandlers();

// Appends the line (which must keep to one line) to the log file with async-signal-safe calls
// only, for a handler of a fatal signal: through the file already open, else opened in the places
// found last, without the lock the interrupted code may hold. Keeps to the 1 MiB bound.
void WriteToLogFileFromSignalHandler(const char* line);

template <typename T1, typename T2>
std::unique_ptr<std::string> MakeCheckOpString(const T1& v1, const T2& v2, const char* names) {
  std::ostringstream ss;
  ss << names << " (" << v1 << " vs. " << v2 << ")";
  return std::make_unique<std::string>(ss.str());
}

#define CR_BASE_DEFINE_CHECK_OP_IMPL(name, op)                                      \
  template <typename T1, typename T2>                                               \
  inline std::unique_ptr<std::string> Check##name##Impl(const T1& v1, const T2& v2, \
                                                        const char* names) {        \
    if (v1 op v2) return nullptr;                                                   \
    return MakeCheckOpString(v1, v2, names);                                        \
  }
CR_BASE_DEFINE_CHECK_OP_IMPL(EQ, ==)
CR_BASE_DEFINE_CHECK_OP_IMPL(NE, !=)
CR_BASE_DEFINE_CHECK_OP_IMPL(LE, <=)
CR_BASE_DEFINE_CHECK_OP_IMPL(LT, <)
CR_BASE_DEFINE_CHECK_OP_IMPL(GE, >=)
CR_BASE_DEFINE_CHECK_OP_IMPL(GT, >)
#undef CR_BASE_DEFINE_CHECK_OP_IMPL

}  // namespace cr_base

#define COMPACT_LOG_EX(severity, ClassName, ...) \
  ::cr_base::ClassName(__FILE__, __LINE__, ::cr_base::LOG_##severity, ##__VA_ARGS__)

#define LOG_STREAM(severity) COMPACT_LOG_EX(severity, LogMessage).stream()
#define LOG_IS_ON(severity) ((::cr_base::LOG_##severity) >= ::cr_base::GetMinLogLevel())
#define LAZY_STREAM(stream, condition) \
  !(condition) ? (void)0 : ::cr_base::LogMessageVoidify() & (stream)

#define LOG(severity) LAZY_STREAM(LOG_STREAM(severity), LOG_IS_ON(severity))
#define LOG_IF(severity, condition) \
  LAZY_STREAM(LOG_STREAM(severity), LOG_IS_ON(severity) && (condition))

#define VLOG_IS_ON(verbose_level) ((verbose_level) <= ::cr_base::GetVlogLevel(__FILE__))
#define VLOG(verbose_level)                                                         \
  LAZY_STREAM(::cr_base::LogMessage(__FILE__, __LINE__, -(verbose_level)).stream(), \
              VLOG_IS_ON(verbose_level))

// Appends the text of the calling thread's errno.
#define LOG_GETLASTERROR(severity)                                                                \
  LAZY_STREAM(COMPACT_LOG_EX(severity, Win32ErrorLogMessage, ::cr_base::GetLastSystemErrorCode()) \
                  .stream(),                                                                      \
              LOG_IS_ON(severity))

// Always evaluated; a false condition logs "Check failed: " and ends the process.
#define CHECK(condition) \
  LAZY_STREAM(LOG_STREAM(FATAL), !(condition)) << "Check failed: " #condition ". "

// Every `if` here has its `else`, so an `else` after the form binds to the caller's `if`.
#define CHECK_OP(name, op, val1, val2)                                             \
  switch (0)                                                                       \
  case 0:                                                                          \
  default:                                                                         \
    if (std::unique_ptr<std::string> _result =                                     \
            ::cr_base::Check##name##Impl((val1), (val2), #val1 " " #op " " #val2); \
        !_result)                                                                  \
      ;                                                                            \
    else                                                                           \
      ::cr_base::LogMessage(__FILE__, __LINE__, std::move(_result)).stream()

#define CHECK_EQ(val1, val2) CHECK_OP(EQ, ==, val1, val2)
#define CHECK_NE(val1, val2) CHECK_OP(NE, !=, val1, val2)
#define CHECK_LE(val1, val2) CHECK_OP(LE, <=, val1, val2)
#define CHECK_LT(val1, val2) CHECK_OP(LT, <, val1, val2)
#define CHECK_GE(val1, val2) CHECK_OP(GE, >=, val1, val2)
#define CHECK_GT(val1, val2) CHECK_OP(GT, >, val1, val2)

// Debug-only checks: their conditions are evaluated only while g_dcheck_state enables them, and a
// failure is reported as ERROR_REPORT.
#define DCHECK_IS_ON()                                                                      \
  (::cr_base::g_dcheck_state == ::cr_base::ENABLE_DCHECK_FOR_NON_OFFICIAL_RELEASE_BUILDS && \
   LOG_IS_ON(ERROR_REPORT))

#define DCHECK(condition)                                               \
  LAZY_STREAM(LOG_STREAM(ERROR_REPORT), DCHECK_IS_ON() && !(condition)) \
      << "Check failed: " #condition ". "

#define DPCHECK(condition)                                                                    \
  LAZY_STREAM(                                                                                \
      COMPACT_LOG_EX(ERROR_REPORT, Win32ErrorLogMessage, ::cr_base::GetLastSystemErrorCode()) \
          .stream(),                                                                          \
      DCHECK_IS_ON() && !(condition))                                                         \
      << "Check failed: " #condition ". "

#define DCHECK_OP(name, op, val1, val2)                                                          \
  switch (0)                                                                                     \
  case 0:                                                                                        \
  default:                                                                                       \
    if (!DCHECK_IS_ON())                                                                         \
      ;                                                                                          \
    else if (std::unique_ptr<std::string> _result =                                              \
                 ::cr_base::Check##name##Impl((val1), (val2), #val1 " " #op " " #val2);          \
             !_result)                                                                           \
      ;                                                                                          \
    else                                                                                         \
      ::cr_base::LogMessage(__FILE__, __LINE__, ::cr_base::LOG_ERROR_REPORT, std::move(_result)) \
          .stream()

#define DCHECK_EQ(val1, val2) DCHECK_OP(EQ, ==, val1, val2)
#define DCHECK_NE(val1, val2) DCHECK_OP(NE, !=, val1, val2)
#define DCHECK_LE(val1, val2) DCHECK_OP(LE, <=, val1, val2)
#define DCHECK_LT(val1, val2) DCHECK_OP(LT, <, val1, val2)
#define DCHECK_GE(val1, val2) DCHECK_OP(GE, >=, val1, val2)
#define DCHECK_GT(val1, val2) DCHECK_OP(GT, >, val1, val2)

#define NOTREACHED() DCHECK(false)
