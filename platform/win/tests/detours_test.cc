#include <detours.h>
#include <gtest/gtest.h>

namespace {

int Original(int value) { return value + 1; }
int Replacement(int value) { return value * 10; }
int Unhooked(int value) { return value; }

using Function = int (*)(int);
// The framework side: its function is always called through this entry.
Function g_entry = &Original;
int CallThroughEntry(int value) { return g_entry(value); }

TEST(DetoursTest, AttachSwapsTheEntryAndKeepsTheWayBack) {
  DetourRegisterEntry(reinterpret_cast<PVOID*>(&g_entry));
  Function original = &Original;
  EXPECT_EQ(
      DetourAttach(reinterpret_cast<PVOID*>(&original), reinterpret_cast<PVOID>(&Replacement)),
      ERROR_INVALID_OPERATION);  // Outside a transaction.
  ASSERT_EQ(DetourTransactionBegin(), NO_ERROR);
  EXPECT_EQ(DetourTransactionBegin(), ERROR_INVALID_OPERATION);
  EXPECT_EQ(DetourUpdateThread(GetCurrentThread()), NO_ERROR);
  ASSERT_EQ(
      DetourAttach(reinterpret_cast<PVOID*>(&original), reinterpret_cast<PVOID>(&Replacement)),
      NO_ERROR);
  EXPECT_EQ(CallThroughEntry(4), 5);  // Nothing changes before the commit.
  ASSERT_EQ(DetourTransactionCommit(), NO_ERROR);
  EXPECT_EQ(CallThroughEntry(4), 40);
  EXPECT_EQ(original(4), 5);

  Function unknown = &Unhooked;  // No entry holds it.
  DetourTransactionBegin();
  EXPECT_EQ(DetourAttach(reinterpret_cast<PVOID*>(&unknown), reinterpret_cast<PVOID>(&Original)),
            ERROR_INVALID_BLOCK);
  EXPECT_EQ(DetourTransactionCommit(), NO_ERROR);
  EXPECT_EQ(CallThroughEntry(4), 40);
  g_entry = &Original;  // the entry is the test's own: back to what it held
}

}  // namespace
