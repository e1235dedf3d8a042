// The bitmap image view paints exactly as the round button does.
#include "uiextension/views/bitmap_image_view/bitmap_image_view.h"

#include <gtest/gtest.h>

#include "uiextension/views/tests/view_test_util.h"

namespace uiext {
namespace {

// Renders one attribute string through two element names and compares the full pixel arrays, so a
// difference in shadow, border, corner or fill fails.
TEST(BitmapImageViewTest, SameAttributesSamePixelsAsTheRoundButton) {
  const wchar_t kAttributes[] =
      L" bkcolor=\"#FF336699\" roundcorner=\"8\" bordersize=\"2\" bordercolor=\"#FFFF0000\" "
      L"shadowblursize=\"4\" shadowbkcolor=\"#80000000\" width=\"40\" height=\"30\"/>";
  ViewPixels rendered[2];
  const wchar_t* elements[] = {L"RoundButton", L"BitmapImageView"};
  for (int i = 0; i < 2; ++i) {
    ViewTree tree;
    // The attribute text starts with a space and closes the element itself, so the name goes
    // directly before it.
    const std::wstring markup = std::wstring(L"<VerticalLayout inset=\"10,10,10,10\"><") +
                                elements[i] + kAttributes + L"</VerticalLayout>";
    ASSERT_NE(tree.Build(markup.c_str(), 60, 50), nullptr);
    rendered[i] = tree.Render();
  }
  EXPECT_EQ(rendered[0].argb, rendered[1].argb);
  // The 40 x 30 view starts at (10, 10), so this is its centre; it rules out two equally blank
  // pictures.
  EXPECT_EQ(rendered[1].At(30, 25), 0xFF336699u);
}

}  // namespace
}  // namespace uiext
