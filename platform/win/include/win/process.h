// Processes, jobs, pipes, process snapshots and process metrics over Linux processes. Children
// run from an argument vector split by the Windows rules; no shell ever reads a command line.
// User tokens, user environments and working-set queries have no meaning here and fail.
#pragma once

#include "win/kernel.h"
#include "win/synch.h"

typedef HANDLE* PHANDLE;
typedef UCHAR* PUCHAR;

#define ERROR_BAD_LENGTH 24L
#define ERROR_NO_TOKEN 1008L
#define ERROR_BAD_EXE_FORMAT 193L

// Exit codes. A process that ends on a signal gets the code Windows gives for the like event:
// SIGKILL, SIGTERM and the other plain termination signals 1, SIGINT and SIGHUP
// STATUS_CONTROL_C_EXIT, SIGSEGV an access violation, SIGBUS an in-page error, SIGILL an illegal
// instruction, SIGFPE a division by zero, SIGTRAP a breakpoint, SIGABRT and the other core-dumping
// signals a fail-fast exit. TerminateProcess's own code wins over the signal it sends.
#define STILL_ACTIVE 259L
#define STATUS_BREAKPOINT 0x80000003L
#define STATUS_ACCESS_VIOLATION 0xC0000005L
#define STATUS_IN_PAGE_ERROR 0xC0000006L
#define STATUS_ILLEGAL_INSTRUCTION 0xC000001DL
#define STATUS_INTEGER_DIVIDE_BY_ZERO 0xC0000094L
#define STATUS_CONTROL_C_EXIT 0xC000013AL
#define STATUS_STACK_BUFFER_OVERRUN 0xC0000409L

// Access rights. Every handle here has every right; the rights asked for are not checked.
#define PROCESS_TERMINATE 0x0001
#define PROCESS_VM_READ 0x0010
#define PROCESS_DUP_HANDLE 0x0040
#define PROCESS_SET_INFORMATION 0x0200
#define PROCESS_QUERY_INFORMATION 0x0400
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000
#define SYNCHRONIZE 0x00100000L
#define PROCESS_ALL_ACCESS 0x001FFFFF

// The pseudo-handle of the calling process; it never ends, and closing it does nothing.
HANDLE GetCurrentProcess();
DWORD GetCurrentProcessId();
// The id behind a process handle; 0, with ERROR_INVALID_HANDLE, for anything else.
DWORD GetProcessId(HANDLE process);
// Any process of the system; ERROR_INVALID_PARAMETER when the id names none.
HANDLE OpenProcess(DWORD desired_access, BOOL inherit_handle, DWORD process_id);
// Kills the process (SIGKILL); its exit code becomes `exit_code` where it can be read.
BOOL TerminateProcess(HANDLE process, UINT exit_code);
// STILL_ACTIVE while the process runs. The exit code of a process that is not a child of this
// one cannot be learnt: ERROR_NOT_SUPPORTED once it has ended.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exit_code);

// WaitForSingleObject of a process handle (or a thread handle, which stands for its process)
// waits for the process to end. The pseudo-handle of this process cannot be waited on.

// Both processes must be this one. Duplicates of a process handle share its process.
#define DUPLICATE_CLOSE_SOURCE 0x00000001
#define DUPLICATE_SAME_ACCESS 0x00000002
BOOL DuplicateHandle(HANDLE source_process, HANDLE source_handle, HANDLE target_process,
                     LPHANDLE target_handle, DWORD desired_access, BOOL inherit_handle,
                     DWORD options);

// Pipes. An inheritable end is a descriptor that a child started with inherited handles keeps;
// HANDLE_FLAG_INHERIT switches that on and off.
#define HANDLE_FLAG_INHERIT 0x00000001
BOOL CreatePipe(PHANDLE read_pipe, PHANDLE write_pipe, LPSECURITY_ATTRIBUTES attributes,
                DWORD size);
BOOL SetHandleInformation(HANDLE object, DWORD mask, DWORD flags);

// Starting processes.
#define CREATE_SUSPENDED 0x00000004
#define CREATE_NEW_CONSOLE 0x00000010
#define CREATE_UNICODE_ENVIRONMENT 0x00000400
#define CREATE_BREAKAWAY_FROM_JOB 0x01000000
#define STARTF_USESHOWWINDOW 0x00000001
#define STARTF_USESTDHANDLES 0x00000100

typedef struct _STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
} STARTUPINFOW, *LPSTARTUPINFOW;

typedef struct _PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
} PROCESS_INFORMATION, *PPROCESS_INFORMATION, *LPPROCESS_INFORMATION;

// The command line is split by the Windows rules into the program and its arguments; the
// program, when `application_name` does not name it, is searched on PATH unless it holds a
// separator ('\' counts as one). With STARTF_USESTDHANDLES the child's descriptors 0, 1 and 2
// are the given handles (null ones stay closed); without it the child shares this process's. A
// suspended child has not yet begun the program: ResumeThread of its thread handle starts it. An
// environment block is a list of zero-terminated "NAME=value" texts ended by an empty one.
// Show states, desktops and console flags mean nothing here. A program that cannot be run fails
// the call with the error of the file: ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, or
// ERROR_BAD_EXE_FORMAT for a file that is no program (it is never handed to a shell). A
// suspended child learns only when resumed that its program is no program, and ends with 127.
BOOL CreateProcessW(LPCWSTR application_name, LPWSTR command_line,
                    LPSECURITY_ATTRIBUTES process_attributes,
                    LPSECURITY_ATTRIBUTES thread_attributes, BOOL inherit_handles,
                    DWORD creation_flags, LPVOID environment, LPCWSTR current_directory,
                    LPSTARTUPINFOW startup_info, LPPROCESS_INFORMATION process_information);
// No token can exist: always ERROR_INVALID_HANDLE.
BOOL CreateProcessAsUserW(HANDLE token, LPCWSTR application_name, LPWSTR command_line,
                          LPSECURITY_ATTRIBUTES process_attributes,
                          LPSECURITY_ATTRIBUTES thread_attributes, BOOL inherit_handles,
                          DWORD creation_flags, LPVOID environment, LPCWSTR current_directory,
                          LPSTARTUPINFOW startup_info, LPPROCESS_INFORMATION process_information);
// The previous suspend count (1 for a suspended child, 0 otherwise); (DWORD)-1 on failure.
DWORD ResumeThread(HANDLE thread);

// Priority classes map to nice values; raising the priority needs a privilege that ordinary
// users lack (ERROR_ACCESS_DENIED).
#define IDLE_PRIORITY_CLASS 0x00000040
#define BELOW_NORMAL_PRIORITY_CLASS 0x00004000
#define NORMAL_PRIORITY_CLASS 0x00000020
#define ABOVE_NORMAL_PRIORITY_CLASS 0x00008000
#define HIGH_PRIORITY_CLASS 0x00000080
#define REALTIME_PRIORITY_CLASS 0x00000100
BOOL SetPriorityClass(HANDLE process, DWORD priority_class);

// Jobs: a job is a process group. A process joins a job only before it has begun its program
// (a suspended child); afterwards AssignProcessToJobObject fails with ERROR_ACCESS_DENIED.
// With JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE, closing the last handle of the job kills the group.
typedef enum _JOBOBJECTINFOCLASS {
  JobObjectBasicLimitInformation = 2,
  JobObjectExtendedLimitInformation = 9,
} JOBOBJECTINFOCLASS;
#define JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE 0x00002000

typedef struct _JOBOBJECT_BASIC_LIMIT_INFORMATION {
  LARGE_INTEGER PerProcessUserTimeLimit;
  LARGE_INTEGER PerJobUserTimeLimit;
  DWORD LimitFlags;
  SIZE_T MinimumWorkingSetSize;
  SIZE_T MaximumWorkingSetSize;
  DWORD ActiveProcessLimit;
  ULONG_PTR Affinity;
  DWORD PriorityClass;
  DWORD SchedulingClass;
} JOBOBJECT_BASIC_LIMIT_INFORMATION, *PJOBOBJECT_BASIC_LIMIT_INFORMATION;

typedef struct _IO_COUNTERS {
  ULONGLONG ReadOperationCount;
  ULONGLONG WriteOperationCount;
  ULONGLONG OtherOperationCount;
  ULONGLONG ReadTransferCount;
  ULONGLONG WriteTransferCount;
  ULONGLONG OtherTransferCount;
} IO_COUNTERS, *PIO_COUNTERS;

typedef struct _JOBOBJECT_EXTENDED_LIMIT_INFORMATION {
  JOBOBJECT_BASIC_LIMIT_INFORMATION BasicLimitInformation;
  IO_COUNTERS IoInfo;
  SIZE_T ProcessMemoryLimit;
  SIZE_T JobMemoryLimit;
  SIZE_T PeakProcessMemoryUsed;
  SIZE_T PeakJobMemoryUsed;
} JOBOBJECT_EXTENDED_LIMIT_INFORMATION, *PJOBOBJECT_EXTENDED_LIMIT_INFORMATION;

HANDLE CreateJobObjectW(LPSECURITY_ATTRIBUTES attributes, LPCWSTR name);
BOOL AssignProcessToJobObject(HANDLE job, HANDLE process);
// Only the kill-on-close limit has a meaning; every other limit fails with ERROR_NOT_SUPPORTED.
BOOL SetInformationJobObject(HANDLE job, JOBOBJECTINFOCLASS info_class, LPVOID info, DWORD size);
BOOL TerminateJobObject(HANDLE job, UINT exit_code);

// Process times (100-ns units; creation as a FILETIME since 1601) and I/O counts from /proc.
BOOL GetProcessTimes(HANDLE process, LPFILETIME creation_time, LPFILETIME exit_time,
                     LPFILETIME kernel_time, LPFILETIME user_time);
void GetSystemTimeAsFileTime(LPFILETIME system_time);
BOOL GetProcessIoCounters(HANDLE process, PIO_COUNTERS counters);

// The address space of a process as /proc/<pid>/maps describes it. Anonymous memory is
// private, memory of an executable or shared-object file is image, other file memory mapped;
// the gaps between mappings are free. Nothing is ever merely reserved.
#define MEM_COMMIT 0x00001000
#define MEM_RESERVE 0x00002000
#define MEM_FREE 0x00010000
#define MEM_PRIVATE 0x00020000
#define MEM_MAPPED 0x00040000
#define MEM_IMAGE 0x01000000
#define PAGE_NOACCESS 0x01
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define PAGE_WRITECOPY 0x08
#define PAGE_EXECUTE 0x10
#define PAGE_EXECUTE_READ 0x20
#define PAGE_EXECUTE_READWRITE 0x40

typedef struct _MEMORY_BASIC_INFORMATION {
  PVOID BaseAddress;
  PVOID AllocationBase;
  DWORD AllocationProtect;
  SIZE_T RegionSize;
  DWORD State;
  DWORD Protect;
  DWORD Type;
} MEMORY_BASIC_INFORMATION, *PMEMORY_BASIC_INFORMATION;

// 0 past the end of the address space (ERROR_INVALID_PARAMETER) or when the map cannot be read.
SIZE_T VirtualQueryEx(HANDLE process, LPCVOID address, PMEMORY_BASIC_INFORMATION buffer,
                      SIZE_T length);

// Snapshots of the process list. Entries give the id, the parent, the thread count and the
// executable's file name (the name of the process when its executable cannot be read).
#define TH32CS_SNAPPROCESS 0x00000002
typedef struct tagPROCESSENTRY32W {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  WCHAR szExeFile[MAX_PATH];
} PROCESSENTRY32W, *PPROCESSENTRY32W, *LPPROCESSENTRY32W;
// Only TH32CS_SNAPPROCESS; INVALID_HANDLE_VALUE otherwise.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD process_id);
// dwSize must be at least the size of the record; ERROR_NO_MORE_FILES past the last entry.
#define ERROR_NO_MORE_FILES 18L
BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry);
BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry);

// Heaps: the C runtime's allocator is the one heap. It already ends the process when it finds
// itself corrupted; it has no low-fragmentation mode to switch (ERROR_NOT_SUPPORTED).
typedef enum _HEAP_INFORMATION_CLASS {
  HeapCompatibilityInformation = 0,
  HeapEnableTerminationOnCorruption = 1,
} HEAP_INFORMATION_CLASS;
HANDLE GetProcessHeap();
DWORD GetProcessHeaps(DWORD number_of_heaps, PHANDLE heaps);
BOOL HeapSetInformation(HANDLE heap, HEAP_INFORMATION_CLASS info_class, PVOID info, SIZE_T length);

// Tokens: no process has one here. OpenProcessToken fails with ERROR_NO_TOKEN, and every call
// that takes a token fails with ERROR_INVALID_HANDLE.
#define TOKEN_QUERY 0x0008
#define TOKEN_QUERY_SOURCE 0x0010
typedef enum _TOKEN_INFORMATION_CLASS {
  TokenUser = 1,
  TokenIntegrityLevel = 25,
} TOKEN_INFORMATION_CLASS;
typedef PVOID PSID;
typedef struct _SID_AND_ATTRIBUTES {
  PSID Sid;
  DWORD Attributes;
} SID_AND_ATTRIBUTES;
typedef struct _TOKEN_USER {
  SID_AND_ATTRIBUTES User;
} TOKEN_USER, *PTOKEN_USER;
typedef struct _TOKEN_MANDATORY_LABEL {
  SID_AND_ATTRIBUTES Label;
} TOKEN_MANDATORY_LABEL, *PTOKEN_MANDATORY_LABEL;
BOOL OpenProcessToken(HANDLE process, DWORD desired_access, PHANDLE token);
BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS info_class, LPVOID info,
                         DWORD length, PDWORD return_length);
BOOL CreateEnvironmentBlock(LPVOID* environment, HANDLE token, BOOL inherit);
BOOL DestroyEnvironmentBlock(LPVOID environment);

// Security identifiers in their binary layout: revision, sub-authority count, a 48-bit
// big-endian identifier authority, then the 32-bit sub-authorities.
typedef struct _SID_IDENTIFIER_AUTHORITY {
  BYTE Value[6];
} SID_IDENTIFIER_AUTHORITY;
typedef struct _SID {
  BYTE Revision;
  BYTE SubAuthorityCount;
  SID_IDENTIFIER_AUTHORITY IdentifierAuthority;
  DWORD SubAuthority[1];
} SID;
PUCHAR GetSidSubAuthorityCount(PSID sid);
PDWORD GetSidSubAuthority(PSID sid, DWORD index);
// "S-1-<authority>-<sub>-..." in memory from LocalAlloc; ERROR_INVALID_SID for a null SID or
// one whose revision is not 1.
#define ERROR_INVALID_SID 1337L
BOOL ConvertSidToStringSidW(PSID sid, LPWSTR* string_sid);

// This platform's own addition, for waits that run outside the kernel calls (the object
// watcher): a new descriptor, closed by the caller, that becomes readable when the process
// ends; -1, with ERROR_INVALID_HANDLE, for anything but the handle of another process.
int DuplicateProcessWaitDescriptor(HANDLE process);
