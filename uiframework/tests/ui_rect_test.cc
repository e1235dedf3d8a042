// Tests of CUIRect's arithmetic.
#include "uiframework/utils/ui_rect.h"

#include <gtest/gtest.h>

#include "uiframework/tests/expect_rect.h"

namespace uifw {
namespace {

TEST(UIRectTest, Arithmetic) {
  CUIRect rc(10, 20, 110, 70);
  EXPECT_EQ(rc.GetWidth(), 100);
  EXPECT_EQ(rc.GetHeight(), 50);
  rc.Offset(5, -5);
  ExpectRect(rc, 15, 15, 115, 65);
  rc.Deflate(5, 10);
  ExpectRect(rc, 20, 25, 110, 55);
  rc.ResetOffset();
  ExpectRect(rc, 0, 0, 90, 30);
  rc.Union(RECT{-5, 10, 20, 40});
  ExpectRect(rc, -5, 0, 90, 40);
  // An empty rectangle still pulls the union toward it.
  rc.Union(RECT{200, 200, 200, 200});
  ExpectRect(rc, -5, 0, 200, 200);
  ExpectRect(CUIRect(), 0, 0, 0, 0);
  EXPECT_EQ(CUIPoint().x, 0);
  EXPECT_EQ(CUISize(SIZE{3, 4}).cy, 4);
}

}  // namespace
}  // namespace uifw
