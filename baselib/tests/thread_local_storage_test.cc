// Tests of the slot table: numbering, per-thread values and destructors at thread end.
#include "base/threading/thread_local_storage.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <memory>
#include <thread>
#include <vector>

namespace cr_base {
namespace {

int g_destroyed = 0;
int g_resets = 0;
ThreadLocalStorage::Slot* g_chained_target = nullptr;
ThreadLocalStorage::Slot* g_stubborn = nullptr;

void CountDestruction(void*) { ++g_destroyed; }

// Sets another slot while the thread ends; that value must be destroyed in a later pass.
void SetOtherSlot(void*) {
  ++g_destroyed;
  g_chained_target->Set(&g_destroyed);
}

// Keeps setting its own slot; the passes must still end.
void ResetOwnSlot(void* value) {
  ++g_resets;
  g_stubborn->Set(value);
}

TEST(ThreadLocalStorageTest, ValuesArePerThreadAndDestroyedAtThreadEnd) {
  g_destroyed = 0;
  ThreadLocalStorage::Slot slot(&CountDestruction);
  ASSERT_TRUE(slot.initialized());
  int mine = 0;
  slot.Set(&mine);
  void* seen = &mine;
  std::thread([&] {
    seen = slot.Get();
    int theirs = 0;
    slot.Set(&theirs);
  }).join();
  EXPECT_EQ(nullptr, seen);
  EXPECT_EQ(1, g_destroyed);
  EXPECT_EQ(&mine, slot.Get());
}

TEST(ThreadLocalStorageTest, DestructorMaySetAnotherSlot) {
  g_destroyed = 0;
  ThreadLocalStorage::Slot target(&CountDestruction);
  ThreadLocalStorage::Slot chained(&SetOtherSlot);
  g_chained_target = &target;
  std::thread([&] {
    int value = 0;
    chained.Set(&value);
  }).join();
  EXPECT_EQ(2, g_destroyed);
}

TEST(ThreadLocalStorageTest, ADestructorThatKeepsSettingItsSlotStopsAfter64Passes) {
  g_resets = 0;
  ThreadLocalStorage::Slot stubborn(&ResetOwnSlot);
  g_stubborn = &stubborn;
  std::thread([&] {
    int value = 0;
    stubborn.Set(&value);
  }).join();
  EXPECT_EQ(ThreadLocalStorage::kThreadLocalStorageSize, g_resets);
}

TEST(ThreadLocalStorageTest, SlotNumbersRunOutAfter63) {
  // Numbers are never reused, so they are counted in a fresh process that runs this test alone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::vector<std::unique_ptr<ThreadLocalStorage::Slot>> slots;
        int handed_out = 0;
        for (int i = 0; i < ThreadLocalStorage::kThreadLocalStorageSize; ++i) {
          slots.push_back(std::make_unique<ThreadLocalStorage::Slot>());
          if (slots.back()->initialized()) ++handed_out;
        }
        ThreadLocalStorage::Slot extra;
        fprintf(stderr, "handed out %d, last %s, extra %s\n", handed_out,
                slots.back()->initialized() ? "usable" : "refused",
                extra.Initialize(nullptr) ? "usable" : "refused");
        exit(0);
      },
      ::testing::ExitedWithCode(0), "handed out 63, last refused, extra refused");
}

}  // namespace
}  // namespace cr_base
