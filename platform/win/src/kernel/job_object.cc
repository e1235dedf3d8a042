// Jobs as process groups.
#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <vector>

#include "kernel/process_object.h"
#include "win/process.h"

namespace win_stand_in {
namespace {

class JobObject : public KernelObject {
 public:
  JobObject() = default;
  // The last handle is closed.
  ~JobObject() override {
    if (kill_on_close_) KillGroup();
  }
  JobObject(const JobObject&) = delete;
  JobObject& operator=(const JobObject&) = delete;

  // Only a child that has not begun its program can change its group.
  bool Assign(const std::shared_ptr<ProcessObject>& process) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!process->IsSuspended()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
    // The group may have died with its last member; the newcomer then starts it anew.
    if (group_ == 0 || setpgid(process->pid(), group_) != 0) {
      if (setpgid(process->pid(), 0) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
      }
      group_ = process->pid();
      leader_ = process;
    }
    members_.push_back(process);
    return true;
  }

  void SetKillOnClose(bool kill) {
    std::lock_guard<std::mutex> lock(mutex_);
    kill_on_close_ = kill;
  }

  void Terminate(UINT exit_code) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& member : members_) {
      if (auto process = member.lock()) process->Terminate(exit_code);
    }
    KillGroup();
  }

 private:
  // The group's id is safe to signal only while its leader is not reaped: until then no other
  // process can be given that id. Members started by this process are ended through their own
  // handles in any case.
  void KillGroup() {
    for (const auto& member : members_) {
      if (auto process = member.lock()) process->Terminate(1);
    }
    if (leader_ && !leader_->HasEnded()) kill(-group_, SIGKILL);
  }

  std::mutex mutex_;
  pid_t group_ = 0;
  bool kill_on_close_ = false;
  std::shared_ptr<ProcessObject> leader_;
  std::vector<std::weak_ptr<ProcessObject>> members_;
};

std::shared_ptr<JobObject> FindJob(HANDLE handle) {
  auto job = KernelObjectTable::Get().FindAs<JobObject>(handle);
  if (!job) SetLastError(ERROR_INVALID_HANDLE);
  return job;
}

}  // namespace
}  // namespace win_stand_in

HANDLE CreateJobObjectW(LPSECURITY_ATTRIBUTES /*attributes*/, LPCWSTR name) {
  if (name != nullptr && *name != 0) {
    // Named jobs would be shared between processes, which groups cannot be.
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  return win_stand_in::KernelObjectTable::Get().Add(std::make_shared<win_stand_in::JobObject>());
}

BOOL AssignProcessToJobObject(HANDLE job, HANDLE process) {
  auto job_object = win_stand_in::FindJob(job);
  if (!job_object) return FALSE;
  auto process_object = win_stand_in::ProcessObject::FromHandle(process);
  return process_object && job_object->Assign(process_object);
}

BOOL SetInformationJobObject(HANDLE job, JOBOBJECTINFOCLASS info_class, LPVOID info, DWORD size) {
  auto job_object = win_stand_in::FindJob(job);
  if (!job_object) return FALSE;
  if (info_class != JobObjectExtendedLimitInformation || info == nullptr ||
      size != sizeof(JOBOBJECT_EXTENDED_LIMIT_INFORMATION)) {
    SetLastError(info == nullptr || size == 0 ? ERROR_INVALID_PARAMETER : ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  DWORD limits =
      static_cast<PJOBOBJECT_EXTENDED_LIMIT_INFORMATION>(info)->BasicLimitInformation.LimitFlags;
  if (limits & ~static_cast<DWORD>(JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  job_object->SetKillOnClose(limits & JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE);
  return TRUE;
}

BOOL TerminateJobObject(HANDLE job, UINT exit_code) {
  auto job_object = win_stand_in::FindJob(job);
  if (!job_object) return FALSE;
  job_object->Terminate(exit_code);
  return TRUE;
}
