// Tests of plain text drawing: the GDI or GDI+ path, measuring, character references, sizes.
#include <gtest/gtest.h>

#include <string>

#include "uiframework/core/paint_manager.h"
#include "uiframework/core/resource_catalog.h"
#include "uiframework/render/draw_engine.h"
#include "uiframework/tests/dib_canvas.h"

namespace uifw {
namespace {

// Draws and measures text through CDrawEngine and works out from pixels or sizes which path ran
// and how the text was laid out. The fixture registers one large font and starts from a fully
// transparent canvas, so ink shows up in the alpha channel. The manager's layered and GDI+ flags
// choose the path, and the resource catalogue's language chooses the reading direction. The flags
// belong to the fixture and are new for each test, but the catalogue is a singleton, so a test
// that sets its language has to put it back.
constexpr int kBigFont = 1;

class DrawTextTest : public testing::Test {
 protected:
  DrawTextTest() : canvas_(120, 60) {
    manager_.AddFont(kBigFont, L"Tahoma", 40, true, false, false);
    canvas_.Fill(0);
  }

  // The highest alpha of any pixel: GDI text is opaque, GDI+ text stops at 254.
  int MaxAlpha() const {
    int max = 0;
    for (int y = 0; y < canvas_.height(); ++y) {
      for (int x = 0; x < canvas_.width(); ++x) {
        max = std::max(max, static_cast<int>(canvas_.Pixel(x, y) >> 24));
      }
    }
    return max;
  }

  SIZE Measure(LPCTSTR text, UINT style) {
    RECT rc = {0, 0, 1000, 100};
    // DT_CALCRECT makes the call write the text's extent into rc instead of drawing. The 1000
    // pixels are the wrapping width for DT_WORDBREAK, and the height of 100 limits what GDI+
    // measures.
    CDrawEngine::DrawText(canvas_.dc(), &manager_, rc, text, 0xFF000000, kBigFont,
                          style | DT_CALCRECT);
    return {rc.right - rc.left, rc.bottom - rc.top};
  }

  DibCanvas canvas_;
  CPaintManagerUI manager_;
};

TEST_F(DrawTextTest, PathFollowsLayeringAndGdiplusText) {
  struct Case {
    bool layered;
    bool gdiplus_text;
    DWORD color;
    int max_alpha;
  };
  // Either the GDI+ flag or a layered window is enough to leave the GDI path. The last row shows
  // that colour 0 does not make the text vanish on a layered window.
  const Case cases[] = {
      {false, false, 0xFF000000, 255},
      {false, true, 0xFF000000, 254},
      {true, false, 0xFF000000, 254},
      {true, false, 0x00000000, 254},
  };
  for (const Case& c : cases) {
    // Without clearing, the 255 left by the first case would hide the 254 of the later ones.
    canvas_.Fill(0);
    manager_.SetLayeredFlag(c.layered);
    manager_.SetUseGdiplusText(c.gdiplus_text);
    RECT rc = {0, 0, 120, 60};
    CDrawEngine::DrawText(canvas_.dc(), &manager_, rc, L"WM", c.color, kBigFont, DT_SINGLELINE);
    EXPECT_EQ(MaxAlpha(), c.max_alpha) << c.layered << c.gdiplus_text;
  }
}

TEST_F(DrawTextTest, TextIsDrawnInItsColourOnTheBackground) {
  RECT rc = {0, 0, 120, 60};
  CDrawEngine::DrawTextOnColor(canvas_.dc(), &manager_, rc, L"WM", 0xFFFF0000, kBigFont,
                               DT_SINGLELINE | DT_CENTER | DT_VCENTER, 0xFF0000FF);
  EXPECT_EQ(canvas_.Pixel(0, 0), 0xFF0000FFu);
  bool red = false;
  // Antialiased edges mix the two colours, so the test looks for a single pixel of solid red on
  // the middle row.
  for (int x = 0; x < 120 && !red; ++x) {
    red = canvas_.Pixel(x, 30) == 0xFFFF0000u;
  }
  EXPECT_TRUE(red);

  canvas_.Fill(0);
  CDrawEngine::DrawTextOnColor(canvas_.dc(), &manager_, rc, nullptr, 0xFFFF0000, kBigFont, 0,
                               0xFF0000FF);
  // With null text not even the background is painted.
  EXPECT_EQ(canvas_.Pixel(0, 0), 0u);
}

TEST_F(DrawTextTest, MeasuringMatchesTheTextSize) {
  SIZE measured = Measure(L"Hello", DT_SINGLELINE);
  SIZE size = CDrawEngine::GetTextSize(canvas_.dc(), &manager_, L"Hello", kBigFont, 0);
  EXPECT_EQ(measured.cx, size.cx);
  EXPECT_GT(size.cy, 30);
  SIZE none = CDrawEngine::GetTextSize(canvas_.dc(), &manager_, nullptr, kBigFont, 0);
  EXPECT_EQ(none.cx, 0);
  EXPECT_EQ(none.cy, 0);

  manager_.SetUseGdiplusText(true);
  SIZE gdiplus = Measure(L"Hello", DT_SINGLELINE);
  // GDI+ spaces characters in its own way, so its width only has to come close to the GDI width.
  EXPECT_NEAR(gdiplus.cx, size.cx + 1, 4);
}

TEST_F(DrawTextTest, CharacterReferenceDrawsOneCharacter) {
  SIZE a = Measure(L"A", DT_SINGLELINE);
  struct Case {
    const wchar_t* text;
  };
  // A hexadecimal reference stands for the whole string: whatever comes before &#x or after the
  // digits is dropped, and the semicolon may be missing. Each text must therefore be as wide as a
  // single A, which is code 0x41.
  const Case cases[] = {{L"abc&#x41"}, {L"&#x41;"}, {L"&#x41 ;tail"}, {L"xyz&#x0041;abc"}};
  for (const Case& c : cases) {
    SIZE measured = Measure(c.text, DT_SINGLELINE);
    EXPECT_EQ(measured.cx, a.cx) << c.text;
  }
}

TEST_F(DrawTextTest, ArabicLanguageReadsRightToLeftOnTheGdiPath) {
  // "W." read right to left shows the full stop left of the W.
  auto leftmost_ink_is_low = [this] {
    // leftmost_top becomes the first inked row of the first inked column, highest_top the topmost
    // ink of the whole text. Rows grow downwards, so a larger number is lower.
    int leftmost_top = -1;
    int highest_top = canvas_.height();
    for (int x = 0; x < canvas_.width(); ++x) {
      for (int y = 0; y < canvas_.height(); ++y) {
        if ((canvas_.Pixel(x, y) >> 24) <= 128) continue;
        if (leftmost_top < 0) leftmost_top = y;
        highest_top = std::min(highest_top, y);
        break;
      }
    }
    // A full stop sits near the baseline, far below the top of the W. If it comes first, the two
    // values differ by more than 10 rows; if the W comes first, they are close together.
    return leftmost_top > highest_top + 10;
  };
  struct Case {
    const wchar_t* language;
    bool full_stop_first;
  };
  // The language name is matched with its case, so a capital A keeps the left to right order.
  const Case cases[] = {{L"arabic", true}, {L"Arabic", false}, {L"", false}};
  for (const Case& c : cases) {
    CResourceCatalog::GetInstance()->SetLanguage(c.language);
    canvas_.Fill(0);
    RECT rc = {0, 0, 120, 60};
    CDrawEngine::DrawText(canvas_.dc(), &manager_, rc, L"W.", 0xFF000000, kBigFont, DT_SINGLELINE);
    EXPECT_EQ(leftmost_ink_is_low(), c.full_stop_first) << c.language;
  }
  // Later tests in the same process would otherwise inherit the language.
  CResourceCatalog::GetInstance()->SetLanguage(L"");
}

// Sizes measured from text stop growing once they pass the largest window (16384 pixels), on
// either path; a long text that stays within it is measured whole.
TEST_F(DrawTextTest, MeasuredSizesStopPastTheLargestWindow) {
  std::wstring words;
  for (int i = 0; i < 40000; ++i) words += L"word ";
  // Zero-width spaces take no room. A limit counted in characters would cut off the visible end of
  // this text, so the limit has to count pixels.
  std::wstring invisible(20000, L'\u200B');
  invisible += L"end";
  for (bool gdiplus : {false, true}) {
    manager_.SetUseGdiplusText(gdiplus);
    // About 4,000,000 pixels wide on one line, and 200,000 pixels tall when wrapped at 1000.
    const SIZE line = Measure(words.c_str(), DT_SINGLELINE);
    EXPECT_GT(line.cx, 16384) << gdiplus;
    // The prefix of 16384 characters is already wider than the limit, so the full text may not
    // measure wider than it.
    EXPECT_LE(line.cx, Measure(words.substr(0, 16384).c_str(), DT_SINGLELINE).cx) << gdiplus;
    // GDI+ measures only the lines inside the rectangle's height.
    const SIZE wrapped = Measure(words.c_str(), DT_WORDBREAK);
    EXPECT_GT(wrapped.cy, gdiplus ? 100 : 16384) << gdiplus;
    // The height may pass the limit by a margin, but 4 * 16384 = 65536 is still far below the
    // 200,000 pixels of the whole text.
    EXPECT_LT(wrapped.cy, 4 * 16384) << gdiplus;
    EXPECT_LE(wrapped.cx, 1001) << gdiplus;
    EXPECT_EQ(Measure(invisible.c_str(), DT_SINGLELINE).cx, Measure(L"end", DT_SINGLELINE).cx)
        << gdiplus;
  }
}

TEST_F(DrawTextTest, NothingWithoutTextOrManager) {
  RECT rc = {0, 0, 120, 60};
  CDrawEngine::DrawText(canvas_.dc(), nullptr, rc, L"WM", 0xFF000000, kBigFont, 0);
  CDrawEngine::DrawText(canvas_.dc(), &manager_, rc, nullptr, 0xFF000000, kBigFont, 0);
  // Both calls must return before drawing, which leaves the canvas as the constructor cleared it.
  EXPECT_EQ(MaxAlpha(), 0);
}

}  // namespace
}  // namespace uifw
