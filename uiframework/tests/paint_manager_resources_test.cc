// Tests of the paint manager's resources: fonts, images, styles, attribute texts and colours.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "fonts/font_config.h"
#include "image/pixel_budget.h"
#include "platform/fonts/tests/font_collection_test_util.h"
#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/core/image_attribute.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/tests/cell_bitmap.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/gif_bytes.h"
#include "uiframework/tests/log_capture.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/owned_image.h"
#include "uiframework/tests/ui_string_printer.h"
#include "uiframework/tests/zip_fixture.h"

namespace uifw {
namespace {

// Gives each test a window manager without a window. Shared resources, the resource path and the
// zip belong to the process and not to manager_, so they have to be cleared between tests.
class PaintManagerResourcesTest : public testing::Test {
 protected:
  // The true arguments clear the shared sets, which would otherwise reach the next test;
  // manager_'s own entries go when it is destroyed. The path and the zip are static settings and
  // are put back to empty.
  ~PaintManagerResourcesTest() override {
    manager_.RemoveAllFonts(true);
    manager_.RemoveAllImages(true);
    manager_.RemoveAllStyle(true);
    manager_.RemoveAllDefaultAttributeList(true);
    CPaintManagerUI::SetResourceZip(L"", false);
    CPaintManagerUI::SetResourcePath(L"");
  }

  CPaintManagerUI manager_;
};

TEST_F(PaintManagerResourcesTest, FontsByIdFallBackToTheDefault) {
  HFONT font = manager_.AddFont(1, L"Tahoma", 12, true, false, false);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(manager_.GetFont(1), font);
  HFONT default_font = manager_.GetDefaultFontInfo()->hFont;
  ASSERT_NE(default_font, nullptr);
  EXPECT_EQ(manager_.GetFont(-1), default_font);
  EXPECT_EQ(manager_.GetFont(99), default_font);
  // The handle is made up and matches no entry, so the lookup has to end at the default entry
  // instead of returning null.
  EXPECT_EQ(manager_.GetFontInfo(reinterpret_cast<HFONT>(0x1234)), manager_.GetDefaultFontInfo());

  FontEntry* entry = manager_.GetFontInfo(1);
  EXPECT_EQ(entry->hFont, font);
  EXPECT_EQ(entry->sFontName, L"Tahoma");
  EXPECT_EQ(entry->iSize, 12);
  EXPECT_TRUE(entry->bBold);
  EXPECT_GT(entry->tm.tmHeight, 0);
  EXPECT_EQ(manager_.GetFontInfo(font), entry);

  EXPECT_EQ(manager_.GetFont(L"Tahoma", 12, true, false, false), font);
  // A lookup by description needs every part to match, the letter case of the name included, and
  // gives null instead of falling back to the default as a lookup by id does.
  EXPECT_EQ(manager_.GetFont(L"Tahoma", 12, false, false, false), nullptr);
  EXPECT_EQ(manager_.GetFont(L"tahoma", 12, true, false, false), nullptr);

  // Adding under an id in use replaces the font, so the old one can no longer be found by id or by
  // description. Pointers fetched before this, such as entry, are not to be used after it.
  HFONT replaced = manager_.AddFont(1, L"Arial", 20, false, false, true);
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(manager_.GetFont(1), replaced);
  EXPECT_EQ(manager_.GetFont(L"Tahoma", 12, true, false, false), nullptr);
}

TEST_F(PaintManagerResourcesTest, WindowFontsWinOverSharedOnesInTheirWindowOnly) {
  CPaintManagerUI other;
  // The last argument makes the font a shared one, and the next line gives the same id to a font
  // of this window.
  HFONT shared = manager_.AddFont(5, L"Tahoma", 10, false, false, false, true);
  HFONT own = manager_.AddFont(5, L"Tahoma", 14, false, false, false);
  ASSERT_NE(shared, nullptr);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(manager_.GetFont(5), own);
  EXPECT_EQ(other.GetFont(5), shared);

  // From here on an add without the shared argument is shared all the same, which is why manager_
  // finds font 6 below.
  other.SetForceSharedResources(true);
  HFONT forced = other.AddFont(6, L"Tahoma", 11, false, false, false);
  EXPECT_EQ(manager_.GetFont(6), forced);
  // Removes the shared fonts only: the other window falls back to its default for id 5, while
  // manager_ keeps its own font 5.
  manager_.RemoveAllFonts(true);
  EXPECT_EQ(other.GetFont(5), other.GetDefaultFontInfo()->hFont);
  EXPECT_EQ(manager_.GetFont(5), own);
}

TEST_F(PaintManagerResourcesTest, DefaultFontOfTheWindowReplacesTheSharedOne) {
  FontEntry* shared = manager_.GetDefaultFontInfo();
  EXPECT_FALSE(shared->sFontName.IsEmpty());
  manager_.SetDefaultFont(L"Arial", 16, false, true, false);
  FontEntry* own = manager_.GetDefaultFontInfo();
  // The window gets an entry of its own; the shared one is left as it was, so a new manager still
  // returns it.
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->sFontName, L"Arial");
  EXPECT_EQ(own->iSize, 16);
  EXPECT_TRUE(own->bUnderline);
  EXPECT_GT(own->tm.tmHeight, 0);
  CPaintManagerUI other;
  EXPECT_EQ(other.GetDefaultFontInfo(), shared);
}

TEST_F(PaintManagerResourcesTest, FontsAreScaledAndRebuiltForTheDpi) {
  manager_.AddFont(2, L"Tahoma", 20, false, false, false);
  // The height is copied out as a number, because the reset below rebuilds the fonts and the entry
  // read here may not survive it.
  LONG height_at_96 = manager_.GetFontInfo(2)->tm.tmHeight;
  manager_.GetDpiScaler()->SetDPI(192);
  manager_.ResetDpiAssets();
  FontEntry* rebuilt = manager_.GetFontInfo(2);
  // The entry keeps the size that was asked for and only the real font is scaled. Otherwise a
  // second change of DPI would scale a size that is already scaled.
  EXPECT_EQ(rebuilt->iSize, 20);
  // 192 DPI is twice 96, so the height doubles; the tolerance of 2 allows for rounding in the
  // font's metrics.
  EXPECT_NEAR(rebuilt->tm.tmHeight, 2 * height_at_96, 2);

  // A font added after the change is scaled at once, without another reset, and comes out as high
  // as the rebuilt one.
  manager_.AddFont(3, L"Tahoma", 20, false, false, false);
  EXPECT_EQ(manager_.GetFontInfo(3)->tm.tmHeight, rebuilt->tm.tmHeight);
}

TEST_F(PaintManagerResourcesTest, ResetDpiAssetsDropsImagesAndParsedAttributes) {
  CPaintManagerUI::SetResourcePath(FixturePath(L"").c_str());
  const std::wstring path = L"translucent.png";
  ASSERT_NE(manager_.GetOrAddImage(path.c_str()), nullptr);
  // No x.png has to exist: a draw spec is only the parsed text, and the file is not read for it.
  const ImageDrawSpec* before = manager_.GetImageDrawSpec(L"file='x.png' dest='0,0,10,10'", L"");
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->rcDest.right, 10);
  manager_.GetDpiScaler()->SetDPI(144);
  manager_.ResetDpiAssets();
  // GetImage does not read a file that was not asked for before, so null shows that the reset
  // dropped the image.
  EXPECT_EQ(manager_.GetImage(path.c_str()), nullptr);
  // The same text is parsed anew: 144 DPI is 150 percent of 96, so the right edge 10 becomes 15
  // and the image name gets the matching suffix. A spec left in the cache would still say 10.
  const ImageDrawSpec* after = manager_.GetImageDrawSpec(L"file='x.png' dest='0,0,10,10'", L"");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->rcDest.right, 15);
  EXPECT_EQ(after->sImageName, L"x@150.png");
}

TEST_F(PaintManagerResourcesTest, ImagesAreLoadedOnceAndLookedUpWindowFirst) {
  CPaintManagerUI::SetResourcePath(FixturePath(L"").c_str());
  const std::wstring path = L"translucent.png";
  const ImageEntry* image = manager_.GetOrAddImage(path.c_str(), nullptr, 0xFFFF0000);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->dwMask, 0xFFFF0000u);
  // The mask is left out here and the entry with the red mask still comes back: the lookup goes by
  // name, and the mask counts only when the image is first added.
  EXPECT_EQ(manager_.GetOrAddImage(path.c_str()), image);
  EXPECT_EQ(manager_.GetImage(path.c_str()), image);

  CPaintManagerUI other;
  EXPECT_EQ(other.GetImage(path.c_str()), nullptr);
  // The last argument puts the image among the shared ones. manager_ goes on seeing its own until
  // that is removed.
  const ImageEntry* shared = other.AddImage(path.c_str(), nullptr, 0, false, true);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(manager_.GetImage(path.c_str()), image);
  // Without an argument only the window's own images go, which uncovers the shared one of the same
  // name.
  manager_.RemoveAllImages();
  EXPECT_EQ(manager_.GetImage(path.c_str()), shared);

  const ImageEntry* hsl = other.AddImage(path.c_str(), nullptr, 0, true);
  ASSERT_NE(hsl, nullptr);
  // The entry records the wish for HSL, but no separate source bits are kept for it at this point.
  EXPECT_TRUE(hsl->bUseHSL);
  EXPECT_FALSE(hsl->pSrcBits);

  EXPECT_EQ(manager_.AddImage(nullptr), nullptr);
  EXPECT_EQ(manager_.AddImage(L""), nullptr);
  EXPECT_EQ(manager_.AddImage(L"abc", L"PNG"), nullptr);
}

// A file that is there but gives no image is read once per window, whoever names it and however:
// it stays without an image in that window even once it is mended. A missing one is looked for
// again, and another window reads the file anew.
TEST_F(PaintManagerResourcesTest, FileThatGaveNoImageIsNotReadAgainByItsWindow) {
  ScopedTempFolder dir;
  CPaintManagerUI::SetResourcePath((dir.path().wstring() + L"/").c_str());
  const std::wstring fixture = FixturePath(L"translucent.png");
  const std::vector<BYTE> bytes = ReadFileBytes(std::string(fixture.begin(), fixture.end()));
  const std::string png(bytes.begin(), bytes.end());
  WriteFileBytes(dir.path().string() + "/broken.png", "not an image");
  WriteFileBytes(dir.path().string() + "/broken.gif", "GIF89a, but not quite");
  // The first read of each broken file fails and is remembered. The two lookups of missing.png
  // fail as well but leave no such mark, as there was no file to read.
  EXPECT_EQ(manager_.GetOrAddImage(L"broken.png"), nullptr);
  EXPECT_EQ(manager_.GetSharedGdiplusImage(L"file='broken.gif'"), nullptr);
  EXPECT_EQ(manager_.GetOrAddImage(L"missing.png"), nullptr);
  EXPECT_EQ(manager_.GetSharedGdiplusImage(L"missing.png"), nullptr);
  // All three names now hold a good PNG, so any null below comes from the remembered failure and
  // not from the file.
  for (const char* name : {"broken.png", "broken.gif", "missing.png"}) {
    WriteFileBytes(dir.path().string() + "/" + name, png);
  }
  EXPECT_EQ(manager_.GetOrAddImage(L"broken.png"), nullptr);
  // The failure is remembered for the file and not for the spelling, so another letter case does
  // not bring a second read.
  EXPECT_EQ(manager_.GetOrAddImage(L"BROKEN.png"), nullptr);
  EXPECT_EQ(manager_.GetSharedGdiplusImage(L"Broken.gif"), nullptr);
  EXPECT_NE(manager_.GetOrAddImage(L"missing.png"), nullptr);
  EXPECT_NE(manager_.GetSharedGdiplusImage(L"missing.png"), nullptr);

  CPaintManagerUI other;
  EXPECT_NE(other.GetOrAddImage(L"broken.png"), nullptr);
  EXPECT_NE(other.GetSharedGdiplusImage(L"broken.gif"), nullptr);
  other.RemoveAllImages();
}

// Every name that reaches one file, with one mask, draws one bitmap, decoded once and counted
// once against the pixel budget; another mask is another bitmap.
TEST_F(PaintManagerResourcesTest, OneFileUnderManySpellingsIsDecodedOnce) {
  ScopedTempFolder dir;
  CPaintManagerUI::SetResourcePath((dir.path().wstring() + L"/").c_str());
  // The folder stays empty; it exists so that the path sub/../a.png can be resolved.
  ASSERT_EQ(mkdir((dir.path().string() + "/sub").c_str(), 0755), 0);
  const std::wstring fixture = FixturePath(L"translucent.png");
  const std::vector<BYTE> bytes = ReadFileBytes(std::string(fixture.begin(), fixture.end()));
  WriteFileBytes(dir.path().string() + "/a.png", std::string(bytes.begin(), bytes.end()));
  const size_t before = platform_image::PixelBudget::InUse();
  const ImageEntry* first = manager_.GetOrAddImage(L"a.png");
  ASSERT_NE(first, nullptr);
  const size_t one = platform_image::PixelBudget::InUse() - before;
  // The image has four pixels of four bytes each, so one decoded copy costs 16 bytes of the
  // budget.
  EXPECT_EQ(one, 4u * 4);
  for (const wchar_t* name : {L"A.PNG", L"./a.png", L"sub/../a.png", L".\\A.png"}) {
    const ImageEntry* other = manager_.GetOrAddImage(name);
    ASSERT_NE(other, nullptr) << name;
    // Each spelling gets an entry of its own, but the entries share one bitmap and its bits.
    // Freeing one entry must therefore not free the bitmap while others use it.
    EXPECT_NE(other, first) << name;
    EXPECT_EQ(other->hBitmap, first->hBitmap) << name;
    EXPECT_EQ(other->pDibBits, first->pDibBits) << name;
    EXPECT_EQ(other->bAlpha, first->bAlpha) << name;
  }
  EXPECT_EQ(platform_image::PixelBudget::InUse() - before, one);
  const ImageEntry* masked = manager_.GetOrAddImage(L"sub/../A.Png", nullptr, 0xFFFF0000);
  ASSERT_NE(masked, nullptr);
  EXPECT_NE(masked->hBitmap, first->hBitmap);
  // The red mask turns the first pixel fully transparent, which is why this bitmap cannot be
  // shared with the unmasked entries.
  EXPECT_EQ(DibPixel(*masked, 0, 0), 0u);
  manager_.RemoveAllImages();
  // The budget returns to its start, so each bitmap was given back exactly once, however many
  // entries shared it.
  EXPECT_EQ(platform_image::PixelBudget::InUse(), before);
}

// Each item of a resource zip draws its own image, as a bitmap and as frames, whether the zip is a
// file opened for each read, a file kept open or a block of memory.
TEST_F(PaintManagerResourcesTest, EachZipItemDrawsItsOwnImage) {
  ScopedTempFolder dir;
  CPaintManagerUI::SetResourcePath((dir.path().wstring() + L"/").c_str());
  const std::wstring fixture = FixturePath(L"translucent.png");
  const std::vector<BYTE> png = ReadFileBytes(std::string(fixture.begin(), fixture.end()));
  const std::string zip = dir.path().string() + "/skin.zip";
  ASSERT_TRUE(WriteZipFixture(
      zip, {ZipEntry("red.gif", GifBytes(4, 4, {0xFF0000}, {{0, 10}})),
            ZipEntry("blue.gif", GifBytes(4, 4, {0x0000FF}, {{0, 10}})),
            ZipEntry("images/translucent.png", std::string(png.begin(), png.end()))}));
  const std::vector<BYTE> memory = ReadFileBytes(zip);
  // Five controls 20 pixels wide; the PNG's pixel 3 is opaque magenta.
  const std::wstring markup =
      L"<Window><HorizontalLayout>"
      L"<Label width=\"20\" bkimage=\"red.gif\"/><Label width=\"20\" bkimage=\"blue.gif\"/>"
      L"<Label width=\"20\" bkimage=\"file='images\\translucent.png' source='3,0,4,1'\"/>"
      L"<GifAnim width=\"20\" bkimage=\"red.gif\"/><GifAnim width=\"20\" bkimage=\"blue.gif\"/>"
      L"</HorizontalLayout></Window>";
  // One colour for each control, in the order of the markup. The red and blue GIFs appear twice,
  // first as a plain background and then as an animation, as the two take different ways to the
  // zip's data.
  const DWORD expected[] = {0xFFFF0000, 0xFF0000FF, 0xFFFF00FF, 0xFFFF0000, 0xFF0000FF};
  const struct {
    const char* name;
    std::function<void()> open;
  } zips[] = {
      {"file", [] { CPaintManagerUI::SetResourceZip(L"skin.zip", false); }},
      {"file kept open", [] { CPaintManagerUI::SetResourceZip(L"skin.zip", true); }},
      {"memory",
       [&memory] {
         CPaintManagerUI::SetResourceZip(memory.data(), static_cast<unsigned>(memory.size()));
       }},
  };
  for (const auto& z : zips) {
    // Closes the zip of the pass before, so that it cannot answer for the one being tested.
    CPaintManagerUI::SetResourceZip(L"", false);
    z.open();
    // The window is new in each pass, so no image of its own can be left from the kind of zip
    // tested before.
    MarkupWindow window(markup);
    ASSERT_TRUE(window.Open(100, 20)) << z.name;
    window.Layout(100, 20);
    DibCanvas canvas(100, 20);
    // White is none of the expected colours, so a control that draws nothing fails the check.
    canvas.Fill(0xFFFFFFFF);
    window.root()->Paint(canvas.dc(), RECT{0, 0, 100, 20}, nullptr);
    for (int i = 0; i < 5; ++i) {
      // Samples the middle of each control: x 10, 30, 50, 70 and 90.
      EXPECT_EQ(canvas.Pixel(20 * i + 10, 10), expected[i]) << z.name << ", control " << i;
    }
  }
}

// An image whose pixels would pass the budget is refused before it is decoded, with one line in
// the log for the file whatever names reach it.
TEST_F(PaintManagerResourcesTest, ImageOverTheBudgetIsRefusedWithOneLogLine) {
  ScopedTempFolder dir;
  CPaintManagerUI::SetResourcePath((dir.path().wstring() + L"/").c_str());
  // A header of 16384 x 16384 (1 GiB of pixels) and a few bytes of data.
  WriteFileBytes(dir.path().string() + "/huge.png",
                 std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x40\0\0\0\x40\0\x08\x02\0\0\0"
                             "\0\0\0\0\0\0\0\x04IDAT\x78\x01\0\0\0\0\0\0",
                             49));
  LogCapture log;
  for (const wchar_t* name : {L"huge.png", L"HUGE.png", L"./huge.PNG"}) {
    EXPECT_EQ(manager_.GetOrAddImage(name), nullptr) << name;
  }
  // Three names and three failures, but a single line, since they all reach one file. The fatal
  // check also guards the index below.
  ASSERT_EQ(log.messages().size(), 1u);
  EXPECT_NE(log.messages()[0].find("huge.png is not loaded"), std::string::npos);
}

// A window imports a font file once whatever names reach it, and at most 64 files of at most
// 64 MiB together; each import past a bound leaves a line in the log.
TEST_F(PaintManagerResourcesTest, FontFilesAreImportedOncePerWindowWithinItsBounds) {
  ScopedTempFolder dir;
  CPaintManagerUI::SetResourcePath((dir.path().wstring() + L"/").c_str());
  const std::vector<BYTE> font = ReadFileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_FALSE(font.empty());
  // One file more than the bound allows. They all hold the same bytes, so the count goes by file
  // and not by content.
  for (int i = 0; i < 65; ++i) {
    WriteFileBytes(dir.path().string() + "/f" + std::to_string(i) + ".ttf",
                   std::string(font.begin(), font.end()));
  }
  // 65 MiB without data: refused by its size before anything is read.
  const std::string big = dir.path().string() + "/big.ttf";
  WriteFileBytes(big, "");
  // Extends the empty file to 68157440 bytes, just past the bound of 64 MiB, without writing any
  // data.
  ASSERT_EQ(truncate(big.c_str(), 65 << 20), 0);
  LogCapture log;
  manager_.AddFontFile(L"big.ttf");
  ASSERT_EQ(log.messages().size(), 1u);
  EXPECT_NE(log.messages()[0].find("big.ttf is not imported"), std::string::npos);
  // The first and last rounds use names like f0.TTF, the middle one names like ./F0.TTF. These 192
  // calls reach only 64 files; if each spelling counted, the bound would be passed in the second
  // round and leave lines in the log.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 64; ++i) {
      const std::wstring name = (round == 1 ? L"./F" : L"f") + std::to_wstring(i) + L".TTF";
      manager_.AddFontFile(name.c_str());
    }
  }
  // The single line is still the one for big.ttf, whose refusal did not use up one of the 64
  // places.
  EXPECT_EQ(log.messages().size(), 1u) << "each of 64 files imported once";
  manager_.AddFontFile(L"f64.ttf");
  // This file is already imported, so asking for it at the bound is no new import and leaves no
  // line; only f64.ttf adds one.
  manager_.AddFontFile(L"f0.ttf");
  ASSERT_EQ(log.messages().size(), 2u);
  EXPECT_NE(log.messages()[1].find("f64.ttf is not imported"), std::string::npos);
}

// Images recorded under one name wait unread, whatever their masks: the first lookup decodes the
// file once, with the last record's mask.
TEST_F(PaintManagerResourcesTest, ImagesRecordedUnderOneNameWaitUnreadTogether) {
  ScopedTempFolder dir;
  CPaintManagerUI::SetResourcePath((dir.path().wstring() + L"/").c_str());
  ASSERT_TRUE(WriteBandBitmap(dir.path().string() + "/bands.bmp", 2, 1, {0xFF0000, 0x0000FF}));
  const size_t before = platform_image::PixelBudget::InUse();
  // The masks run from 0xFF000010 to 0xFF000037, so none of them is the blue of the second band.
  for (DWORD i = 0; i < 40; ++i) manager_.AddImageOnFirstUse(L"bands.bmp", nullptr, 0xFF000010 + i);
  manager_.AddImageOnFirstUse(L"bands.bmp", nullptr, 0xFF0000FF);
  // Nothing has been decoded yet, however many records wait.
  EXPECT_EQ(platform_image::PixelBudget::InUse(), before);
  const ImageEntry* image = manager_.GetImage(L"bands.bmp");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->dwMask, 0xFF0000FFu);
  const auto* pixels = reinterpret_cast<const DWORD*>(image->pDibBits);
  EXPECT_EQ(pixels[0], 0xFFFF0000u);
  // Only the last record's mask matches blue. Had an earlier record won, this pixel would still be
  // opaque blue.
  EXPECT_EQ(pixels[1], 0u) << "the blue band is the mask";
}

// The faces the process's fonts of its own hold.
int ApplicationFaces() {
  FcFontSet* fonts = FcConfigGetFonts(platform_fonts::FontConfig(), FcSetApplication);
  return fonts ? fonts->nfont : 0;
}

// A font file brings at most 64 faces and a window's font files 256 together: the faces past
// them are cut from a collection before the font library enumerates it, so that they are never
// available, with a line for each file cut; a variable font of more named instances is not
// imported, and once the faces are spent one line tells of every file refused after.
TEST_F(PaintManagerResourcesTest, FontFacesAreBoundedPerFileAndWindow) {
  ScopedTempFolder dir;
  CPaintManagerUI::SetResourcePath((dir.path().wstring() + L"/").c_str());
  const std::vector<BYTE> read = ReadFileBytes(platform_fonts::kInstalledFontPath);
  const std::string font(read.begin(), read.end());
  ASSERT_FALSE(font.empty());
  // Bytes of this run's own: the process holds the faces of bytes it added before only once.
  static int run = 0;
  // Appended to each file, it makes the bytes differ when the test is repeated within one process.
  // Without it a repeat would add no new faces, and the differences counted below would be 0.
  const std::string tail = "run " + std::to_string(++run);
  const auto collection = [&font](int faces) {
    return platform_fonts::FontCollection(font, faces);
  };
  // The faces are those each import adds, not a running total; a null line means that the import
  // must leave nothing in the log.
  struct Import {
    const wchar_t* name;
    std::string bytes;
    int faces;  // added to the process's fonts
    const char* line;
  };
  // The order matters, as the window's total grows from row to row: 0, 64, 128, 192, then 193
  // after the single font. That leaves 256 - 193 = 63 faces for e.ttc and none for f.ttc, whose
  // line also speaks for g.ttf.
  const Import imports[] = {
      {L"v.ttf", platform_fonts::VariableFont(font, 100), 0, "v.ttf is not imported"},
      {L"a.ttc", collection(1000), 64, "a.ttc brings only its first 64 faces"},
      {L"b.ttc", collection(65), 64, "b.ttc brings only its first 64 faces"},
      {L"c.ttc", collection(64), 64, nullptr},
      {L"d.ttf", font, 1, nullptr},
      {L"e.ttc", collection(1000), 63, "e.ttc brings only its first 63 faces"},
      {L"f.ttc", collection(2), 0, "f.ttc and those after it are not imported"},
      {L"g.ttf", font, 0, nullptr},
  };
  for (const Import& i : imports) {
    WriteFileBytes(dir.path().string() + "/" + cr_base::WideToUTF8(i.name), i.bytes + tail);
  }
  for (const Import& i : imports) {
    // A new capture for each file, so that its count covers this import alone.
    LogCapture log;
    // The process keeps the faces of earlier imports, so only the difference tells what this file
    // brought.
    const int before = ApplicationFaces();
    manager_.AddFontFile(i.name);
    EXPECT_EQ(ApplicationFaces() - before, i.faces) << i.name;
    ASSERT_EQ(log.messages().size(), i.line ? 1u : 0u) << i.name;
    if (i.line) {
      EXPECT_NE(log.messages()[0].find(i.line), std::string::npos) << log.messages()[0];
    }
  }
}

TEST_F(PaintManagerResourcesTest, ImagesAddedForFirstUseLoadInTheOrderTheyWereAdded) {
  CPaintManagerUI::SetResourcePath(FixturePath(L"").c_str());
  const wchar_t* path = L"translucent.png";
  manager_.AddImageOnFirstUse(path, nullptr, 0xFF010203);
  // This lookup is what loads the image, with the mask given when it was recorded; the call below
  // then finds the same entry.
  const ImageEntry* first = manager_.GetImage(path);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->dwMask, 0xFF010203u);
  EXPECT_EQ(manager_.GetOrAddImage(path), first);

  // A later add replaces an earlier one, whichever of the two waits.
  manager_.AddImageOnFirstUse(path, nullptr, 0xFF040506);
  EXPECT_EQ(manager_.AddImage(path)->dwMask, 0u);
  // The record that was waiting has been dropped and not merely passed over, or this lookup would
  // bring back its mask.
  EXPECT_EQ(manager_.GetImage(path)->dwMask, 0u);
  // The other way round: the image is already loaded, and the later record still takes its place
  // at the next lookup.
  manager_.AddImageOnFirstUse(path, nullptr, 0xFF040506);
  EXPECT_EQ(manager_.GetImage(path)->dwMask, 0xFF040506u);

  // One that cannot be read leaves what was there.
  const ImageEntry* kept = manager_.GetImage(path);
  manager_.AddImageOnFirstUse(path, L"PNG");
  // The failed record must not free or replace the loaded image, so the very same entry comes
  // back.
  EXPECT_EQ(manager_.GetImage(path), kept);
  manager_.AddImageOnFirstUse(L"missing.png");
  EXPECT_EQ(manager_.GetOrAddImage(L"missing.png"), nullptr);
  // Null and empty names have to be taken without harm, as there is nothing to record for them.
  manager_.AddImageOnFirstUse(nullptr);
  manager_.AddImageOnFirstUse(L"");

  CPaintManagerUI other;
  other.AddImageOnFirstUse(L"magenta.jpg", nullptr, 0, false, true);
  // The record was made as shared through the other manager, and a lookup from this one is enough
  // to load it for both.
  const ImageEntry* shared = manager_.GetImage(L"magenta.jpg");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(other.GetImage(L"magenta.jpg"), shared);

  manager_.AddImageOnFirstUse(L"magenta.jpg");
  // Removes images that still wait as well as loaded ones: the window's own record of magenta.jpg
  // is gone, so the shared image shows through again.
  manager_.RemoveAllImages();
  EXPECT_EQ(manager_.GetImage(L"magenta.jpg"), shared);
  EXPECT_EQ(manager_.GetImage(path), nullptr);
}

TEST_F(PaintManagerResourcesTest, StylesKeepTheFirstTextAndAttributesTheLast) {
  manager_.AddStyle(L"s", L"first");
  manager_.AddStyle(L"s", L"second");
  // A second style under the same name is ignored, while a second attribute list for the same
  // class, below, replaces the first.
  EXPECT_STREQ(manager_.GetStyle(L"s"), L"first");
  manager_.AddDefaultAttributeList(L"Button", L"a='1'");
  manager_.AddDefaultAttributeList(L"Button", L"a='2'");
  EXPECT_STREQ(manager_.GetDefaultAttributeList(L"Button"), L"a='2'");
  // Class names are matched with their letter case, and an unknown one gives null.
  EXPECT_EQ(manager_.GetDefaultAttributeList(L"button"), nullptr);

  CPaintManagerUI other;
  other.AddStyle(L"shared_style", L"x", true);
  other.AddDefaultAttributeList(L"Label", L"b='1'", true);
  EXPECT_STREQ(manager_.GetStyle(L"shared_style"), L"x");
  EXPECT_STREQ(manager_.GetDefaultAttributeList(L"Label"), L"b='1'");
  // A list of the window's own hides the shared one in this window only; the other window still
  // gets the shared text.
  manager_.AddDefaultAttributeList(L"Label", L"b='own'");
  EXPECT_STREQ(manager_.GetDefaultAttributeList(L"Label"), L"b='own'");
  EXPECT_STREQ(other.GetDefaultAttributeList(L"Label"), L"b='1'");
  // Removes the window's own styles and leaves the shared ones.
  manager_.RemoveAllStyle();
  EXPECT_STREQ(manager_.GetStyle(L"shared_style"), L"x");
  EXPECT_EQ(manager_.GetStyle(L"s"), nullptr);
}

TEST_F(PaintManagerResourcesTest, ImageDrawSpecsAreCachedPerTextPair) {
  EXPECT_EQ(manager_.GetImageDrawSpec(L"", L""), nullptr);
  EXPECT_EQ(manager_.GetImageDrawSpec(nullptr, nullptr), nullptr);
  const ImageDrawSpec* spec = manager_.GetImageDrawSpec(L"a.png", L"dest='1,2,3,4'");
  ASSERT_NE(spec, nullptr);
  EXPECT_EQ(spec->rcDest.left, 1);
  // The same pair of texts gives the same object, so the text is parsed once and not at every
  // paint.
  EXPECT_EQ(manager_.GetImageDrawSpec(L"a.png", L"dest='1,2,3,4'"), spec);
  // Both texts make up the key; the image text alone would find a spec with the wrong destination.
  EXPECT_NE(manager_.GetImageDrawSpec(L"a.png", L""), spec);
}

TEST_F(PaintManagerResourcesTest, SharedColourSettersUpdateWindowsStillOnTheSharedValue) {
  EXPECT_EQ(manager_.GetDefaultDisabledColor(), 0xFFA7A6AAu);
  EXPECT_EQ(manager_.GetDefaultFontColor(), 0xFF000000u);
  EXPECT_EQ(manager_.GetDefaultLinkFontColor(), 0xFF0000FFu);
  EXPECT_EQ(manager_.GetDefaultLinkHoverFontColor(), 0xFFD3215Fu);
  EXPECT_EQ(manager_.GetDefaultSelectedBkColor(), 0xFFBAE4FFu);

  CPaintManagerUI custom;
  // Setting a colour without the shared argument takes this window off the shared value, so the
  // change below passes it by.
  custom.SetDefaultFontColor(0xFF111111);
  // manager_ has set no font colour of its own, so it follows the new shared value, as does any
  // manager made later.
  manager_.SetDefaultFontColor(0xFF222222, true);
  EXPECT_EQ(manager_.GetDefaultFontColor(), 0xFF222222u);
  EXPECT_EQ(custom.GetDefaultFontColor(), 0xFF111111u);
  CPaintManagerUI later;
  EXPECT_EQ(later.GetDefaultFontColor(), 0xFF222222u);
  // The fixture does not reset colours, so the shared value is put back here for the tests that
  // follow.
  manager_.SetDefaultFontColor(0xFF000000, true);
  EXPECT_EQ(custom.GetDefaultFontColor(), 0xFF111111u);
}

TEST(PaintManagerSettingsTest, ResourcePathAlwaysEndsInASeparator) {
  struct Case {
    const wchar_t* path;
    const wchar_t* expected;
  };
  // A missing separator is added as a backslash, while a slash already there is kept. The empty
  // path stays empty, as a lone separator would point to the root of the drive.
  const Case cases[] = {{L"skin", L"skin\\"}, {L"skin/", L"skin/"}, {L"", L""}};
  for (const Case& c : cases) {
    CPaintManagerUI::SetResourcePath(c.path);
    EXPECT_EQ(CPaintManagerUI::GetResourcePath(), c.expected);
  }
  // This test has no fixture to restore the static path, so it does so itself.
  CPaintManagerUI::SetResourcePath(L"");
}

TEST(PaintManagerSettingsTest, HslStartsOffAndUnchanged) {
  // The values start at 0, so that the checks show they were filled in even though HSL is off and
  // the call returns false.
  short h = 0;
  short s = 0;
  short l = 0;
  EXPECT_FALSE(CPaintManagerUI::GetHSL(&h, &s, &l));
  EXPECT_EQ(h, 180);
  EXPECT_EQ(s, 100);
  EXPECT_EQ(l, 100);
}

}  // namespace
}  // namespace uifw
