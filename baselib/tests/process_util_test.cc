// Tests of the process utilities with real children: launching, captured output, how children
// ended, kills, waits by name, jobs, the deferred kill of EnsureProcessTerminated, and the
// stack dump of a crash.
#include "base/process_util.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "process_test_util.h"

namespace cr_base {
namespace {

// Starts `command_line` and hands over its handle.
ProcessHandle Launch(const std::wstring& command_line) {
  ProcessHandle handle = nullptr;
  EXPECT_TRUE(LaunchProcess(command_line, LaunchOptions(), &handle)) << command_line;
  return handle;
}

// Waits for the process to end, up to 20 s, and gives its status and exit code.
TerminationStatus StatusAfterEnd(ProcessHandle handle, int* exit_code) {
  EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(handle, 20000));
  return GetTerminationStatus(handle, exit_code);
}

// How many processes run `name` once a child launched into a job has begun it: such a child is
// started suspended and becomes its program only after it is resumed. Waits up to 20 s.
int CountOnceBegun(const std::wstring& name, int expected) {
  int count = GetProcessCount(name, nullptr);
  for (int i = 0; i < 2000 && count != expected; ++i) {
    usleep(10'000);
    count = GetProcessCount(name, nullptr);
  }
  return count;
}

TEST(ProcessUtilTest, GetAppOutputCapturesStandardOutput) {
  std::string output;
  EXPECT_TRUE(GetAppOutput(CommandLine::FromString(L"printf abc"), &output));
  EXPECT_EQ("abc", output);

  // Arguments travel through the command line's quoting and back unchanged.
  CommandLine printf_line(FilePath(L"printf"));
  printf_line.AppendArg("[%s]");
  printf_line.AppendArg("two words");
  printf_line.AppendArg("quote \" and \\ backslash");
  printf_line.AppendArg("$(id)");
  output.clear();
  EXPECT_TRUE(GetAppOutput(printf_line, &output));
  EXPECT_EQ("[two words][quote \" and \\ backslash][$(id)]", output);

  // Output larger than a pipe holds arrives whole.
  output.clear();
  EXPECT_TRUE(GetAppOutput(CommandLine::FromString(L"head -c 300000 /dev/zero"), &output));
  EXPECT_EQ(300000u, output.size());

  output = "kept";
  EXPECT_FALSE(GetAppOutput(CommandLine::FromString(L"/no/such/program"), &output));
  EXPECT_EQ("kept", output);
}

TEST(ProcessUtilTest, TerminationStatusTellsHowTheChildEnded) {
  struct Case {
    const wchar_t* command_line;
    TerminationStatus status;
    int exit_code;
  };
  const Case cases[] = {
      {L"/bin/true", TERMINATION_STATUS_NORMAL_TERMINATION, 0},
      {L"/bin/false", TERMINATION_STATUS_PROCESS_WAS_KILLED, 1},
      {L"/bin/sh -c \"exit 3\"", TERMINATION_STATUS_PROCESS_CRASHED, 3},
      {L"/bin/sh -c \"kill -SEGV $$\"", TERMINATION_STATUS_PROCESS_CRASHED,
       static_cast<int>(0xC0000005)},
      {L"/bin/sh -c \"kill -ABRT $$\"", TERMINATION_STATUS_PROCESS_CRASHED,
       static_cast<int>(0xC0000409)},
      {L"/bin/sh -c \"kill -TERM $$\"", TERMINATION_STATUS_PROCESS_WAS_KILLED, 1},
      {L"/bin/sh -c \"kill -INT $$\"", TERMINATION_STATUS_PROCESS_WAS_KILLED,
       static_cast<int>(0xC000013A)},
  };
  for (const Case& c : cases) {
    ProcessHandle handle = Launch(c.command_line);
    int exit_code = -1;
    EXPECT_EQ(c.status, StatusAfterEnd(handle, &exit_code)) << c.command_line;
    EXPECT_EQ(c.exit_code, exit_code) << c.command_line;
    CloseProcessHandle(handle);
  }
}

TEST(ProcessUtilTest, RunningChildIsStillRunningUntilKilled) {
  ProcessHandle handle = Launch(L"sleep 30");
  int exit_code = 0;
  EXPECT_EQ(TERMINATION_STATUS_STILL_RUNNING, GetTerminationStatus(handle, &exit_code));
  EXPECT_EQ(258, exit_code);
  EXPECT_EQ(TERMINATION_STATUS_STILL_RUNNING, GetTerminationStatus(handle, nullptr));
  EXPECT_FALSE(WaitForExitCodeWithTimeout(handle, &exit_code, 50));

  EXPECT_TRUE(KillProcess(handle, static_cast<int>(kProcessKilledExitCode), true));
  EXPECT_EQ(TERMINATION_STATUS_PROCESS_WAS_KILLED, GetTerminationStatus(handle, &exit_code));
  EXPECT_EQ(1, exit_code);
  CloseProcessHandle(handle);
}

TEST(ProcessUtilTest, WaitsGiveTheExitCode) {
  ProcessHandle handle = Launch(L"/bin/sh -c \"exit 9\"");
  int exit_code = 0;
  EXPECT_TRUE(WaitForExitCode(handle, &exit_code));  // Closes the handle.
  EXPECT_EQ(9, exit_code);

  handle = Launch(L"/bin/true");
  EXPECT_TRUE(WaitForSingleProcess(handle, 20000));
  CloseProcessHandle(handle);
  handle = Launch(L"/bin/false");
  EXPECT_FALSE(WaitForSingleProcess(handle, 20000));
  CloseProcessHandle(handle);
}

// Collects ERROR lines instead of writing them.
std::vector<std::string>* g_error_lines = nullptr;
bool CollectErrors(int severity, const char*, int, size_t message_start, const std::string& str) {
  if (severity == LOG_ERROR && g_error_lines) g_error_lines->push_back(str.substr(message_start));
  return true;
}

TEST(ProcessUtilTest, KillProcessByIdOfNoProcessLogsOneError) {
  std::vector<std::string> lines;
  g_error_lines = &lines;
  LogMessageHandlerFunction previous = GetLogMessageHandler();
  SetLogMessageHandler(&CollectErrors);
  // Beyond the kernel's largest process id.
  EXPECT_FALSE(KillProcessById(0x7FFFFFF0, 1, false));
  SetLogMessageHandler(previous);
  g_error_lines = nullptr;
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ(0u, lines[0].find("Unable to open process 2147483632 : 87")) << lines[0];
}

TEST(ProcessUtilTest, ProcessesAreFoundCountedAndKilledByName) {
  UniqueSleepProgram program;
  EXPECT_TRUE(WaitForProcessesToExit(program.name(), 0, nullptr));
  EXPECT_EQ(0, GetProcessCount(program.name(), nullptr));

  ProcessHandle first = Launch(program.CommandLine(30));
  ProcessHandle second = Launch(program.CommandLine(30));
  EXPECT_EQ(2, GetProcessCount(program.name(), nullptr));
  EXPECT_FALSE(WaitForProcessesToExit(program.name(), 100, nullptr));

  const ProcessId first_id = GetProcId(first);
  EXPECT_EQ(GetProcessId(first), first_id);
  EXPECT_TRUE(KillProcessById(first_id, 7, true));
  int exit_code = 0;
  EXPECT_EQ(TERMINATION_STATUS_PROCESS_CRASHED, GetTerminationStatus(first, &exit_code));
  EXPECT_EQ(7, exit_code);
  EXPECT_EQ(1, GetProcessCount(program.name(), nullptr));

  // The survivor does not end in time and is killed.
  EXPECT_FALSE(CleanupProcesses(program.name(), 100, 1, nullptr));
  EXPECT_EQ(TERMINATION_STATUS_PROCESS_WAS_KILLED, GetTerminationStatus(second, &exit_code));
  EXPECT_EQ(0, GetProcessCount(program.name(), nullptr));
  EXPECT_TRUE(KillProcesses(program.name(), 1, nullptr));  // Nothing left to kill.
  CloseProcessHandle(first);
  CloseProcessHandle(second);
}

TEST(ProcessUtilTest, OpenedHandleReachesTheSameChild) {
  ProcessHandle child = Launch(L"sleep 30");
  ProcessHandle opened = nullptr;
  ASSERT_TRUE(OpenProcessHandle(GetProcId(child), &opened));
  EXPECT_TRUE(KillProcess(opened, 4, true));
  int exit_code = 0;
  EXPECT_TRUE(WaitForExitCodeWithTimeout(child, &exit_code, 20000));
  EXPECT_EQ(4, exit_code);
  CloseProcessHandle(opened);
  CloseProcessHandle(child);
  EXPECT_FALSE(OpenPrivilegedProcessHandle(0x7FFFFFF0, &opened));
}

TEST(ProcessUtilTest, JobOfALaunchKillsTheChildWhenClosed) {
  UniqueSleepProgram program;
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  ASSERT_TRUE(SetJobObjectAsKillOnJobClose(job));
  LaunchOptions options;
  options.job_handle = job;
  ProcessHandle handle = nullptr;
  ASSERT_TRUE(LaunchProcess(program.CommandLine(30), options, &handle));
  EXPECT_EQ(1, CountOnceBegun(program.name(), 1));
  CloseHandle(job);
  int exit_code = 0;
  EXPECT_EQ(TERMINATION_STATUS_PROCESS_WAS_KILLED, StatusAfterEnd(handle, &exit_code));
  CloseProcessHandle(handle);
}

TEST(ProcessUtilTest, FailedJobAssignmentKillsTheChild) {
  UniqueSleepProgram program;
  // A handle that is no job.
  HANDLE not_a_job = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  LaunchOptions options;
  options.job_handle = not_a_job;
  ProcessHandle handle = nullptr;
  EXPECT_FALSE(LaunchProcess(program.CommandLine(30), options, &handle));
  EXPECT_EQ(nullptr, handle);
  EXPECT_EQ(0, GetProcessCount(program.name(), nullptr));
  CloseHandle(not_a_job);
}

TEST(ProcessUtilTest, LaunchWithWaitReturnsAfterTheEnd) {
  LaunchOptions options;
  options.wait = true;
  options.start_hidden = true;
  ProcessHandle handle = nullptr;
  ASSERT_TRUE(LaunchProcess(L"/bin/sh -c \"exit 6\"", options, &handle));
  EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(handle, 0));
  CloseProcessHandle(handle);
  EXPECT_FALSE(LaunchProcess(L"/no/such/program", LaunchOptions(), &handle));
}

TEST(ProcessUtilTest, LaunchAsAnotherUserFails) {
  LaunchOptions options;
  options.as_user = reinterpret_cast<HANDLE>(0x1234);
  ProcessHandle handle = nullptr;
  EXPECT_FALSE(LaunchProcess(L"/bin/true", options, &handle));
  IntegrityLevel level = INTEGRITY_UNKNOWN;
  EXPECT_FALSE(GetProcessIntegrityLevel(GetCurrentProcess(), &level));
  EXPECT_EQ(INTEGRITY_UNKNOWN, level);
}

TEST(ProcessUtilTest, EnsureProcessTerminatedKillsAChildThatOutlivesTheGrace) {
  UniqueSleepProgram program;
  MessageLoop loop;
  EnsureProcessTerminated(Launch(program.CommandLine(30)));
  // A child that ends in time is simply let go.
  EnsureProcessTerminated(Launch(L"/bin/true"));
  loop.PostDelayedTask(FROM_HERE, MessageLoop::QuitClosure(), 1000);
  loop.Run();
  EXPECT_EQ(1, GetProcessCount(program.name(), nullptr));
  loop.PostDelayedTask(FROM_HERE, MessageLoop::QuitClosure(), 1500);
  loop.Run();
  EXPECT_EQ(0, GetProcessCount(program.name(), nullptr));
}

TEST(ProcessUtilTest, ModuleOfAnAddressIsTheExecutable) {
  EXPECT_EQ(GetModuleHandleW(nullptr),
            GetModuleFromAddress(reinterpret_cast<void*>(&GetModuleFromAddress)));
}

// Crashes of three kinds, each in a function of its own that the trace must name.

// A fault that no sanitizer check stops first: a write to a page mapped read-only.
[[gnu::noinline]] void WriteToReadOnlyPage() {
  void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (page != MAP_FAILED) static_cast<volatile char*>(page)[0] = 1;
}

[[gnu::noinline]] void AbortHere() { abort(); }

[[gnu::noinline]] void RaiseFloatingPointError() {
  raise(SIGFPE);
  // Keeps the call from becoming a jump that leaves no frame of this function.
  asm volatile("");
}

TEST(ProcessUtilDeathTest, CrashWritesANamedStackAndEndsByItsSignal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    void (*crash)();
    int signal_number;
    const char* expected;
  };
  const Case cases[] = {
      {WriteToReadOnlyPage, SIGSEGV,
       "Received signal SIGSEGV\n(.*\n)*#[0-9]+ 0x[0-9a-f]+ [^ ]*WriteToReadOnlyPage"},
      {AbortHere, SIGABRT, "Received signal SIGABRT\n(.*\n)*#[0-9]+ 0x[0-9a-f]+ [^ ]*AbortHere"},
      {RaiseFloatingPointError, SIGFPE,
       "Received signal SIGFPE\n(.*\n)*#[0-9]+ 0x[0-9a-f]+ [^ ]*RaiseFloatingPointError"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          ASSERT_TRUE(EnableInProcessStackDumping());
          c.crash();
        },
        testing::KilledBySignal(c.signal_number), c.expected);
  }
}

// There is no console: the streams stay where the parent pointed them.
TEST(ProcessUtilDeathTest, RoutingStdioToConsoleKeepsTheStreams) {
  EXPECT_EXIT(
      {
        RouteStdioToConsole();
        fputs("still on the parent's pipe", stderr);
        fflush(stderr);
        _exit(0);
      },
      testing::ExitedWithCode(0), "still on the parent's pipe");
}

TEST(ProcessUtilTest, OutOfMemoryEndsTheProcessWithExitCodeOne) {
  // What a failed allocation calls.
  EXPECT_EXIT(
      {
        EnableTerminationOnOutOfMemory();
        std::get_new_handler()();
      },
      testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace cr_base
