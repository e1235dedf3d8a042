// Tests of CLabelUI: text style attributes, size estimates and their cache, text painting.
#include "uiframework/control/label.h"

#include <gtest/gtest.h>

#include <climits>

#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"

namespace uifw {
namespace {

// The style of a label without attributes. DT_LEFT and DT_TOP are zero bits, so left alignment
// does not show here and "valign" top appears only as the absence of DT_VCENTER.
constexpr UINT kDefaultStyle = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

TEST(LabelTest, StyleAttributesChangeTheTextStyle) {
  struct Case {
    const wchar_t* name;
    const wchar_t* value;
    UINT expected;
  };
  // Each expected value is the whole style, so bits that must be cleared are checked too. With
  // "left right" the later word wins, and "wordbreak" swaps DT_SINGLELINE for DT_WORDBREAK and
  // DT_EDITCONTROL but leaves DT_VCENTER set.
  const Case cases[] = {
      {L"align", L"center", kDefaultStyle | DT_CENTER},
      {L"align", L"left right", kDefaultStyle | DT_RIGHT},
      {L"ALIGN", L"right", kDefaultStyle | DT_RIGHT},
      {L"valign", L"bottom", DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX},
      {L"valign", L"top", DT_SINGLELINE | DT_NOPREFIX},
      {L"wordbreak", L"true", DT_VCENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX},
      {L"endellipsis", L"TRUE", kDefaultStyle | DT_END_ELLIPSIS},
      {L"noprefix", L"false", DT_VCENTER | DT_SINGLELINE},
  };
  for (const Case& c : cases) {
    CLabelUI label;
    label.SetAttribute(c.name, c.value);
    EXPECT_EQ(label.GetTextStyle(), c.expected) << c.name << "=" << c.value;
  }
  CLabelUI multi;
  multi.SetAttribute(L"wordbreak", L"true");
  multi.SetAttribute(L"valign", L"bottom");
  // Setting "valign" after "wordbreak" brings the single-line bit back, since DrawText honours
  // DT_BOTTOM only together with DT_SINGLELINE. The order of the two attributes therefore matters.
  EXPECT_NE(multi.GetTextStyle() & DT_SINGLELINE, 0u);
}

TEST(LabelTest, ValueAttributesReachTheirSetters) {
  CLabelUI label;
  label.SetAttribute(L"textcolor", L"#FF102030");
  label.SetAttribute(L"disabledtextcolor", L"FF405060");
  label.SetAttribute(L"font", L"4");
  label.SetAttribute(L"textpadding", L"1,2,3,4");
  label.SetAttribute(L"showhtml", L"true");
  label.SetAttribute(L"autocalcwidth", L"true");
  label.SetAttribute(L"autocalcheight", L"true");
  label.SetAttribute(L"other", L"kept");
  EXPECT_EQ(label.GetTextColor(), 0xFF102030u);
  EXPECT_EQ(label.GetDisabledTextColor(), 0xFF405060u);
  EXPECT_EQ(label.GetFont(), 4);
  const RECT padding = label.GetTextPadding();
  EXPECT_EQ(padding.left + padding.top + padding.right + padding.bottom, 10);
  EXPECT_TRUE(label.IsShowHtml());
  EXPECT_TRUE(label.IsAutoCalcWidth());
  EXPECT_TRUE(label.IsAutoCalcHeight());
  // A name the label does not know is not lost but stored as a custom attribute. The colours above
  // are accepted with and without the leading #.
  EXPECT_STREQ(label.GetCustomAttribute(L"other"), L"kept");
  EXPECT_EQ(label.GetInterface(L"label"), &label);
  EXPECT_STREQ(label.GetClass(), L"LabelUI");
}

class LabelWindowTest : public ::testing::Test {
 protected:
  // Replaces the window of an earlier call, which makes every label pointer taken from it invalid.
  // Font 1 is the small one and font 2 the large one in all tests of this fixture.
  void Open(const wchar_t* labels, int dpi = 0) {
    window_ = std::make_unique<MarkupWindow>(
        std::wstring(L"<Window><Font id=\"1\" name=\"Tahoma\" size=\"12\"/><Font id=\"2\" "
                     L"name=\"Tahoma\" size=\"30\"/><VerticalLayout>") +
            labels + L"</VerticalLayout></Window>",
        dpi);
    ASSERT_TRUE(window_->Open());
  }
  CLabelUI* Label(LPCTSTR name) { return window_->Find<CLabelUI>(name); }
  // The cell height of the font as it was really created, in pixels, which need not equal the size
  // written in the markup.
  int TextHeight(int font) { return window_->GetPaintManager().GetFontInfo(font)->tm.tmHeight; }

  std::unique_ptr<MarkupWindow> window_;
};

TEST_F(LabelWindowTest, SingleLineHeightIsTheFontHeightPlusEightAndPadding) {
  Open(
      L"<Label name=\"a\" font=\"1\" text=\"x\"/><Label name=\"b\" font=\"1\" "
      L"textpadding=\"0,3,0,4\" text=\"a much longer text\"/>");
  // Tahoma at 12 px is 14 px tall on Windows (ascent 12, descent 2).
  EXPECT_EQ(TextHeight(1), 14);
  // 14 for the font plus 8 gives 22. The second label adds its vertical padding of 3 and 4 and
  // reaches 29; the length of its text plays no part.
  EXPECT_EQ(Label(L"a")->EstimateSize(SIZE{200, 100}).cy, 22);
  EXPECT_EQ(Label(L"b")->EstimateSize(SIZE{200, 100}).cy, 29);
  window_->Layout(200, 300);
  EXPECT_EQ(Label(L"b")->GetPos().bottom - Label(L"b")->GetPos().top, 29);
}

TEST_F(LabelWindowTest, DefaultFontLabelIsAsTallAsOnWindows) {
  // The default font is 12 px SimSun, whose cell is 12 px on Windows (ascent 10, descent 2).
  Open(L"<Label name=\"a\" text=\"Hello 中文\"/><Control/>");
  EXPECT_EQ(window_->GetPaintManager().GetDefaultFontInfo()->tm.tmHeight, 12);
  window_->Layout(200, 300);
  // The label has no height of its own, so the layout uses the estimate: 12 for the font plus 8.
  EXPECT_EQ(Label(L"a")->GetPos().bottom - Label(L"a")->GetPos().top, 20);
}

TEST_F(LabelWindowTest, AutoWidthAddsThePaddingSumScaledOnce) {
  struct Case {
    int dpi;
    int padding_sum;
  };
  // The padding of 5 and 5 adds 10 at 96 dpi and 15 at 144 dpi, a factor of 1.5. Scaling twice
  // would add about 22, and scaling each side alone would round 7.5 twice and give an even number.
  for (const Case& c : {Case{96, 10}, Case{144, 15}}) {
    Open(
        L"<Label name=\"plain\" autocalcwidth=\"true\" text=\"Hello\"/><Label name=\"padded\" "
        L"autocalcwidth=\"true\" textpadding=\"5,0,5,0\" text=\"Hello\"/>",
        c.dpi);
    const int plain = Label(L"plain")->EstimateSize(SIZE{500, 100}).cx;
    EXPECT_GT(plain, 0);
    // Comparing with an unpadded label of the same text cancels the text width, so the test does
    // not depend on font metrics.
    EXPECT_EQ(Label(L"padded")->EstimateSize(SIZE{500, 100}).cx, plain + c.padding_sum);
  }
}

TEST_F(LabelWindowTest, ExtremeTextPaddingSaturatesTheEstimate) {
  Open(
      L"<Label name=\"a\" text=\"x\" autocalcwidth=\"true\" "
      L"textpadding=\"2147483647,2147483647,2147483647,2147483647\"/><Label name=\"b\" "
      L"text=\"x\" textpadding=\"0,-2147483647,0,-2147483647\"/>");
  const SIZE padded = Label(L"a")->EstimateSize(SIZE{200, 100});
  // Two paddings of 2147483647 do not fit an int, so the sum must stop at INT_MAX instead of
  // wrapping. For the second label the sum is about -4294967294, which the few pixels of text
  // height cannot lift back above INT_MIN.
  EXPECT_EQ(padded.cx, INT_MAX);
  EXPECT_EQ(padded.cy, INT_MAX);
  EXPECT_EQ(Label(L"b")->EstimateSize(SIZE{200, 100}).cy, INT_MIN);
}

TEST_F(LabelWindowTest, CachedEstimateIsDroppedWhenTextOrFontChanges) {
  Open(L"<Label name=\"a\" font=\"1\" autocalcwidth=\"true\" text=\"ab\"/>");
  CLabelUI* label = Label(L"a");
  // The same size goes into each call, so a cached result would be returned unless the new text or
  // font had dropped it.
  const SIZE available = {500, 100};
  const int short_width = label->EstimateSize(available).cx;
  label->SetText(L"abababababab");
  const int long_width = label->EstimateSize(available).cx;
  EXPECT_GT(long_width, short_width);
  label->SetFont(2);
  EXPECT_GT(label->EstimateSize(available).cx, long_width);
  EXPECT_GT(label->EstimateSize(available).cy, TextHeight(1) + 8);
}

TEST_F(LabelWindowTest, WordBreakWithAutoHeightWrapsAtTheFixedWidth) {
  Open(
      L"<Label name=\"w\" width=\"60\" wordbreak=\"true\" autocalcheight=\"true\" "
      L"text=\"one two three four five six\"/><Label name=\"one\" width=\"60\" "
      L"wordbreak=\"true\" autocalcheight=\"true\" text=\"one\"/>");
  // The label's own width of 60 sets the wrapping, not the 500 on offer. The one-word label has
  // the same settings and supplies the height of one line, which keeps pixel counts out of the
  // test.
  const int lines = Label(L"w")->EstimateSize(SIZE{500, 500}).cy;
  const int line = Label(L"one")->EstimateSize(SIZE{500, 500}).cy;
  EXPECT_GT(line, 0);
  EXPECT_GE(lines, 3 * line);
}

TEST_F(LabelWindowTest, PaintsItsTextInsideThePaddingInTheDefaultColour) {
  Open(
      L"<Label name=\"t\" font=\"2\" text=\"HHHH\" textpadding=\"20,0,0,0\"/><Label "
      L"name=\"empty\" height=\"10\"/>");
  // The label has no text colour of its own, so it picks this one up when it paints. It has to be
  // set before Paint.
  window_->GetPaintManager().SetDefaultFontColor(0xFF0000FF);
  window_->Layout(200, 100);
  CLabelUI* label = Label(L"t");
  DibCanvas canvas(200, 100);
  canvas.Fill(0xFFFFFFFF);
  label->Paint(canvas.dc(), label->GetPos(), nullptr);
  const RECT pos = label->GetPos();
  int blue = 0;
  int left_of_padding = 0;
  for (int y = pos.top; y < pos.bottom; ++y) {
    for (int x = 0; x < 200; ++x) {
      const DWORD pixel = canvas.Pixel(x, y);
      // Blue is the low byte and red sits in bits 16 to 23. White has both at 255 and does not
      // count, while a half-covered edge such as 0x8080FF differs by 127 and does; fainter edges
      // are ignored.
      const bool inked = (pixel & 0xFF) > ((pixel >> 16) & 0xFF) + 64;
      if (!inked) continue;
      ++blue;
      if (x < 20) ++left_of_padding;
    }
  }
  EXPECT_GT(blue, 20);
  EXPECT_EQ(left_of_padding, 0);
  // The default colour was taken for good.
  EXPECT_EQ(label->GetTextColor(), 0xFF0000FFu);
  // A second default after the first paint must not reach the label, because its colour is no
  // longer unset.
  window_->GetPaintManager().SetDefaultFontColor(0xFFFF0000);
  EXPECT_EQ(label->GetTextColor(), 0xFF0000FFu);
  // An empty label paints nothing of the text layer.
  DibCanvas blank(200, 100);
  blank.Fill(0xFFFFFFFF);
  CLabelUI* empty = Label(L"empty");
  empty->Paint(blank.dc(), empty->GetPos(), nullptr);
  // The row 5 below the top lies inside the label's height of 10.
  EXPECT_EQ(blank.CountInk(empty->GetPos().top + 5, 0xFFFFFFFF), 0);
}

}  // namespace
}  // namespace uifw
