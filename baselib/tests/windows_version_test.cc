// Tests of the Windows version scale and of the operating-system record this platform reports.
#include "base/win/windows_version.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace cr_base {
namespace win {
namespace {

// Checks three separate things: how version numbers and product type map to the scale, which
// figures the OSInfo record gives here, and that callers on several threads get one and the same
// record. The first test calls VersionFromNumbers alone, while the other two go through
// OSInfo::GetInstance.
TEST(WindowsVersionTest, ScaleFollowsVersionAndProductType) {
  constexpr BYTE kWorkstation = 1;
  constexpr BYTE kServer = 3;
  struct Case {
    int major;
    int minor;
    BYTE product_type;
    Version version;
  };
  // An unlisted minor of a known major is unrecognized (10.1, 6.4), while 5.0, 4.0 and 11.0 fall
  // outside the scale. Product type splits equal numbers: 10.0 is VERSION_WIN10 for 1 and
  // VERSION_SERVER_2016 for 3.
  const Case cases[] = {
      {10, 0, kWorkstation, VERSION_WIN10},        {10, 0, kServer, VERSION_SERVER_2016},
      {10, 1, kWorkstation, VERSION_UNRECOGNIZED}, {6, 0, kWorkstation, VERSION_VISTA},
      {6, 1, kWorkstation, VERSION_WIN7},          {6, 1, kServer, VERSION_SERVER_2008},
      {6, 2, kWorkstation, VERSION_WIN8},          {6, 3, kWorkstation, VERSION_WIN8_1},
      {6, 4, kWorkstation, VERSION_UNRECOGNIZED},  {5, 1, kWorkstation, VERSION_XP},
      {5, 2, kServer, VERSION_SERVER_2003},        {5, 0, kWorkstation, VERSION_OUT_OF_SCALE},
      {4, 0, kWorkstation, VERSION_OUT_OF_SCALE},  {11, 0, kWorkstation, VERSION_OUT_OF_SCALE},
  };
  for (const Case& c : cases) {
    // BYTE is a character type, so without the cast the message would show a raw character.
    EXPECT_EQ(c.version, VersionFromNumbers(c.major, c.minor, c.product_type))
        << c.major << "." << c.minor << " type " << static_cast<int>(c.product_type);
  }
}

TEST(WindowsVersionTest, ThisPlatformReportsWindows10Natively) {
  OSInfo* info = OSInfo::GetInstance();
  EXPECT_EQ(VERSION_WIN10, GetVersion());
  EXPECT_EQ(10, info->version_number().major);
  EXPECT_EQ(0, info->version_number().minor);
  EXPECT_EQ(19045, info->version_number().build);
  EXPECT_EQ(0, info->service_pack().major);
  EXPECT_EQ(OSInfo::X64_ARCHITECTURE, info->architecture());
  EXPECT_EQ(sysconf(_SC_NPROCESSORS_ONLN), info->processors());
  EXPECT_EQ(65536u, info->allocation_granularity());
  EXPECT_EQ(OSInfo::WOW64_DISABLED, info->wow64_status());
  EXPECT_EQ(OSInfo::WOW64_DISABLED, OSInfo::GetWOW64StatusForProcess(GetCurrentProcess()));
}

TEST(WindowsVersionTest, RacingFirstUsesShareOneRecord) {
  std::vector<OSInfo*> seen(8, nullptr);
  std::vector<std::thread> threads;
  // The vector has its full size before a thread starts, so the slots never move; each thread
  // writes only its own, and the joins come before the reads.
  for (OSInfo*& slot : seen) {
    threads.emplace_back([&slot] { slot = OSInfo::GetInstance(); });
  }
  for (std::thread& thread : threads) thread.join();
  for (OSInfo* info : seen) EXPECT_EQ(seen[0], info);
}

}  // namespace
}  // namespace win
}  // namespace cr_base
