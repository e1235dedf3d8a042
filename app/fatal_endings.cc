// The renderer's endings for lost memory, uncaught exceptions and fatal signals.
#include "app/fatal_endings.h"

#include <errno.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <exception>
#include <new>
#include <string>

#include "base/logging.h"

namespace app {
namespace {

// Signals that end the process with a core, which a crash raises. Under a sanitizer, those it
// reports itself are left to it.
constexpr int kFatalSignals[] = {
    SIGABRT, SIGTRAP, SIGILL, SIGSYS,
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    SIGSEGV, SIGBUS,  SIGFPE,
#endif
};

// Appends `text` at `*end`, within `limit`, with no library call that a signal handler may not
// make.
void AppendSignalSafe(const char* text, char** end, const char* limit) {
  while (*text != '\0' && *end < limit) *(*end)++ = *text++;
}

void AppendNumberSignalSafe(int number, char** end, const char* limit) {
  char digits[12];
  int count = 0;
  unsigned value = number < 0 ? 0u : static_cast<unsigned>(number);
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && count < static_cast<int>(sizeof(digits)));
  while (count > 0 && *end < limit) *(*end)++ = digits[--count];
}

// The handler runs once (SA_RESETHAND): the signal raised again at its end takes the default
// action as soon as the handler returns.
void LogFatalSignal(int signal_number) {
  const int saved_errno = errno;
  char line[128];
  char* end = line;
  const char* const limit = line + sizeof(line) - 2;
  AppendSignalSafe("[fatal] the process ends on signal ", &end, limit);
  AppendNumberSignalSafe(signal_number, &end, limit);
  if (const char* name = sigabbrev_np(signal_number)) {
    AppendSignalSafe(" (SIG", &end, limit);
    AppendSignalSafe(name, &end, limit);
    AppendSignalSafe(")", &end, limit);
  }
  *end++ = '\n';
  *end = '\0';
  cr_base::WriteToLogFileFromSignalHandler(line);
  errno = saved_errno;
  raise(signal_number);
}

void EndOnTerminate() {
  std::string what = "without an exception";
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
      EndOutOfMemory();
    } catch (const std::exception& exception) {
      what = std::string("on an uncaught exception: ") + exception.what();
    } catch (...) {
      what = "on an uncaught exception of an unknown type";
    }
  }
  LOG(ERROR) << "[fatal] the process ends " << what;
  EndWithAbort();
}

// Room for the handlers when the stack itself has run out.
alignas(16) char g_signal_stack[64 * 1024];

}  // namespace

void EndOutOfMemory() {
  [[maybe_unused]] const ssize_t written =
      write(STDOUT_FILENO, kErrorExitMessage, sizeof(kErrorExitMessage) - 1);
  _exit(1);
}

void EndWithAbort() {
  signal(SIGABRT, SIG_DFL);
  abort();
}

void InstallFatalEndings() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::set_terminate(&EndOnTerminate);
  cr_base::PrepareLogFileForSignalHandlers();
  stack_t stack = {};
  stack.ss_sp = g_signal_stack;
  stack.ss_size = sizeof(g_signal_stack);
  sigaltstack(&stack, nullptr);
  struct sigaction action = {};
  action.sa_handler = &LogFatalSignal;
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kFatalSignals) sigaction(signal_number, &action, nullptr);
}

}  // namespace app
