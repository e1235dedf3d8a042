// Tests of the image attribute text: pairs, rectangles, DPI file names, fade and mask.
#include "uiframework/core/image_attribute.h"

#include <gtest/gtest.h>

#include "uiframework/core/paint_manager.h"
#include "uiframework/tests/expect_rect.h"
#include "uiframework/tests/ui_string_printer.h"

namespace uifw {
namespace {

// Feeds image attribute texts to ParseImageSpec and checks the fields it fills. A text is either a
// bare file name or a row of key='value' pairs, and a second text can override the first. The
// manager argument supplies the scale for rectangles and file names; null leaves both unscaled.
class ImageDrawSpecTest : public testing::Test {
 protected:
  // Hands out the same manager each time, so a later call also changes the scale seen through
  // earlier pointers.
  CPaintManagerUI* ManagerAt(int dpi) {
    manager_.GetDpiScaler()->SetDPI(dpi);
    return &manager_;
  }

  ImageDrawSpec spec_;

 private:
  CPaintManagerUI manager_;
};

TEST_F(ImageDrawSpecTest, PlainNameIsTheWholeText) {
  spec_.ParseImageSpec(L"a.png", nullptr, nullptr);
  EXPECT_EQ(spec_.sImageName, L"a.png");
  EXPECT_EQ(spec_.sDrawString, L"a.png");
  EXPECT_EQ(spec_.uFade, 255);
  ExpectRect(spec_.rcDest, 0, 0, 0, 0);
  EXPECT_FALSE(spec_.bUseSvg);
}

TEST_F(ImageDrawSpecTest, NamesAndRectanglesByScale) {
  struct Case {
    const wchar_t* text;
    int dpi;
    const wchar_t* name;
    RECT dest;
  };
  // At 192 DPI, 16 becomes 32 and the name gets @200 before each dot. A lower-case .svg keeps its
  // name but still scales its rectangle. Spaces and tabs may separate pairs, but a comma stops the
  // reading, so dest stays zero. Without quotes the whole text is the name, and numbers left out
  // stay 0.
  const Case cases[] = {
      {L"file='a.png' dest='0,0,16,16'", 96, L"a.png", {0, 0, 16, 16}},
      {L"file='a.png' dest='0,0,16,16'", 192, L"a@200.png", {0, 0, 32, 32}},
      {L"file='a.png'  \t dest='0,0,16,16'", 192, L"a@200.png", {0, 0, 32, 32}},
      {L"file='a.png',dest='0,0,16,16'", 192, L"a@200.png", {0, 0, 0, 0}},
      {L"file = 'img/btn.x.png' dest='1,1,2,2'", 144, L"img/btn@150.x@150.png", {2, 2, 4, 4}},
      {L"file='icon.svg' dest='0,0,10,10'", 144, L"icon.svg", {0, 0, 15, 15}},
      {L"file='x.SVG'", 144, L"x@150.SVG", {0, 0, 0, 0}},
      {L"file=a.png", 144, L"file=a@150.png", {0, 0, 0, 0}},
      {L"file='a.png' dest='5,6'", 96, L"a.png", {5, 6, 0, 0}},
      {L"file='a.png' dest='", 96, L"a.png", {0, 0, 0, 0}},
      {L"file='' dest='1,2,3,4'", 96, L"file='' dest='1,2,3,4'", {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    // A new object for each case, so no field carries over from the one before.
    ImageDrawSpec spec;
    spec.ParseImageSpec(c.text, nullptr, ManagerAt(c.dpi));
    EXPECT_EQ(spec.sImageName, c.name) << c.text;
    ExpectRect(spec.rcDest, c.dest.left, c.dest.top, c.dest.right, c.dest.bottom);
  }
}

TEST_F(ImageDrawSpecTest, SvgFlagFollowsTheLowerCaseExtension) {
  spec_.ParseImageSpec(L"file='icon.svg'", nullptr, nullptr);
  EXPECT_TRUE(spec_.bUseSvg);
  ImageDrawSpec upper;
  upper.ParseImageSpec(L"file='x.SVG'", nullptr, nullptr);
  EXPECT_FALSE(upper.bUseSvg);
}

TEST_F(ImageDrawSpecTest, NoDpiKeepsSourceAndName) {
  spec_.ParseImageSpec(L"file='a.png' nodpi='true' source='0,0,10,10' corner='2,2,2,2'", nullptr,
                       ManagerAt(144));
  EXPECT_EQ(spec_.sImageName, L"a.png");
  ExpectRect(spec_.rcSource, 0, 0, 10, 10);
  // The corner still scales, 2 to 3 at 150 percent; nodpi holds back just the source rectangle and
  // the name.
  ExpectRect(spec_.rcCorner, 3, 3, 3, 3);
}

TEST_F(ImageDrawSpecTest, ModifierOverridesTheImageText) {
  spec_.ParseImageSpec(L"file='a.png' dest='0,0,4,4' fade='10'", L"dest='2,2,10,10'", nullptr);
  EXPECT_EQ(spec_.sImageName, L"a.png");
  EXPECT_EQ(spec_.sDrawModify, L"dest='2,2,10,10'");
  ExpectRect(spec_.rcDest, 2, 2, 10, 10);
  // The second text has no fade, so the value from the first stays.
  EXPECT_EQ(spec_.uFade, 10);
}

TEST_F(ImageDrawSpecTest, ValueKeys) {
  spec_.ParseImageSpec(
      L"res='7' restype='PNG' mask='#FF00FF' fade='300' hole='TRUE' xtiled='true' ytiled='no' "
      L"hsl='true' USESVGSRCSIZE='true' Nodpi='true' size='12,34' padding='1,2,3,4' "
      L"align='center' unknown='x' fade=''",
      nullptr, ManagerAt(200));
  EXPECT_EQ(spec_.sImageName, L"7");  // no dot to mark
  EXPECT_EQ(spec_.sResType, L"PNG");
  EXPECT_EQ(spec_.dwMask, 0xFF00FFu);
  // Only the low byte is kept: 300 - 256 = 44.
  EXPECT_EQ(spec_.uFade, 44);
  EXPECT_TRUE(spec_.bHole);
  EXPECT_TRUE(spec_.bTiledX);
  EXPECT_FALSE(spec_.bTiledY);
  EXPECT_TRUE(spec_.bHSL);
  EXPECT_TRUE(spec_.bUseSvgSrcSize);
  EXPECT_FALSE(spec_.bNoDpi);  // keys other than usesvgsrcsize compare with case
  EXPECT_EQ(spec_.szImage.cx, 12);
  EXPECT_EQ(spec_.szImage.cy, 34);
  // The padding scales by 200/96, about 2.08, and is rounded: 3 becomes 6. The size above stays 12
  // by 34.
  ExpectRect(spec_.rcPadding, 2, 4, 6, 8);
  EXPECT_EQ(spec_.sAlign, L"center");

  ImageDrawSpec bare;
  bare.ParseImageSpec(L"mask='FF00FF'", nullptr, nullptr);
  // The number sign before a mask colour is optional.
  EXPECT_EQ(bare.dwMask, spec_.dwMask);
}

TEST_F(ImageDrawSpecTest, ClearRestoresDefaults) {
  spec_.ParseImageSpec(L"file='a.png' fade='1' hole='true' dest='1,1,2,2'", nullptr, nullptr);
  spec_.Clear();
  EXPECT_TRUE(spec_.sImageName.IsEmpty());
  // The default fade is 255, not zero, so clearing must set it explicitly.
  EXPECT_EQ(spec_.uFade, 255);
  EXPECT_FALSE(spec_.bHole);
  ExpectRect(spec_.rcDest, 0, 0, 0, 0);
}

}  // namespace
}  // namespace uifw
