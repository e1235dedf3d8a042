// Tests of the extended list: header items with check boxes and separators, rows with column
// texts, links and check boxes, and the cell editor and combo opened over a clicked cell.
#include "uiframework/control/list_ex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/control/list_container_header_item.h"
#include "uiframework/control/list_header.h"
#include "uiframework/control/list_label_element.h"
#include "uiframework/control/list_text_ext_element.h"
#include "uiframework/core/control_factory.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/expect_rect.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/separator_images.h"

namespace uifw {
namespace {

// Rows of 24 pixels with 16 x 16 check boxes.
std::wstring Rows(int count) {
  std::wstring rows;
  for (int i = 0; i < count; ++i) {
    rows += L"<ListTextExtElement height=\"24\" checkboxwidth=\"16\" checkboxheight=\"16\"/>";
  }
  return rows;
}

// A header column of `width` with extra attributes.
std::wstring Column(int width, const std::wstring& extra = L"") {
  return L"<ListContainerHeaderItem width=\"" + std::to_wstring(width) + L"\" " + extra + L"/>";
}

class ListExTest : public ::testing::Test {
 protected:
  ~ListExTest() override { CPaintManagerUI::SetResourcePath(L""); }

  // The list sits 10 pixels right and 20 down from the window's corner.
  void Open(const std::wstring& header, int rows = 3, const std::wstring& list_attributes = L"",
            int dpi = 0) {
    window_ = std::make_unique<MarkupWindow>(
        L"<Window><VerticalLayout inset=\"10,20,10,10\"><ListEx name=\"list\" " + list_attributes +
            L"><ListHeader height=\"30\">" + header + L"</ListHeader>" + Rows(rows) +
            L"</ListEx></VerticalLayout></Window>",
        dpi);
    ASSERT_TRUE(window_->Open(420, 240));
    Layout();
    list_ = static_cast<CListExUI*>(window_->Find(L"list"));
    ASSERT_NE(list_, nullptr);
    ASSERT_NE(list_->GetInterface(L"ListEx"), nullptr);
  }
  // The usual four columns: checkable, editable, comboable, plain.
  void OpenFourColumns(int rows = 3, const std::wstring& list_attributes = L"", int dpi = 0) {
    Open(Column(100, L"checkable=\"true\" checkboxwidth=\"16\" checkboxheight=\"16\"") +
             Column(100, L"editable=\"true\"") + Column(100, L"comboable=\"true\"") + Column(60),
         rows, list_attributes, dpi);
  }
  void Layout() { window_->Layout(420, 240); }
  CPaintManagerUI& pm() { return window_->GetPaintManager(); }
  CListContainerHeaderItemUI* Header(int column) {
    return static_cast<CListContainerHeaderItemUI*>(
        list_->GetHeader()->GetItemAt(column)->GetInterface(L"ListContainerHeaderItem"));
  }
  CListTextExtElementUI* Row(int row) {
    return static_cast<CListTextExtElementUI*>(
        list_->GetItemAt(row)->GetInterface(L"ListTextExElement"));
  }
  static POINT Center(const RECT& rc) {
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  static void Send(CControlUI* control, int type, POINT pt) {
    ControlEvent event;
    event.Type = type;
    event.pSender = control;
    event.ptMouse = pt;
    control->DoEvent(event);
  }
  static void Click(CControlUI* control, POINT pt) {
    Send(control, UIEVENT_BUTTONDOWN, pt);
    Send(control, UIEVENT_BUTTONUP, pt);
  }
  // A point in the middle of a row's cell in `column`.
  POINT CellPoint(int row, int column) {
    const RECT& col = list_->GetListInfo()->rcColumn[column];
    const RECT& rc = Row(row)->GetPos();
    return POINT{(col.left + col.right) / 2, (rc.top + rc.bottom) / 2};
  }
  // The last notification of a type; an empty record when there is none.
  Notification Last(const wchar_t* type) {
    for (auto it = window_->notifications.rbegin(); it != window_->notifications.rend(); ++it) {
      if (it->type == type) return *it;
    }
    return Notification{L"", nullptr, 0, 0};
  }
  int Count(const wchar_t* type) {
    int count = 0;
    for (const Notification& n : window_->notifications) count += n.type == type;
    return count;
  }

  std::unique_ptr<MarkupWindow> window_;
  CListExUI* list_ = nullptr;
};

TEST_F(ListExTest, FactoryBuildsTheThreeClasses) {
  struct Case {
    const wchar_t* key;
    const wchar_t* class_name;
  };
  const Case cases[] = {{L"CListExUI", L"XListUI"},
                        {L"CListContainerHeaderItemUI", L"ListContainerHeaderItemUI"},
                        {L"CListTextExtElementUI", L"ListTextExElementUI"}};
  for (const Case& c : cases) {
    std::unique_ptr<CControlUI> control(CControlFactory::GetInstance()->CreateControl(c.key));
    ASSERT_NE(control, nullptr) << c.key;
    EXPECT_STREQ(control->GetClass(), c.class_name);
  }
}

TEST_F(ListExTest, ColumnFlagsComeFromTheHeaderAndOutOfRangeColumnsHaveNone) {
  OpenFourColumns();
  EXPECT_TRUE(list_->IsColumnCheckable(0));
  EXPECT_TRUE(list_->IsColumnEditable(1));
  EXPECT_TRUE(list_->IsColumnComboable(2));
  EXPECT_FALSE(list_->IsColumnEditable(0));
  EXPECT_FALSE(list_->IsColumnCheckable(3));
  for (int column : {-1, 4, 1000, 1 << 30}) {
    EXPECT_FALSE(list_->IsColumnEditable(column)) << column;
    EXPECT_FALSE(list_->IsColumnComboable(column)) << column;
    EXPECT_FALSE(list_->IsColumnCheckable(column)) << column;
  }
  // A plain header item is no extended column.
  Open(L"<ListHeaderItem width=\"100\"/>");
  EXPECT_FALSE(list_->IsColumnEditable(0));
}

TEST_F(ListExTest, HeaderItemKeysParse) {
  struct Case {
    const wchar_t* align;
    UINT expected;
  };
  const Case cases[] = {
      {L"center right", DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
      {L"left", DT_VCENTER | DT_SINGLELINE},
      {L"right center", DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
  };
  for (const Case& c : cases) {
    CListContainerHeaderItemUI item;
    item.SetAttribute(L"align", c.align);
    EXPECT_EQ(item.GetTextStyle(), c.expected) << c.align;
  }
  CListContainerHeaderItemUI item;
  item.SetAttribute(L"checkboxwidth", L"16");
  item.SetAttribute(L"CheckBoxWidth", L"-1");
  item.SetAttribute(L"checkboxheight", L"-5");
  item.SetAttribute(L"endellipsis", L"TRUE");
  item.SetAttribute(L"dragable", L"false");
  item.SetAttribute(L"sepwidth", L"-4");
  item.SetAttribute(L"textpadding", L"5,1,3,2");
  EXPECT_EQ(item.GetCheckBoxWidth(), 16);
  EXPECT_EQ(item.GetCheckBoxHeight(), 0);
  EXPECT_NE(item.GetTextStyle() & DT_END_ELLIPSIS, 0u);
  EXPECT_FALSE(item.IsDraggable());
  EXPECT_EQ(item.GetSeparatorWidth(), -4);
  ExpectRect(item.GetTextPadding(), 5, 1, 3, 2);
  EXPECT_EQ(item.GetControlFlags(), ControlFlagSetCursor);
  item.SetSeparatorWidth(0);
  EXPECT_EQ(item.GetControlFlags(), 0u);

  CListTextExtElementUI row;
  row.SetAttribute(L"checkboxheight", L"12");
  row.SetAttribute(L"checkboxheight", L"-1");
  EXPECT_EQ(row.GetCheckBoxHeight(), 12);
}

TEST_F(ListExTest, HeaderCheckBoxSitsBesideTheCaption) {
  OpenFourColumns();
  CListContainerHeaderItemUI* header = Header(0);
  const RECT item = header->GetPos();
  ASSERT_EQ(item.bottom - item.top, 30);
  const RECT box = header->GetCheckBoxRect();
  ExpectRect(box, item.left + 6, item.top + 7, item.left + 22, item.top + 23);
  // The row's box follows the same rule in a 24 pixel row.
  const RECT row = Row(1)->GetPos();
  ExpectRect(Row(1)->GetCheckBoxRect(3), row.left + 6, row.top + 4, row.left + 22, row.top + 20);
}

TEST_F(ListExTest, CaptionMovesRightByTheCheckBoxWidth) {
  // Left-aligned captions; the first column's box is never drawn without images.
  Open(Column(150, L"text=\"WWW\" align=\"left\" textcolor=\"#FFFF0000\"") +
       Column(150, L"text=\"WWW\" align=\"left\" checkable=\"true\" checkboxwidth=\"16\""));
  DibCanvas canvas(420, 240);
  canvas.Fill(0xFFFFFFFF);
  list_->Paint(canvas.dc(), list_->GetPos(), nullptr);
  auto first_ink = [&](int left, int right) {
    for (int x = left; x < right; ++x) {
      for (int y = 20; y < 50; ++y) {
        if (canvas.Pixel(x, y) != 0xFFFFFFFFu) return x - left;
      }
    }
    return -1;
  };
  const int plain = first_ink(10, 160);
  const int checkable = first_ink(160, 310);
  ASSERT_GE(plain, 0);
  EXPECT_EQ(checkable - plain, 16);
  // No text colour given: the window's default font colour is written in at the first paint.
  EXPECT_EQ(Header(1)->GetTextColor(), pm().GetDefaultFontColor());
  EXPECT_EQ(Header(0)->GetTextColor(), 0xFFFF0000u);
}

TEST_F(ListExTest, HeaderAndRowCheckBoxesStayInStep) {
  OpenFourColumns();
  pm().AddNotifier(list_);
  const POINT box = Center(Header(0)->GetCheckBoxRect());
  Send(Header(0), UIEVENT_BUTTONDOWN, box);
  EXPECT_EQ(Count(L"listheaderclick"), 1);
  EXPECT_EQ(Count(L"listheaditemchecked"), 0);
  Send(Header(0), UIEVENT_MOUSEMOVE, POINT{box.x + 40, box.y});
  EXPECT_EQ(Header(0)->GetCheckBoxState() & ListExCheckBox::kPushed, 0u);
  Send(Header(0), UIEVENT_MOUSEMOVE, box);
  EXPECT_NE(Header(0)->GetCheckBoxState() & ListExCheckBox::kPushed, 0u);
  Send(Header(0), UIEVENT_BUTTONUP, box);
  ASSERT_EQ(Count(L"listheaditemchecked"), 1);
  EXPECT_EQ(window_->notifications.back().wParam, 0u);
  EXPECT_EQ(window_->notifications.back().lParam, 1);
  EXPECT_TRUE(Header(0)->IsChecked());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Row(i)->IsChecked()) << i;

  // Outside a press the header box tracks the hot bit as the mouse moves; a row's does not.
  Send(Header(0), UIEVENT_MOUSEMOVE, box);
  EXPECT_NE(Header(0)->GetCheckBoxState() & ListExCheckBox::kHot, 0u);
  Send(Header(0), UIEVENT_MOUSEMOVE, POINT{box.x + 40, box.y});
  EXPECT_EQ(Header(0)->GetCheckBoxState() & ListExCheckBox::kHot, 0u);
  Send(Row(0), UIEVENT_MOUSEMOVE, Center(Row(0)->GetCheckBoxRect(0)));
  EXPECT_EQ(Row(0)->GetCheckBoxState() & ListExCheckBox::kHot, 0u);

  // Unchecking one row unchecks the header box; checking it again checks it.
  const POINT row_box = Center(Row(1)->GetCheckBoxRect(0));
  Click(Row(1), row_box);
  EXPECT_FALSE(Row(1)->IsChecked());
  ASSERT_EQ(Count(L"listitemchecked"), 1);
  EXPECT_EQ(Last(L"listitemchecked").wParam, WPARAM{1});
  EXPECT_EQ(Last(L"listitemchecked").lParam, 0);
  EXPECT_FALSE(Header(0)->IsChecked());
  Click(Row(1), row_box);
  EXPECT_TRUE(Row(1)->IsChecked());
  EXPECT_TRUE(Header(0)->IsChecked());

  // A release outside the pressed box toggles nothing.
  const POINT third_box = Center(Row(2)->GetCheckBoxRect(0));
  Send(Row(2), UIEVENT_BUTTONDOWN, third_box);
  EXPECT_EQ(Row(2)->GetCheckBoxState() & 0x50u, 0x50u);
  Send(Row(2), UIEVENT_BUTTONUP, POINT{third_box.x + 100, third_box.y});
  EXPECT_TRUE(Row(2)->IsChecked());
  EXPECT_EQ(Row(2)->GetCheckBoxState() & 0x50u, 0u);

  // Unchecking the header box unchecks every row.
  Click(Header(0), box);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Row(i)->IsChecked()) << i;
}

TEST_F(ListExTest, RowsCheckTheHeaderOfTheirCheckableColumn) {
  Open(Column(100) + Column(100, L"checkable=\"true\" checkboxwidth=\"16\" checkboxheight=\"16\""),
       2);
  pm().AddNotifier(list_);
  for (int i = 0; i < 2; ++i) Click(Row(i), Center(Row(i)->GetCheckBoxRect(1)));
  EXPECT_EQ(Last(L"listitemchecked").wParam, MAKEWPARAM(1, 1));
  EXPECT_TRUE(Header(1)->IsChecked());
  EXPECT_FALSE(Header(0)->IsChecked());
}

TEST_F(ListExTest, RowsWithoutCheckableColumnsHaveNoCheckBox) {
  Open(Column(100) + Column(100));
  Click(Row(0), Center(Row(0)->GetCheckBoxRect(0)));
  EXPECT_FALSE(Row(0)->IsChecked());
  EXPECT_EQ(Count(L"listitemchecked"), 0);
}

TEST_F(ListExTest, DraggingTheSeparatorResizesTheColumn) {
  Open(Column(100) + Column(100, L"sepwidth=\"-4\"") + Column(100));
  auto drag = [&](CListContainerHeaderItemUI* header, int x, int dx) {
    const int y = (header->GetPos().top + header->GetPos().bottom) / 2;
    Send(header, UIEVENT_BUTTONDOWN, POINT{x, y});
    Send(header, UIEVENT_MOUSEMOVE, POINT{x + dx, y});
    Send(header, UIEVENT_BUTTONUP, POINT{x + dx, y});
    Layout();
  };
  // The right separator of the first column, pressed 4 pixels inside it.
  drag(Header(0), 10 + 100 - 7, 30);
  EXPECT_EQ(Header(0)->GetWidth(), 130);
  EXPECT_EQ(list_->GetListInfo()->rcColumn[1].left, 140);
  EXPECT_EQ(Count(L"listheaderclick"), 0);
  // Not wider than the minimum of 16: ignored.
  drag(Header(0), 10 + 130 - 2, -120);
  EXPECT_EQ(Header(0)->GetWidth(), 130);
  // A separator at the left edge: dragging it right narrows the column.
  ExpectRect(Header(1)->GetThumbRect(), 140, 20, 144, 50);
  drag(Header(1), 145, 20);
  EXPECT_EQ(Header(1)->GetWidth(), 80);
  // A press off the separator clicks the caption.
  Click(Header(2), POINT{Header(2)->GetPos().left + 20, 35});
  EXPECT_EQ(Count(L"listheaderclick"), 1);
  EXPECT_EQ(Header(2)->GetButtonState() & CListContainerHeaderItemUI::kStatePushed, 0u);
}

// The separator image covers exactly the separator's pixels at every scale, at either edge.
// Each scale reads its own image file.
TEST_F(ListExTest, SeparatorImagesLandOnTheSeparatorAtEveryScale) {
  ScopedTempFolder dir;
  ASSERT_TRUE(WriteSeparatorImages(dir));
  for (int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    Open(Column(100, L"sepimage=\"right.bmp\"") +
             Column(100, L"sepwidth=\"-4\" sepimage=\"left.bmp\""),
         0, L"", dpi);
    const RECT first = Header(0)->GetPos();
    const RECT second = Header(1)->GetPos();
    ASSERT_EQ(first.right - first.left, 100 * dpi / 96);
    ASSERT_EQ(second.left, first.right);
    ExpectSeparatorImages(list_->GetHeader(),
                          RECT{first.right - 4, first.top, first.right, first.bottom},
                          RECT{second.left, second.top, second.left + 4, second.bottom});
  }
}

TEST_F(ListExTest, ColumnTextsStayInsideTheHeaderColumns) {
  OpenFourColumns(1);
  CListTextExtElementUI* row = Row(0);
  row->SetColumnText(3, L"d");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(row->GetColumnText(i), nullptr) << i;
  EXPECT_STREQ(row->GetColumnText(3), L"d");
  for (int column : {4, -1, 1 << 30}) {
    row->SetColumnText(column, L"x");
    EXPECT_EQ(row->GetColumnText(column), nullptr) << column;
  }
  row->SetColumnText(3, L"e");
  EXPECT_STREQ(row->GetColumnText(3), L"e");
  // Points map to the column under them; past the last column, or for a column outside the
  // header, there is no cell.
  const POINT in_third = CellPoint(0, 2);
  EXPECT_EQ(row->HitTestColumn(in_third.x, in_third.y), 2);
  EXPECT_EQ(row->HitTestColumn(405, in_third.y), -1);
  EXPECT_EQ(row->HitTestColumn(in_third.x, row->GetPos().bottom + 5), -1);
  for (int column : {-1, 4}) {
    const RECT cell = row->GetCellRect(column);
    EXPECT_TRUE(::IsRectEmpty(&cell)) << column;
  }
  // Relative to the list, which lies at (10, 20): the cell inset by one pixel.
  const RECT& third = list_->GetListInfo()->rcColumn[2];
  ExpectRect(row->GetCellRect(2), third.left - 10 + 1, row->GetPos().top - 20 + 1,
             third.right - 10 - 1, row->GetPos().bottom - 20 - 1);
  // A row with no owner keeps no texts.
  CListTextExtElementUI loose;
  loose.SetColumnText(0, L"x");
  EXPECT_EQ(loose.GetColumnText(0), nullptr);
}

TEST_F(ListExTest, ClickingAnEditableCellOpensTheEditorOverIt) {
  OpenFourColumns();
  pm().AddNotifier(list_);
  Row(1)->SetColumnText(1, L"abc");
  pm().SetFocus(list_);
  Click(Row(1), CellPoint(1, 1));
  CRichEditUI* editor = list_->GetColumnEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_STREQ(editor->GetName().GetData(), L"ListEx_Edit");
  EXPECT_TRUE(editor->IsVisible());
  EXPECT_TRUE(editor->IsFloat());
  EXPECT_EQ(list_->GetEditRow(), 1);
  EXPECT_EQ(list_->GetEditColumn(), 1);
  // The cell inset by one pixel, in the window: the list lies at (10, 20).
  const RECT& column = list_->GetListInfo()->rcColumn[1];
  const RECT& row = Row(1)->GetPos();
  ExpectRect(editor->GetPos(), column.left + 1, row.top + 1, column.right - 1, row.bottom - 1);
  EXPECT_STREQ(editor->GetText().GetData(), L"abc");
  EXPECT_EQ(pm().GetFocus(), editor);
  // A later layout keeps it over the cell.
  Layout();
  ExpectRect(editor->GetPos(), column.left + 1, row.top + 1, column.right - 1, row.bottom - 1);

  // Leaving the editor writes its text into the cell and ends the edit.
  editor->SetText(L"xyz");
  pm().SetFocus(nullptr);
  EXPECT_STREQ(Row(1)->GetColumnText(1), L"xyz");
  EXPECT_FALSE(editor->IsVisible());
  EXPECT_EQ(list_->GetEditRow(), -1);
  EXPECT_EQ(list_->GetEditColumn(), -1);
}

TEST_F(ListExTest, EditorCoversTheCellAtOneAndAHalfScale) {
  OpenFourColumns(3, L"", 144);
  pm().SetFocus(list_);
  Click(Row(2), CellPoint(2, 1));
  CRichEditUI* editor = list_->GetColumnEditor();
  const RECT& column = list_->GetListInfo()->rcColumn[1];
  const RECT& row = Row(2)->GetPos();
  ASSERT_EQ(row.bottom - row.top, 36);
  ExpectRect(editor->GetPos(), column.left + 1, row.top + 1, column.right - 1, row.bottom - 1);
  Layout();
  ExpectRect(editor->GetPos(), column.left + 1, row.top + 1, column.right - 1, row.bottom - 1);
}

TEST_F(ListExTest, ButtonDownOnTheListHidesTheEditorWithoutWriting) {
  OpenFourColumns();
  pm().AddNotifier(list_);
  Row(0)->SetColumnText(1, L"keep");
  pm().SetFocus(list_);
  Click(Row(0), CellPoint(0, 1));
  CRichEditUI* editor = list_->GetColumnEditor();
  editor->SetText(L"typed");
  Send(list_, UIEVENT_BUTTONDOWN, CellPoint(2, 3));
  EXPECT_FALSE(editor->IsVisible());
  EXPECT_TRUE(::IsRectEmpty(&editor->GetPos()));
  EXPECT_STREQ(Row(0)->GetColumnText(1), L"keep");
}

TEST_F(ListExTest, ClicksOutsideEditableColumnsOpenNothing) {
  OpenFourColumns();
  struct Case {
    POINT pt;
    const char* what;
  };
  pm().SetFocus(list_);
  const RECT row = Row(0)->GetPos();
  const Case cases[] = {
      {CellPoint(0, 3), "a plain column"},
      {POINT{400, (row.top + row.bottom) / 2}, "right of the last column"},
  };
  for (const Case& c : cases) {
    Click(Row(0), c.pt);
    EXPECT_EQ(list_->GetEditRow(), -1) << c.what;
  }
  // Without the focus on the list a click edits nothing either.
  pm().SetFocus(nullptr);
  Click(Row(0), CellPoint(0, 1));
  EXPECT_EQ(list_->GetEditRow(), -1);
}

// Fills the cell combo with three choices and remembers the cell it was asked for.
class Choices : public ListComboFiller {
 public:
  void FillCombo(CComboBoxUI* pCombo, int iRow, int iColumn) override {
    row = iRow;
    column = iColumn;
    for (const wchar_t* text : {L"red", L"green", L"blue"}) {
      auto* item = new CListLabelElementUI();
      item->SetText(text);
      pCombo->Add(item);
    }
  }
  int row = -1;
  int column = -1;
};

TEST_F(ListExTest, ClickingAComboableCellOpensTheComboOverIt) {
  OpenFourColumns();
  pm().AddNotifier(list_);
  Choices choices;
  list_->SetComboFiller(&choices);
  EXPECT_EQ(list_->GetComboFiller(), &choices);
  Row(2)->SetColumnText(2, L"green");
  pm().SetFocus(list_);
  Click(Row(2), CellPoint(2, 2));
  CComboBoxUI* combo = list_->GetColumnCombo();
  ASSERT_NE(combo, nullptr);
  EXPECT_STREQ(combo->GetName().GetData(), L"ListEx_Combo");
  EXPECT_EQ(choices.row, 2);
  EXPECT_EQ(choices.column, 2);
  EXPECT_EQ(combo->GetCount(), 3);
  EXPECT_STREQ(combo->GetText().GetData(), L"green");
  const RECT& column = list_->GetListInfo()->rcColumn[2];
  const RECT& row = Row(2)->GetPos();
  ExpectRect(combo->GetPos(), column.left + 1, row.top + 1, column.right - 1, row.bottom - 1);
  // The combo lies over the cell without taking room from the rows.
  EXPECT_EQ(list_->GetList()->GetPos().bottom, list_->GetPos().bottom);

  // The program reports the choice: the text goes into the cell and the combo is parked.
  combo->SelectItem(2);
  pm().SendNotify(combo, L"listitemselect", 0, 2);
  EXPECT_STREQ(Row(2)->GetColumnText(2), L"blue");
  EXPECT_TRUE(::IsRectEmpty(&combo->GetPos()));
  EXPECT_EQ(list_->GetEditRow(), 2);

  // Opening the editor elsewhere refills nothing and parks the combo.
  Click(Row(0), CellPoint(0, 2));
  EXPECT_EQ(choices.row, 0);
  EXPECT_EQ(combo->GetCount(), 3);
  Click(Row(0), CellPoint(0, 1));
  EXPECT_TRUE(::IsRectEmpty(&combo->GetPos()));
  EXPECT_TRUE(list_->GetColumnEditor()->IsVisible());
}

TEST_F(ListExTest, ScrollNotificationParksTheEditors) {
  OpenFourColumns();
  pm().AddNotifier(list_);
  pm().SetFocus(list_);
  Click(Row(0), CellPoint(0, 1));
  ASSERT_TRUE(list_->GetColumnEditor()->IsVisible());
  pm().SendNotify(list_, L"scroll");
  EXPECT_FALSE(list_->GetColumnEditor()->IsVisible());
}

TEST_F(ListExTest, LinksAreHitTestedAndBoundedByTheLinkTable) {
  OpenFourColumns(1, L"itemshowhtml=\"true\"");
  CListTextExtElementUI* row = Row(0);
  // Three links in each of three columns: nine, one more than a row keeps.
  for (int i = 0; i < 3; ++i) row->SetColumnText(i, L"<a 1>a</a> <a 2>b</a> <a 3>c</a>");
  DibCanvas canvas(420, 240);
  canvas.Fill(0xFFFFFFFF);
  list_->Paint(canvas.dc(), list_->GetPos(), nullptr);
  ASSERT_EQ(row->GetLinkCount(), CListTextExtElementUI::kMaxLinks);
  EXPECT_EQ(row->GetControlFlags(), 6u);
  // The first column is checkable: its links start after the box.
  EXPECT_GE(row->GetLinkRect(0).left, list_->GetListInfo()->rcColumn[0].left + 16);
  EXPECT_STREQ(row->GetLinkText(1).GetData(), L"2");
  const RECT last = row->GetLinkRect(7);
  EXPECT_GE(last.left, list_->GetListInfo()->rcColumn[2].left);

  Send(row, UIEVENT_BUTTONUP, Center(row->GetLinkRect(4)));
  ASSERT_FALSE(window_->notifications.empty());
  EXPECT_EQ(window_->notifications.back().type, L"link");
  EXPECT_EQ(window_->notifications.back().sender, row);
  EXPECT_EQ(window_->notifications.back().wParam, 4u);
  // Between links nothing is sent.
  const size_t sent = window_->notifications.size();
  Send(row, UIEVENT_BUTTONUP, POINT{row->GetLinkRect(0).right + 1, Center(row->GetLinkRect(0)).y});
  for (size_t i = sent; i < window_->notifications.size(); ++i) {
    EXPECT_NE(window_->notifications[i].type, L"link");
  }
}

TEST_F(ListExTest, DestroyedListLeavesNoNotifierBehind) {
  OpenFourColumns();
  pm().AddNotifier(list_);
  auto* parent = static_cast<CContainerUI*>(list_->GetParent()->GetInterface(L"Container"));
  parent->SetDelayedDestroy(false);
  ASSERT_TRUE(parent->Remove(list_));
  // A notification after the list is gone reaches only the window.
  pm().SendNotify(parent, L"scroll");
  EXPECT_EQ(window_->notifications.back().type, L"scroll");
}

}  // namespace
}  // namespace uifw
