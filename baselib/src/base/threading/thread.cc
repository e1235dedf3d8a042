// Thread: the parts that do not depend on the message loop.
#include "base/threading/thread.h"

#include "base/lazy_instance.h"
#include "base/threading/thread_local.h"

namespace cr_base {

namespace {
LazyInstance<ThreadLocalBoolean> g_quit_properly;
}  // namespace

Thread::Thread(const std::string& name) : name_(name) {}

Thread::~Thread() = default;

void Thread::SetThreadWasQuitProperly(bool flag) { g_quit_properly.Get().Set(flag); }

bool Thread::GetThreadWasQuitProperly() { return true; }

}  // namespace cr_base
