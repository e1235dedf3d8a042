// Tests of CLayoutBuilder: markup built into a window's tree with its resources and settings.
#include "uiframework/core/layout_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/control/button.h"
#include "uiframework/control/container.h"
#include "uiframework/control/label.h"
#include "uiframework/core/control_factory.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/core/shadow.h"
#include "uiframework/layout/child_layout.h"
#include "uiframework/layout/tab_layout.h"
#include "uiframework/layout/tile_layout.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/log_capture.h"
#include "uiframework/tests/markup_window.h"

namespace uifw {
namespace {

// Points the shared resource path at the fixture folder before each test. The path is static in
// the paint manager, so a test that redirects it to a temporary folder would otherwise affect the
// ones after it.
class BuilderTest : public ::testing::Test {
 protected:
  void SetUp() override { CPaintManagerUI::SetResourcePath(FixturePath(L"").c_str()); }

  // What the builds of a test say about their bounds.
  LogCapture log_;
};

// Levels of containers from `control` down its first children.
int ChainDepth(CControlUI* control) {
  // The control itself counts, and so does a last one that is no container: a layout holding a
  // label has depth 2. The walk follows only the first child, so it measures the full depth only
  // for trees built as a single chain.
  int depth = 0;
  while (control != nullptr) {
    ++depth;
    auto* container = static_cast<IContainerUI*>(control->GetInterface(L"IContainer"));
    control = container != nullptr ? container->GetItemAt(0) : nullptr;
  }
  return depth;
}

// Writes all opening tags before the closing ones, so each layout is the only child of the one
// above it. Two levels give a layout within a layout, a chain of depth 2.
std::wstring NestedLayouts(int levels) {
  std::wstring markup = L"<Window>";
  for (int i = 0; i < levels; ++i) markup += L"<VerticalLayout>";
  for (int i = 0; i < levels; ++i) markup += L"</VerticalLayout>";
  return markup + L"</Window>";
}

// Counts its live instances, to see what the builder deletes.
class CountedUI : public CControlUI {
 public:
  CountedUI() { ++live; }
  ~CountedUI() override { --live; }
  static CControlUI* CreateControl() { return new CountedUI(); }
  // Shared by all tests that use this class, so each must delete its tree and leave the count at 0
  // for the next.
  static int live;
};
int CountedUI::live = 0;

TEST_F(BuilderTest, WindowRootIsNoControlAndItsFirstChildIsTheResult) {
  MarkupWindow window(
      L"<Window size=\"300,200\"><VerticalLayout name=\"body\"><Button name=\"b\"/>"
      L"<Nope><Button name=\"lost\"/></Nope><Label name=\"l\"/></VerticalLayout></Window>");
  ASSERT_TRUE(window.Open());
  ASSERT_NE(window.root(), nullptr);
  EXPECT_STREQ(window.root()->GetClass(), L"VerticalLayoutUI");
  EXPECT_EQ(window.root()->GetName(), L"body");
  // The unknown element and everything below it leave no trace.
  EXPECT_EQ(static_cast<CContainerUI*>(window.root())->GetCount(), 2);
  EXPECT_EQ(window.Find(L"lost"), nullptr);
  EXPECT_NE(window.Find<CButtonUI>(L"b"), nullptr);
}

TEST_F(BuilderTest, LaysOutTheBuiltTree) {
  MarkupWindow window(
      L"<Window><VerticalLayout childpadding=\"5\"><Button name=\"top\" height=\"40\"/>"
      L"<HorizontalLayout name=\"row\"><Label name=\"left\" width=\"100\"/><Label "
      L"name=\"right\"/></HorizontalLayout></VerticalLayout></Window>");
  ASSERT_TRUE(window.Open());
  window.Layout(300, 200);
  const RECT top = window.Find(L"top")->GetPos();
  const RECT left = window.Find(L"left")->GetPos();
  const RECT right = window.Find(L"right")->GetPos();
  EXPECT_EQ(top.bottom, 40);
  // The row starts below the button's height of 40 and the child padding of 5. In the row the left
  // label takes its fixed 100 and the right one gets what remains, up to 300.
  EXPECT_EQ(left.top, 45);
  EXPECT_EQ(left.right, 100);
  EXPECT_EQ(right.left, 100);
  EXPECT_EQ(right.right, 300);
  EXPECT_EQ(right.bottom, 200);
}

TEST_F(BuilderTest, LaysOutTileColumnsAndTabPages) {
  MarkupWindow window(
      L"<Window><VerticalLayout><TileLayout name=\"tiles\" height=\"100\" itemsize=\"100,40\" "
      L"childpadding=\"10\"><Label name=\"t0\" height=\"40\"/><Label name=\"t1\" "
      L"height=\"40\"/><Label name=\"t2\" height=\"40\"/><Label name=\"t3\" height=\"40\"/>"
      L"</TileLayout><TabLayout name=\"tabs\" selectedid=\"1\" inset=\"5,5,5,5\"><Label "
      L"name=\"p0\"/><Label name=\"p1\" height=\"30\"/></TabLayout></VerticalLayout></Window>");
  ASSERT_TRUE(window.Open());
  window.Layout(350, 300);
  // 350 / 100 gives 3 columns of 116; the fourth tile opens the second row.
  auto* tiles = window.Find<CTileLayoutUI>(L"tiles");
  EXPECT_EQ(tiles->GetColumns(), 3);
  const RECT t1 = window.Find(L"t1")->GetPos();
  // The second column spans 116 to 232, and the child padding of 10 is split into 5 on either
  // side, giving 121 to 227. The first column has no neighbour on its left and so starts at 0.
  EXPECT_EQ(t1.left, 121);
  EXPECT_EQ(t1.right, 227);
  const RECT t3 = window.Find(L"t3")->GetPos();
  EXPECT_EQ(t3.left, 0);
  // The first row is 40 high and the full child padding of 10 follows it.
  EXPECT_EQ(t3.top, 50);
  // The page chosen by selectedid fills the tab layout less its inset, the other is hidden.
  auto* tabs = window.Find<CTabLayoutUI>(L"tabs");
  EXPECT_EQ(tabs->GetCurSel(), 1);
  EXPECT_FALSE(window.Find(L"p0")->IsVisible());
  const RECT page = window.Find(L"p1")->GetPos();
  EXPECT_EQ(page.left, 5);
  // The tiles take 100 and the inset 5. The page keeps its own height of 30, hence the bottom at
  // 135, while its width is 350 less 5 on each side.
  EXPECT_EQ(page.top, 105);
  EXPECT_EQ(page.right, 345);
  EXPECT_EQ(page.bottom, 135);
}

TEST_F(BuilderTest, IncludeAddsTheIncludedControlsCountTimes) {
  struct Case {
    const wchar_t* include;
    int expected_children;
  };
  // A missing count means one copy, while 0 means none. A missing source, or a file that does not
  // exist, adds nothing, and the window still opens.
  const Case cases[] = {
      {L"<Include source=\"include_button.xml\" count=\"3\"/>", 3},
      {L"<Include source=\"include_button.xml\"/>", 1},
      {L"<Include source=\"include_button.xml\" count=\"0\"/>", 0},
      {L"<Include count=\"2\"/>", 0},
      {L"<Include/>", 0},
      {L"<Include source=\"missing.xml\"/>", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.include, c.include + wcslen(c.include)));
    MarkupWindow window(std::wstring(L"<Window><VerticalLayout><Label/>") + c.include +
                        L"</VerticalLayout></Window>");
    ASSERT_TRUE(window.Open());
    // The 1 is the plain label in front of the Include, which must be there whatever the Include
    // does.
    EXPECT_EQ(static_cast<CContainerUI*>(window.root())->GetCount(), 1 + c.expected_children);
  }
}

// Markup names documents inside the resource folder only: a path out of it builds nothing, as a
// missing file does, although the file exists.
// Documents outside the resource folder build nothing, even where copies of the same documents
// lie; a name that leaves the folder and comes back into it builds.
TEST_F(BuilderTest, DocumentsOutsideTheResourceFolderBuildNothing) {
  ScopedTempFolder dir;
  for (const char* folder : {"/skin", "/outside"}) {
    std::filesystem::create_directories(dir.path().string() + folder);
    for (const char* document : {"include_button.xml", "child_buttons.xml"}) {
      const std::wstring fixture =
          FixturePath(L"") + std::wstring(document, document + std::strlen(document));
      std::filesystem::copy_file(std::filesystem::path(fixture),
                                 dir.path().string() + folder + "/" + document);
    }
  }
  // Given without a trailing slash here and with one in other tests; documents are found either
  // way.
  CPaintManagerUI::SetResourcePath((dir.path().wstring() + L"/skin").c_str());
  struct Case {
    std::wstring elements;
    bool builds;
  };
  // What counts is where the path ends after its dots are resolved: "../skin/../outside" passes
  // through the folder yet ends outside it. Absolute paths build nothing even when they lead into
  // the folder. In the building cases both kinds of slash work and the case of names is ignored.
  const Case cases[] = {
      {L"<Include source=\"../outside/include_button.xml\"/>", false},
      {L"<Include source=\"..\\outside\\include_button.xml\"/>", false},
      {L"<Include source=\"../skin/../outside/include_button.xml\"/>", false},
      {L"<Include source=\"" + dir.path().wstring() + L"/skin/include_button.xml\"/>", false},
      {L"<ChildLayout xmlfile=\"../outside/child_buttons.xml\"/>", false},
      {L"<ChildLayout xmlfile=\"" + dir.path().wstring() + L"/skin/child_buttons.xml\"/>", false},
      {L"<Include source=\"./include_button.xml\"/><ChildLayout xmlfile=\"CHILD_BUTTONS.xml\"/>",
       true},
      {L"<Include source=\"../skin/include_button.xml\"/>"
       L"<ChildLayout xmlfile=\"..\\SKIN\\child_buttons.xml\"/>",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.elements.begin(), c.elements.end()));
    MarkupWindow window(L"<Window><VerticalLayout>" + c.elements + L"</VerticalLayout></Window>");
    ASSERT_TRUE(window.Open());
    // The building cases hold both an Include and a ChildLayout, so both controls must appear; in
    // the others neither may.
    EXPECT_EQ(window.Find(L"included_button") != nullptr, c.builds);
    EXPECT_EQ(window.Find(L"child_one") != nullptr, c.builds);
  }
}

// Builds `markup` (a layout holding Include elements) and counts the controls the layout got.
int IncludedControls(const std::wstring& includes) {
  // Works without a window or paint manager, so the caller owns the built tree and deletes it
  // here. The count covers every child of the layout, including plain controls, and -1 marks a
  // build that gave no root, as opposed to an empty layout.
  CLayoutBuilder builder;
  CControlUI* root = builder.Create(
      (L"<Window><VerticalLayout>" + includes + L"</VerticalLayout></Window>").c_str());
  if (root == nullptr) return -1;
  const int count = static_cast<CContainerUI*>(root)->GetCount();
  delete root;
  return count;
}

TEST_F(BuilderTest, IncludeCountsAboveTenThousandBuildTenThousand) {
  // The source can be markup itself instead of a file name; the angle brackets are escaped because
  // it sits in an attribute.
  EXPECT_EQ(IncludedControls(L"<Include source=\"&lt;Window&gt;&lt;Control/&gt;&lt;/Window&gt;\" "
                             L"count=\"1000000\"/>"),
            10000);
  ASSERT_EQ(log_.messages().size(), 1u);
  EXPECT_EQ(log_.messages()[0], "Include count 1000000 is treated as 10000\n");
}

// A build expands at most 100000 documents however its Includes nest or repeat: past that,
// Includes add nothing while plain elements are still built.
TEST_F(BuilderTest, ABuildExpandsAtMostOneHundredThousandDocuments) {
  // A document without controls still counts as an expanded one, so these use up the bound without
  // adding to the number of children.
  const std::wstring empty = L"<Include source=\"&lt;Window/&gt;\" count=\"10000\"/>";
  std::wstring includes;
  for (int i = 0; i < 9; ++i) includes += empty;
  // 99990 documents so far; 10 of the next 20 are built.
  includes += L"<Include source=\"&lt;Window/&gt;\" count=\"9990\"/>";
  includes += L"<Include source=\"&lt;Window&gt;&lt;Control/&gt;&lt;/Window&gt;\" count=\"20\"/>";
  includes += L"<Control/>";
  // Ten controls from the last Include, which is cut off halfway when the 100000 are reached, and
  // the plain control behind it. The skipped documents are reported in one line, not one each.
  EXPECT_EQ(IncludedControls(includes), 11);
  ASSERT_EQ(log_.messages().size(), 1u);
  EXPECT_EQ(log_.messages()[0],
            "markup expands at most 100000 included documents; the remaining ones are skipped\n");
}

// A build reads an included document once, however often it repeats: a file rewritten while the
// build runs still builds as it was read.
TEST_F(BuilderTest, AnIncludedDocumentIsReadOnceForTheWholeBuild) {
  ScopedTempFolder dir;
  CPaintManagerUI::SetResourcePath((dir.path().wstring() + L"/").c_str());
  const std::string file = dir.path().string() + "/repeated.xml";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // build starts. The same holds for the rewrite in the callback below.
  std::ofstream(file) << "<Window><Rewriter/></Window>";
  // Called during the build for the element name the factory does not know. It replaces the file
  // with one holding a button and returns a label, so a second reading of the file would show up
  // as a button among the three children.
  class Rewriter : public IDialogBuilderCallback {
   public:
    explicit Rewriter(std::string file) : file_(std::move(file)) {}
    CControlUI* CreateControl(LPCTSTR name) override {
      // Null tells the builder that this callback does not make the element.
      if (CompareNoCaseAscii(name, L"Rewriter") != 0) return nullptr;
      std::ofstream(file_) << "<Window><Button/></Window>";
      return new CLabelUI();
    }

   private:
    std::string file_;
  } rewriter(file);
  CLayoutBuilder builder;
  CControlUI* root = builder.Create(
      L"<Window><VerticalLayout><Include source=\"repeated.xml\" count=\"3\"/>"
      L"</VerticalLayout></Window>",
      nullptr, &rewriter);
  ASSERT_NE(root, nullptr);
  auto* layout = static_cast<CContainerUI*>(root);
  ASSERT_EQ(layout->GetCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(layout->GetItemAt(i)->GetClass(), L"LabelUI") << i;
  delete root;
}

// The included markup one build parses is bounded, every repetition counted: past the bound the
// remaining documents are skipped with one line, and the elements after them are still built.
TEST_F(BuilderTest, IncludedMarkupPastTheBoundIsSkippedAndTheRestBuilds) {
  ScopedTempFolder dir;
  CPaintManagerUI::SetResourcePath((dir.path().wstring() + L"/").c_str());
  // A mebibyte of comment around one control.
  const std::string document =
      "<Window><Control/><!--" + std::string((1 << 20) - 34, 'x') + "--></Window>";
  ASSERT_EQ(document.size(), size_t{1} << 20);
  std::ofstream(dir.path().string() + "/large.xml") << document;
  const int64_t characters = static_cast<int64_t>(document.size());
  // 67108864 / 1048576 = 64, so 64 of the 100 repetitions fit and use up the bound exactly. Not
  // even the short document in the next Include fits then, and the 1 added below is the plain
  // control at the end.
  const int fitting = static_cast<int>(BuildBudget::kMaxMarkupCharacters / characters);
  EXPECT_EQ(IncludedControls(L"<Include source=\"large.xml\" count=\"100\"/>"
                             L"<Include source=\"&lt;Window&gt;&lt;Control/&gt;&lt;/Window&gt;\"/>"
                             L"<Control/>"),
            fitting + 1);
  ASSERT_EQ(log_.messages().size(), 1u);
  EXPECT_EQ(log_.messages()[0],
            "markup builds at most 67108864 characters of included documents; the remaining "
            "ones are skipped\n");
}

TEST_F(BuilderTest, IncludedDocumentBringsItsStyles) {
  MarkupWindow window(
      L"<Window><VerticalLayout><Include source=\"include_button.xml\"/></VerticalLayout>"
      L"</Window>");
  ASSERT_TRUE(window.Open());
  CControlUI* button = window.Find(L"included_button");
  ASSERT_NE(button, nullptr);
  // The markup of this test sets no height and defines no style, so the 33 can only have come with
  // the included document.
  EXPECT_EQ(button->GetFixedHeight(), 33);
}

// Attributes reach a control from the class defaults, styles and the element itself, in order.
TEST_F(BuilderTest, AppliesDefaultsStylesAndElementAttributesInOrder) {
  struct Case {
    const wchar_t* resources;
    const wchar_t* element;
    int width;
    int height;
    const wchar_t* text;
  };
  // Class defaults come first, then the element's attributes in the order written, with a style
  // expanded at its own place. So height="5" after style "big" wins over its 60, while width="5"
  // before the style is overwritten by its 50. A style naming itself is applied once, and of a
  // repeated attribute the last one counts.
  const Case cases[] = {
      {L"", L"<Label name=\"x\" width=\"10\" height=\"20\" text=\"t\"/>", 10, 20, L"t"},
      {L"<Default name=\"Label\" value=\"width=&quot;7&quot; text=&quot;d&quot;\"/>",
       L"<Label name=\"x\"/>", 7, 0, L"d"},
      {L"<Default name=\"Label\" value=\"width=&quot;7&quot; text=&quot;d&quot;\"/>",
       L"<Label name=\"x\" text=\"own\"/>", 7, 0, L"own"},
      {L"<Style name=\"big\" value=\"width=&quot;50&quot; height=&quot;60&quot;\"/>",
       L"<Label name=\"x\" style=\"big\" height=\"5\"/>", 50, 5, L""},
      {L"<Style name=\"big\" value=\"width=&quot;50&quot;\"/>",
       L"<Label name=\"x\" width=\"5\" style=\"big\"/>", 50, 0, L""},
      {L"<Style name=\"loop\" value=\"style=&quot;loop&quot; width=&quot;9&quot;\"/>",
       L"<Label name=\"x\" style=\"loop\"/>", 9, 0, L""},
      {L"<style2 name=\"items\"><item name=\"width\" value=\"20\"/><item name=\"height\" "
       L"value=\"30\"/><item name=\"text\"/></style2>",
       L"<Label name=\"x\" style=\"items\"/>", 20, 30, L""},
      {L"", L"<Label name=\"x\" width=\"1\" width=\"2\"/>", 2, 0, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.element, c.element + wcslen(c.element)));
    MarkupWindow window(std::wstring(L"<Window>") + c.resources + L"<VerticalLayout>" + c.element +
                        L"</VerticalLayout></Window>");
    ASSERT_TRUE(window.Open());
    CControlUI* label = window.Find(L"x");
    ASSERT_NE(label, nullptr);
    // A width or height of 0 in the table means that nothing set it.
    EXPECT_EQ(label->GetFixedWidth(), c.width);
    EXPECT_EQ(label->GetFixedHeight(), c.height);
    EXPECT_EQ(label->GetText(), c.text);
  }
}

TEST_F(BuilderTest, Style2StoresItsItemsAsAnAttributeList) {
  MarkupWindow window(
      L"<Window><style2 name=\"s\"><item name=\"width\" value=\"20\"/><item name=\"height\" "
      L"value=\"30\"/></style2><VerticalLayout/></Window>");
  ASSERT_TRUE(window.Open());
  ASSERT_NE(window.GetPaintManager().GetStyle(L"s"), nullptr);
  // Each item becomes one name="value" pair followed by a space, the last one included. This is
  // the same form that the value of a Style element has.
  EXPECT_STREQ(window.GetPaintManager().GetStyle(L"s"), L"width=\"20\" height=\"30\" ");
}

TEST_F(BuilderTest, FontsNeedAnId) {
  MarkupWindow window(
      L"<Window><Font name=\"Tahoma\" size=\"30\" default=\"true\"/><Font id=\"3\" "
      L"name=\"Tahoma\" size=\"17\" bold=\"true\"/><VerticalLayout/></Window>");
  ASSERT_TRUE(window.Open());
  CPaintManagerUI& manager = window.GetPaintManager();
  // The first font asks to be the default but has no id, so it is dropped as a whole and the
  // default font stays what it was.
  EXPECT_NE(manager.GetDefaultFontInfo()->iSize, 30);
  EXPECT_EQ(manager.GetFontInfo(3)->iSize, 17);
  EXPECT_TRUE(manager.GetFontInfo(3)->bBold);
}

TEST_F(BuilderTest, ImageElementsAreReadWhenFirstLookedUp) {
  MarkupWindow window(
      L"<Window><Image name=\"translucent.png\" mask=\"#FF123456\"/>"
      L"<Image name=\"missing.png\"/><VerticalLayout/></Window>");
  ASSERT_TRUE(window.Open());
  CPaintManagerUI& manager = window.GetPaintManager();
  // The file is read at this lookup, with the mask taken from the Image element. Asking again
  // through GetOrAddImage must give the same entry and not load a second copy.
  const ImageEntry* image = manager.GetImage(L"translucent.png");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->dwMask, 0xFF123456u);
  EXPECT_EQ(manager.GetOrAddImage(L"translucent.png"), image);
  // A declared image whose file is missing does not stop the window from opening; it shows only
  // here, as a null entry that callers have to expect.
  EXPECT_EQ(manager.GetImage(L"missing.png"), nullptr);
}

TEST_F(BuilderTest, WindowAttributesSetUpTheWindow) {
  MarkupWindow window(
      L"<Window SIZE=\"1200,800\" caption=\"0,0,0,30\" sizebox=\"4,4,4,4\" mininfo=\"100,80\" "
      L"defaultfontcolor=\"#FF112233\" LAYERED=\"true\" unknown=\"1\" showshadow=\"true\" "
      L"shadowsize=\"5\" shadowsize=\"500\"><VerticalLayout/>"
      L"</Window>",
      144);
  ASSERT_TRUE(window.Open());
  CPaintManagerUI& manager = window.GetPaintManager();
  const SIZE size = manager.GetInitSize();
  // 144 dpi is 1.5 times 96, so 1200 by 800 becomes 1800 by 1200. The upper-case SIZE is accepted,
  // unlike LAYERED below.
  EXPECT_EQ(size.cx, 1800);
  EXPECT_EQ(size.cy, 1200);
  // "layered" counts only in lower case.
  EXPECT_FALSE(manager.IsLayered());
  EXPECT_EQ(manager.GetDefaultFontColor(), 0xFF112233u);
  EXPECT_NE(manager.GetCaptionRect().bottom, 0);
  EXPECT_NE(manager.GetSizeBox().left, 0);
  EXPECT_NE(manager.GetMinInfo().cx, 0);
  // The shadow refuses a size out of range and keeps the last good one.
  ASSERT_NE(manager.GetShadow(), nullptr);
  EXPECT_TRUE(manager.GetShadow()->IsShowShadow());
  // The 500 was refused, and the 5 is stored as written, without the dpi factor applied to the
  // window size.
  EXPECT_EQ(manager.GetShadow()->GetSize(), 5);

  // The counterpart to the upper-case LAYERED above, in a window of its own.
  MarkupWindow layered(L"<Window layered=\"true\"><VerticalLayout/></Window>");
  ASSERT_TRUE(layered.Open());
  EXPECT_TRUE(layered.GetPaintManager().IsLayered());
}

TEST_F(BuilderTest, BuildsWithoutAPaintManagerIgnoringResources) {
  CLayoutBuilder builder;
  CControlUI* root = builder.Create(
      L"<Window size=\"10,10\"><Style name=\"s\" value=\"width=&quot;5&quot;\"/>"
      L"<HorizontalLayout><Button style=\"s\"/></HorizontalLayout></Window>");
  ASSERT_NE(root, nullptr);
  auto* row = static_cast<CContainerUI*>(root);
  ASSERT_EQ(row->GetCount(), 1);
  // Styles are kept by the paint manager. With none there is nothing to look the name up in, so
  // the attribute stays on the button as a custom one, and the caller owns the tree.
  EXPECT_STREQ(row->GetItemAt(0)->GetCustomAttribute(L"style"), L"s");
  delete root;
}

TEST_F(BuilderTest, MarkupThatCannotBeReadBuildsNothing) {
  // In turn a tag that is never closed, a file that does not exist, an empty string, and a
  // well-formed document whose Window holds no control.
  const wchar_t* inputs[] = {L"<Window><VerticalLayout></Window>", L"no_such_file.xml", L"",
                             L"<Window/>"};
  for (const wchar_t* input : inputs) {
    CLayoutBuilder builder;
    EXPECT_EQ(builder.Create(input), nullptr);
  }
}

TEST_F(BuilderTest, TopLevelControlsWithoutParentAfterTheFirstAreDeleted) {
  // The element Counted is looked up as CCountedUI, with C in front and UI behind. Each test that
  // needs the class registers it itself, so it can also run alone.
  CControlFactory::GetInstance()->RegisterControl(L"CCountedUI", &CountedUI::CreateControl);
  CLayoutBuilder builder;
  CControlUI* first = builder.Create(
      L"<Window><Counted/><Counted/><Counted/><Include "
      L"source=\"&lt;Window&gt;&lt;Counted/&gt;&lt;/Window&gt;\" count=\"2\"/></Window>");
  ASSERT_NE(first, nullptr);
  // Create can return only one control. The two siblings and the two included ones have no parent
  // to own them, so the builder must have deleted them by the time it returns.
  EXPECT_EQ(CountedUI::live, 1);
  delete first;
  EXPECT_EQ(CountedUI::live, 0);
}

TEST_F(BuilderTest, ControlsRefusedByTheirParentAreDeleted) {
  CControlFactory::GetInstance()->RegisterControl(L"CCountedUI", &CountedUI::CreateControl);
  CLayoutBuilder builder;
  // A label holds no children: the level below it ends at once.
  CControlUI* root = builder.Create(
      L"<Window><VerticalLayout><Label><Counted/><Counted/></Label><Counted/></VerticalLayout>"
      L"</Window>");
  ASSERT_NE(root, nullptr);
  // The survivor is the one directly in the vertical layout. The two inside the label must not be
  // left alive without an owner.
  EXPECT_EQ(CountedUI::live, 1);
  delete root;
  EXPECT_EQ(CountedUI::live, 0);
}

TEST_F(BuilderTest, NestsAtMost256Levels) {
  CLayoutBuilder builder;
  CControlUI* root = builder.Create(NestedLayouts(300).c_str());
  ASSERT_NE(root, nullptr);
  // The 44 layouts beyond the bound are left out, but the tree above them is kept and returned.
  EXPECT_EQ(ChainDepth(root), 256);
  delete root;
}

TEST_F(BuilderTest, HundredThousandNestedLayoutsBuildLayOutAndPaint) {
  MarkupWindow window(NestedLayouts(100000));
  // The nesting bound keeps the recursion in layout and painting shallow. The parser meets all
  // 100000 levels, so reading the markup must cope with that depth too.
  ASSERT_TRUE(window.Open(200, 100));
  ASSERT_NE(window.root(), nullptr);
  EXPECT_EQ(ChainDepth(window.root()), 256);
  window.Layout(200, 100);
  DibCanvas canvas(200, 100);
  EXPECT_TRUE(window.root()->Paint(canvas.dc(), RECT{0, 0, 200, 100}, nullptr));
}

TEST_F(BuilderTest, DocumentsIncludingThemselvesStopAtTheNestingBound) {
  struct Case {
    const wchar_t* file;
    int expected_depth;
  };
  // Each included document adds one layout; the outermost builder counts as the first.
  const Case cases[] = {{L"include_self.xml", 16}, {L"include_cycle_a.xml", 16}};
  for (const Case& c : cases) {
    CLayoutBuilder builder;
    CControlUI* root = builder.Create(c.file);
    ASSERT_NE(root, nullptr);
    // In the cycle the two files share one bound, so the depth is 16 in total and not 16 for each
    // file.
    EXPECT_EQ(ChainDepth(root), c.expected_depth);
    delete root;
  }
}

TEST_F(BuilderTest, ChildLayoutIncludingItselfStopsAndKeepsWhatWasBuilt) {
  MarkupWindow window(
      L"<Window><VerticalLayout><ChildLayout xmlfile=\"child_self.xml\"/>"
      L"</VerticalLayout></Window>");
  ASSERT_TRUE(window.Open());
  // Walk the child layouts down: each holds the vertical layout of one more copy.
  int copies = 0;
  CControlUI* control = static_cast<CContainerUI*>(window.root())->GetItemAt(0);
  // The interface is checked before the cast, since the first item need not be a child layout.
  // Each step goes from a child layout to the vertical layout it loaded, and from there to the
  // next child layout.
  while (control != nullptr && control->GetInterface(L"ChildLayout") != nullptr) {
    auto* child_layout = static_cast<CChildLayoutUI*>(control);
    // The innermost child layout exists but stays empty; that is where loading stopped.
    if (child_layout->GetCount() == 0) break;
    ++copies;
    control = static_cast<CContainerUI*>(child_layout->GetItemAt(0))->GetItemAt(0);
  }
  EXPECT_GT(copies, 0);
  // Only the range is checked: at least one copy was built, and the chain ended below the 16
  // documents that nested Includes reach.
  EXPECT_LT(copies, 16);
}

TEST_F(BuilderTest, PluginCreatorsAndTheCallbackMakeUnknownElements) {
  // Static so that the lambda can count without capturing anything; only a lambda without captures
  // converts to the plain function pointer that the plugin list stores.
  static int plugin_calls = 0;
  LPCREATECONTROL plugin = [](LPCTSTR name) -> CControlUI* {
    ++plugin_calls;
    return CompareNoCaseAscii(name, L"Gadget") == 0 ? new CLabelUI() : nullptr;
  };
  CPaintManagerUI::GetPlugins()->Add(reinterpret_cast<LPVOID>(plugin));
  class Callback : public IDialogBuilderCallback {
   public:
    CControlUI* CreateControl(LPCTSTR name) override {
      return CompareNoCaseAscii(name, L"Widget") == 0 ? new CButtonUI() : nullptr;
    }
  } callback;
  CLayoutBuilder builder;
  CControlUI* root = builder.Create(
      L"<Window><HorizontalLayout><Gadget/><Widget/><Nothing/></HorizontalLayout></Window>",
      nullptr, &callback);
  ASSERT_NE(root, nullptr);
  auto* row = static_cast<CContainerUI*>(root);
  // The element that neither the plugin nor the callback makes is skipped without leaving a gap,
  // so the widget has index 1.
  ASSERT_EQ(row->GetCount(), 2);
  EXPECT_STREQ(row->GetItemAt(0)->GetClass(), L"LabelUI");
  EXPECT_STREQ(row->GetItemAt(1)->GetClass(), L"ButtonUI");
  // The plugin is asked about all three names, including the one it refuses and the callback then
  // makes.
  EXPECT_GE(plugin_calls, 3);
  // The plugin list is shared by the whole process, so the creator is taken out again; otherwise
  // later builds would still call it for names they do not know.
  CPaintManagerUI::GetPlugins()->Remove(
      CPaintManagerUI::GetPlugins()->Find(reinterpret_cast<LPVOID>(plugin)));
  delete root;
}

}  // namespace
}  // namespace uifw
