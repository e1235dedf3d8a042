// Tests of ScopedProcessInformation: receiving a create call's record, taking, duplicating,
// swapping and closing its handles.
#include "base/scoped_process_information.h"

#include <gtest/gtest.h>

namespace cr_base {
namespace {

// Starts `command_line` into `info`.
bool Start(const wchar_t* command_line, ScopedProcessInformation* info) {
  STARTUPINFOW startup = {};
  // Windows reads the structure's size from cb, so it is set before the call.
  startup.cb = sizeof(startup);
  // CreateProcessW may write into its command line buffer, so the literal is copied into a string
  // that can be modified.
  std::wstring writable = command_line;
  return CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, info->Receive());
}

TEST(ScopedProcessInformationTest, ReceivedRecordOwnsBothHandles) {
  ScopedProcessInformation info;
  EXPECT_FALSE(info.IsValid());
  ASSERT_TRUE(Start(L"/bin/sh -c \"exit 3\"", &info));
  EXPECT_TRUE(info.IsValid());
  EXPECT_NE(0u, info.process_id());
  EXPECT_EQ(info.process_id(), GetProcessId(info.process_handle()));
  // The raw values are kept because the record gives them up on Close.
  HANDLE process = info.process_handle();
  HANDLE thread = info.thread_handle();
  info.Close();
  EXPECT_FALSE(info.IsValid());
  // CloseHandle failing on both values shows that Close really closed the handles and did not
  // merely forget them.
  EXPECT_FALSE(CloseHandle(process));
  EXPECT_FALSE(CloseHandle(thread));
}

TEST(ScopedProcessInformationTest, TakenHandlesLeaveTheRecord) {
  ScopedProcessInformation info;
  ASSERT_TRUE(Start(L"/bin/sh -c \"exit 3\"", &info));
  // From here the test owns the handle and has to close it itself.
  HANDLE process = info.TakeProcessHandle();
  EXPECT_EQ(nullptr, info.process_handle());
  EXPECT_EQ(0u, info.process_id());
  EXPECT_TRUE(info.IsValid());  // The thread is still held.
  HANDLE thread = info.TakeThreadHandle();
  EXPECT_FALSE(info.IsValid());
  // The exit code is final only once the process has ended; before that GetExitCodeProcess would
  // report STILL_ACTIVE.
  EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(process, 20000));
  DWORD exit_code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process, &exit_code));
  EXPECT_EQ(3u, exit_code);
  EXPECT_TRUE(CloseHandle(process));
  EXPECT_TRUE(CloseHandle(thread));

  ScopedProcessInformation whole;
  ASSERT_TRUE(Start(L"/bin/true", &whole));
  // Read first, since Take leaves the record empty.
  const DWORD id = whole.process_id();
  PROCESS_INFORMATION taken = whole.Take();
  EXPECT_FALSE(whole.IsValid());
  EXPECT_EQ(id, taken.dwProcessId);
  EXPECT_TRUE(CloseHandle(taken.hProcess));
  EXPECT_TRUE(CloseHandle(taken.hThread));
}

TEST(ScopedProcessInformationTest, DuplicateSharesTheProcessAndOutlivesTheOriginal) {
  // Declared outside the block so that it is still there when the original is destroyed.
  ScopedProcessInformation copy;
  {
    ScopedProcessInformation original;
    ASSERT_TRUE(Start(L"/bin/sh -c \"exit 4\"", &original));
    ASSERT_TRUE(copy.DuplicateFrom(original));
    EXPECT_EQ(original.process_id(), copy.process_id());
    EXPECT_EQ(original.thread_id(), copy.thread_id());
    // Same process and thread ids, but a handle value of its own.
    EXPECT_NE(original.process_handle(), copy.process_handle());
  }
  EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(copy.process_handle(), 20000));
  DWORD exit_code = 0;
  EXPECT_TRUE(GetExitCodeProcess(copy.process_handle(), &exit_code));
  EXPECT_EQ(4u, exit_code);

  // A closed handle cannot be duplicated: nothing is kept.
  ScopedProcessInformation stale;
  ASSERT_TRUE(Start(L"/bin/true", &stale));
  // Closed behind the record's back: the record still holds the stale value, while its process
  // handle stays good. Only half of the duplication can therefore fail, and the result must still
  // be empty.
  CloseHandle(stale.thread_handle());
  ScopedProcessInformation failed;
  EXPECT_FALSE(failed.DuplicateFrom(stale));
  EXPECT_FALSE(failed.IsValid());
  // Removes the already closed value, so that the record does not hold it when it goes out of
  // scope.
  stale.TakeThreadHandle();
}

TEST(ScopedProcessInformationTest, SwapExchangesRecords) {
  ScopedProcessInformation first;
  ScopedProcessInformation second;
  ASSERT_TRUE(Start(L"/bin/true", &first));
  const DWORD id = first.process_id();
  first.Swap(&second);
  EXPECT_FALSE(first.IsValid());
  EXPECT_EQ(id, second.process_id());
}

}  // namespace
}  // namespace cr_base
