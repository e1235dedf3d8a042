// Starting child processes from an argument vector: posix_spawn for a running child, fork and a
// gate for a suspended one, which must not begin its program before it is resumed.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kernel/command_line_split.h"
#include "kernel/file_object.h"
#include "kernel/process_object.h"
#include "kernel/resource_path.h"
#include "kernel/utf8_text.h"
#include "win/process.h"

extern char** environ;

namespace win_stand_in {
namespace {

// Texts and the null-ended pointer array over them, as execve wants them.
class ArgumentVector {
 public:
  void Add(std::string text) { texts_.push_back(std::move(text)); }
  bool empty() const { return texts_.empty(); }
  char** get() {
    pointers_.clear();
    for (std::string& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
    return pointers_.data();
  }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

// A descriptor closed when it goes out of scope.
class ScopedFd {
 public:
  explicit ScopedFd(int fd = -1) : fd_(fd) {}
  ~ScopedFd() {
    if (fd_ >= 0) close(fd_);
  }
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// The file of a program that can be run; the error when there is none.
DWORD CheckProgram(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno);
  }
  if (!S_ISREG(info.st_mode) || access(path.c_str(), X_OK) != 0) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

// The program's path: as written when it holds a separator, else the first match on PATH.
DWORD FindProgram(const std::wstring& program, std::string* path) {
  if (program.empty()) return ERROR_FILE_NOT_FOUND;
  if (program.find_first_of(L"/\\") != std::wstring::npos) {
    *path = ResolveResourcePath(program.c_str());
    return CheckProgram(*path);
  }
  const char* search = getenv("PATH");
  std::string folders = search != nullptr ? search : "/usr/local/bin:/usr/bin:/bin";
  const std::string name = Utf8FromWide(program);
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
    if (CheckProgram(candidate) == ERROR_SUCCESS) {
      *path = candidate;
      return ERROR_SUCCESS;
    }
    start = end + 1;
  }
  return ERROR_FILE_NOT_FOUND;
}

// The variables of an environment block: wide or 8-bit "NAME=value" texts, ended by an empty
// one. Null keeps this process's environment.
void ReadEnvironment(LPVOID block, bool wide, ArgumentVector* environment) {
  if (block == nullptr) {
    for (char** variable = environ; *variable != nullptr; ++variable) environment->Add(*variable);
    return;
  }
  if (wide) {
    for (auto* text = static_cast<const wchar_t*>(block); *text != 0; text += wcslen(text) + 1) {
      environment->Add(Utf8FromWide(text));
    }
  } else {
    for (auto* text = static_cast<const char*>(block); *text != 0; text += strlen(text) + 1) {
      environment->Add(text);
    }
  }
}

// What the child's descriptors 0, 1 and 2 become: copies (closed at exec) of the given
// handles' descriptors, so that no copy onto one standard descriptor spoils another's source;
// -1 where the descriptor stays closed, -2 where the child shares this process's.
struct StandardDescriptors {
  ScopedFd copies[3];
  int source[3] = {-2, -2, -2};
};

bool PrepareStandardDescriptors(const STARTUPINFOW* startup, StandardDescriptors* fds) {
  if (startup == nullptr || !(startup->dwFlags & STARTF_USESTDHANDLES)) return true;
  const HANDLE handles[3] = {startup->hStdInput, startup->hStdOutput, startup->hStdError};
  for (int i = 0; i < 3; ++i) {
    fds->source[i] = -1;
    if (handles[i] == nullptr || handles[i] == INVALID_HANDLE_VALUE) continue;
    auto file = KernelObjectTable::Get().FindAs<FileObject>(handles[i]);
    if (!file) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    int copy = fcntl(file->fd(), F_DUPFD_CLOEXEC, 3);
    if (copy < 0) {
      SetLastError(ErrorFromErrno(errno));
      return false;
    }
    fds->copies[i].reset(copy);
    fds->source[i] = copy;
  }
  return true;
}

// Everything the child needs, made before it exists.
struct LaunchPlan {
  std::string path;
  ArgumentVector arguments;
  ArgumentVector environment;
  std::string directory;
  StandardDescriptors std_fds;
  bool inherit_handles = false;
};

bool MakePlan(LPCWSTR application_name, LPCWSTR command_line, BOOL inherit_handles,
              DWORD creation_flags, LPVOID environment, LPCWSTR current_directory,
              const STARTUPINFOW* startup, LaunchPlan* plan) {
  std::vector<std::wstring> args;
  if (command_line != nullptr && *command_line != 0) args = SplitCommandLine(command_line);
  if (application_name != nullptr && *application_name != 0) {
    if (args.empty()) args.push_back(application_name);
    plan->path = ResolveResourcePath(application_name);
    DWORD error = CheckProgram(plan->path);
    if (error != ERROR_SUCCESS) {
      SetLastError(error);
      return false;
    }
  } else {
    DWORD error = args.empty() ? ERROR_INVALID_PARAMETER : FindProgram(args[0], &plan->path);
    if (error != ERROR_SUCCESS) {
      SetLastError(error);
      return false;
    }
  }
  for (const std::wstring& arg : args) plan->arguments.Add(Utf8FromWide(arg));
  ReadEnvironment(environment, creation_flags & CREATE_UNICODE_ENVIRONMENT, &plan->environment);
  if (current_directory != nullptr && *current_directory != 0) {
    plan->directory = ResolveResourcePath(current_directory);
  }
  plan->inherit_handles = inherit_handles;
  return PrepareStandardDescriptors(startup, &plan->std_fds);
}

// posix_spawn's answer: 0 or the errno of the failure.
int SpawnRunning(LaunchPlan* plan, pid_t* pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int i = 0; i < 3; ++i) {
    if (plan->std_fds.source[i] >= 0) {
      posix_spawn_file_actions_adddup2(&actions, plan->std_fds.source[i], i);
    } else if (plan->std_fds.source[i] == -1) {
      posix_spawn_file_actions_addclose(&actions, i);
    }
  }
  if (!plan->inherit_handles) posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (!plan->directory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, plan->directory.c_str());
  }
  // A child starts with no signal blocked or ignored, whatever this thread does with them.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  int result = posix_spawn(pid, plan->path.c_str(), &actions, &attributes, plan->arguments.get(),
                           plan->environment.get());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

// A child that waits on `gate_read` before it begins the program; only calls that are safe
// after fork run in it.
int ForkSuspended(LaunchPlan* plan, int gate_read, int gate_write, pid_t* pid) {
  char** argv = plan->arguments.get();
  char** envp = plan->environment.get();
  const char* path = plan->path.c_str();
  const char* directory = plan->directory.empty() ? nullptr : plan->directory.c_str();
  const int* source = plan->std_fds.source;
  const bool inherit = plan->inherit_handles;
  pid_t child = fork();
  if (child < 0) return errno;
  if (child > 0) {
    *pid = child;
    return 0;
  }
  close(gate_write);
  char go = 0;
  ssize_t got;
  do {
    got = read(gate_read, &go, 1);
  } while (got < 0 && errno == EINTR);
  if (got != 1) _exit(127);  // Dropped without being resumed.
  for (int i = 0; i < 3; ++i) {
    if (source[i] >= 0) {
      dup2(source[i], i);
    } else if (source[i] == -1) {
      close(i);
    }
  }
  if (!inherit) close_range(3, ~0U, 0);
  struct sigaction default_action = {};
  default_action.sa_handler = SIG_DFL;
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    sigaction(signal_number, &default_action, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (directory != nullptr && chdir(directory) != 0) _exit(127);
  execve(path, argv, envp);
  _exit(127);
}

BOOL StartProcess(LPCWSTR application_name, LPCWSTR command_line, BOOL inherit_handles,
                  DWORD creation_flags, LPVOID environment, LPCWSTR current_directory,
                  const STARTUPINFOW* startup, LPPROCESS_INFORMATION information) {
  if (information == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  LaunchPlan plan;
  if (!MakePlan(application_name, command_line, inherit_handles, creation_flags, environment,
                current_directory, startup, &plan)) {
    return FALSE;
  }
  pid_t pid = 0;
  int error = 0;
  ScopedFd gate_write;
  if (creation_flags & CREATE_SUSPENDED) {
    int gate[2];
    if (pipe2(gate, O_CLOEXEC) != 0) {
      SetLastError(ErrorFromErrno(errno));
      return FALSE;
    }
    ScopedFd gate_read(gate[0]);
    gate_write.reset(gate[1]);
    error = ForkSuspended(&plan, gate_read.get(), gate_write.get(), &pid);
  } else {
    error = SpawnRunning(&plan, &pid);
  }
  if (error != 0) {
    SetLastError(error == ENOEXEC ? ERROR_BAD_EXE_FORMAT : ErrorFromErrno(error));
    return FALSE;
  }
  int pidfd = OpenProcessDescriptor(pid);
  if (pidfd < 0) {
    // Cannot happen for an unreaped child short of running out of descriptors.
    SetLastError(ErrorFromErrno(errno));
    kill(pid, SIGKILL);
    return FALSE;
  }
  auto process = ProcessObject::AdoptChild(pid, pidfd, gate_write.release());
  auto& table = KernelObjectTable::Get();
  information->hThread = table.Add(std::make_shared<ThreadObject>(process));
  information->hProcess = table.Add(std::move(process));
  information->dwProcessId = static_cast<DWORD>(pid);
  information->dwThreadId = static_cast<DWORD>(pid);
  return TRUE;
}

}  // namespace
}  // namespace win_stand_in

BOOL CreateProcessW(LPCWSTR application_name, LPWSTR command_line,
                    LPSECURITY_ATTRIBUTES /*process_attributes*/,
                    LPSECURITY_ATTRIBUTES /*thread_attributes*/, BOOL inherit_handles,
                    DWORD creation_flags, LPVOID environment, LPCWSTR current_directory,
                    LPSTARTUPINFOW startup_info, LPPROCESS_INFORMATION process_information) {
  return win_stand_in::StartProcess(application_name, command_line, inherit_handles, creation_flags,
                                    environment, current_directory, startup_info,
                                    process_information);
}

BOOL CreateProcessAsUserW(HANDLE /*token*/, LPCWSTR /*application_name*/, LPWSTR /*command_line*/,
                          LPSECURITY_ATTRIBUTES /*process_attributes*/,
                          LPSECURITY_ATTRIBUTES /*thread_attributes*/, BOOL /*inherit_handles*/,
                          DWORD /*creation_flags*/, LPVOID /*environment*/,
                          LPCWSTR /*current_directory*/, LPSTARTUPINFOW /*startup_info*/,
                          LPPROCESS_INFORMATION /*process_information*/) {
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

DWORD ResumeThread(HANDLE thread) {
  auto object = win_stand_in::KernelObjectTable::Get().FindAs<win_stand_in::ThreadObject>(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  return object->process()->Resume();
}
