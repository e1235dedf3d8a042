// Checking a rectangle's four edges in one call.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

namespace uifw {

inline void ExpectRect(const RECT& rc, LONG left, LONG top, LONG right, LONG bottom) {
  EXPECT_EQ(rc.left, left);
  EXPECT_EQ(rc.top, top);
  EXPECT_EQ(rc.right, right);
  EXPECT_EQ(rc.bottom, bottom);
}

}  // namespace uifw
