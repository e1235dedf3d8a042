// The API-hooking transaction calls over registered function entries.
#include <detours.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Redirects registered function entries in batches: DetourAttach queues a detour for an entry, and
// DetourTransactionCommit writes the queued ones. The calls share one state under one mutex.
// Thread updates, attaches and commits need an open transaction, else they return
// ERROR_INVALID_OPERATION; entries can be registered at any time.
struct PendingAttach {
  PVOID* entry;
  PVOID detour;
};

struct HookState {
  std::mutex mutex;
  std::vector<PVOID*> entries;
  bool in_transaction = false;
  std::vector<PendingAttach> pending;
};

// Never deleted, so the mutex still exists for calls made while the process's static objects are
// destroyed.
HookState& State() {
  static auto* state = new HookState;
  return *state;
}

}  // namespace

void DetourRegisterEntry(PVOID* entry) {
  HookState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (std::find(state.entries.begin(), state.entries.end(), entry) == state.entries.end()) {
    state.entries.push_back(entry);
  }
}

LONG WINAPI DetourTransactionBegin() {
  HookState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // A second begin is refused before the queue is cleared, so the open transaction keeps its
  // attaches.
  if (state.in_transaction) return ERROR_INVALID_OPERATION;
  state.in_transaction = true;
  state.pending.clear();
  return NO_ERROR;
}

LONG WINAPI DetourUpdateThread(HANDLE /*thread*/) {
  HookState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // No code is patched, so no thread needs to be suspended.
  return state.in_transaction ? NO_ERROR : ERROR_INVALID_OPERATION;
}

LONG WINAPI DetourAttach(PVOID* pointer, PVOID detour) {
  HookState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!state.in_transaction) return ERROR_INVALID_OPERATION;
  if (pointer == nullptr || *pointer == nullptr || detour == nullptr) return ERROR_INVALID_HANDLE;
  // Matched by the function address held, so the caller may pass its own variable with that
  // address. Of several entries holding it, the first registered is taken.
  auto entry = std::find_if(state.entries.begin(), state.entries.end(),
                            [pointer](PVOID* candidate) { return *candidate == *pointer; });
  if (entry == state.entries.end()) return ERROR_INVALID_BLOCK;
  state.pending.push_back({*entry, detour});
  return NO_ERROR;
}

LONG WINAPI DetourTransactionCommit() {
  HookState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!state.in_transaction) return ERROR_INVALID_OPERATION;
  // Written in the order queued: when one entry was attached twice, the later detour stays.
  for (const PendingAttach& attach : state.pending) *attach.entry = attach.detour;
  state.pending.clear();
  state.in_transaction = false;
  return NO_ERROR;
}
