// Tests of CTabLayoutUI: one visible page, selection through adds, removes and "selectedid".
#include "uiframework/layout/tab_layout.h"

#include <gtest/gtest.h>

#include <climits>

namespace uifw {
namespace {

// A tab layout with `count` plain pages.
CTabLayoutUI* MakeTabs(CTabLayoutUI& tabs, int count) {
  // Pages are added one by one, and each Add can settle the selection: the first visible page
  // takes it and later ones are hidden.
  for (int i = 0; i < count; ++i) tabs.Add(new CControlUI());
  return &tabs;
}

std::vector<bool> Visibility(CTabLayoutUI& tabs) {
  std::vector<bool> visible;
  // The flags are in index order, so one comparison checks both the page that shows and those that
  // must not.
  for (int i = 0; i < tabs.GetCount(); ++i) visible.push_back(tabs.GetItemAt(i)->IsVisible());
  return visible;
}

TEST(TabLayoutTest, FirstVisiblePageIsSelectedAndTheOthersHidden) {
  CTabLayoutUI tabs;
  CControlUI* hidden = new CControlUI();
  // Hidden before it is added, the page cannot take the selection, which stays at -1 until the
  // visible page at index 1 arrives.
  hidden->SetVisible(false);
  tabs.Add(hidden);
  EXPECT_EQ(tabs.GetCurSel(), -1);
  MakeTabs(tabs, 2);
  EXPECT_EQ(tabs.GetCurSel(), 1);
  EXPECT_EQ(Visibility(tabs), (std::vector<bool>{false, true, false}));
}

TEST(TabLayoutTest, SelectItemShowsOnePageAndRefusesIndexesOutOfRange) {
  CTabLayoutUI tabs;
  MakeTabs(tabs, 3);
  EXPECT_TRUE(tabs.SelectItem(2));
  EXPECT_EQ(Visibility(tabs), (std::vector<bool>{false, false, true}));
  // Selecting the current page again counts as success. Index 3 is one past the end, and a refused
  // call leaves the selection at 2.
  EXPECT_TRUE(tabs.SelectItem(2));
  EXPECT_FALSE(tabs.SelectItem(3));
  EXPECT_FALSE(tabs.SelectItem(-1));
  EXPECT_EQ(tabs.GetCurSel(), 2);
  EXPECT_TRUE(tabs.SelectItemByControl(tabs.GetItemAt(0)));
  EXPECT_EQ(tabs.GetCurSel(), 0);
  CControlUI stranger;
  EXPECT_FALSE(tabs.SelectItemByControl(&stranger));
}

TEST(TabLayoutTest, InsertingBeforeTheSelectionKeepsTheSamePage) {
  CTabLayoutUI tabs;
  MakeTabs(tabs, 2);
  tabs.SelectItem(1);
  CControlUI* selected = tabs.GetItemAt(1);
  CControlUI* inserted = new CControlUI();
  // The insertion shifts the selected page from index 1 to 2, and the current index has to follow
  // it.
  ASSERT_TRUE(tabs.AddAt(inserted, 0));
  EXPECT_EQ(tabs.GetItemAt(tabs.GetCurSel()), selected);
  EXPECT_TRUE(inserted->IsVisible());
  CControlUI* after = new CControlUI();
  // Index 3 is the end of what are now three pages. A page added behind the selection arrives
  // hidden.
  ASSERT_TRUE(tabs.AddAt(after, 3));
  EXPECT_FALSE(after->IsVisible());
}

// Every way of removing a page leaves the selection on an existing, visible page.
TEST(TabLayoutTest, RemovingPagesKeepsTheSelectionOnAVisiblePage) {
  struct Case {
    const char* what;
    int pages;
    int selected;
    int removed;
    bool by_index;
    int expected_selection;
    int expected_page;  // original index of the page that ends selected; -1 none
  };
  // Removing the selected page falls back to index 0. Removing one before it lowers the index by
  // one and keeps the page, so 2 becomes 1. Removing one after it changes nothing, and removing
  // the only page leaves -1.
  const Case cases[] = {
      {"selected page", 3, 2, 2, false, 0, 0},
      {"page before the selection", 3, 2, 0, false, 1, 2},
      {"page after the selection", 3, 1, 2, false, 1, 1},
      {"last page", 1, 0, 0, false, -1, -1},
      {"selected page by index", 3, 2, 2, true, 0, 0},
      {"page before the selection by index", 3, 2, 1, true, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTabLayoutUI tabs;
    tabs.SetDelayedDestroy(false);
    MakeTabs(tabs, c.pages);
    // Pointers are taken before the removal because indexes shift with it. Afterwards they are
    // only compared, and no case expects the removed page.
    std::vector<CControlUI*> pages;
    for (int i = 0; i < c.pages; ++i) pages.push_back(tabs.GetItemAt(i));
    tabs.SelectItem(c.selected);
    if (c.by_index) {
      ASSERT_TRUE(tabs.RemoveAt(c.removed));
    } else {
      ASSERT_TRUE(tabs.Remove(pages[c.removed]));
    }
    EXPECT_EQ(tabs.GetCurSel(), c.expected_selection);
    // With no page left the selection is -1, and there is no item to look up.
    if (c.expected_page < 0) continue;
    CControlUI* selected = tabs.GetItemAt(tabs.GetCurSel());
    EXPECT_EQ(selected, pages[c.expected_page]);
    EXPECT_TRUE(selected->IsVisible());
  }
}

TEST(TabLayoutTest, SelectedIdChoosesAPageAndStaysACustomAttribute) {
  CTabLayoutUI tabs;
  MakeTabs(tabs, 3);
  tabs.SetAttribute(L"selectedid", L"2");
  EXPECT_EQ(tabs.GetCurSel(), 2);
  // There are three pages, so 5 is out of range and the selection stays at 2. The value stored
  // under the lower-case name also still reads 2.
  tabs.SetAttribute(L"SelectedId", L"5");
  EXPECT_EQ(tabs.GetCurSel(), 2);
  EXPECT_STREQ(tabs.GetCustomAttribute(L"selectedid"), L"2");
}

TEST(TabLayoutTest, SelectedPageFillsTheInsetAreaUnlessItHasAFixedSize) {
  CTabLayoutUI tabs;
  MakeTabs(tabs, 2);
  tabs.SetInset(RECT{10, 20, 10, 20});
  CControlUI* fixed = tabs.GetItemAt(1);
  fixed->SetFixedWidth(100);
  fixed->SetFixedHeight(50);
  fixed->SetPadding(RECT{5, 5, 0, 0});
  tabs.SetPos(RECT{0, 0, 400, 300}, false);
  // The page fills what the inset leaves of 400 x 300: right is 400 - 10 = 390 and bottom is 300 -
  // 20 = 280.
  const RECT first = tabs.GetItemAt(0)->GetPos();
  EXPECT_EQ(first.left, 10);
  EXPECT_EQ(first.top, 20);
  EXPECT_EQ(first.right, 390);
  EXPECT_EQ(first.bottom, 280);
  tabs.SelectItem(1);
  // The padding adds to the inset, so the corner is at 10 + 5 = 15 and 20 + 5 = 25. The fixed size
  // then gives 15 + 100 = 115 and 25 + 50 = 75.
  const RECT second = fixed->GetPos();
  EXPECT_EQ(second.left, 15);
  EXPECT_EQ(second.top, 25);
  EXPECT_EQ(second.right, 115);
  EXPECT_EQ(second.bottom, 75);
}

TEST(TabLayoutTest, ExtremeInsetsAndPaddingsSaturate) {
  CTabLayoutUI tabs;
  MakeTabs(tabs, 1);
  // The left inset and the left padding are both INT_MIN. Their plain sum would overflow, so the
  // left edge must stop at INT_MIN.
  tabs.SetAttribute(L"inset", L"-2147483648,2147483647,-2147483648,0");
  CControlUI* page = tabs.GetItemAt(0);
  page->SetAttribute(L"maxwidth", L"2147483647");
  page->SetAttribute(L"padding", L"-2147483648,0,0,0");
  tabs.SetPos(RECT{0, 0, 400, 300}, false);
  // The page is INT_MAX wide (the widest size there is) from INT_MIN, and has no height left.
  const RECT pos = page->GetPos();
  EXPECT_EQ(pos.left, INT_MIN);
  // INT_MIN + INT_MAX is -1, so the right edge is exact and not clamped.
  EXPECT_EQ(pos.right, -1);
  // The top inset alone takes the edge to INT_MAX, far below the layout's bottom at 300, so the
  // bottom edge equals the top.
  EXPECT_EQ(pos.top, INT_MAX);
  EXPECT_EQ(pos.bottom, INT_MAX);
}

TEST(TabLayoutTest, AnswersItsNamesAndTheContainers) {
  CTabLayoutUI tabs;
  EXPECT_STREQ(tabs.GetClass(), L"TabLayoutUI");
  EXPECT_EQ(tabs.GetInterface(L"tablayout"), &tabs);
  // A base class part may lie at a different address from the object itself, so this answer is
  // checked only for being there.
  EXPECT_NE(tabs.GetInterface(L"IContainer"), nullptr);
}

}  // namespace
}  // namespace uifw
