// Tests of the process calls: real children, their exit codes, kills, suspension, jobs, pipes,
// snapshots, metrics, and the calls that have no meaning here.
#include <gtest/gtest.h>
#include <pthread.h>
#include <shellapi.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"

namespace {

namespace fs = std::filesystem;

// A started child's handles, closed at the end.
class Child {
 public:
  Child() = default;
  // A handle is null if Start was not called or failed, and is then skipped.
  ~Child() {
    if (info_.hThread) CloseHandle(info_.hThread);
    if (info_.hProcess) CloseHandle(info_.hProcess);
  }
  // A copy would close the same two handles a second time.
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Start(const std::wstring& command_line, DWORD flags = 0, STARTUPINFOW* startup = nullptr,
             BOOL inherit = FALSE) {
    STARTUPINFOW plain = {};
    plain.cb = sizeof(plain);
    // CreateProcessW takes a writable command line, so it gets a copy that lives until the call
    // returns. The program name is null, so the program is taken from the first word of this text.
    std::wstring writable = command_line;
    return CreateProcessW(nullptr, writable.data(), nullptr, nullptr, inherit, flags, nullptr,
                          nullptr, startup ? startup : &plain, &info_);
  }
  HANDLE process() const { return info_.hProcess; }
  HANDLE thread() const { return info_.hThread; }
  DWORD id() const { return info_.dwProcessId; }

  // Waits for the end; the exit code, or a sentinel when it cannot be read.
  DWORD ExitCode() const {
    // The wait is bounded to 20 seconds, so a child that hangs shows up as a failed expectation
    // instead of blocking the run for good.
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(process(), 20000));
    DWORD code = 0xDEADBEEF;
    EXPECT_TRUE(GetExitCodeProcess(process(), &code));
    return code;
  }

 private:
  // Zeroed so that the destructor can tell handles that were never filled in.
  PROCESS_INFORMATION info_ = {};
};

// Reads a pipe to its end.
std::string ReadAll(HANDLE pipe) {
  std::string text;
  char buffer[256];
  DWORD count = 0;
  // The loop ends when the read fails or returns no bytes, which happens once the last write end
  // is closed and the pipe is drained.
  while (ReadFile(pipe, buffer, sizeof(buffer), &count, nullptr) && count > 0) {
    text.append(buffer, count);
  }
  return text;
}

// Runs the command line with its standard output captured.
std::string OutputOf(const std::wstring& command_line) {
  // The TRUE makes both ends inheritable. The read end is taken out again below, so the child
  // receives just the end it writes to.
  SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
  HANDLE read_end = nullptr, write_end = nullptr;
  EXPECT_TRUE(CreatePipe(&read_end, &write_end, &inheritable, 0));
  EXPECT_TRUE(SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0));
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write_end;
  Child child;
  EXPECT_TRUE(child.Start(command_line, 0, &startup, TRUE));
  // This process must drop its own write end before reading. As long as it stayed open, the pipe
  // would have a writer and ReadAll would never reach the end.
  CloseHandle(write_end);
  // Read first, then wait: a child that writes more than the pipe holds would block, and waiting
  // for its exit first would never finish.
  std::string text = ReadAll(read_end);
  CloseHandle(read_end);
  EXPECT_EQ(0u, child.ExitCode());
  return text;
}

TEST(ProcessTest, ExitCodesFollowHowTheChildEnded) {
  struct Case {
    const wchar_t* command_line;
    DWORD exit_code;
  };
  // In the shell commands $$ is the shell's own id, so the shell ends itself by the named signal.
  // A plain exit status passes through unchanged, so "exit 7" reads as 7. Faults and the interrupt
  // map to Windows status codes, while TERM and KILL read as 1.
  const Case cases[] = {
      {L"/bin/true", 0},
      {L"/bin/false", 1},
      {L"/bin/sh -c \"exit 7\"", 7},
      {L"/bin/sh -c \"kill -SEGV $$\"", STATUS_ACCESS_VIOLATION},
      {L"/bin/sh -c \"kill -BUS $$\"", STATUS_IN_PAGE_ERROR},
      {L"/bin/sh -c \"kill -ILL $$\"", STATUS_ILLEGAL_INSTRUCTION},
      {L"/bin/sh -c \"kill -FPE $$\"", STATUS_INTEGER_DIVIDE_BY_ZERO},
      {L"/bin/sh -c \"kill -ABRT $$\"", STATUS_STACK_BUFFER_OVERRUN},
      {L"/bin/sh -c \"kill -INT $$\"", STATUS_CONTROL_C_EXIT},
      {L"/bin/sh -c \"kill -TERM $$\"", 1},
      {L"/bin/sh -c \"kill -KILL $$\"", 1},
  };
  for (const Case& c : cases) {
    Child child;
    ASSERT_TRUE(child.Start(c.command_line)) << c.command_line;
    EXPECT_EQ(c.exit_code, child.ExitCode()) << c.command_line;
  }
}

TEST(ProcessTest, TerminateProcessEndsTheChildWithItsCode) {
  Child child;
  ASSERT_TRUE(child.Start(L"sleep 30"));
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(child.process(), &code));
  // STILL_ACTIVE is the code of a process that has not ended; the short wait that follows confirms
  // it by timing out.
  EXPECT_EQ(static_cast<DWORD>(STILL_ACTIVE), code);
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(child.process(), 50));
  EXPECT_EQ(child.id(), GetProcessId(child.process()));

  ASSERT_TRUE(TerminateProcess(child.process(), 42));
  EXPECT_EQ(42u, child.ExitCode());
  // The thread handle stands for the same, ended process.
  EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(child.thread(), 0));
  // Cleared so that the error read below must come from the second TerminateProcess.
  SetLastError(0);
  // An ended process keeps its first code: the second call is refused and 43 is not stored.
  EXPECT_FALSE(TerminateProcess(child.process(), 43));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
}

TEST(ProcessTest, HandlesOfOneChildShareItsExitCode) {
  Child child;
  ASSERT_TRUE(child.Start(L"/bin/sh -c \"exit 5\""));
  // The child may have ended already, as it exits at once. Opening it by id has to work either
  // way, because its first handle is still held. The right asked for is just SYNCHRONIZE, yet the
  // exit code and the id are read through this handle below.
  HANDLE opened = OpenProcess(SYNCHRONIZE, FALSE, child.id());
  ASSERT_NE(nullptr, opened);
  HANDLE duplicate = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), opened, GetCurrentProcess(), &duplicate, 0,
                              FALSE, DUPLICATE_SAME_ACCESS));
  // Reading the code through the first handle must not use it up: the opened and the duplicated
  // handle still have to report 5.
  EXPECT_EQ(5u, child.ExitCode());
  for (HANDLE other : {opened, duplicate}) {
    DWORD code = 0;
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(other, 0));
    EXPECT_TRUE(GetExitCodeProcess(other, &code));
    EXPECT_EQ(5u, code);
    EXPECT_EQ(child.id(), GetProcessId(other));
    CloseHandle(other);
  }
}

TEST(ProcessTest, ArgumentsReachTheChildAsWrittenAndNoShellReadsThem) {
  // printf repeats its format for each argument, so a bar closes every one of them. The quotes
  // around "a b" group two words and vanish, and \" gives a plain quote. The dollar sign,
  // semicolon, backquotes and star arrive unchanged, which would not happen if a shell had read
  // the line.
  EXPECT_EQ("a b|$HOME|;|`id`|x\"y|*|", OutputOf(L"printf %s| \"a b\" $HOME ; `id` x\\\"y *"));
}

TEST(ProcessTest, ChildrenStartWithSignalsAtTheirDefaults) {
  // This thread ignores SIGTERM and blocks SIGINT; neither passes to a child.
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  // Ignored signals and the signal mask survive fork and exec on Linux. If they were not reset for
  // the child, its kill would have no effect and it would exit with 3.
  sigaction(SIGTERM, &ignore, &previous);
  sigset_t blocked, old_mask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  pthread_sigmask(SIG_BLOCK, &blocked, &old_mask);
  // Both ways of starting are covered, as a suspended child has to get the same defaults. For the
  // plain start the ResumeThread calls below have nothing to resume.
  for (DWORD flags : {DWORD{0}, DWORD{CREATE_SUSPENDED}}) {
    Child term;
    ASSERT_TRUE(term.Start(L"/bin/sh -c \"kill -TERM $$; exit 3\"", flags));
    Child interrupt;
    ASSERT_TRUE(interrupt.Start(L"/bin/sh -c \"kill -INT $$; exit 3\"", flags));
    ResumeThread(term.thread());
    ResumeThread(interrupt.thread());
    EXPECT_EQ(1u, term.ExitCode());
    EXPECT_EQ(static_cast<DWORD>(STATUS_CONTROL_C_EXIT), interrupt.ExitCode());
  }
  // The mask belongs to this thread and the SIGTERM action to the whole process, so both are put
  // back for the tests that run later.
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  sigaction(SIGTERM, &previous, nullptr);
}

TEST(ProcessTest, ProgramsThatCannotRunFailTheCall) {
  struct Case {
    const wchar_t* command_line;
    DWORD error;
  };
  // A missing program gives the same error whether it is named by path or searched for. A folder
  // exists but cannot be run, hence access denied, and an empty line names no program at all.
  const Case cases[] = {
      {L"/no/such/program", ERROR_FILE_NOT_FOUND},
      {L"no_such_program_on_the_path", ERROR_FILE_NOT_FOUND},
      {L"/tmp", ERROR_ACCESS_DENIED},
      {L"", ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    Child child;
    SetLastError(0);
    EXPECT_FALSE(child.Start(c.command_line)) << c.command_line;
    EXPECT_EQ(c.error, GetLastError()) << c.command_line;
  }
}

TEST(ProcessTest, AFileThatIsNoProgramIsNeverHandedToAShell) {
  const ScopedTempFolder temp;
  const fs::path& folder = temp.path();
  fs::path script = folder / "commands";
  fs::path marker = folder / "marker";
  FILE* out = std::fopen(script.c_str(), "w");
  ASSERT_NE(out, nullptr);
  // The file has no "#!" line. If a shell were given it as a fallback, it would run the echo and
  // create the marker.
  std::fprintf(out, "echo > %s\n", marker.c_str());
  std::fclose(out);
  // Made executable so that the refusal comes from the content and not from missing permission.
  chmod(script.c_str(), 0755);
  Child child;
  SetLastError(0);
  EXPECT_FALSE(child.Start(script.wstring()));
  EXPECT_EQ(static_cast<DWORD>(ERROR_BAD_EXE_FORMAT), GetLastError());
  // Gives a shell started by mistake time to create the marker before its absence is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(marker));
}

TEST(ProcessTest, SuspendedChildBeginsOnlyWhenResumed) {
  const ScopedTempFolder temp;
  const fs::path marker = temp.path() / "marker";
  Child child;
  ASSERT_TRUE(child.Start(L"/bin/sh -c \"echo > " + marker.wstring() + L"\"", CREATE_SUSPENDED));
  // A child that ran despite the flag would have written the marker within this pause.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(marker));
  // ResumeThread returns the suspend count from before the call: 1 for the waiting child, and 0
  // below, when there is nothing left to resume.
  EXPECT_EQ(1u, ResumeThread(child.thread()));
  EXPECT_EQ(0u, child.ExitCode());
  EXPECT_TRUE(fs::exists(marker));
  EXPECT_EQ(0u, ResumeThread(child.thread()));
}

TEST(ProcessTest, ClosingAKillOnCloseJobKillsItsProcesses) {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  ASSERT_NE(nullptr, job);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  // With this flag, closing the last handle to the job ends the processes in it.
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  ASSERT_TRUE(
      SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits)));
  Child member;
  // Started suspended because a process can join the job just before its program runs; the order
  // is start, assign, resume.
  ASSERT_TRUE(member.Start(L"sleep 30", CREATE_SUSPENDED));
  ASSERT_TRUE(AssignProcessToJobObject(job, member.process()));
  ResumeThread(member.thread());
  // A process that already runs its program cannot join.
  Child running;
  ASSERT_TRUE(running.Start(L"sleep 30"));
  SetLastError(0);
  EXPECT_FALSE(AssignProcessToJobObject(job, running.process()));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());

  // The member runs undisturbed as long as the job handle is open.
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(member.process(), 100));
  CloseHandle(job);
  // The killed member reads as 1, the same code as for a child ended by KILL.
  EXPECT_EQ(1u, member.ExitCode());
  // This child never joined the job, so closing the job left it running and it is ended here.
  TerminateProcess(running.process(), 0);
}

TEST(ProcessTest, JobLimitsWithoutMeaningFail) {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = 0x100;  // A memory limit.
  SetLastError(0);
  EXPECT_FALSE(
      SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits)));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_SUPPORTED), GetLastError());
  CloseHandle(job);
  // A job with a name is refused; the unnamed one above could be created.
  EXPECT_EQ(nullptr, CreateJobObjectW(nullptr, L"shared job"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_SUPPORTED), GetLastError());
}

TEST(ProcessTest, SnapshotListsTheRunningChild) {
  Child child;
  ASSERT_TRUE(child.Start(L"sleep 30"));
  // Takes a new snapshot on each call, because a snapshot does not follow later changes. It copies
  // the entry with the child's id and walks on to the end of the list.
  auto find_child = [&child](PROCESSENTRY32W* found) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    EXPECT_NE(INVALID_HANDLE_VALUE, snapshot);
    PROCESSENTRY32W entry = {};
    // The size must be set before the first call, which uses it to check the structure.
    entry.dwSize = sizeof(entry);
    bool seen = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
      if (entry.th32ProcessID == child.id()) {
        *found = entry;
        seen = true;
      }
    }
    // This error marks the regular end of the list, so a walk that broke off for another reason is
    // noticed.
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_MORE_FILES), GetLastError());
    CloseHandle(snapshot);
    return seen;
  };
  PROCESSENTRY32W entry = {};
  ASSERT_TRUE(find_child(&entry));
  // The entry holds the bare file name, without the folder in which the program was found.
  EXPECT_STREQ(L"sleep", entry.szExeFile);
  EXPECT_EQ(GetCurrentProcessId(), entry.th32ParentProcessID);
  EXPECT_EQ(1u, entry.cntThreads);
  // Ended, even while not yet reaped, it is gone from the list.
  TerminateProcess(child.process(), 1);
  // The kill takes effect a little after the call returns.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(find_child(&entry));
}

TEST(ProcessTest, CommandLineToArgvWSplitsByTheWindowsRules) {
  struct Case {
    const wchar_t* line;
    std::vector<std::wstring> args;
  };
  // Backslashes matter just before a quote. Two and a quote give one backslash and start or end
  // quoting, so a\\"b c" becomes a\b c. Three and a quote give one backslash and a literal quote,
  // so a\\\"b becomes a\"b. A doubled quote inside quotes stands for one quote, and backslashes
  // elsewhere stay as they are.
  const Case cases[] = {
      {L"prog a b", {L"prog", L"a", L"b"}},
      {L"\"C:\\Program Files\\x.exe\" \"two words\"", {L"C:\\Program Files\\x.exe", L"two words"}},
      {L"p a\\\\\"b c\" d", {L"p", L"a\\b c", L"d"}},
      {L"p a\\\\\\\"b", {L"p", L"a\\\"b"}},
      {L"p \"a\"\"b\"", {L"p", L"a\"b"}},
      {L"p a\\b\\", {L"p", L"a\\b\\"}},
  };
  for (const Case& c : cases) {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(c.line, &count);
    ASSERT_NE(nullptr, argv);
    EXPECT_EQ(std::vector<std::wstring>(argv, argv + count), c.args) << c.line;
    // The array carries a null pointer after its last argument, which count does not include.
    EXPECT_EQ(nullptr, argv[count]);
    // The array and its strings are one allocation, so a single LocalFree releases both.
    LocalFree(argv);
  }
}

TEST(ProcessTest, MemoryTimesAndIoOfAProcess) {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(),
                                   reinterpret_cast<PPROCESS_MEMORY_COUNTERS>(&counters),
                                   sizeof(counters)));
  EXPECT_GT(counters.WorkingSetSize, 1024u * 1024);
  EXPECT_GE(counters.PeakWorkingSetSize, counters.WorkingSetSize);
  EXPECT_GT(counters.PrivateUsage, 0u);

  Child child;
  ASSERT_TRUE(child.Start(L"sleep 30"));
  PROCESS_MEMORY_COUNTERS child_counters = {};
  ASSERT_TRUE(GetProcessMemoryInfo(child.process(), &child_counters, sizeof(child_counters)));
  EXPECT_GT(child_counters.WorkingSetSize, 0u);
  // The small sleep program must use less memory than this test process, which shows that the
  // figures belong to the process asked about.
  EXPECT_LT(child_counters.WorkingSetSize, counters.WorkingSetSize);
  TerminateProcess(child.process(), 0);

  FILETIME creation, exit_time, kernel, user, now;
  ASSERT_TRUE(GetProcessTimes(GetCurrentProcess(), &creation, &exit_time, &kernel, &user));
  GetSystemTimeAsFileTime(&now);
  // Joins the two halves into one 64-bit number of 100-nanosecond steps, so that times can be
  // compared and subtracted.
  auto value = [](const FILETIME& t) {
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  // Started within the last hour, before now.
  EXPECT_LE(value(creation), value(now));
  // One hour is 3600 seconds of 10,000,000 steps each, which makes 36,000,000,000.
  EXPECT_GT(value(creation), value(now) - 36000000000ULL);

  IO_COUNTERS before = {}, after = {};
  ASSERT_TRUE(GetProcessIoCounters(GetCurrentProcess(), &before));
  std::string block(100000, 'x');
  const ScopedTempFolder temp;
  FILE* out = std::fopen((temp.path() / "io").c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(block.data(), 1, block.size(), out);
  // Closing flushes the buffered bytes, so they are written before the second reading.
  std::fclose(out);
  ASSERT_TRUE(GetProcessIoCounters(GetCurrentProcess(), &after));
  // At least the 100,000 bytes must be counted; other writes of the process may add to them.
  EXPECT_GE(after.WriteTransferCount - before.WriteTransferCount, block.size());
}

// Lives in the data of the program file, which gives the query below an address of type MEM_IMAGE.
int g_static_datum = 1;

TEST(ProcessTest, VirtualQueryExDescribesTheAddressSpace) {
  struct Case {
    const void* address;
    DWORD state;
    DWORD type;
  };
  auto heap = std::make_unique<std::vector<char>>(1 << 20);
  // One address for each kind of region: heap memory is private, a function and a static variable
  // belong to the image, and the low address 0x1000 is free and has no type.
  const Case cases[] = {
      {heap->data(), MEM_COMMIT, MEM_PRIVATE},
      {reinterpret_cast<const void*>(&ReadAll), MEM_COMMIT, MEM_IMAGE},
      {&g_static_datum, MEM_COMMIT, MEM_IMAGE},
      {reinterpret_cast<const void*>(0x1000), MEM_FREE, 0},
  };
  for (const Case& c : cases) {
    MEMORY_BASIC_INFORMATION info = {};
    ASSERT_EQ(sizeof(info), VirtualQueryEx(GetCurrentProcess(), c.address, &info, sizeof(info)));
    EXPECT_EQ(c.state, info.State) << c.address;
    EXPECT_EQ(c.type, info.Type) << c.address;
    // The region found must contain the address: its base is not above it, and its end lies beyond
    // it.
    auto base = reinterpret_cast<uintptr_t>(info.BaseAddress);
    EXPECT_LE(base, reinterpret_cast<uintptr_t>(c.address));
    EXPECT_GT(base + info.RegionSize, reinterpret_cast<uintptr_t>(c.address));
  }
  MEMORY_BASIC_INFORMATION info = {};
  // The highest possible address lies outside the range that can be described, so the call returns
  // 0 bytes.
  EXPECT_EQ(0u, VirtualQueryEx(GetCurrentProcess(), reinterpret_cast<const void*>(~uintptr_t{0}),
                               &info, sizeof(info)));
}

TEST(ProcessTest, CallsWithoutMeaningHereFailWithWindowsErrors) {
  // Starts non-null to show that the failing call clears the handle.
  HANDLE token = reinterpret_cast<HANDLE>(1);
  EXPECT_FALSE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NO_TOKEN), GetLastError());
  EXPECT_EQ(nullptr, token);

  void* environment = nullptr;
  EXPECT_FALSE(CreateEnvironmentBlock(&environment, nullptr, FALSE));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());

  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  wchar_t command_line[] = L"/bin/true";
  EXPECT_FALSE(CreateProcessAsUserW(nullptr, nullptr, command_line, nullptr, nullptr, FALSE, 0,
                                    nullptr, nullptr, &startup, &info));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());

  char buffer[64];
  EXPECT_FALSE(QueryWorkingSet(GetCurrentProcess(), buffer, sizeof(buffer)));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_SUPPORTED), GetLastError());

  ULONG low_fragmentation = 2;
  EXPECT_FALSE(HeapSetInformation(GetProcessHeap(), HeapCompatibilityInformation,
                                  &low_fragmentation, sizeof(low_fragmentation)));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_SUPPORTED), GetLastError());
  // Unlike the compatibility setting above, this option is accepted, and it needs neither a heap
  // nor data.
  EXPECT_TRUE(HeapSetInformation(nullptr, HeapEnableTerminationOnCorruption, nullptr, 0));
}

TEST(ProcessTest, SidTextListsAuthorityAndSubAuthorities) {
  // SID already has room for one sub-authority, so three more DWORDs make space for the four used
  // here.
  alignas(SID) BYTE storage[sizeof(SID) + 3 * sizeof(DWORD)] = {};
  auto* sid = reinterpret_cast<SID*>(storage);
  sid->Revision = 1;
  sid->SubAuthorityCount = 4;
  // The authority is six bytes with the highest first, so setting the last byte gives the value 5.
  // The text is then S, revision 1, authority 5 and the four sub-authorities.
  sid->IdentifierAuthority.Value[5] = 5;
  const DWORD subs[] = {21, 1001, 2002, 500};
  for (DWORD i = 0; i < 4; ++i) *GetSidSubAuthority(sid, i) = subs[i];
  LPWSTR text = nullptr;
  ASSERT_TRUE(ConvertSidToStringSidW(sid, &text));
  EXPECT_STREQ(L"S-1-5-21-1001-2002-500", text);
  LocalFree(text);
  // Revision 1 is the one that is accepted; any other makes the whole identifier invalid.
  sid->Revision = 2;
  EXPECT_FALSE(ConvertSidToStringSidW(sid, &text));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_SID), GetLastError());
}

TEST(ProcessTest, SystemInformationComesFromLinux) {
  SYSTEM_INFO info = {};
  GetNativeSystemInfo(&info);
  EXPECT_EQ(static_cast<DWORD>(sysconf(_SC_NPROCESSORS_ONLN)), info.dwNumberOfProcessors);
  EXPECT_EQ(static_cast<DWORD>(sysconf(_SC_PAGESIZE)), info.dwPageSize);
  EXPECT_EQ(0x10000u, info.dwAllocationGranularity);
  EXPECT_EQ(PROCESSOR_ARCHITECTURE_AMD64, info.wProcessorArchitecture);
  // Starts as TRUE so that the FALSE expected below must have been written by the call.
  BOOL wow64 = TRUE;
  EXPECT_TRUE(IsWow64Process(GetCurrentProcess(), &wow64));
  EXPECT_FALSE(wow64);

  MEMORYSTATUSEX memory = {};
  memory.dwLength = sizeof(memory);
  ASSERT_TRUE(GlobalMemoryStatusEx(&memory));
  EXPECT_GT(memory.ullTotalPhys, 64ULL << 20);
  EXPECT_LE(memory.ullAvailPhys, memory.ullTotalPhys);
  EXPECT_LE(memory.dwMemoryLoad, 100u);
  // The caller has to state the structure's size; zero is refused even though the same structure
  // was accepted a moment ago.
  memory.dwLength = 0;
  EXPECT_FALSE(GlobalMemoryStatusEx(&memory));

  ULARGE_INTEGER available, total, free_bytes;
  ASSERT_TRUE(GetDiskFreeSpaceExW(fs::temp_directory_path().wstring().c_str(), &available, &total,
                                  &free_bytes));
  EXPECT_GT(total.QuadPart, 0u);
  // The space open to this user can be smaller than all free space, since a file system may hold
  // some back.
  EXPECT_LE(available.QuadPart, free_bytes.QuadPart);
  EXPECT_LE(free_bytes.QuadPart, total.QuadPart);
  EXPECT_FALSE(GetDiskFreeSpaceExW(L"/no/such/folder", &available, &total, &free_bytes));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());

  PERFORMANCE_INFORMATION performance = {};
  ASSERT_TRUE(GetPerformanceInfo(&performance, sizeof(performance)));
  EXPECT_GT(performance.CommitTotal, 0u);
  EXPECT_GT(performance.PhysicalTotal, performance.PhysicalAvailable);
  EXPECT_GT(performance.ProcessCount, 0u);
}

}  // namespace
