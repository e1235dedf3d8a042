// Tests of the Skia image painters: images by attribute, image blur, state images, the cut
// selected images of options, fore images of options and progress bars, list item backgrounds.
#include "uiextension/views/skiacontrol/skia_image_painter.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/strings/sys_string_conversions.h"
#include "uiextension/views/skiacontrol/skia_control_instances.h"
#include "uiextension/views/skiacontrol/tests/pixel_probe.h"
#include "uiextension/views/skiacontrol/tests/skia_control_test_util.h"
#include "uiextension/views/skiacontrol/tests/skia_painter_test_util.h"

namespace uiext {
namespace {

// The colours are opaque, so a probe equal to one of them also shows that the image was drawn at
// full strength. Translucent expectations are premultiplied: red at half strength is 0x80800000,
// not 0x80FF0000.
constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kGreen = 0xFF00FF00;
constexpr DWORD kBlue = 0xFF0000FF;
constexpr DWORD kYellow = 0xFFFFFF00;
constexpr DWORD kGray = 0xFF808080;

// A pixel of the target and the exact value expected there; 0 stands for a pixel on which nothing
// was drawn.
struct Probe {
  int x;
  int y;
  DWORD argb;
};

// One Skia control built from markup as the root of a window-less tree, painted into a target
// of 120 x 80 pixels.
class ImagePainterTest : public testing::Test {
 protected:
  // Each call replaces control_ and resets paint_ to the whole control, so a test that narrows the
  // paint rectangle must do so after building. The target keeps its pixels; tests that expect an
  // empty pixel after an earlier paint have to clear it themselves.
  uifw::CControlUI* Build(const std::wstring& markup, int width = 100, int height = 60) {
    control_ = tree_.Build(markup.c_str(), width, height);
    EXPECT_NE(control_, nullptr);
    paint_ = control_->GetPos();
    return control_;
  }

  // Made anew from the current control_ and paint_ on each call, so a change to either takes
  // effect with the next Painter().
  SkiaImagePainter Painter() {
    return SkiaImagePainter(*control_, FieldsOf(control_), target_.hdc(), paint_);
  }

  // The comparison has no tolerance, so probes belong well inside a colour area and not on a
  // border where stretching may mix two colours.
  void ExpectProbes(const std::vector<Probe>& probes) {
    for (const Probe& p : probes) {
      EXPECT_EQ(target_.At(p.x, p.y), p.argb)
          << "at " << p.x << "," << p.y << std::hex << " got " << target_.At(p.x, p.y);
    }
  }

  SkiaTree tree_;
  // Larger than the default item of 100 x 60, so that a probe such as x 110 can show that nothing
  // is painted past the item's edge.
  PainterTarget target_{120, 80};
  // Points to the control last built, or to a control the fixture itself holds, as in
  // ListItemBkTest.
  uifw::CControlUI* control_ = nullptr;
  RECT paint_ = {0, 0, 0, 0};
};

// Left half red, right half blue.
const TempImage& Halves() {
  // Built on first use and shared by the tests that follow. The colours meet at column 10 of 20,
  // so stretched over an item 100 wide they meet at x 50.
  static const TempImage image(20, 20, [](int x, int) { return x < 10 ? kRed : kBlue; });
  return image;
}

TEST_F(ImagePainterTest, BackgroundImageFollowsItsAttributes) {
  struct Case {
    // These go into the markup of the control, while image_attributes become part of the image
    // text handed to Draw.
    const wchar_t* control_attributes;
    const wchar_t* image_attributes;
    std::vector<Probe> probes;
  };
  // With dest='10,10,50,50' the 40 pixel wide image changes colour at x 30. Size 20 x 10 at the
  // right bottom covers x 80 to 100 and y 50 to 60; centred it covers x 40 to 60 and y 25 to 35.
  // Fade 128 leaves alpha 0x80, and opacity 0.5 halves that again to 0x40. In the nine-grid case
  // the centre's 2 red columns of 10 take 18 of 90 pixels, so red ends at x 26 instead of 50 and
  // the probe at x 40 tells the two apart.
  const Case cases[] = {
      {L"", L"", {{10, 30, kRed}, {90, 30, kBlue}, {110, 30, 0}}},
      {L"", L"dest='10,10,50,50'", {{12, 12, kRed}, {48, 48, kBlue}, {5, 5, 0}, {60, 30, 0}}},
      {L"", L"source='0,0,10,20'", {{10, 30, kRed}, {90, 30, kRed}}},
      {L"", L"source='10,0,20,20'", {{10, 30, kBlue}, {90, 30, kBlue}}},
      // A source beyond the image is cut at its edge.
      {L"", L"source='10,0,40,20'", {{10, 30, kBlue}, {90, 30, kBlue}}},
      {L"", L"fade='128'", {{10, 30, 0x80800000}, {90, 30, 0x80000080}}},
      {L"opacity=\"0.5\"", L"", {{10, 30, 0x80800000}}},
      {L"opacity=\"0.5\"", L"fade='128'", {{10, 30, 0x40400000}}},
      {L"", L"size='20,10' align='right|bottom'", {{82, 55, kRed}, {98, 55, kBlue}, {50, 30, 0}}},
      {L"", L"size='20,10' align='center|vcenter'", {{42, 28, kRed}, {58, 32, kBlue}, {10, 30, 0}}},
      // Nine-grid: the left 8 columns stay red at their size, the centre (2 red, 8 blue
      // columns) stretches over x 8 to 98, so x 30 is blue where a stretch would be red.
      {L"", L"corner='8,0,2,0'", {{4, 30, kRed}, {20, 30, kRed}, {40, 30, kBlue}}},
      // A centre that lies outside the image, or is empty, leaves a plain stretch.
      {L"", L"corner='30,0,0,0'", {{10, 30, kRed}, {30, 30, kRed}, {90, 30, kBlue}}},
      {L"", L"corner='10,0,10,0'", {{10, 30, kRed}, {30, 30, kRed}, {90, 30, kBlue}}},
      {L"", L"corner='-4,0,0,0'", {{10, 30, kRed}, {30, 30, kRed}, {90, 30, kBlue}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(
        cr_base::SysWideToUTF8(std::wstring(c.control_attributes) + L" / " + c.image_attributes));
    // Without this the probes that expect 0, and the translucent ones, would see the pixels of the
    // case before.
    target_.Fill({0, 0, 120, 80}, 0);
    Build(std::wstring(L"<ControlEx ") + c.control_attributes + L"/>");
    // The result matters as well as the pixels: Draw reports true when it has drawn the image.
    EXPECT_TRUE(Painter().Draw(Halves().Text(c.image_attributes).c_str()));
    ExpectProbes(c.probes);
  }
}

// A file that does not exist, an empty text and a null pointer must each be reported as not drawn,
// and the target must stay untouched after all three.
TEST_F(ImagePainterTest, MissingOrEmptyImagesAreNotDrawn) {
  Build(L"<ControlEx/>");
  EXPECT_FALSE(Painter().Draw(L"file='/nonexistent/missing.png'"));
  EXPECT_FALSE(Painter().Draw(L""));
  EXPECT_FALSE(Painter().Draw(nullptr));
  ExpectProbes({{50, 30, 0}});
}

// The item spans x 0 to 100 and its shadow size is 5. A paint rectangle starting at 105 touches
// even the item grown by 5 without overlapping it, so Draw reports false; one starting at 50
// overlaps the right half, so it reports true.
TEST_F(ImagePainterTest, ShadowedControlDrawsOnlyWhenThePaintRectangleMeetsIt) {
  Build(L"<ControlEx shadowblursize=\"5\"/>");
  // Set after Build, which would otherwise put the whole item back as the paint rectangle.
  paint_ = {105, 0, 120, 60};
  EXPECT_FALSE(Painter().Draw(Halves().Text().c_str()));
  paint_ = {50, 0, 120, 60};
  EXPECT_TRUE(Painter().Draw(Halves().Text().c_str()));
}

// Draws the same bar sharp and then blurred, and compares single pixels as well as the sum of
// alpha along a row. The sum catches a blur that loses or adds coverage even when the shape looks
// right.
TEST_F(ImagePainterTest, ImageBlurSpreadsAlongItsAxisKeepingTheInk) {
  // A black bar of 2 of 20 columns: x 40 to 50 once stretched over the item.
  const TempImage bar(20, 20, [](int x, int) { return x == 8 || x == 9 ? 0xFF000000 : 0; });
  // Adds up the alpha of one row over the item's full width, so the result does not depend on
  // where along the row the bar's coverage lies.
  auto row_alpha = [&](int y) {
    long sum = 0;
    for (int x = 0; x < 100; ++x) sum += Alpha(target_.At(x, y));
    return sum;
  };
  Build(L"<ControlEx/>");
  ASSERT_TRUE(Painter().Draw(bar.Text().c_str()));
  EXPECT_EQ(Alpha(target_.At(45, 30)), 255);
  EXPECT_EQ(Alpha(target_.At(36, 30)), 0);
  // Reference for the blurred row: ten nearly opaque columns give about 10 * 255 = 2550.
  const long sharp = row_alpha(30);

  // The sharp bar has to go first, or the blurred one would be blended over it and the sum would
  // be too high.
  target_.Fill({0, 0, 120, 80}, 0);
  Build(L"<ControlEx imgblur=\"4,0\"/>");
  ASSERT_TRUE(Painter().Draw(bar.Text().c_str()));
  // Spread sideways by sigma 4 with the same ink, nothing beyond three sigmas.
  EXPECT_LT(Alpha(target_.At(45, 30)), 230);
  // These two pixels lie about one sigma outside the bar, which was empty there before the blur.
  EXPECT_GT(Alpha(target_.At(36, 30)), 10);
  EXPECT_GT(Alpha(target_.At(54, 30)), 10);
  // Three sigmas are 12 pixels, so the blurred bar may reach from x 28 to 62; x 20 and x 70 must
  // stay empty.
  EXPECT_EQ(Alpha(target_.At(20, 30)), 0);
  EXPECT_EQ(Alpha(target_.At(70, 30)), 0);
  // The tolerance is a tenth of the sharp sum, roughly one opaque column of the ten.
  EXPECT_NEAR(row_alpha(30), sharp, sharp / 10);
  // No vertical blur: rows away from the top edge match.
  EXPECT_EQ(target_.At(45, 30), target_.At(45, 10));
}

// Checks the translation from control fields to draw options without painting: the shadow size
// arrives as clipToItem, the opacity unchanged, and a filter exists only when the control has an
// image blur.
TEST_F(ImagePainterTest, DrawOptionsCarryTheControlSettings) {
  Build(L"<ControlEx opacity=\"0.25\" shadowblursize=\"3\" dont_reverse_image_when_rtl=\"true\"/>");
  ImageDrawOptions options = MakeImageDrawOptions(FieldsOf(control_), control_->GetManager());
  EXPECT_EQ(options.clipToItem, 3);
  EXPECT_FLOAT_EQ(options.opacity, 0.25f);
  EXPECT_TRUE(options.mirrorWithLayout);
  EXPECT_EQ(options.imageFilter, nullptr);
  EXPECT_EQ(options.modify, nullptr);

  Build(L"<ControlEx imgblur=\"2,0\"/>");
  options = MakeImageDrawOptions(FieldsOf(control_), control_->GetManager());
  // Fatal on purpose, since the next line uses the pointer.
  ASSERT_NE(options.imageFilter, nullptr);
  // The filter comes with a reference that the receiver of the options has to give back; without
  // this call it would leak.
  options.imageFilter->unref();
}

// Gives each state an image of one solid colour. Stretched over the item it has no inner borders,
// so a single probe in the middle tells which image was drawn.
class StateImageTest : public ImagePainterTest {
 protected:
  StateImageTest()
      : normal_(4, 4, [](int, int) { return kRed; }),
        hot_(4, 4, [](int, int) { return kGreen; }),
        pushed_(4, 4, [](int, int) { return kBlue; }),
        focused_(4, 4, [](int, int) { return kYellow; }),
        disabled_(4, 4, [](int, int) { return kGray; }) {}

  // The image text quotes its own values with single quotes, so it can stand inside a
  // double-quoted attribute. The trailing space lets several results be joined into one tag.
  std::wstring Attr(const wchar_t* name, const TempImage& image) const {
    std::wstring text = image.Text();
    return std::wstring(name) + L"=\"" + text + L"\" ";
  }

  // The cast is unchecked and relies on the fixed OptionEx tag; only the attributes vary.
  uifw::COptionUI* Option(const std::wstring& attributes) {
    return static_cast<uifw::COptionUI*>(Build(L"<OptionEx " + attributes + L"/>"));
  }

  // Members rather than locals of a helper, so the images exist through the whole test body while
  // controls refer to them by their text.
  TempImage normal_, hot_, pushed_, focused_, disabled_;
};

// Builds one option per case and reads the drawn state from the colour in the middle. When hot and
// pushed are both set, pushed wins; a disabled option shows the disabled image although its hot
// bit is set.
TEST_F(StateImageTest, ButtonStatePicksOneImageThenTheNormalOne) {
  struct Case {
    UINT state;
    bool enabled;
    // When false the pushedimage attribute is left out altogether, which is how the fallback is
    // reached.
    bool with_pushed_image;
    DWORD expected;
  };
  const Case cases[] = {
      {0, true, true, kRed},
      {uifw::ButtonStateHot, true, true, kGreen},
      {uifw::ButtonStateHot | uifw::ButtonStatePushed, true, true, kBlue},
      // Without a pushed image the normal one is drawn, not the hot one.
      {uifw::ButtonStateHot | uifw::ButtonStatePushed, true, false, kRed},
      // The focused bit follows the focus, which the option does not have.
      {uifw::ButtonStateFocused, true, true, kRed},
      {uifw::ButtonStateHot, false, true, kGray},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " enabled " << c.enabled);
    std::wstring attributes = Attr(L"normalimage", normal_) + Attr(L"hotimage", hot_) +
                              Attr(L"focusedimage", focused_) + Attr(L"disabledimage", disabled_);
    if (c.with_pushed_image) attributes += Attr(L"pushedimage", pushed_);
    uifw::COptionUI* option = Option(attributes);
    option->SetEnabled(c.enabled);
    // Set after SetEnabled, so the bits the painter meets are those of the case whatever enabling
    // does to them.
    option->SetButtonState(c.state);
    // The target is not cleared between cases: each expected image is opaque and covers the whole
    // item, so it hides the one before.
    PaintOptionStateImages(Painter(), *option);
    ExpectProbes({{50, 30, c.expected}});
  }
}

// Calls PaintStateImages with explicit state bits and image texts, so neither option fields nor
// the control's real focus take part in the choice. The last part checks RefreshStateBits on its
// own.
TEST_F(StateImageTest, ComboAndRichEditOrderWithoutThePaintWindowTest) {
  const StateImages images = {L"", L"", L"", L"", L""};
  Build(L"<ControlEx/>");
  // Nothing drawable: nothing drawn, whatever the state.
  PaintStateImages(Painter(), uifw::ButtonStateHot, images);
  ExpectProbes({{50, 30, 0}});

  // Named strings keep the pointers taken on the next line valid through both paints.
  const std::wstring normal = normal_.Text(), hot = hot_.Text(), focused = focused_.Text();
  const StateImages rich_edit = {normal.c_str(), hot.c_str(), nullptr, focused.c_str(), nullptr};
  // With both bits set the hot image wins; the focused one appears only when its bit stands alone,
  // as in the next paint.
  PaintStateImages(Painter(), uifw::ButtonStateHot | uifw::ButtonStateFocused, rich_edit);
  ExpectProbes({{50, 30, kGreen}});
  PaintStateImages(Painter(), uifw::ButtonStateFocused, rich_edit);
  ExpectProbes({{50, 30, kYellow}});
  // The control does not have the focus, so the focused bit is dropped and the hot bit is kept.
  EXPECT_EQ(RefreshStateBits(*control_, uifw::ButtonStateFocused | uifw::ButtonStateHot, false),
            uifw::ButtonStateHot);
  // Disabling adds its own bit to the result and does not remove the hot one.
  control_->SetEnabled(false);
  EXPECT_EQ(RefreshStateBits(*control_, uifw::ButtonStateHot, false),
            uifw::ButtonStateHot | uifw::ButtonStateDisabled);
}

// Three cells of 30 x 30: red, green, blue.
const TempImage& Cells() {
  // Built once and shared. The width of 90 divides evenly by the counts 1, 2 and 3 used below.
  static const TempImage image(
      90, 30, [](int x, int) { return x < 30 ? kRed : (x < 60 ? kGreen : kBlue); });
  return image;
}

// Checks both the image texts left on the option after a paint and the cell that was drawn. The
// cell width is the image width divided by the count: 90 / 3 = 30 and 90 / 2 = 45.
TEST_F(StateImageTest, SelectedStateImageIsCutIntoCellsOnce) {
  struct Case {
    int count;
    UINT state;
    // The three source fragments expected in the option's images; a null pointer means that the
    // image must remain empty.
    const wchar_t* selected;
    const wchar_t* hot;
    const wchar_t* pushed;
    DWORD expected;
  };
  // With two cells the pushed state shares the second one. Its source runs from 45 to 90, so x 75
  // of 100 maps to about column 79, which is blue. With one cell x 75 maps to about column 68 of
  // the whole image, also blue.
  const Case cases[] = {
      {3, uifw::ButtonStateHot, L"source='0,0,30,30'", L"source='30,0,60,30'",
       L"source='60,0,90,30'", kGreen},
      {3, uifw::ButtonStatePushed, L"source='0,0,30,30'", L"source='30,0,60,30'",
       L"source='60,0,90,30'", kBlue},
      {3, 0, L"source='0,0,30,30'", L"source='30,0,60,30'", L"source='60,0,90,30'", kRed},
      {2, uifw::ButtonStatePushed, L"source='0,0,45,30'", L"source='45,0,90,30'",
       L"source='45,0,90,30'", kBlue},
      // One cell: no hot cell, so the whole image as the selected one.
      {1, uifw::ButtonStateHot, L"source='0,0,90,30'", nullptr, nullptr, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << " state " << c.state);
    // A new option for each case, because the cut images stay on the option and would carry over.
    uifw::COptionUI* option =
        Option(L"selected=\"true\" selectedstatecount=\"" + std::to_wstring(c.count) +
               L"\" selectedstateimage=\"" + Cells().Text() + L"\"");
    option->SetButtonState(c.state);
    PaintOptionStateImages(Painter(), *option);
    // Searched for rather than compared as a whole, since the text also names the image file. It
    // is read after the paint, by which time the cells must have been cut.
    EXPECT_NE(std::wstring(option->GetSelectedImage()).find(c.selected), std::wstring::npos)
        << cr_base::SysWideToUTF8(option->GetSelectedImage());
    for (auto [text, expected] : {std::pair{option->GetSelectedHotImage(), c.hot},
                                  std::pair{option->GetSelectedPushedImage(), c.pushed}}) {
      // A null pointer cannot be passed to find, so the empty image needs its own branch.
      if (expected == nullptr) {
        EXPECT_STREQ(text, L"");
      } else {
        EXPECT_NE(std::wstring(text).find(expected), std::wstring::npos)
            << cr_base::SysWideToUTF8(text);
      }
    }
    // The cell drawn over the whole item: x 75 of 100 lies in the last third of a
    // three-cell source, in the second half of two.
    ExpectProbes({{75, 30, c.expected}});
  }
}

// An explicit selectedimage takes precedence over the cell image. The hot image stays empty
// despite a count of three, and the hot option still shows the given image.
TEST_F(StateImageTest, GivenSelectedImageIsKeptAndNothingIsCut) {
  uifw::COptionUI* option =
      Option(L"selected=\"true\" selectedstatecount=\"3\" selectedstateimage=\"" + Cells().Text() +
             L"\" " + Attr(L"selectedimage", focused_));
  option->SetButtonState(uifw::ButtonStateHot);
  PaintOptionStateImages(Painter(), *option);
  EXPECT_STREQ(option->GetSelectedHotImage(), L"");
  ExpectProbes({{50, 30, kYellow}});
}

TEST_F(StateImageTest, ForeImagesOfOptions) {
  struct Case {
    bool selected;
    UINT state;
    DWORD expected;
  };
  // The last case has the hot bit too, so it shows that the selected fore image comes before the
  // hot one.
  const Case cases[] = {
      {false, 0, kRed},
      {false, uifw::ButtonStateHot, kGreen},
      // Pushed: only the fore image, even with a hot fore image.
      {false, uifw::ButtonStateHot | uifw::ButtonStatePushed, kRed},
      {true, uifw::ButtonStateHot, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "selected " << c.selected << " state " << c.state);
    // The fixture's pushed image serves here only as the blue one; no pushed image is set.
    uifw::COptionUI* option =
        Option(Attr(L"foreimage", normal_) + Attr(L"hotforeimage", hot_) +
               Attr(L"selectedforeimage", pushed_) + (c.selected ? L"selected=\"true\"" : L""));
    option->SetButtonState(c.state);
    PaintOptionForeImage(Painter(), *option);
    ExpectProbes({{50, 30, c.expected}});
  }
}

TEST(ProgressRangeTest, NormalisesInPlace) {
  struct Case {
    int min, max, value;
    int want_min, want_max, want_value;
  };
  // A maximum not above the minimum becomes minimum + 1, then the value is limited to the range:
  // 10, 3, 0 turns into 10, 11, 10. At INT_MAX adding one would overflow, so the minimum moves
  // down by one instead.
  const Case cases[] = {
      {0, 0, 5, 0, 1, 1},
      {10, 3, 0, 10, 11, 10},
      {0, 100, 150, 0, 100, 100},
      {0, 100, -5, 0, 100, 0},
      {INT_MAX, 0, 0, INT_MAX - 1, INT_MAX, INT_MAX - 1},
  };
  for (const Case& c : cases) {
    // Copies, because the function changes its arguments through references and the cases are
    // constant.
    int min = c.min, max = c.max, value = c.value;
    NormalizeProgressRange(min, max, value);
    EXPECT_EQ(min, c.want_min);
    EXPECT_EQ(max, c.want_max);
    EXPECT_EQ(value, c.want_value);
  }
}

// The result is relative to the item's own corner, so an item at 50,50 still gives a rectangle
// starting at 0,0.
TEST(ProgressRangeTest, FillRectangleIsTheValuesShare) {
  struct Case {
    RECT item;
    int min, max, value;
    bool horizontal;
    RECT expected;
  };
  // A horizontal bar grows from the left: 200 * 30 / 100 = 60. A vertical one grows from the
  // bottom, so the same share gives a top of 200 - 60 = 140. In the fourth case the range alone is
  // 4000000000, more than a signed 32-bit integer holds, and the value 0 lies halfway.
  const Case cases[] = {
      {{0, 0, 200, 20}, 0, 100, 30, true, {0, 0, 60, 20}},
      {{50, 50, 250, 70}, 0, 100, 100, true, {0, 0, 200, 20}},
      {{0, 0, 20, 200}, 0, 100, 30, false, {0, 140, 20, 200}},
      // Products beyond 32 bits.
      {{0, 0, 200, 20}, -2000000000, 2000000000, 0, true, {0, 0, 100, 20}},
      {{0, 0, 30000, 20}, 0, 2000000000, 1000000000, true, {0, 0, 15000, 20}},
  };
  for (const Case& c : cases) {
    const RECT fill = ProgressFillRect(c.item, c.min, c.max, c.value, c.horizontal);
    EXPECT_TRUE(EqualRect(&fill, &c.expected))
        << fill.left << "," << fill.top << "," << fill.right << "," << fill.bottom;
  }
}

// Painting writes the corrected range back to the control: the empty range 0 to 0 becomes 0 to 1,
// and the value 0 already fits.
TEST_F(ImagePainterTest, ProgressPainterKeepsTheNormalisedRange) {
  auto* progress = static_cast<uifw::CProgressUI*>(
      Build(L"<ProgressEx min=\"0\" max=\"0\" value=\"0\"/>", 100, 20));
  PaintProgressForeImage(Painter(), *progress);
  EXPECT_EQ(progress->GetMinValue(), 0);
  EXPECT_EQ(progress->GetMaxValue(), 1);
  EXPECT_EQ(progress->GetValue(), 0);
  // Without a fore image the modifier is left alone.
  EXPECT_STREQ(progress->GetForeImageModify().GetData(), L"");
}

// The value 30 of 100 gives 30 of the 100 pixels. Stretching squeezes the whole image into that
// share; otherwise a source of the same size is added. The image is plain red, so the pixels agree
// in both modes and only the modifier text tells them apart.
TEST_F(ImagePainterTest, ProgressForeImageCoversTheValuesShare) {
  const TempImage red(10, 10, [](int, int) { return kRed; });
  for (bool stretch : {true, false}) {
    SCOPED_TRACE(testing::Message() << "stretch " << stretch);
    target_.Fill({0, 0, 120, 80}, 0);
    auto* progress = static_cast<uifw::CProgressUI*>(
        Build(L"<ProgressEx min=\"0\" max=\"100\" value=\"30\" foreimage=\"" + red.Text() + L"\"/>",
              100, 20));
    // Set on the built control before painting, because the paint is what produces the modifier
    // checked below.
    progress->SetStretchForeImage(stretch);
    PaintProgressForeImage(Painter(), *progress);
    EXPECT_STREQ(progress->GetForeImageModify().GetData(),
                 stretch ? L"dest='0,0,30,20'" : L"dest='0,0,30,20' source='0,0,30,20'");
    ExpectProbes({{5, 10, kRed}, {25, 10, kRed}, {35, 10, 0}, {90, 10, 0}});
  }
}

// A list element that records the calls of its fore image slot.
class RecordingItem : public CControlExUI {
 public:
  // Counts instead of drawing, so the fore image slot adds no pixels to those the background tests
  // probe.
  void PaintForeImage(HDC) override { ++fore_image_calls; }
  int fore_image_calls = 0;
};

// Tests the background painter on an item held by the fixture instead of one built from markup.
// Each state has its own colour, so one probe tells which was chosen.
class ListItemBkTest : public ImagePainterTest {
 protected:
  ListItemBkTest() {
    info_.dwBkColor = kRed;
    info_.dwHotBkColor = kGreen;
    info_.dwSelectedBkColor = kBlue;
    info_.dwDisabledBkColor = kGray;
    // The item borrows the manager of tree_. As a member of the derived class it is destroyed
    // before tree_, so the manager outlives it.
    item_.SetManager(tree_.manager(), nullptr, false);
    item_.SetPos(RECT{0, 0, 100, 60}, false);
    // Stands in for Build: with these two set, the inherited Painter() works on the item.
    control_ = &item_;
    paint_ = item_.GetPos();
  }

  // Paints on a cleared target and checks two rules on every call: the canvas ends at the save
  // depth it started with, and the fore image slot runs exactly once when there is an owner and
  // not at all otherwise.
  void PaintItem(const ListItemState& item) {
    target_.Fill({0, 0, 120, 80}, 0);
    SkCanvas* canvas = target_.canvas();
    const int saves = canvas->getSaveCount();
    // The counter keeps running over several paints in a test, so only the difference is compared.
    const int calls = item_.fore_image_calls;
    PaintListItemBk(canvas, item_, item_, Painter(), item);
    EXPECT_EQ(canvas->getSaveCount(), saves);
    EXPECT_EQ(item_.fore_image_calls, calls + (item.info != nullptr ? 1 : 0));
  }

  RecordingItem item_;
  uifw::ListInfo info_;
};

TEST_F(ListItemBkTest, ColourByStateAndAlternateRows) {
  struct Case {
    int index;
    bool alternate;
    bool selected;
    bool hot;
    bool enabled;
    DWORD expected;
  };
  // With alternate rows an odd row gets no normal colour, but its hot colour is still drawn.
  // Selected comes before hot, and disabled before selected.
  const Case cases[] = {
      {0, false, false, false, true, kRed},  {1, false, false, false, true, kRed},
      {1, true, false, false, true, 0},      {2, true, false, false, true, kRed},
      {1, true, false, true, true, kGreen},  {0, false, true, true, true, kBlue},
      {0, false, true, false, false, kGray},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << " alternate " << c.alternate);
    // The same item serves all cases, so the enabled state is set each time and not only when it
    // differs.
    item_.SetEnabled(c.enabled);
    info_.bAlternateBk = c.alternate;
    PaintItem({&info_, c.index, c.selected, c.hot});
    ExpectProbes({{50, 30, c.expected}});
  }
}

// Half of 255 rounds to 0x80 for alpha, and the premultiplied red follows it.
TEST_F(ListItemBkTest, OpacityScalesTheColour) {
  item_.SetAttribute(L"opacity", L"0.5");
  PaintItem({&info_, 0, false, false});
  ExpectProbes({{50, 30, 0x80800000}});
}

TEST_F(ListItemBkTest, ImagesByStateAndRow) {
  const TempImage yellow(4, 4, [](int, int) { return kYellow; });
  const std::wstring own = yellow.Text();
  const std::wstring selected = Halves().Text();
  // No normal colour, so a probe of 0 means that no image was drawn either.
  info_.dwBkColor = 0;
  info_.bAlternateBk = true;
  info_.sSelectedImage = selected.c_str();

  // The control's own image on even rows only.
  item_.SetBkImage(own.c_str());
  PaintItem({&info_, 0, false, false});
  ExpectProbes({{50, 30, kYellow}});
  PaintItem({&info_, 1, false, false});
  ExpectProbes({{50, 30, 0}});
  // A selected image ends the painter before the row image.
  PaintItem({&info_, 0, true, false});
  // Both halves are visible, so the yellow row image was not painted over the selected one
  // although row 0 would have it.
  ExpectProbes({{20, 30, kRed}, {80, 30, kBlue}});
  // Without an own image the owner's item image is drawn.
  item_.SetBkImage(L"");
  info_.sBkImage = own.c_str();
  // Row 1 is odd and alternate rows are still on, so the owner's image is not bound to even rows
  // as the control's own is.
  PaintItem({&info_, 1, false, false});
  ExpectProbes({{50, 30, kYellow}});
  // Without an owner nothing is painted, not even the fore image.
  PaintItem({nullptr, 0, false, false});
  ExpectProbes({{50, 30, 0}});
}

// A line takes the last pixel inside its rectangle: y 59 for a row 60 high, x 39 and x 99 for
// columns ending at 40 and 100. The empty pixel at y 58 shows that the row line is one pixel
// thick.
TEST_F(ListItemBkTest, RowAndColumnLines) {
  info_.dwBkColor = 0;
  info_.dwLineColor = kBlue;
  info_.bShowRowLine = true;
  info_.bShowColumnLine = true;
  info_.nColumns = 2;
  info_.rcColumn[0] = {0, 0, 40, 60};
  info_.rcColumn[1] = {40, 0, 100, 60};
  PaintItem({&info_, 0, false, false});
  ExpectProbes({{50, 59, kBlue}, {39, 30, kBlue}, {99, 30, kBlue}, {50, 30, 0}, {50, 58, 0}});
}

// Through the template's painters: images of the Skia forms drawn by their attributes.
TEST_F(ImagePainterTest, RenderedFormsDrawTheirImages) {
  struct Case {
    std::wstring markup;
    std::vector<Probe> probes;
  };
  const TempImage red(4, 4, [](int, int) { return kRed; });
  // The fore image limited to 50 pixels changes colour at x 25. The option with no state bits
  // shows its first cell, red at both ends. With a blur of sigma 3 the probes at x 10 and x 90 are
  // farther than 9 pixels from the middle and from the item's edges, so they keep pure colours.
  const Case cases[] = {
      {L"<ControlEx bkimage=\"" + Halves().Text() + L"\"/>", {{10, 30, kRed}, {90, 30, kBlue}}},
      {L"<ControlEx foreimage=\"" + Halves().Text(L"dest='0,0,50,60'") + L"\"/>",
       {{10, 30, kRed}, {40, 30, kBlue}, {60, 30, 0}}},
      {L"<OptionEx selected=\"true\" selectedstatecount=\"3\" selectedstateimage=\"" +
           Cells().Text() + L"\"/>",
       {{10, 30, kRed}, {90, 30, kRed}}},
      {L"<ProgressEx value=\"30\" foreimage=\"" + red.Text() + L"\"/>",
       {{10, 30, kRed}, {28, 30, kRed}, {32, 30, 0}}},
      {L"<ControlEx imgblur=\"3,3\" bkimage=\"" + Halves().Text() + L"\"/>",
       {{10, 30, kRed}, {90, 30, kBlue}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(cr_base::SysWideToUTF8(c.markup));
    ASSERT_NE(tree_.Build(c.markup.c_str(), 100, 60), nullptr);
    // Renders the whole tree into its own pixels; target_ and Painter() play no part here.
    const RenderedPixels pixels = tree_.Render();
    for (const Probe& p : c.probes) {
      EXPECT_EQ(pixels.At(p.x, p.y), p.argb)
          << "at " << p.x << "," << p.y << std::hex << " got " << pixels.At(p.x, p.y);
    }
  }
  // The blurred image mixes across its middle.
  ASSERT_NE(
      tree_.Build((L"<ControlEx imgblur=\"3,3\" bkimage=\"" + Halves().Text() + L"\"/>").c_str(),
                  100, 60),
      nullptr);
  const RenderedPixels blurred = tree_.Render();
  // Each probe lies about two pixels from the border at x 50 and looks for the colour of the other
  // half, which a sharp image would not have there.
  EXPECT_GT(BlueOf(blurred.At(48, 30)), 20);
  EXPECT_GT(RedOf(blurred.At(52, 30)), 20);
}

}  // namespace
}  // namespace uiext
