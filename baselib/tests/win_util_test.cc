// Tests of the Windows utilities: modifier keys, the crash-on-detach flag and the user's SID.
#include "base/win/win_util.h"

#include <gtest/gtest.h>

namespace cr_base {
namespace win {
namespace {

TEST(WinUtilTest, NoModifierIsPressedWithoutInput) {
  EXPECT_FALSE(IsShiftPressed());
  EXPECT_FALSE(IsCtrlPressed());
  EXPECT_FALSE(IsAltPressed());
}

TEST(WinUtilTest, CrashOnDetachFlagKeepsItsValue) {
  EXPECT_FALSE(ShouldCrashOnProcessDetach());
  SetShouldCrashOnProcessDetach(true);
  EXPECT_TRUE(ShouldCrashOnProcessDetach());
  SetShouldCrashOnProcessDetach(false);
  EXPECT_FALSE(ShouldCrashOnProcessDetach());
}

TEST(WinUtilTest, UserSidCannotBeReadWithoutAToken) {
  std::wstring sid = L"unchanged";
  EXPECT_FALSE(GetUserSidString(&sid));
  EXPECT_EQ(L"unchanged", sid);
}

}  // namespace
}  // namespace win
}  // namespace cr_base
