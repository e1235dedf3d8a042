// ThreadTaskRunnerHandle: a per-thread slot holding the current handle.
#include "base/thread_task_runner_handle.h"

#include "base/lazy_instance.h"
#include "base/logging.h"
#include "base/threading/thread_local.h"

namespace cr_base {

namespace {
// Keeps one current handle per thread in a thread-local slot: the constructor stores the object,
// Get reads it and the destructor clears it, so a handle must be destroyed on the thread that made
// it.
LazyInstance<ThreadLocalPointer<ThreadTaskRunnerHandle>>::Leaky g_current_handle;
}  // namespace

ThreadTaskRunnerHandle::ThreadTaskRunnerHandle(
    const scoped_refptr<SingleThreadTaskRunner>& task_runner)
    : task_runner_(task_runner) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(!g_current_handle.Get().Get());
  g_current_handle.Get().Set(this);
}

ThreadTaskRunnerHandle::~ThreadTaskRunnerHandle() {
  DCHECK_EQ(g_current_handle.Get().Get(), this);
  g_current_handle.Get().Set(nullptr);
}

scoped_refptr<SingleThreadTaskRunner> ThreadTaskRunnerHandle::Get() {
  ThreadTaskRunnerHandle* current = g_current_handle.Get().Get();
  DCHECK(current);
  // Where DCHECK is compiled out, a thread without a handle gets a null runner.
  return current ? current->task_runner_ : nullptr;
}

}  // namespace cr_base
