// Tests of SysInfo: processors, memory, disk space and the operating-system texts.
#include "base/sys_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "file_test_util.h"

namespace cr_base {
namespace {

// Compares the reported machine figures with what sysconf returns, and the operating-system name,
// version and architecture with fixed texts. Free disk space is checked only for its sign, as the
// amount varies.
TEST(SysInfoTest, MachineFigures) {
  EXPECT_EQ(sysconf(_SC_NPROCESSORS_ONLN), SysInfo::NumberOfProcessors());
  EXPECT_EQ(static_cast<int64_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE),
            SysInfo::AmountOfPhysicalMemory());
  EXPECT_EQ(65536u, SysInfo::VMAllocationGranularity());
}

TEST(SysInfoTest, FreeDiskSpaceOfAFolderOrMinusOne) {
  const ScopedTempFolder folder;
  EXPECT_GT(SysInfo::AmountOfFreeDiskSpace(PathOf(folder)), 0);
  // A path that does not exist gives -1, which keeps failure distinct from a full disk.
  EXPECT_EQ(-1, SysInfo::AmountOfFreeDiskSpace(PathOf(folder).AppendASCII("missing")));
}

TEST(SysInfoTest, OperatingSystemTexts) {
  EXPECT_EQ("Windows NT", SysInfo::OperatingSystemName());
  EXPECT_EQ("10.0", SysInfo::OperatingSystemVersion());
  EXPECT_EQ("x86", SysInfo::OperatingSystemArchitecture());
  // None of the expected numbers is -1, so a value left unset would show.
  int32_t major = -1, minor = -1, bugfix = -1;
  SysInfo::OperatingSystemVersionNumbers(&major, &minor, &bugfix);
  EXPECT_EQ(10, major);
  EXPECT_EQ(0, minor);
  EXPECT_EQ(0, bugfix);
}

}  // namespace
}  // namespace cr_base
