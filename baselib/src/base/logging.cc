// The log sink: message prefix, standard error, the shared "debug.log" file, fatal handling.
#include "base/logging.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <mutex>
#include <string_view>
#include <vector>

#include "base/command_line.h"
#include "base/debugger.h"
#include "base/strings/log_line_escape.h"
#include "base/strings/string_piece.h"
#include "base/strings/utf_string_conversions.h"
#include "base/vlog.h"

namespace cr_base {

DcheckState g_dcheck_state = DISABLE_DCHECK_FOR_NON_OFFICIAL_RELEASE_BUILDS;

namespace {

const char* const kLogSeverityNames[LOG_NUM_SEVERITIES] = {"INFO", "WARNING", "ERROR",
                                                           "ERROR_REPORT", "FATAL"};
const char kLogFileName[] = "debug.log";
// The user's own folder for the log when the one beside the executable cannot be used.
const char kStateFolderName[] = "skinshot";
// The size above which a message that opens the log file starts it afresh, the old one kept.
constexpr int64_t kDefaultMaxLogFileSize = int64_t{8} << 20;
// What one process writes to the log file at most; its later lines are dropped, so that no
// input can fill the disk through the log.
constexpr size_t kMaxLogBytesPerProcess = size_t{1} << 20;
constexpr char kLinesDroppedLine[] =
    "[logging] this process has written 1 MiB of log lines: its further lines are dropped\n";
constexpr char kPreviousLinesLostLine[] =
    "[logging] the full log could not be kept as its .old file: its previous lines are lost\n";

int g_min_log_level = 0;
LoggingDestination g_logging_destination = LOG_ONLY_TO_FILE;

bool g_log_process_id = false;
bool g_log_thread_id = false;
bool g_log_timestamp = true;
bool g_log_tickcount = false;

bool g_show_error_dialogs = false;

LogAssertHandlerFunction g_log_assert_handler = nullptr;
LogReportHandlerFunction g_log_report_handler = nullptr;
LogMessageHandlerFunction g_log_message_handler = nullptr;

// A replaced VlogInfo stays alive: another thread may still be reading it.
VlogInfo* g_vlog_info = nullptr;

void ReplaceVlogInfo(VlogInfo* replacement) {
  static auto* const retired = new std::vector<std::unique_ptr<VlogInfo>>();
  if (g_vlog_info != nullptr) retired->emplace_back(g_vlog_info);
  g_vlog_info = replacement;
}

// Owns the log file's descriptor.
class ScopedFd {
 public:
  ScopedFd() = default;
  ~ScopedFd() { reset(); }
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;

  bool is_valid() const { return fd_ >= 0; }
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

// The log file and its lock. Made on first use and never destroyed, so that messages from
// static destructors still find it.
struct LogFileState {
  std::mutex mutex;
  bool lock_initialized = false;
  LogLockingState lock_mode = LOCK_LOG_FILE;
  std::string name;
  ScopedFd file;
  size_t written = 0;
  bool dropping = false;
};

LogFileState& GetLogFileState() {
  static LogFileState* const state = [] {
    auto* made = new LogFileState();
    // A forked process counts its own bytes, and finds the lock free whichever thread held it.
    pthread_atfork([] { GetLogFileState().mutex.lock(); }, [] { GetLogFileState().mutex.unlock(); },
                   [] {
                     LogFileState& child = GetLogFileState();
                     child.written = 0;
                     child.dropping = false;
                     child.mutex.unlock();
                   });
    return made;
  }();
  return *state;
}

// Where the log file may go, found once: beside the executable, else in the user's state folder,
// never in the working folder, which the skin may control. Fixed buffers, so that a signal
// handler can use them without allocating.
struct LogPlaces {
  char beside_executable[PATH_MAX] = "";
  char state_folder[PATH_MAX] = "";
};

// `first` and `second` joined into `out`; false when that does not fit.
bool JoinPath(const char* first, const char* second, char* out, size_t size) {
  const int length = snprintf(out, size, "%s%s", first, second);
  if (length < 0 || static_cast<size_t>(length) >= size) {
    out[0] = '\0';
    return false;
  }
  return true;
}

// Written only with the log lock held (or before threads run); a signal handler reads it as it
// was last found.
LogPlaces g_log_places;

// Finds the places afresh, as the environment says now. Called with the log lock held.
const LogPlaces& FindLogPlaces() {
  LogPlaces& found = g_log_places;
  found.beside_executable[0] = '\0';
  found.state_folder[0] = '\0';
  char exe[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (length > 0) {
    exe[length] = '\0';
    if (char* slash = strrchr(exe, '/')) {
      slash[1] = '\0';
      JoinPath(exe, kLogFileName, found.beside_executable, sizeof(found.beside_executable));
    }
  }
  // As the XDG base folders have it: $XDG_STATE_HOME when absolute, else ~/.local/state.
  const char* state_home = getenv("XDG_STATE_HOME");
  const char* home = getenv("HOME");
  char folder[PATH_MAX] = "";
  if (state_home != nullptr && state_home[0] == '/') {
    JoinPath(state_home, "/", folder, sizeof(folder));
  } else if (home != nullptr && home[0] == '/') {
    JoinPath(home, "/.local/state/", folder, sizeof(folder));
  }
  if (folder[0] != '\0') {
    JoinPath(folder, kStateFolderName, found.state_folder, sizeof(found.state_folder));
  }
  return found;
}

// "debug.log" in the executable's folder; empty when that folder is unknown.
std::string GetDefaultLogFile() { return FindLogPlaces().beside_executable; }

// The first message or initialiser fixes the lock mode. Called with the log lock held.
void InitLogLock(LogFileState* state, LogLockingState lock_mode) {
  if (state->lock_initialized) return;
  state->lock_mode = lock_mode;
  state->lock_initialized = true;
}

// Holds the in-process lock and, in LOCK_LOG_FILE mode, an exclusive lock on the open file, which
// keeps other processes writing the same file out.
class LogLock {
 public:
  explicit LogLock(LogFileState* state) : state_(state), hold_(state->mutex) {}
  ~LogLock() { UnlockFile(); }
  LogLock(const LogLock&) = delete;
  LogLock& operator=(const LogLock&) = delete;

  void LockFile() {
    if (state_->lock_mode == LOCK_LOG_FILE && state_->file.is_valid() &&
        flock(state_->file.get(), LOCK_EX) == 0) {
      locked_fd_ = state_->file.get();
    }
  }

  void UnlockFile() {
    if (locked_fd_ >= 0 && locked_fd_ == state_->file.get()) flock(locked_fd_, LOCK_UN);
    locked_fd_ = -1;
  }

 private:
  LogFileState* const state_;
  std::lock_guard<std::mutex> hold_;
  int locked_fd_ = -1;
};

bool LogsToFile() {
  return g_logging_destination == LOG_ONLY_TO_FILE ||
         g_logging_destination == LOG_TO_BOTH_FILE_AND_SYSTEM_DEBUG_LOG;
}

// A regular file only, never through a symbolic link: a FIFO of that name (opened without
// waiting for a reader) or a device is no log file, and writing to it could block the process;
// a link could lead the lines into any file of the user's. Async-signal-safe.
int OpenForAppend(const char* name) {
  const int fd = open(name, O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
  if (fd < 0) return fd;
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Makes the folder and those above it that are missing, each readable by its owner only, as
// state folders are made. Async-signal-safe.
void MakeOwnFolders(const char* folder) {
  char path[PATH_MAX];
  if (!JoinPath(folder, "", path, sizeof(path))) return;
  for (char* slash = strchr(path + 1, '/'); slash != nullptr; slash = strchr(slash + 1, '/')) {
    *slash = '\0';
    mkdir(path, 0700);
    *slash = '/';
  }
  mkdir(path, 0700);
}

// The log file in the user's state folder as last found, made when missing, its name in `name`;
// -1 when there is none. Async-signal-safe.
int OpenInStateFolder(char* name, size_t size) {
  const LogPlaces& places = g_log_places;
  if (places.state_folder[0] == '\0') return -1;
  MakeOwnFolders(places.state_folder);
  char file[PATH_MAX];
  if (!JoinPath(places.state_folder, "/", file, sizeof(file)) ||
      !JoinPath(file, kLogFileName, name, size)) {
    return -1;
  }
  return OpenForAppend(name);
}

bool IsStillNamed(int fd, const std::string& name) {
  struct stat opened;
  struct stat named;
  return fstat(fd, &opened) == 0 && lstat(name.c_str(), &named) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

// `fd`, the file `name` opened, or when that file is above `max_size` a fresh file of that name,
// the full one kept as "<name>.old" (replacing an older one). Processes that opened the full file
// together move it once: only while the name still leads to it, under its lock. When the full
// file cannot be moved, it is emptied all the same, its first line saying so, so that the log
// never grows past the bound.
int StartAfreshWhenFull(int fd, const std::string& name, int64_t max_size) {
  struct stat opened;
  if (fstat(fd, &opened) != 0 || static_cast<int64_t>(opened.st_size) <= max_size) return fd;
  if (flock(fd, LOCK_EX) == 0) {
    if (IsStillNamed(fd, name) && rename(name.c_str(), (name + ".old").c_str()) != 0) {
      if (ftruncate(fd, 0) == 0) {
        WriteAll(fd, kPreviousLinesLostLine, sizeof(kPreviousLinesLostLine) - 1);
      }
      flock(fd, LOCK_UN);
      return fd;
    }
    flock(fd, LOCK_UN);
  }
  const int fresh = OpenForAppend(name.c_str());
  if (fresh < 0) return fd;
  close(fd);
  return fresh;
}

// Opens the log file unless it is open or unused. Called with the log lock held.
bool InitializeLogFileHandle(LogFileState* state, int64_t max_size) {
  if (state->file.is_valid() || !LogsToFile()) return true;
  FindLogPlaces();
  if (state->name.empty()) state->name = g_log_places.beside_executable;
  std::string name = state->name;
  int fd = name.empty() ? -1 : OpenForAppend(name.c_str());
  if (fd < 0) {
    char fallback[PATH_MAX];
    fd = OpenInStateFolder(fallback, sizeof(fallback));
    name = fallback;
  }
  if (fd < 0) return false;
  state->file.reset(StartAfreshWhenFull(fd, name, max_size));
  return true;
}

void WriteToStandardError(const std::string& text) {
  fwrite(text.data(), 1, text.size(), stderr);
  fflush(stderr);
}

// No helper program shows reports on this platform, so the message box shows them.
void DisplayDebugMessageInDialog(const std::string& text) {
  if (text.empty() || !g_show_error_dialogs) return;
  MessageBoxW(nullptr, UTF8ToWide(text).c_str(), L"Fatal error", MB_OK | MB_ICONHAND | MB_TOPMOST);
}

uint32_t GetTickCount() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

}  // namespace

void WriteToLogFile(const std::string& text) {
  // Whatever a message holds, it stays one line of the file.
  const bool ends_line = !text.empty() && text.back() == '\n';
  std::string line =
      EscapeForLogLine(std::string_view(text).substr(0, text.size() - (ends_line ? 1 : 0)));
  if (ends_line) line += '\n';

  LogFileState& state = GetLogFileState();
  LogLock lock(&state);
  if (state.dropping) return;
  InitLogLock(&state, LOCK_LOG_FILE);
  if (!InitializeLogFileHandle(&state, kDefaultMaxLogFileSize) || !state.file.is_valid()) return;
  lock.LockFile();
  lseek(state.file.get(), 0, SEEK_END);
  if (state.written + line.size() > kMaxLogBytesPerProcess) {
    state.dropping = true;
    WriteAll(state.file.get(), kLinesDroppedLine, sizeof(kLinesDroppedLine) - 1);
    return;
  }
  state.written += line.size();
  WriteAll(state.file.get(), line.data(), line.size());
}

void PrepareLogFileForSignalHandlers() {
  LogFileState& state = GetLogFileState();
  LogLock lock(&state);
  FindLogPlaces();
}

void WriteToLogFileFromSignalHandler(const char* line) {
  // Without the lock, which the interrupted code may hold: a line may mix with one being
  // written, which is better than no line.
  LogFileState& state = GetLogFileState();
  const size_t size = strlen(line);
  if (state.dropping || state.written + size > kMaxLogBytesPerProcess) return;
  int fd = state.file.get();
  int opened = -1;
  if (fd < 0) {
    opened =
        OpenForAppend(state.name.empty() ? g_log_places.beside_executable : state.name.c_str());
    if (opened < 0) {
      char fallback[PATH_MAX];
      opened = OpenInStateFolder(fallback, sizeof(fallback));
    }
    fd = opened;
  }
  if (fd < 0) return;
  lseek(fd, 0, SEEK_END);
  WriteAll(fd, line, size);
  state.written += size;
  if (opened >= 0) close(opened);
}

bool BaseInitLoggingImpl(const wchar_t* log_file, LoggingDestination logging_dest,
                         LogLockingState lock_log, OldFileDeletionState delete_old,
                         DcheckState dcheck_state, int64_t max_size) {
  g_dcheck_state = dcheck_state;
  const CommandLine* command_line = CommandLine::ForCurrentProcess();
  // Each initialisation takes the verbose switches the command line holds then.
  if (command_line && (command_line->HasSwitch("v") || command_line->HasSwitch("vmodule"))) {
    ReplaceVlogInfo(new VlogInfo(command_line->GetSwitchValueASCII("v"),
                                 command_line->GetSwitchValueASCII("vmodule"), &g_min_log_level));
  } else {
    ReplaceVlogInfo(nullptr);
  }

  LogFileState& state = GetLogFileState();
  LogLock lock(&state);
  InitLogLock(&state, lock_log);
  state.file.reset();
  // A new configuration counts its bytes afresh.
  state.written = 0;
  state.dropping = false;
  g_logging_destination = logging_dest;
  if (!LogsToFile()) return true;
  state.name = log_file ? WideToUTF8(log_file) : GetDefaultLogFile();
  if (delete_old == DELETE_OLD_LOG_FILE) unlink(state.name.c_str());
  return InitializeLogFileHandle(&state, max_size);
}

void SetMinLogLevel(int level) { g_min_log_level = std::min(LOG_ERROR_REPORT, level); }

int GetMinLogLevel() { return g_min_log_level; }

int GetVlogVerbosity() { return std::max(-1, LOG_INFO - GetMinLogLevel()); }

void SetLogItems(bool enable_process_id, bool enable_thread_id, bool enable_timestamp,
                 bool enable_tickcount) {
  g_log_process_id = enable_process_id;
  g_log_thread_id = enable_thread_id;
  g_log_timestamp = enable_timestamp;
  g_log_tickcount = enable_tickcount;
}

void SetShowErrorDialogs(bool enable_dialogs) { g_show_error_dialogs = enable_dialogs; }

void SetLogAssertHandler(LogAssertHandlerFunction handler) { g_log_assert_handler = handler; }

void SetLogReportHandler(LogReportHandlerFunction handler) { g_log_report_handler = handler; }

void SetLogMessageHandler(LogMessageHandlerFunction handler) { g_log_message_handler = handler; }

LogMessageHandlerFunction GetLogMessageHandler() { return g_log_message_handler; }

int GetVlogLevelHelper(const char* file, size_t N) {
  if (g_vlog_info) return g_vlog_info->GetVlogLevel(StringPiece(file, N - 1));
  return GetVlogVerbosity();
}

SystemErrorCode GetLastSystemErrorCode() { return errno; }

SaveLastError::SaveLastError() : last_error_(errno) {}

SaveLastError::~SaveLastError() { errno = last_error_; }

LogMessage::LogMessage(const char* file, int line) : LogMessage(file, line, LOG_INFO) {}

LogMessage::LogMessage(const char* file, int line, LogSeverity severity)
    : severity_(severity), file_(file), line_(line) {
  Init(file, line);
}

LogMessage::LogMessage(const char* file, int line, LogSeverity severity, int)
    : LogMessage(file, line, severity) {}

LogMessage::LogMessage(const char* file, int line, std::unique_ptr<std::string> result)
    : LogMessage(file, line, LOG_FATAL, std::move(result)) {}

LogMessage::LogMessage(const char* file, int line, LogSeverity severity,
                       std::unique_ptr<std::string> result)
    : LogMessage(file, line, severity) {
  stream_ << "Check failed: " << *result;
}

void LogMessage::Init(const char* file, int line) {
  StringPiece filename(file);
  const size_t last_slash_pos = filename.find_last_of("\\/");
  if (last_slash_pos != StringPiece::npos) filename = filename.substr(last_slash_pos + 1);

  stream_ << '[';
  if (g_log_process_id) stream_ << getpid() << ':';
  if (g_log_thread_id) stream_ << gettid() << ':';
  if (g_log_timestamp) {
    const time_t t = time(nullptr);
    struct tm local_time;
    localtime_r(&t, &local_time);
    stream_ << std::setfill('0') << std::setw(2) << 1 + local_time.tm_mon << std::setw(2)
            << local_time.tm_mday << '/' << std::setw(2) << local_time.tm_hour << std::setw(2)
            << local_time.tm_min << std::setw(2) << local_time.tm_sec << ':';
  }
  if (g_log_tickcount) stream_ << GetTickCount() << ':';
  if (severity_ >= 0) {
    stream_ << kLogSeverityNames[std::min(severity_, LOG_FATAL)];
  } else {
    stream_ << "VERBOSE" << -severity_;
  }
  stream_ << ":" << filename << "(" << line << ")] ";
  message_start_ = stream_.str().length();
}

LogMessage::~LogMessage() {
  stream_ << '\n';
  const std::string str_newline(stream_.str());

  if (g_log_message_handler &&
      g_log_message_handler(severity_, file_, line_, message_start_, str_newline)) {
    return;
  }

  if (g_logging_destination == LOG_ONLY_TO_SYSTEM_DEBUG_LOG ||
      g_logging_destination == LOG_TO_BOTH_FILE_AND_SYSTEM_DEBUG_LOG || severity_ >= LOG_ERROR) {
    WriteToStandardError(str_newline);
  }
  if (LogsToFile()) WriteToLogFile(str_newline);

  if (severity_ == LOG_FATAL) {
    if (BeingDebugged() || !g_log_assert_handler) BreakDebugger();
    g_log_assert_handler(str_newline);
  } else if (severity_ == LOG_ERROR_REPORT) {
    if (g_log_report_handler) {
      g_log_report_handler(str_newline);
    } else {
      DisplayDebugMessageInDialog(str_newline);
    }
  }
}

Win32ErrorLogMessage::Win32ErrorLogMessage(const char* file, int line, LogSeverity severity,
                                           SystemErrorCode err)
    : err_(err), log_message_(file, line, severity) {}

Win32ErrorLogMessage::~Win32ErrorLogMessage() {
  char buffer[256];
  stream() << ": " << strerror_r(err_, buffer, sizeof(buffer));
}

void RawLog(int level, const char* message) {
  if (level >= g_min_log_level) {
    const size_t message_len = strlen(message);
    WriteAll(STDERR_FILENO, message, message_len);
    if (message_len == 0 || message[message_len - 1] != '\n') WriteAll(STDERR_FILENO, "\n", 1);
  }
  if (level == LOG_FATAL) BreakDebugger();
}

void CloseLogFile() {
  LogFileState& state = GetLogFileState();
  LogLock lock(&state);
  state.file.reset();
}

LogStream& LogStream::operator<<(const wchar_t* wstr) {
  if (wstr != nullptr) *out_ << WideToUTF8(std::wstring(wstr));
  return *this;
}

}  // namespace cr_base
