// Tests of CResourceCatalog: language texts, the text-query interface and the resource index.
#include "uiframework/core/resource_catalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/tests/ui_string_printer.h"
#include "uiframework/tests/zip_fixture.h"

namespace uifw {
namespace {

// Tests how the catalog loads language texts and resource indexes, and what its lookups give for
// ids it does not hold. GetInstance hands every test the same object, so SetUp drops the loaded
// texts and clears the resource zip and folder before each one. The query class counts how often
// each id is asked, which shows whether the catalog kept an answer. TearDown detaches the query,
// because the test that sets it passes the address of a local variable.
class CountingQuery : public IQueryControlText {
 public:
  LPCTSTR QueryControlText(LPCTSTR id, LPCTSTR) override {
    // The map creates a zero count for an id it has not seen, so the first question counts as 1.
    ++asked[id];
    // Wrapping the id makes == compare characters instead of addresses. Null means no answer, and
    // GetText then falls back to the id.
    return std::wstring(id) == L"asked" ? L"answer" : nullptr;
  }
  std::map<std::wstring, int> asked;
};

class ResourceCatalogTest : public testing::Test {
 protected:
  void SetUp() override {
    catalog_->ReleaseTexts();
    CPaintManagerUI::SetResourceZip(L"", false);
    CPaintManagerUI::SetResourcePath(L"");
  }
  void TearDown() override { catalog_->SetTextQueryInterface(nullptr); }

  CResourceCatalog* catalog_ = CResourceCatalog::GetInstance();
};

TEST_F(ResourceCatalogTest, UnknownIdsAreTheirOwnText) {
  EXPECT_EQ(catalog_, CResourceCatalog::GetInstance());
  EXPECT_EQ(catalog_->GetText(nullptr), L"");
  EXPECT_EQ(catalog_->GetText(L"btn_ok"), L"btn_ok");
  EXPECT_EQ(catalog_->GetCharset(), 1);
}

TEST_F(ResourceCatalogTest, LanguageTexts) {
  // The result 1 means that the load worked, not how many texts it stored; entries that are
  // skipped do not fail it.
  EXPECT_EQ(catalog_->LoadLanguage(L"<Language><Text id=\"ok\" value=\"OK\"/>"
                                   L"<TEXT ID=\"cancel\" VALUE=\"Cancel\"/>"
                                   L"<Text id=\"novalue\"/>"
                                   L"<Label id=\"label\" value=\"not a text\"/>"
                                   L"<Group><Text id=\"deep\" value=\"too deep\"/></Group>"
                                   L"<Text id=\"twice\" value=\"first\" id=\"twice2\"/>"
                                   L"</Language>"),
            1);
  EXPECT_EQ(catalog_->GetText(L"ok"), L"OK");
  // This entry was written as TEXT, ID and VALUE, so names match without case.
  EXPECT_EQ(catalog_->GetText(L"cancel"), L"Cancel");
  EXPECT_EQ(catalog_->GetText(L"novalue"), L"novalue");
  EXPECT_EQ(catalog_->GetText(L"label"), L"label");
  // Only direct children of the root are read as texts. The resource index differs: it descends
  // into groups.
  EXPECT_EQ(catalog_->GetText(L"deep"), L"deep");
  EXPECT_EQ(catalog_->GetText(L"twice2"), L"first");  // the last id wins

  // A second file overwrites and adds, never removes.
  EXPECT_EQ(catalog_->LoadLanguage(L"<L><Text id=\"ok\" value=\"Okay\"/><Text id=\"new\" "
                                   L"value=\"\u65b0\"/></L>"),
            1);
  EXPECT_EQ(catalog_->GetText(L"ok"), L"Okay");
  EXPECT_EQ(catalog_->GetText(L"new"), L"\u65b0");
  EXPECT_EQ(catalog_->GetText(L"cancel"), L"Cancel");

  catalog_->ReleaseTexts();
  EXPECT_EQ(catalog_->GetText(L"ok"), L"ok");
}

TEST_F(ResourceCatalogTest, FailedLoadsGiveZero) {
  EXPECT_EQ(catalog_->LoadLanguage(nullptr), 0);
  // The string is taken as markup, and its unfinished tag makes the parse fail.
  EXPECT_EQ(catalog_->LoadLanguage(L"<broken"), 0);
  EXPECT_EQ(catalog_->LoadLanguage(L"<!-- no root -->"), 0);
  // This is not markup, so it is taken as a file name and no such file is found.
  EXPECT_EQ(catalog_->LoadLanguage(L"missing_language_file.xml"), 0);
  EXPECT_EQ(catalog_->LoadResource(L"<broken", nullptr), 0);
  // Module resources do not exist on this platform.
  EXPECT_EQ(catalog_->LoadResource(reinterpret_cast<LPCTSTR>(101), L"XML"), 0);
}

TEST_F(ResourceCatalogTest, MarkupTextNeverTouchesTheFileSystem) {
  // With a zip that does not exist, a read through the resources would fail, so the successful
  // load shows that the string itself was parsed.
  CPaintManagerUI::SetResourceZip(L"no_such.zip", false);
  EXPECT_EQ(catalog_->LoadLanguage(L"<L><Text id=\"mem\" value=\"memory\"/></L>"), 1);
  EXPECT_EQ(catalog_->GetText(L"mem"), L"memory");
}

TEST_F(ResourceCatalogTest, LanguageFileFromTheResourceFolder) {
  ScopedTempFolder dir;
  // Folder and file are created in lower case but asked for as Language\English.xml, so the lookup
  // has to ignore case and accept a backslash.
  std::filesystem::create_directory(dir.path().string() + "/language");
  // The three leading bytes are the UTF-8 byte order mark, which must not count as text before the
  // root element.
  WriteFileBytes(dir.path().string() + "/language/english.xml",
                 "\xEF\xBB\xBF<Language><Text id=\"file\" value=\"from a file\"/></Language>");
  CPaintManagerUI::SetResourcePath(dir.path().wstring().c_str());
  EXPECT_EQ(catalog_->LoadLanguage(L"Language\\English.xml"), 1);
  EXPECT_EQ(catalog_->GetText(L"file"), L"from a file");
}

TEST_F(ResourceCatalogTest, QueryInterfaceIsAskedOncePerId) {
  CountingQuery query;
  catalog_->SetTextQueryInterface(&query);
  EXPECT_EQ(catalog_->GetText(L"asked"), L"answer");
  EXPECT_EQ(catalog_->GetText(L"asked"), L"answer");
  // The first answer was kept, so the second GetText did not reach the query.
  EXPECT_EQ(query.asked[L"asked"], 1);
  EXPECT_EQ(catalog_->GetText(L"unanswered"), L"unanswered");
  EXPECT_EQ(catalog_->GetText(L"unanswered"), L"unanswered");
  // A null answer is not kept: two lookups ask twice.
  EXPECT_EQ(query.asked[L"unanswered"], 2);
}

TEST_F(ResourceCatalogTest, ResourceIndex) {
  EXPECT_EQ(catalog_->LoadResource(L"<Res><Image id=\"bg\" path=\"skin\\bg.png\"/>"
                                   L"<Image id=\"bg\" path=\"second.png\"/>"
                                   L"<Group><Sub><Image id=\"nested\" path=\"n.png\"/></Sub>"
                                   L"<Xml id=\"main\" path=\"main.xml\"/></Group>"
                                   L"<Image id=\"parent\" path=\"p.png\"><Image id=\"child\" "
                                   L"path=\"c.png\"/></Image>"
                                   L"<image ID=\"lower\" PATH=\"l.png\"/>"
                                   L"<Image id=\"nopath\"/>"
                                   L"<Xml id=\"after\" path=\"after.xml\"/></Res>",
                                   nullptr),
            1);
  // The first entry for an id wins, so second.png is ignored. Language texts work the other way
  // round, where a later load overwrites.
  EXPECT_STREQ(catalog_->GetImagePath(L"bg"), L"skin\\bg.png");
  EXPECT_STREQ(catalog_->GetImagePath(L"nested"), L"n.png");
  EXPECT_STREQ(catalog_->GetXmlPath(L"main"), L"main.xml");
  // An image element with children is walked as a group: its own id and path are left out, while
  // the child is indexed.
  EXPECT_EQ(catalog_->GetImagePath(L"parent"), nullptr);
  EXPECT_STREQ(catalog_->GetImagePath(L"child"), L"c.png");
  EXPECT_STREQ(catalog_->GetImagePath(L"lower"), L"l.png");
  EXPECT_EQ(catalog_->GetImagePath(L"nopath"), nullptr);
  // The walk comes back to the root's level after nested groups, so entries behind them are not
  // lost.
  EXPECT_STREQ(catalog_->GetXmlPath(L"after"), L"after.xml");
  // Images and XML files are looked up separately; an image id gives no XML path.
  EXPECT_EQ(catalog_->GetXmlPath(L"bg"), nullptr);
  // A default node stands for no element, so there is nothing to index.
  EXPECT_EQ(catalog_->ParseResourceIndex(CXmlNode()), 0);
}

TEST_F(ResourceCatalogTest, DeeplyNestedIndexIsWalkedWithoutRecursion) {
  // With one recursive call per level, this depth could exhaust the call stack.
  constexpr int kDepth = 100000;
  std::wstring text;
  for (int i = 0; i < kDepth; ++i) text += L"<g>";
  text += L"<Image id=\"bottom\" path=\"b.png\"/>";
  for (int i = 0; i < kDepth; ++i) text += L"</g>";
  EXPECT_EQ(catalog_->LoadResource(text.c_str(), nullptr), 1);
  EXPECT_STREQ(catalog_->GetImagePath(L"bottom"), L"b.png");
}

}  // namespace
}  // namespace uifw
