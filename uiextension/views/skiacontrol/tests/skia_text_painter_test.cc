// Tests of the text slot of the Skia-painted controls: GDI-forced framework text, GDI+ text with
// state colours, opacity and outlines, and the base painters of the other instances.
#include "uiextension/views/skiacontrol/skia_text_painter.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "uiextension/views/skiacontrol/dib_bitmap.h"
#include "uiextension/views/skiacontrol/tests/ink_probe.h"
#include "uiextension/views/skiacontrol/tests/pixel_probe.h"
#include "uiextension/views/skiacontrol/tests/skia_control_test_util.h"
#include "uiframework/control/check_box.h"
#include "uiframework/control/progress.h"
#include "uiframework/control/text.h"

namespace uiext {
namespace {

// The DIB, the control tree and the pixel probes all use this one size, so a control built as the
// root covers the whole target and the row arithmetic of the probes matches the bitmap.
constexpr int kWidth = 300;
constexpr int kHeight = 120;
constexpr DWORD kBlue = 0xFF0000FF;
constexpr DWORD kRed = 0xFFFF0000;

// Painters draw into a DIB selected into a memory DC.
class SkiaTextPainterTest : public testing::Test {
 protected:
  // dib_ is declared before dc_ and is therefore ready when its bitmap is selected here. The DC's
  // own bitmap is kept for the destructor.
  SkiaTextPainterTest() : dib_(kWidth, kHeight), dc_(CreateCompatibleDC(nullptr)) {
    old_bitmap_ = SelectObject(dc_, dib_.GetHBitmap());
  }
  ~SkiaTextPainterTest() override {
    // The DIB leaves the DC before either is destroyed; dib_ itself goes only after this body has
    // run.
    SelectObject(dc_, old_bitmap_);
    DeleteDC(dc_);
  }

  // Builds the control from markup, after a 48-pixel bold font 1, over the whole target.
  template <class T>
  T* Build(const std::wstring& control) {
    const std::wstring markup =
        L"<Font id=\"1\" name=\"Tahoma\" size=\"48\" bold=\"true\"/>" + control;
    // The cast gives null when the markup's control is not of the requested type, which is why
    // most tests assert the result before painting.
    return dynamic_cast<T*>(tree_.Build(markup.c_str(), kWidth, kHeight));
  }
  static SkiaControlFields& FieldsOf(uifw::CControlUI* control) {
    return *dynamic_cast<SkiaControlFields*>(control);
  }
  // The text slot of the control, counting the runs of its base painter.
  template <class T>
  void PaintText(T* control) {
    // The slot receives the base painter as a callback and decides whether to run it. A count of 0
    // therefore means that the slot drew the text itself or drew none, and a higher count that it
    // fell back. The layered flag is sampled inside the callback because a change made only for
    // the base painter's run could not be seen afterwards.
    PaintSkiaText<T>(*control, FieldsOf(control), dc_, [this, control] {
      ++base_runs_;
      layered_during_base_ = control->GetManager()->IsLayered();
      // The qualified call bypasses virtual dispatch, so the framework class's own painter runs
      // and not an override in the class built from the markup.
      control->T::PaintText(dc_);
    });
  }

  // Sets each four-byte pixel to transparent black, so that ink from an earlier case is not
  // measured again. The braces make the product a size_t from the first factor on.
  void Clear() { memset(dib_.GetBits(), 0, size_t{kWidth} * kHeight * 4); }
  DWORD At(int x, int y) const { return PixelAt(dib_.GetBits(), kWidth, x, y); }
  InkProbe Ink() const { return InkProbe(dib_.GetBits(), kWidth, kHeight); }

  SkiaTree tree_;
  DibBitmap dib_;
  HDC dc_;
  HGDIOBJ old_bitmap_;
  int base_runs_ = 0;
  bool layered_during_base_ = false;
};

TEST_F(SkiaTextPainterTest, GdiplusLabelTextTakesItsColourFadedByOpacity) {
  struct Case {
    const wchar_t* opacity;
    int alpha;
  };
  // Full alpha times opacity: 255 * 0.5 is 127.5, about 128, and 255 * 0.25 is 63.75, about 64.
  // Pixels are premultiplied, so the blue channel of an opaque blue text falls together with alpha
  // and is compared with the same number.
  const Case cases[] = {{L"1", 255}, {L"0.5", 128}, {L"0.25", 64}};
  for (const Case& c : cases) {
    Clear();
    auto* label = Build<uifw::CLabelUI>(
        std::wstring(L"<LabelEx text=\"HI\" font=\"1\" textcolor=\"#FF0000FF\" "
                     L"gdiplustext=\"true\" opacity=\"") +
        c.opacity + L"\"/>");
    ASSERT_NE(label, nullptr);
    PaintText(label);
    // With no base run, the ink measured below can only come from the GDI+ path.
    EXPECT_EQ(base_runs_, 0);
    const DWORD solid = Ink().Strongest();
    EXPECT_NEAR(Alpha(solid), c.alpha, 1) << c.opacity;
    EXPECT_EQ(Red(solid), 0) << c.opacity;
    EXPECT_NEAR(Blue(solid), c.alpha, 1) << c.opacity;
  }
}

TEST_F(SkiaTextPainterTest, GdiplusLabelTakesTheWindowDefaultColoursForGood) {
  auto* label = Build<uifw::CLabelUI>(L"<LabelEx text=\"HI\" font=\"1\" gdiplustext=\"true\"/>");
  ASSERT_NE(label, nullptr);
  // The default is changed after the label is built and its markup names no text colour, so the
  // paint has to use the manager's current value. The getters are checked after the paint because
  // the label is expected to report the defaults from then on.
  tree_.manager()->SetDefaultFontColor(0xFF00FF00);
  PaintText(label);
  EXPECT_EQ(label->GetTextColor(), 0xFF00FF00u);
  EXPECT_EQ(Green(Ink().Strongest()), 255);
  EXPECT_EQ(label->GetDisabledTextColor(), tree_.manager()->GetDefaultDisabledColor());
}

TEST_F(SkiaTextPainterTest, TextBorderOutlinesTheGlyphsByTheScaledSize) {
  struct Case {
    int dpi;
    const wchar_t* border;  // the textbordersize attribute, empty for none
    int widening;           // of the ink box, the pen's width
  };
  // Without the attribute the pen is 3 pixels wide at 96 DPI. At 192 DPI the scale is 2, which
  // makes it 6. The size of 8 is tested unscaled.
  const Case cases[] = {
      {96, L"", 3},
      {96, L" textbordersize=\"8\"", 8},
      {192, L"", 6},
  };
  for (const Case& c : cases) {
    // One plain stem ("I" has serifs in Tahoma), so its left edge is the ink box's.
    const std::wstring label_markup =
        L"<LabelEx text=\"l\" font=\"1\" align=\"center\" textcolor=\"#FF0000FF\" "
        L"gdiplustext=\"true\"";
    // Fonts are made for the scale in effect when the markup is built.
    tree_.manager()->GetDpiScaler()->SetDPI(c.dpi);
    auto* plain = Build<uifw::CLabelUI>(label_markup + L"/>");
    ASSERT_NE(plain, nullptr);
    Clear();
    PaintText(plain);
    // The plain label's box is the baseline. It has to be taken before the next Clear, since both
    // labels are painted into the same DIB.
    const InkBox fill = Ink().Box();
    ASSERT_FALSE(fill.empty());

    auto* outlined =
        Build<uifw::CLabelUI>(label_markup + L" textbordercolor=\"#FFFF0000\"" + c.border + L"/>");
    ASSERT_NE(outlined, nullptr);
    Clear();
    PaintText(outlined);
    const InkBox ink = Ink().Box();
    // The pen is centred on the glyph's contour, so half its width falls outside on the left and
    // half on the right: a pen of 8 adds 4 + 4 pixels to the box. The tolerance of 2 absorbs
    // antialiased edges.
    EXPECT_NEAR(ink.width() - fill.width(), c.widening, 2) << c.dpi << " " << c.widening;
    // The outline shows outside the glyph, the fill inside it.
    const int y = static_cast<int>(fill.center_y());
    // The reddest pixel left of the glyph on its middle row; its stem edge may fall between
    // pixels.
    DWORD edge = 0;
    // Searches only the columns that the outline added. If there are none, edge stays 0 and the
    // check for red fails.
    for (int x = ink.left; x < fill.left; ++x) {
      if (Red(At(x, y)) > Red(edge)) edge = At(x, y);
    }
    EXPECT_GT(Red(edge), 200) << c.widening;
    EXPECT_LT(Blue(edge), 60) << c.widening;
    // Exact equality requires a pixel free of any outline colour, so the inner half of the pen
    // must not show at the middle of the stem.
    const DWORD inside = At(static_cast<int>(fill.center_x()), y);
    EXPECT_EQ(inside, kBlue) << c.widening;
  }
}

TEST_F(SkiaTextPainterTest, GdiplusStyleAlignsWrapsAndMeasuresNothing) {
  uifw::CPaintManagerUI& pm = *tree_.manager();
  // A small regular font lets the long sentence wrap into a few lines within the box, which is 260
  // wide and 100 high.
  pm.AddFont(2, L"Tahoma", 20, false, false, false);
  const RECT rect = {20, 10, 280, 110};
  struct Case {
    UINT style;
    int min_bands;  // lines of ink
    int max_bands;
    bool centred;  // vertically
  };
  const Case cases[] = {
      {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 1, 1, true},
      {DT_SINGLELINE, 1, 1, false},
      // Without DT_SINGLELINE the text wraps inside the box.
      {DT_CENTER | DT_VCENTER, 2, 4, true},
      {DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_CALCRECT, 0, 0, false},
  };
  for (const Case& c : cases) {
    Clear();
    DrawTextWithGdiplus(dc_, &pm, rect.left, rect.top, rect.right, rect.bottom,
                        L"wrapping words wrap in a narrow box of text", 0xFF000000, 2, c.style,
                        3.0f, 0);
    EXPECT_GE(Ink().Bands(), c.min_bands) << c.style;
    EXPECT_LE(Ink().Bands(), c.max_bands) << c.style;
    // Without ink there is no box to compare.
    if (c.max_bands == 0) continue;
    const InkBox ink = Ink().Box();
    EXPECT_GE(ink.left, rect.left) << c.style;
    // Only wrapped text is held to the right edge; the single-line cases are not checked there.
    if (c.min_bands > 1) {
      EXPECT_LE(ink.right, rect.right) << c.style;
    }
    // The box's vertical middle is (10 + 110) / 2 = 60, and centred ink may miss it by 4. Other
    // text must start within 8 pixels of the top, above y 18.
    if (c.centred) {
      EXPECT_NEAR(ink.center_y(), (rect.top + rect.bottom) / 2.0f, 4) << c.style;
    } else {
      EXPECT_LT(ink.top, rect.top + 8) << c.style;
    }
  }
  // Centred single lines sit in the middle of the box.
  Clear();
  // A word this short fits on one line, so its ink can be compared with the box's horizontal
  // middle, (20 + 280) / 2 = 150.
  DrawTextWithGdiplus(dc_, &pm, rect.left, rect.top, rect.right, rect.bottom, L"mid", 0xFF000000, 2,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE, 3.0f, 0);
  EXPECT_NEAR(Ink().Box().center_x(), (rect.left + rect.right) / 2.0f, 3);
}

TEST_F(SkiaTextPainterTest, UseGdiTextRunsTheBasePainterWithTheWindowNotLayered) {
  struct Case {
    const wchar_t* flags;
  };
  // The second row sets both flags: forced GDI text takes precedence over GDI+ text.
  const Case cases[] = {{L"usegditext=\"true\""}, {L"usegditext=\"true\" gdiplustext=\"true\""}};
  for (const Case& c : cases) {
    Clear();
    // The fixture's counter runs on across cases, so it is reset to let each case expect exactly
    // one run.
    base_runs_ = 0;
    auto* label = Build<uifw::CLabelUI>(
        std::wstring(L"<LabelEx text=\"HI\" font=\"1\" textcolor=\"#FF0000FF\" ") + c.flags +
        L"/>");
    ASSERT_NE(label, nullptr);
    // The flag must be on beforehand, or the checks could not tell a paint that switches it off
    // and restores it from one that never touches it.
    tree_.manager()->SetLayeredFlag(true);
    PaintText(label);
    EXPECT_EQ(base_runs_, 1) << c.flags;
    EXPECT_FALSE(layered_during_base_) << c.flags;
    EXPECT_TRUE(tree_.manager()->IsLayered()) << c.flags;
    // The framework's GDI text is there, in the label's colour.
    EXPECT_FALSE(Ink().Box().empty()) << c.flags;
    // The comparison includes the alpha byte, so the GDI text must end up opaque and not merely
    // blue.
    EXPECT_EQ(Ink().Strongest(), kBlue) << c.flags;
  }
}

TEST_F(SkiaTextPainterTest, SelectedOptionDrawsTheSelectedColourForThisPaintOnly) {
  struct Case {
    const wchar_t* text;
    const wchar_t* textcolor;
    DWORD kept;  // the text colour after the paint
    bool inked;
  };
  // The selected colour is red in every row, while kept is the colour from the markup. The second
  // row shows that a text colour of 0 still lets the selected colour draw and stays 0 afterwards;
  // the third, that empty text leaves no ink.
  const Case cases[] = {
      {L"HI", L"#FF0000FF", kBlue, true},
      {L"HI", L"#00000000", 0, true},
      {L"", L"#FF0000FF", kBlue, false},
  };
  for (const Case& c : cases) {
    Clear();
    auto* option = Build<uifw::COptionUI>(
        std::wstring(L"<OptionEx font=\"1\" selected=\"true\" selectedtextcolor=\"#FFFF0000\" "
                     L"gdiplustext=\"true\" text=\"") +
        c.text + L"\" textcolor=\"" + c.textcolor + L"\"/>");
    ASSERT_NE(option, nullptr);
    // The case means nothing unless the markup really selected the option, so this is checked
    // before the paint.
    ASSERT_TRUE(option->GetButtonState() & uifw::ButtonStateSelected);
    PaintText(option);
    EXPECT_EQ(option->GetTextColor(), c.kept) << c.textcolor;
    EXPECT_EQ(base_runs_, 0);
    if (c.inked) {
      EXPECT_EQ(Ink().Strongest(), kRed) << c.textcolor;
    } else {
      EXPECT_TRUE(Ink().Box(0).empty());
    }
  }
}

TEST_F(SkiaTextPainterTest, UnselectedOptionDrawsTheButtonStateColourAndFont) {
  struct Case {
    UINT state;
    bool enabled;
    DWORD color;
  };
  const DWORD kGreen = 0xFF00FF00;
  // The fourth row combines pushed with disabled: the pushed colour wins. The disabled colour
  // appears only in the last row, where no other state is set.
  const Case cases[] = {
      {0, true, kBlue},
      {uifw::ButtonStateHot, true, kGreen},
      {uifw::ButtonStatePushed, true, kRed},
      {uifw::ButtonStatePushed, false, kRed},
      {0, false, 0xFF808080},
  };
  for (const Case& c : cases) {
    Clear();
    auto* option = Build<uifw::COptionUI>(
        L"<OptionEx text=\"HI\" font=\"1\" gdiplustext=\"true\" textcolor=\"#FF0000FF\" "
        L"disabledtextcolor=\"#FF808080\" pushedtextcolor=\"#FFFF0000\" "
        L"hottextcolor=\"#FF00FF00\"/>");
    ASSERT_NE(option, nullptr);
    option->SetEnabled(c.enabled);
    option->SetButtonState(c.state);
    PaintText(option);
    EXPECT_EQ(Ink().Strongest(), c.color) << c.state << " " << c.enabled;
    // No state in the table contains the disabled bit, yet after the paint it must be present
    // exactly when the option is disabled.
    EXPECT_EQ((option->GetButtonState() & uifw::ButtonStateDisabled) != 0, !c.enabled);
  }
}

TEST_F(SkiaTextPainterTest, OtherInstancesPaintThroughTheirBaseWithGdiplusText) {
  // The counts below are cumulative, so each paint must add exactly one run. The first three
  // controls ask for GDI+ text and still reach their base painter; the last is a label that does
  // not ask for it, which also falls back.
  const std::wstring flags = L" text=\"HI\" font=\"1\" gdiplustext=\"true\"/>";
  PaintText(Build<uifw::CCheckBoxUI>(L"<CheckBoxEx" + flags));
  EXPECT_EQ(base_runs_, 1);
  PaintText(Build<uifw::CProgressUI>(L"<ProgressEx" + flags));
  EXPECT_EQ(base_runs_, 2);
  PaintText(Build<uifw::CTextUI>(L"<TextEx" + flags));
  EXPECT_EQ(base_runs_, 3);
  PaintText(Build<uifw::CLabelUI>(L"<LabelEx text=\"HI\" font=\"1\"/>"));
  EXPECT_EQ(base_runs_, 4);
}

}  // namespace
}  // namespace uiext

namespace uiext {
namespace {

// The text's fill (blue) and outline (red) pixels, and where anything at all was drawn.
struct TextInk {
  int blue = 0;
  int red = 0;
  // Starting at INT_MAX lets the first drawn pixel set the minimum. With no ink the value stays
  // that high and would pass a lower-bound check, so the pixel counts have to be checked as well.
  int left = INT_MAX;
  int top = INT_MAX;
};

TextInk CountTextInk(const RenderedPixels& pixels) {
  TextInk ink;
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < pixels.width(); ++x) {
      const DWORD p = pixels.At(x, y);
      if (p == 0) continue;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      // Only fully covered, unblended fill pixels equal this blue. The outline test is looser
      // because thin strokes are mostly blended edges; its limits on red and blue keep the two
      // counts apart.
      if (p == kBlue) ++ink.blue;
      if (AlphaOf(p) > 200 && RedOf(p) > 200 && BlueOf(p) < 60) ++ink.red;
    }
  }
  return ink;
}

// Through the render step, where the control's text slot chooses the painter.
TEST(SkiaTextSlotRenderTest, LabelTextIsDrawnByTheChosenPainter) {
  struct Case {
    const wchar_t* flags;
    bool outline;
  };
  // An outline is expected only with GDI+ text and a border colour together. In the last row the
  // border colour is set, but the forced GDI text draws no outline.
  const Case cases[] = {
      {L"", false},
      {L"gdiplustext=\"true\"", false},
      {L"gdiplustext=\"true\" textbordercolor=\"#FFFF0000\"", true},
      {L"usegditext=\"true\" textbordercolor=\"#FFFF0000\"", false},
  };
  for (const Case& c : cases) {
    SkiaTree tree;
    ASSERT_NE(
        tree.Build((std::wstring(L"<Font id=\"1\" name=\"Tahoma\" size=\"40\" bold=\"true\"/>"
                                 L"<LabelEx text=\"HI\" font=\"1\" textcolor=\"#FF0000FF\" ") +
                    c.flags + L"/>")
                       .c_str(),
                   120, 60),
        nullptr);
    const TextInk ink = CountTextInk(tree.Render());
    EXPECT_GT(ink.blue, 20) << c.flags;
    EXPECT_EQ(ink.red > 0, c.outline) << c.flags;
  }
}

// The outline path holds every glyph, however far from the window's origin the label lies.
TEST(SkiaTextSlotRenderTest, OutlinedTextFarFromTheOriginKeepsEveryGlyph) {
  SkiaTree tree;
  // The spacers, 300 wide and 250 high, push the label to (300,250) and leave it 200 x 100 pixels
  // of the window.
  ASSERT_NE(tree.Build(L"<Font id=\"1\" name=\"Tahoma\" size=\"40\" bold=\"true\"/>"
                       L"<HorizontalLayout><Control width=\"300\"/><VerticalLayout>"
                       L"<Control height=\"250\"/><LabelEx text=\"HI\" font=\"1\" "
                       L"textcolor=\"#FF0000FF\" gdiplustext=\"true\" "
                       L"textbordercolor=\"#FFFF0000\"/></VerticalLayout></HorizontalLayout>",
                       500, 350),
            nullptr);
  const TextInk ink = CountTextInk(tree.Render());
  // The limits lie 2 pixels before the label's corner, room for the outline's outer half: 1.5
  // pixels for the default pen of 3.
  EXPECT_GE(ink.left, 298);
  EXPECT_GE(ink.top, 248);
  EXPECT_GT(ink.blue, 100);
  EXPECT_GT(ink.red, 50);
}

}  // namespace
}  // namespace uiext
