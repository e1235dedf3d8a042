// Tests of CChildLayoutUI: content built from a second document when the window takes the tree.
#include "uiframework/layout/child_layout.h"

#include <gtest/gtest.h>

#include "uiframework/control/label.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"

namespace uifw {
namespace {

// Builds CChildLayoutUI from small markup strings and checks which children it ends up with. Build
// wraps one element in a window with a vertical layout, opens it and returns that layout's first
// child; SetUp points the resource path at the fixture folder beforehand, so that document names
// resolve. The cases cover a document that loads, one that is missing, none at all and markup
// given as text.
class ChildLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { CPaintManagerUI::SetResourcePath(FixturePath(L"").c_str()); }

  CChildLayoutUI* Build(const wchar_t* element) {
    window_ = std::make_unique<MarkupWindow>(std::wstring(L"<Window><VerticalLayout>") + element +
                                             L"</VerticalLayout></Window>");
    EXPECT_TRUE(window_->Open());
    return static_cast<CChildLayoutUI*>(static_cast<CContainerUI*>(window_->root())->GetItemAt(0));
  }

  std::unique_ptr<MarkupWindow> window_;
};

TEST_F(ChildLayoutTest, BuildsTheDocumentIntoTheLayout) {
  CChildLayoutUI* child = Build(L"<ChildLayout xmlfile=\"child_buttons.xml\"/>");
  ASSERT_EQ(child->GetCount(), 1);
  auto* body = static_cast<CContainerUI*>(child->GetItemAt(0));
  EXPECT_EQ(body->GetName(), L"child_body");
  EXPECT_EQ(body->GetCount(), 2);
  window_->Layout(200, 100);
  // Looking the control up through the outer window shows that names from the second document can
  // be found there.
  EXPECT_EQ(window_->Find(L"child_two")->GetPos().top, 20);
}

TEST_F(ChildLayoutTest, MissingDocumentEmptiesTheLayout) {
  CChildLayoutUI* child = Build(L"<ChildLayout xmlfile=\"missing.xml\"/>");
  EXPECT_EQ(child->GetCount(), 0);
  child->Add(new CLabelUI());
  // A failed load also clears children added by hand: the label is gone after this Init.
  child->Init();
  EXPECT_EQ(child->GetCount(), 0);
}

TEST_F(ChildLayoutTest, WithoutDocumentBuildsNothing) {
  CChildLayoutUI* child = Build(L"<ChildLayout/>");
  EXPECT_EQ(child->GetCount(), 0);
  EXPECT_TRUE(child->GetChildLayoutXML().IsEmpty());
  // Added in code, children stay; every Init with a document appends another copy.
  child->Add(new CLabelUI());
  child->SetChildLayoutXML(L"child_buttons.xml");
  child->Init();
  child->Init();
  // One label and one child for each of the two Inits make 3; setting the document name builds
  // nothing by itself.
  EXPECT_EQ(child->GetCount(), 3);
}

TEST_F(ChildLayoutTest, MarkupTextBuildsLikeAFile) {
  // Once the entities are decoded, the attribute holds a whole document. Its Window element is not
  // added as a child, so the button sits directly in the layout.
  CChildLayoutUI* child = Build(
      L"<ChildLayout xmlfile=\"&lt;Window&gt;&lt;Button "
      L"name=&quot;inline&quot;/&gt;&lt;/Window&gt;\"/>");
  ASSERT_EQ(child->GetCount(), 1);
  EXPECT_EQ(child->GetItemAt(0)->GetName(), L"inline");
}

TEST_F(ChildLayoutTest, AnswersAsALeaf) {
  CChildLayoutUI child;
  EXPECT_EQ(child.GetInterface(L"Container"), nullptr);
  EXPECT_EQ(child.GetInterface(L"IContainer"), nullptr);
  EXPECT_EQ(child.GetInterface(L"childlayout"), &child);
  EXPECT_EQ(child.GetInterface(L"Control"), &child);
  EXPECT_STREQ(child.GetClass(), L"ChildLayoutUI");
}

}  // namespace
}  // namespace uifw
