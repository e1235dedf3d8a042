// Tests of the process iterators: a child found by its executable name without regard to case,
// filters, and snapshots of the remaining entries.
#include "base/process_iterator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <vector>

#include "base/process_util.h"
#include "process_test_util.h"

namespace cr_base {
namespace {

// Accepts only the processes of one parent.
class ParentFilter : public ProcessFilter {
 public:
  explicit ParentFilter(DWORD parent) : parent_(parent) {}
  bool Includes(const ProcessEntry& entry) const override {
    return entry.th32ParentProcessID == parent_;
  }

 private:
  DWORD parent_;
};

// Two children of this process running the unique program, ended at the end.
class ProcessIteratorTest : public testing::Test {
 protected:
  // The children sleep for 30 s, long enough to be still listed while a test walks the processes.
  void SetUp() override {
    for (ProcessHandle& child : children_) {
      ASSERT_TRUE(LaunchProcess(program_.CommandLine(30), LaunchOptions(), &child));
    }
  }
  // Runs even when an assertion in SetUp failed, so an entry may still be null. The kills come
  // before the fixture's members, program_ among them, are destroyed.
  void TearDown() override {
    for (ProcessHandle child : children_) {
      if (child) KillProcess(child, 1, true);
      CloseProcessHandle(child);
    }
  }

  UniqueSleepProgram program_;
  ProcessHandle children_[2] = {};
};

TEST_F(ProcessIteratorTest, NamedIteratorFindsTheChildrenWithoutRegardToCase) {
  // Only the letters change: a program named slp4242x0 is searched for as SLP4242X0.
  std::wstring upper_name = program_.name();
  for (wchar_t& c : upper_name) c = static_cast<wchar_t>(std::towupper(c));
  NamedProcessIterator iterator(upper_name, nullptr);
  std::vector<DWORD> found;
  while (const ProcessEntry* entry = iterator.NextProcessEntry()) {
    // The entry carries the executable's real spelling, not the upper-case one that was asked for.
    EXPECT_EQ(program_.name(), entry->szExeFile);
    EXPECT_EQ(GetCurrentProcessId(), entry->th32ParentProcessID);
    found.push_back(entry->th32ProcessID);
  }
  std::vector<DWORD> expected = {GetProcId(children_[0]), GetProcId(children_[1])};
  // Both lists are sorted because the order in which processes are listed is no part of the
  // contract.
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, found);
  // A finished iterator keeps returning null.
  EXPECT_EQ(nullptr, iterator.NextProcessEntry());
}

TEST_F(ProcessIteratorTest, FilterDecidesAfterTheName) {
  // Any id but this process's own will do: the name matches both children, and the filter then
  // turns both away, leaving 0 instead of 2.
  ParentFilter other_parent(GetCurrentProcessId() + 1);
  EXPECT_EQ(0, GetProcessCount(program_.name(), &other_parent));
  ParentFilter this_parent(GetCurrentProcessId());
  EXPECT_EQ(2, GetProcessCount(program_.name(), &this_parent));
}

TEST_F(ProcessIteratorTest, SnapshotCopiesTheRemainingEntries) {
  ParentFilter this_parent(GetCurrentProcessId());
  ProcessIterator iterator(&this_parent);
  ProcessEntries all = iterator.Snapshot();
  // This iterator filters by parent alone, so other children of the test process could be in the
  // snapshot. Only those with the unique name are counted.
  const auto children = std::count_if(all.begin(), all.end(), [this](const ProcessEntry& entry) {
    return program_.name() == entry.szExeFile;
  });
  EXPECT_EQ(2, children);
  // The first snapshot used up the iterator, so a second finds nothing left.
  EXPECT_TRUE(iterator.Snapshot().empty());

  NamedProcessIterator named(program_.name(), nullptr);
  // Takes one of the two matches, which leaves exactly one for the snapshot.
  ASSERT_NE(nullptr, named.NextProcessEntry());
  EXPECT_EQ(1u, named.Snapshot().size());
}

}  // namespace
}  // namespace cr_base
