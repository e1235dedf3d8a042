// The slot table: one pthread key points at each thread's array of 64 values.
#include "base/threading/thread_local_storage.h"

#include <pthread.h>
#include <string.h>

#include <atomic>

namespace cr_base {

namespace {

constexpr int kSlots = ThreadLocalStorage::kThreadLocalStorageSize;
constexpr uint64_t kInvalidKey = ~0ULL;

// The key of the per-thread tables, created on first use.
std::atomic<uint64_t> g_native_key{kInvalidKey};
std::atomic<int> g_next_slot{1};
std::atomic<ThreadLocalStorage::TLSDestructorFunc> g_destructors[kSlots];

void OnThreadExit(void* table);

pthread_key_t GetNativeKey() {
  uint64_t key = g_native_key.load(std::memory_order_acquire);
  if (key != kInvalidKey) return static_cast<pthread_key_t>(key);
  pthread_key_t new_key;
  pthread_key_create(&new_key, OnThreadExit);
  uint64_t expected = kInvalidKey;
  if (g_native_key.compare_exchange_strong(expected, new_key, std::memory_order_acq_rel)) {
    return new_key;
  }
  // Another thread installed its key first.
  pthread_key_delete(new_key);
  return static_cast<pthread_key_t>(expected);
}

void** GetTable(bool create) {
  const pthread_key_t key = GetNativeKey();
  void** table = static_cast<void**>(pthread_getspecific(key));
  if (!table && create) {
    table = new void*[kSlots]();
    pthread_setspecific(key, table);
  }
  return table;
}

// Runs the destructors of the ending thread's values; a destructor may set other slots, whose
// values are destroyed in a later pass, up to kSlots passes.
void OnThreadExit(void* heap_table) {
  const pthread_key_t key = static_cast<pthread_key_t>(g_native_key.load());
  void* table[kSlots];
  memcpy(table, heap_table, sizeof(table));
  // Values set by the destructors land in the copy.
  pthread_setspecific(key, table);
  delete[] static_cast<void**>(heap_table);

  int highest = g_next_slot.load() - 1;
  if (highest > kSlots - 1) highest = kSlots - 1;
  for (int pass = 0; pass < kSlots; ++pass) {
    bool ran_destructor = false;
    for (int slot = highest; slot > 0; --slot) {
      void* value = table[slot];
      ThreadLocalStorage::TLSDestructorFunc destructor = g_destructors[slot].load();
      if (!value || !destructor) continue;
      table[slot] = nullptr;
      destructor(value);
      ran_destructor = true;
    }
    if (!ran_destructor) break;
  }
  pthread_setspecific(key, nullptr);
}

}  // namespace

ThreadLocalStorage::Slot::Slot(TLSDestructorFunc destructor) { Initialize(destructor); }

bool ThreadLocalStorage::Slot::Initialize(TLSDestructorFunc destructor) {
  GetTable(true);
  const int slot = g_next_slot.fetch_add(1);
  if (slot >= kSlots) return false;
  g_destructors[slot].store(destructor);
  slot_ = slot;
  initialized_ = true;
  return true;
}

void ThreadLocalStorage::Slot::Free() {
  g_destructors[slot_].store(nullptr);
  slot_ = 0;
  initialized_ = false;
}

void* ThreadLocalStorage::Slot::Get() const { return GetTable(true)[slot_]; }

void ThreadLocalStorage::Slot::Set(void* value) { GetTable(true)[slot_] = value; }

}  // namespace cr_base
