// Tests of CListHeaderUI and CListHeaderItemUI: heights, widths, clicks and separator drags.
#include "uiframework/control/list_header.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/control/list.h"
#include "uiframework/control/list_header_item.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/separator_images.h"

namespace uifw {
namespace {

class ListHeaderTest : public ::testing::Test {
 protected:
  ~ListHeaderTest() override { CPaintManagerUI::SetResourcePath(L""); }

  // A `dpi` other than 0 builds the window at that scale.
  void Open(const std::wstring& header, int dpi = 0) {
    window_ = std::make_unique<MarkupWindow>(
        L"<Window><List>" + header + L"<ListLabelElement text=\"row\"/></List></Window>", dpi);
    ASSERT_TRUE(window_->Open(400, 200));
    window_->Layout(400, 200);
    list_ = static_cast<CListUI*>(window_->root()->GetInterface(L"List"));
    ASSERT_NE(list_, nullptr);
  }
  CListHeaderItemUI* Caption(int index) {
    return static_cast<CListHeaderItemUI*>(list_->GetHeader()->GetItemAt(index));
  }
  void Send(CListHeaderItemUI* caption, int type, int x) {
    ControlEvent event;
    event.Type = type;
    event.pSender = caption;
    event.ptMouse = POINT{x, (caption->GetPos().top + caption->GetPos().bottom) / 2};
    caption->DoEvent(event);
  }
  // Drags the caption's separator from x by dx and relays the list out.
  void Drag(CListHeaderItemUI* caption, int x, int dx) {
    Send(caption, UIEVENT_BUTTONDOWN, x);
    Send(caption, UIEVENT_MOUSEMOVE, x + dx);
    Send(caption, UIEVENT_BUTTONUP, x + dx);
    window_->Layout(400, 200);
  }
  int HeaderClicks() {
    int clicks = 0;
    for (const Notification& n : window_->notifications) clicks += n.type == L"headerclick";
    return clicks;
  }

  std::unique_ptr<MarkupWindow> window_;
  CListUI* list_ = nullptr;
};

TEST_F(ListHeaderTest, HeightsComeFromTheDefaultFont) {
  Open(L"<ListHeader><ListHeaderItem width=\"50\"/></ListHeader>");
  EXPECT_EQ(Caption(0)->GetHeight(), 26);  // the default font's 12 px cell and 14
  Open(L"<ListHeader><ListHeaderItem width=\"50\" height=\"4\"/></ListHeader>");
  EXPECT_EQ(list_->GetHeader()->GetHeight(), 18);
}

TEST_F(ListHeaderTest, NarrowCaptionsLeaveTheHeaderAsWideAsTheList) {
  Open(L"<ListHeader><ListHeaderItem width=\"50\"/><ListHeaderItem width=\"60\"/></ListHeader>");
  EXPECT_EQ(list_->GetHeader()->EstimateSize(SIZE{400, 100}).cx, 400);
  EXPECT_EQ(list_->GetHeader()->GetWidth(), 400);
  EXPECT_EQ(list_->GetHorizontalScrollBar(), nullptr);
  EXPECT_EQ(Caption(1)->GetPos().left, 50);
  EXPECT_EQ(Caption(1)->GetPos().right, 110);
}

TEST_F(ListHeaderTest, DraggingTheSeparatorResizesTheColumn) {
  Open(L"<ListHeader><ListHeaderItem width=\"100\"/><ListHeaderItem width=\"100\"/></ListHeader>");
  Drag(Caption(0), 98, 30);
  EXPECT_EQ(Caption(0)->GetWidth(), 130);
  EXPECT_EQ(list_->GetListInfo()->rcColumn[1].left, 130);
  EXPECT_EQ(HeaderClicks(), 0);
  // Narrower than the minimum width of 16: nothing changes.
  Drag(Caption(0), 128, -120);
  EXPECT_EQ(Caption(0)->GetWidth(), 130);
}

TEST_F(ListHeaderTest, NegativeSeparatorWidthDragsTheLeftEdge) {
  Open(
      L"<ListHeader><ListHeaderItem width=\"100\"/>"
      L"<ListHeaderItem width=\"100\" sepwidth=\"-4\"/></ListHeader>");
  EXPECT_EQ(Caption(1)->GetThumbRect().left, 100);
  EXPECT_EQ(Caption(1)->GetThumbRect().right, 104);
  Drag(Caption(1), 101, -20);
  EXPECT_EQ(Caption(1)->GetWidth(), 120);
}

TEST_F(ListHeaderTest, PressesOffTheSeparatorClickTheCaption) {
  Open(L"<ListHeader><ListHeaderItem width=\"100\" dragable=\"false\"/></ListHeader>");
  // The separator strip of a caption that cannot be dragged does nothing.
  Drag(Caption(0), 98, 30);
  EXPECT_EQ(Caption(0)->GetWidth(), 100);
  EXPECT_EQ(HeaderClicks(), 0);
  Send(Caption(0), UIEVENT_BUTTONDOWN, 40);
  EXPECT_EQ(HeaderClicks(), 1);
  EXPECT_NE(Caption(0)->GetButtonState() & CListHeaderItemUI::kStatePushed, 0u);
  Send(Caption(0), UIEVENT_BUTTONUP, 40);
  EXPECT_EQ(Caption(0)->GetButtonState() & CListHeaderItemUI::kStatePushed, 0u);
}

TEST_F(ListHeaderTest, CaptionKeysParse) {
  Open(
      L"<ListHeader><ListHeaderItem width=\"100\" align=\"left right\" endellipsis=\"true\" "
      L"textpadding=\"5,1\" font=\"3\" scale=\"40\"/></ListHeader>");
  CListHeaderItemUI* caption = Caption(0);
  EXPECT_EQ(caption->GetTextStyle(), UINT{DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS});
  const RECT padding = caption->GetTextPadding();
  EXPECT_EQ(padding.left, 5);
  EXPECT_EQ(padding.top, 1);
  EXPECT_EQ(padding.right, 0);
  EXPECT_EQ(caption->GetFont(), 3);
  EXPECT_EQ(caption->GetScale(), 40);
  EXPECT_EQ(caption->GetControlFlags(), ControlFlagSetCursor);
}

// The separator image covers exactly the separator's pixels at every scale, at either edge:
// the separator width is in pixels, 4 at every scale (and a caption's width is taken as
// written). Each scale reads its own image file.
TEST_F(ListHeaderTest, SeparatorImagesLandOnTheSeparatorAtEveryScale) {
  ScopedTempFolder dir;
  ASSERT_TRUE(WriteSeparatorImages(dir));
  for (int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    Open(
        L"<ListHeader><ListHeaderItem width=\"100\" sepimage=\"right.bmp\"/>"
        L"<ListHeaderItem width=\"100\" sepwidth=\"-4\" sepimage=\"left.bmp\"/></ListHeader>",
        dpi);
    const RECT first = Caption(0)->GetPos();
    ASSERT_EQ(first.right, 100);
    ExpectSeparatorImages(list_->GetHeader(), RECT{96, first.top, 100, first.bottom},
                          RECT{100, first.top, 104, first.bottom});
  }
}

}  // namespace
}  // namespace uifw
