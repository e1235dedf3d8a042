// Tests of CMenuUI and CMenuElementUI in a plain window: building from markup, sizes, separators
// and the painted item (text, icon, check item, expand arrow).
#include "uiframework/control/menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/control/button.h"
#include "uiframework/control/list_header.h"
#include "uiframework/control/menu_element.h"
#include "uiframework/tests/cell_bitmap.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/expect_rect.h"
#include "uiframework/tests/markup_window.h"

namespace uifw {
namespace {

// A menu of three items whose second holds two sub-items.
constexpr wchar_t kThreeItems[] =
    L"<Menu name=\"menu\" width=\"150\"><MenuElement name=\"a\" text=\"A\"/>"
    L"<MenuElement name=\"b\" text=\"B\"><MenuElement name=\"b1\" text=\"B1\" "
    L"bkcolor=\"#FFFF0000\"/>"
    L"<MenuElement name=\"b2\" text=\"B2\"/></MenuElement>"
    L"<MenuElement name=\"c\" text=\"C\"/></Menu>";

class MenuTest : public ::testing::Test {
 protected:
  ~MenuTest() override { CPaintManagerUI::SetResourcePath(L""); }

  // Solid colour images (a red icon, a green arrow) in the test's folder, which becomes the
  // resource folder; `suffix` names the scale's files ("@150").
  void WriteImages(const std::string& suffix, int icon, int arrow) {
    ASSERT_TRUE(
        WriteBandBitmap(dir_.path().string() + "/icon" + suffix + ".bmp", icon, icon, {0xFF0000}));
    ASSERT_TRUE(WriteBandBitmap(dir_.path().string() + "/arrow" + suffix + ".bmp", arrow, arrow,
                                {0x00FF00}));
    CPaintManagerUI::SetResourcePath((dir_.path().wstring() + L"/").c_str());
  }
  // A list lays items of a fixed width out in columns when it is wide enough: the menu is as
  // wide as its items, as in its own window.
  void Open(const std::wstring& body, int dpi = 0, const std::wstring& head = L"") {
    window_ = std::make_unique<MarkupWindow>(
        L"<Window>" + head + L"<VerticalLayout>" + body + L"</VerticalLayout></Window>", dpi);
    ASSERT_TRUE(window_->Open(300, 200));
    window_->Layout(300, 200);
    menu_ = window_->Find<CMenuUI>(L"menu");
    ASSERT_NE(menu_, nullptr);
  }
  CMenuElementUI* Item(LPCTSTR name) { return window_->Find<CMenuElementUI>(name); }
  // Paints the menu on white.
  void Paint(DibCanvas& canvas) {
    canvas.Fill(0xFFFFFFFF);
    menu_->Paint(canvas.dc(), RECT{0, 0, canvas.width(), canvas.height()}, nullptr);
  }

  ScopedTempFolder dir_;
  std::unique_ptr<MarkupWindow> window_;
  CMenuUI* menu_ = nullptr;
};

TEST_F(MenuTest, SubItemsNeitherShowNorTakeSpaceInsideTheirItem) {
  Open(kThreeItems);
  EXPECT_STREQ(menu_->GetClass(), L"MenuUI");
  EXPECT_EQ(menu_->GetInterface(L"mEnU"), menu_);
  EXPECT_FALSE(menu_->GetHeader()->IsVisible());
  ASSERT_EQ(menu_->GetCount(), 3);
  EXPECT_EQ(menu_->GetItemAt(1), Item(L"b"));
  EXPECT_FALSE(Item(L"b1")->IsVisible());
  EXPECT_FALSE(Item(L"b2")->IsVisible());
  // Every item keeps its default 150 x 30.
  const SIZE size = menu_->EstimateSize(SIZE{300, 200});
  EXPECT_EQ(size.cx, 150);
  EXPECT_EQ(size.cy, 90);
  EXPECT_EQ(Item(L"b")->GetPos().bottom - Item(L"b")->GetPos().top, 30);
  EXPECT_EQ(Item(L"c")->GetPos().top, 60);
}

TEST_F(MenuTest, ControlsThatAreNoMenuItemsAreRefused) {
  Open(kThreeItems);
  auto button = std::make_unique<CButtonUI>();
  EXPECT_FALSE(menu_->Add(button.get()));
  EXPECT_FALSE(menu_->AddAt(button.get(), 0));
  EXPECT_EQ(menu_->GetItemIndex(button.get()), -1);
  EXPECT_FALSE(menu_->SetItemIndex(button.get(), 0));
  EXPECT_FALSE(menu_->Remove(button.get()));
  EXPECT_EQ(menu_->GetCount(), 3);

  auto* item = new CMenuElementUI();
  auto* sub = new CMenuElementUI();
  item->Add(sub);
  ASSERT_TRUE(menu_->AddAt(item, 0));
  EXPECT_EQ(menu_->GetItemIndex(item), 0);
  EXPECT_FALSE(sub->IsVisible());
  EXPECT_TRUE(menu_->SetItemIndex(item, 2));
  EXPECT_EQ(menu_->GetItemIndex(item), 2);
  EXPECT_TRUE(menu_->Remove(item));
  EXPECT_EQ(menu_->GetCount(), 3);
}

TEST_F(MenuTest, AttributesOfAnItem) {
  Open(
      L"<Menu name=\"menu\" width=\"150\"><MenuElement name=\"a\" iconsize=\"20,24\" "
      L"checkitem=\"TRUE\" "
      L"expland=\"true\" linecolor=\"#FF102030\" linepadding=\"1,2,3,4\" icon=\"x.png\" "
      L"linetype=\"false\"/><MenuElement name=\"b\" height=\"44\" userdata=\"u\"/></Menu>");
  CMenuElementUI* a = Item(L"a");
  EXPECT_EQ(a->GetIconSize().cx, 20);
  EXPECT_EQ(a->GetIconSize().cy, 24);
  EXPECT_TRUE(a->IsCheckItem());
  EXPECT_TRUE(a->IsShowExpandArrow());
  EXPECT_EQ(a->GetLineColor(), 0xFF102030u);
  const RECT padding = a->GetLinePadding();
  EXPECT_EQ(padding.left, 1);
  EXPECT_EQ(padding.bottom, 4);
  EXPECT_STREQ(a->GetIcon(), L"x.png");
  EXPECT_FALSE(a->IsLineType());
  EXPECT_TRUE(a->IsEnabled());
  EXPECT_EQ(Item(L"b")->GetFixedHeight(), 44);
  EXPECT_EQ(Item(L"b")->GetUserData(), L"u");
  // Without a check-state map nothing is ever checked.
  a->SetItemChecked(true);
  EXPECT_FALSE(a->IsItemChecked());
}

TEST_F(MenuTest, SeparatorIsADisabledLineSixHighUnlessAHeightWasSet) {
  Open(
      L"<Menu name=\"menu\" width=\"150\"><MenuElement name=\"a\" text=\"A\"/>"
      L"<MenuElement name=\"sep\" linetype=\"true\" linecolor=\"#FFFF0000\"/>"
      L"<MenuElement name=\"tall\" height=\"40\" linetype=\"TRUE\"/></Menu>");
  CMenuElementUI* sep = Item(L"sep");
  EXPECT_TRUE(sep->IsLineType());
  EXPECT_EQ(sep->GetFixedHeight(), 6);
  EXPECT_FALSE(sep->IsEnabled());
  EXPECT_FALSE(sep->IsMouseEnabled());
  EXPECT_FALSE(sep->IsMouseChildEnabled());
  EXPECT_EQ(Item(L"tall")->GetFixedHeight(), 40);
  EXPECT_EQ(menu_->EstimateSize(SIZE{300, 200}).cy, 30 + 6 + 40);

  DibCanvas canvas(300, 200);
  Paint(canvas);
  // The line runs 29 pixels in from the left to 7 from the right, halfway down the item.
  const int y = 30 + 3;
  EXPECT_EQ(canvas.Pixel(29, y), 0xFFFF0000u);
  EXPECT_EQ(canvas.Pixel(142, y), 0xFFFF0000u);
  EXPECT_EQ(canvas.Pixel(27, y), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.Pixel(144, y), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.Pixel(60, y - 2), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.Pixel(60, y + 2), 0xFFFFFFFFu);
}

TEST_F(MenuTest, ItemPaintsTextIconAndExpandArrowButNotItsSubItems) {
  WriteImages("", 10, 8);
  Open(
      L"<Menu name=\"menu\" width=\"150\" itemtextpadding=\"30,0,0,0\" itemtextcolor=\"#FF0000FF\">"
      L"<MenuElement name=\"a\" text=\"Alpha\" icon=\"icon.bmp\" iconsize=\"10,10\" "
      L"expland=\"true\"><MenuElement name=\"a1\" bkcolor=\"#FFFF00FF\"/></MenuElement>"
      L"<MenuElement name=\"b\" icon=\"icon.bmp\" iconsize=\"10,10\" checkitem=\"true\"/>"
      L"</Menu>",
      0, L"<Default name=\"ExplandIcon\" value=\"arrow.bmp\"/>");
  // The sub-item shows while its sub-menu is open; its item still does not paint it.
  Item(L"a1")->SetVisible(true);
  Item(L"a1")->SetInternVisible(true);
  DibCanvas canvas(300, 200);
  Paint(canvas);
  // The icon is centred in the 30-pixel text padding and in the item's height.
  EXPECT_EQ(canvas.Pixel(10, 10), 0xFFFF0000u);
  EXPECT_EQ(canvas.Pixel(19, 19), 0xFFFF0000u);
  EXPECT_EQ(canvas.Pixel(9, 10), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.Pixel(20, 19), 0xFFFFFFFFu);
  // The arrow ends 20 / 3 pixels before the item's right.
  EXPECT_EQ(canvas.Pixel(136, 11), 0xFF00FF00u);
  EXPECT_EQ(canvas.Pixel(143, 18), 0xFF00FF00u);
  EXPECT_EQ(canvas.Pixel(144, 15), 0xFFFFFFFFu);
  int text = 0;
  int magenta = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 300; ++x) {
      const DWORD pixel = canvas.Pixel(x, y);
      if (y < 30 && x >= 30 && x < 130 && (pixel & 0xFF) > 0x80 && (pixel & 0xFF0000) < 0x800000) {
        ++text;
      }
      if (pixel == 0xFFFF00FFu) ++magenta;
    }
  }
  EXPECT_GT(text, 10);
  EXPECT_EQ(magenta, 0);
  // A check item shows its icon only while checked, and nothing is checked without a map.
  EXPECT_EQ(canvas.Pixel(15, 45), 0xFFFFFFFFu);
}

// At 150 % the icon and the expand arrow cover exactly the pixels computed for them: 10 and 16
// are pixels that no whole markup value scales to.
TEST_F(MenuTest, IconAndArrowLandOnTheirPixelsAtOneAndAHalfScale) {
  WriteImages("@150", 24, 12);
  Open(
      L"<Menu name=\"menu\" width=\"150\" itemtextpadding=\"30,0,0,0\">"
      L"<MenuElement name=\"a\" icon=\"icon.bmp\" iconsize=\"16,16\" expland=\"true\">"
      L"<MenuElement name=\"a1\"/></MenuElement></Menu>",
      144, L"<Default name=\"ExplandIcon\" value=\"arrow.bmp\"/>");
  ASSERT_EQ(Item(L"a")->GetPos().right, 225);
  ASSERT_EQ(Item(L"a")->GetPos().bottom, 45);
  DibCanvas canvas(300, 200);
  Paint(canvas);
  // The 24-pixel icon centred in the 45-pixel padding and height: (45 - 24) / 2 = 10.
  const DibCanvas::Extent icon = canvas.ExtentOf(0xFFFF0000);
  ExpectRect(icon.bounds, 10, 10, 34, 34);
  EXPECT_EQ(icon.count, 24 * 24);
  // The 12-pixel arrow 30 / 3 pixels before the right end, centred: (45 - 12) / 2 = 16.
  const DibCanvas::Extent arrow = canvas.ExtentOf(0xFF00FF00);
  ExpectRect(arrow.bounds, 203, 16, 215, 28);
  EXPECT_EQ(arrow.count, 12 * 12);
}

TEST_F(MenuTest, AtTwiceTheScaleRepeatedEstimatesKeepTheSize) {
  Open(kThreeItems, 192);
  const SIZE first = menu_->EstimateSize(SIZE{600, 400});
  EXPECT_EQ(first.cx, 300);
  EXPECT_EQ(first.cy, 180);
  EXPECT_EQ(Item(L"a")->GetFixedWidth(), 300);
  const SIZE second = menu_->EstimateSize(SIZE{600, 400});
  EXPECT_EQ(second.cx, first.cx);
  EXPECT_EQ(second.cy, first.cy);
}

TEST_F(MenuTest, AnItemWithoutFixedHeightIsAsTallAsItsText) {
  Open(
      L"<Menu name=\"menu\" width=\"150\" itemtextpadding=\"4,3,4,5\"><MenuElement name=\"a\" "
      L"height=\"0\" "
      L"text=\"Alpha\"/></Menu>");
  const SIZE size = Item(L"a")->EstimateSize(SIZE{300, 200});
  // The text's height with the padding's 8 above and below; the width at least the fixed one.
  EXPECT_GT(size.cy, 8 + 10);
  EXPECT_LT(size.cy, 8 + 30);
  EXPECT_EQ(size.cx, 150);
  Item(L"a")->SetText(L"A much longer text than one item is wide");
  const SIZE wide = Item(L"a")->EstimateSize(SIZE{300, 200});
  EXPECT_GT(wide.cx, 150);
  EXPECT_LE(wide.cx, 300);
  EXPECT_EQ(wide.cy, size.cy);
}

// A single line is as wide as its text whatever the room, so a second estimate in less room
// gives the same size; a line ending in an ellipsis is cut to the room it is given.
TEST_F(MenuTest, RepeatedEstimatesFollowTheRoomOnlyWhereTheTextIsCut) {
  for (const bool ellipsis : {false, true}) {
    Open(std::wstring(L"<Menu name=\"menu\" width=\"150\" itemendellipsis=\"") +
         (ellipsis ? L"true" : L"false") +
         L"\"><MenuElement name=\"a\" height=\"0\" text=\"A much longer text than one item is "
         L"wide\"/></Menu>");
    const SIZE wide = Item(L"a")->EstimateSize(SIZE{300, 200});
    EXPECT_GT(wide.cx, 150) << ellipsis;
    const SIZE narrow = Item(L"a")->EstimateSize(SIZE{100, 200});
    EXPECT_EQ(narrow.cx, ellipsis ? 150 : wide.cx) << ellipsis;
    EXPECT_EQ(narrow.cy, wide.cy) << ellipsis;
    EXPECT_EQ(Item(L"a")->EstimateSize(SIZE{300, 200}).cx, wide.cx) << ellipsis;
  }
}

}  // namespace
}  // namespace uifw
