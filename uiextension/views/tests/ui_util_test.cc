// The executable folder, language loading, the control-tree walk and DIB to GDI+ copies.
#include "uiextension/views/ui_util.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/strings/sys_string_conversions.h"
#include "uiextension/views/tests/view_test_util.h"
#include "uiframework/control/button.h"
#include "uiframework/control/label.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/core/resource_catalog.h"
#include "uiframework/layout/vertical_layout.h"

namespace uiext {
namespace {

// Tests free helper functions that need no window: language codes and their charsets, the program
// folder, loading of language files, the walk over a control tree and the copy of a DIB to GDI+.
// The language tests write files below a resource folder, call LoadUiLanguage and read the outcome
// from the shared resource catalogue. The walk is observed by recording visits, the copy by
// locking its pixels and comparing them with the source.
TEST(UiUtilTest, CharsetFollowsTheExactLanguageCode) {
  struct Case {
    const wchar_t* code;
    int charset;
  };
  // The whole code must match, case included: "FR" and "jap" fall back to 1 just as an empty code
  // does.
  const Case cases[] = {{L"arabic", 178}, {L"fr", 238}, {L"de", 238}, {L"it", 238}, {L"ja", 128},
                        {L"ru", 204},     {L"FR", 1},   {L"en", 1},   {L"", 1},     {L"jap", 1}};
  for (const Case& c : cases) EXPECT_EQ(CharsetForLanguage(c.code), c.charset) << c.code;
}

TEST(UiUtilTest, OnlyPlainCodesNameALanguageFile) {
  struct Case {
    std::wstring code;
    bool valid;
  };
  // Letters, digits, hyphen and underscore pass, from 1 to 32 characters. Dots, slashes, colons,
  // spaces and accented letters are refused, because the code becomes part of a file path.
  const Case cases[] = {
      {L"ja", true},
      {L"zh-CN", true},
      {L"pt_BR2", true},
      {L"", false},
      {L"../ja", false},
      {L"ja.xml", false},
      {L"a b", false},
      {L"c:\\x", false},
      {std::wstring(32, L'a'), true},
      {std::wstring(33, L'a'), false},
      {L"\u00e9t\u00e9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidLanguageCode(c.code), c.valid) << c.code;
}

TEST(UiUtilTest, ExeDirectoryIsTheFolderOfTheRunningProgram) {
  char path[4096] = {};
  // readlink does not write a closing zero; the zeroed buffer and the byte held back keep the text
  // terminated.
  ASSERT_GT(readlink("/proc/self/exe", path, sizeof(path) - 1), 0);
  std::string expected(path);
  // Cutting at the last slash drops the slash as well, so the folder is expected without one at
  // the end.
  expected.resize(expected.rfind('/'));
  EXPECT_EQ(GetExeDirectory(), cr_base::SysUTF8ToWide(expected));
  // Computed once and kept.
  EXPECT_EQ(&GetExeDirectory(), &GetExeDirectory());
}

class LanguageTest : public testing::Test {
 protected:
  // The language folder must exist before a test writes into it; a failure here is fatal, so the
  // test body does not run.
  void SetUp() override { ASSERT_EQ(mkdir((folder_.path() + "/language").c_str(), 0755), 0); }

  void WriteLanguage(const std::string& code, const std::string& bytes) {
    folder_.Write("language/" + code + ".xml", bytes);
  }

  // An id without a text comes back as the id itself, which is how the tests recognise that
  // nothing is loaded.
  static std::wstring Text(const wchar_t* id) {
    return uifw::CResourceCatalog::GetInstance()->GetText(id).GetData();
  }

  ScopedResourceFolder folder_;
};

TEST_F(LanguageTest, FileUnderTheResourceFolderReplacesTheTexts) {
  WriteLanguage("zz", "<Language><Text id=\"hello\" value=\"Bonjour\"/></Language>");
  LoadUiLanguage(L"zz");
  EXPECT_EQ(Text(L"hello"), L"Bonjour");
  EXPECT_EQ(uifw::CResourceCatalog::GetInstance()->GetCharset(), 1);
  EXPECT_STREQ(uifw::CResourceCatalog::GetInstance()->GetLanguage(), L"zz");

  // Another language drops the texts even when it has no file; its charset is set anyway.
  LoadUiLanguage(L"ja");
  // No file was written for this code, so the id is returned and the old text is gone.
  EXPECT_EQ(Text(L"hello"), L"hello");
  EXPECT_EQ(uifw::CResourceCatalog::GetInstance()->GetCharset(), 128);
}

TEST_F(LanguageTest, CodeThatCannotNameAFileLoadsNothing) {
  WriteLanguage("zz", "<Language><Text id=\"hello\" value=\"Bonjour\"/></Language>");
  // From the language folder this path leads back to the file just written, so the text stays
  // unloaded because the code is refused, not because the file is absent.
  LoadUiLanguage(L"../language/zz");
  EXPECT_EQ(Text(L"hello"), L"hello");
  EXPECT_EQ(uifw::CResourceCatalog::GetInstance()->GetCharset(), 1);
}

TEST(UiUtilTest, WalkVisitsEveryDescendantParentsFirst) {
  uifw::CVerticalLayoutUI root;
  auto* label = new uifw::CLabelUI();
  auto* layout = new uifw::CVerticalLayoutUI();
  auto* first = new uifw::CButtonUI();
  auto* second = new uifw::CButtonUI();
  root.Add(label);
  root.Add(layout);
  layout->Add(first);
  layout->Add(second);

  std::vector<uifw::CControlUI*> visited;
  ForEachChildControl(&root, [&](uifw::CControlUI* control) { visited.push_back(control); });
  // The root itself is not visited. This tree gives the same order depth first and level by level,
  // so the test does not settle which one is used.
  const std::vector<uifw::CControlUI*> expected = {label, layout, first, second};
  EXPECT_EQ(visited, expected);
}

TEST(UiUtilTest, WalkReadsTheCountAgainAfterEveryVisit) {
  uifw::CVerticalLayoutUI root;
  root.Add(new uifw::CLabelUI());
  int visits = 0;
  ForEachChildControl(&root, [&](uifw::CControlUI*) {
    // The first two visits each add a child and the third adds none, so the walk ends at 3; a
    // count taken once at the start would end it at 1.
    if (++visits < 3) root.Add(new uifw::CLabelUI());
  });
  EXPECT_EQ(visits, 3);
}

TEST(UiUtilTest, GdiplusCopyOfADibKeepsItsPixels) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = 3;
  // A negative height makes the bitmap top-down, so the first row in memory is the top one.
  info.bmiHeader.biHeight = -2;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  auto* pixels = static_cast<DWORD*>(bits);
  // Each pixel gets its own grey, so swapped or flipped pixels show. Full alpha makes
  // premultiplied and plain values the same.
  for (DWORD i = 0; i < 6; ++i) pixels[i] = 0xFF000000 | (i * 0x101010);

  std::unique_ptr<Gdiplus::Bitmap> copy;
  ASSERT_EQ(HBitmapToGdiplusBitmap(dib, PixelFormat32bppPARGB, &copy), Gdiplus::Ok);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetWidth(), 3u);
  EXPECT_EQ(copy->GetHeight(), 2u);
  Gdiplus::BitmapData locked = {};
  const Gdiplus::Rect area(0, 0, 3, 2);
  ASSERT_EQ(copy->LockBits(&area, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &locked),
            Gdiplus::Ok);
  const auto* copied = static_cast<const DWORD*>(locked.Scan0);
  // Rows in memory order: the top-down source stays upright.
  EXPECT_EQ(copied[0], pixels[0]);
  // Index 5 is the last pixel of the second row (3 + 2), which holds because rows of 3 four-byte
  // pixels need no padding.
  EXPECT_EQ(copied[5], pixels[5]);
  copy->UnlockBits(&locked);
  DeleteObject(dib);
}

TEST(UiUtilTest, GdiplusCopyOfSomethingElseFailsAndLeavesTheOwnerEmpty) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  std::unique_ptr<Gdiplus::Bitmap> copy;
  // The brush is a live handle but not a bitmap, so a check for null alone would let it through.
  EXPECT_NE(HBitmapToGdiplusBitmap(reinterpret_cast<HBITMAP>(brush), PixelFormat32bppPARGB, &copy),
            Gdiplus::Ok);
  EXPECT_EQ(copy, nullptr);
  DeleteObject(brush);
  // For a null handle the exact status is fixed, whereas the brush may give any failure.
  EXPECT_EQ(HBitmapToGdiplusBitmap(nullptr, PixelFormat32bppPARGB, &copy), Gdiplus::GenericError);
  EXPECT_EQ(copy, nullptr);
}

}  // namespace
}  // namespace uiext
