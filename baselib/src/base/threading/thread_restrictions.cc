// ThreadRestrictions: three thread-local "disallowed" flags, created on first use and never freed.
#include "base/threading/thread_restrictions.h"

#include "base/lazy_instance.h"
#include "base/threading/thread_local.h"

namespace cr_base {

namespace {

LazyInstance<ThreadLocalBoolean>::Leaky g_io_disallowed;
LazyInstance<ThreadLocalBoolean>::Leaky g_singleton_disallowed;
LazyInstance<ThreadLocalBoolean>::Leaky g_wait_disallowed;

// Stores the new state and returns whether the thing was allowed before.
bool SetAllowed(LazyInstance<ThreadLocalBoolean>::Leaky& disallowed, bool allowed) {
  const bool previously_disallowed = disallowed.Get().Get();
  disallowed.Get().Set(!allowed);
  return !previously_disallowed;
}

}  // namespace

bool ThreadRestrictions::SetIOAllowed(bool allowed) { return SetAllowed(g_io_disallowed, allowed); }

bool ThreadRestrictions::SetSingletonAllowed(bool allowed) {
  return SetAllowed(g_singleton_disallowed, allowed);
}

bool ThreadRestrictions::SetWaitAllowed(bool allowed) {
  return SetAllowed(g_wait_disallowed, allowed);
}

void ThreadRestrictions::DisallowWaiting() { SetWaitAllowed(false); }

void ThreadRestrictions::AssertIOAllowed() { g_io_disallowed.Get().Get(); }

void ThreadRestrictions::AssertSingletonAllowed() { g_singleton_disallowed.Get().Get(); }

void ThreadRestrictions::AssertWaitAllowed() { g_wait_disallowed.Get().Get(); }

}  // namespace cr_base
