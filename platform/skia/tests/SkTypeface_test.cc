// SkTypeface: lookup by name always yields a face, and keeps the asked-for style.
#include "SkTypeface.h"

#include <gtest/gtest.h>

#include "SkPaint.h"

namespace {

// Looks up faces by name and checks them through their style flags and the text widths a paint
// measures with them. Each lookup result goes straight into an sk_sp, which owns the returned
// reference and releases it at the end of the scope.
TEST(SkTypefaceTest, AnyNameGivesAFace) {
  struct Case {
    const char* name;
    SkTypeface::Style style;
  };
  const Case cases[] = {{"Tahoma", SkTypeface::kNormal},
                        {"\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91", SkTypeface::kBold},
                        {"No Such Face 123", SkTypeface::kItalic},
                        {nullptr, SkTypeface::kBoldItalic},
                        {"", SkTypeface::kNormal}};
  for (const Case& c : cases) {
    sk_sp<SkTypeface> face(SkTypeface::CreateFromName(c.name, c.style));
    ASSERT_NE(face, nullptr) << (c.name ? c.name : "null");
    EXPECT_EQ(face->style(), c.style);
    // Bold and italic are separate bits of the style, so kBoldItalic must answer true to both
    // questions.
    EXPECT_EQ(face->isBold(), (c.style & SkTypeface::kBold) != 0);
    EXPECT_EQ(face->isItalic(), (c.style & SkTypeface::kItalic) != 0);
  }
}

TEST(SkTypefaceTest, BoldMeasuresAtLeastAsWide) {
  sk_sp<SkTypeface> normal(SkTypeface::CreateFromName("Tahoma", SkTypeface::kNormal));
  sk_sp<SkTypeface> bold(SkTypeface::CreateFromName("Tahoma", SkTypeface::kBold));
  SkPaint paint;
  paint.setTextSize(24);
  const char text[] = "Bold weights";
  paint.setTypeface(normal.get());
  // Subtracting 1 keeps the array's terminating zero out of the measured bytes.
  SkScalar normal_width = paint.measureText(text, sizeof(text) - 1);
  paint.setTypeface(bold.get());
  EXPECT_GE(paint.measureText(text, sizeof(text) - 1), normal_width);
}

TEST(SkTypefaceTest, CjkFaceHasCjkGlyphs) {
  // U+4E2D and U+6587 in the face that markup calls Microsoft YaHei: full-width advances.
  sk_sp<SkTypeface> face(SkTypeface::CreateFromName(
      "\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91", SkTypeface::kNormal));
  SkPaint paint;
  paint.setTypeface(face.get());
  paint.setTextSize(20);
  const char text[] = "\xE4\xB8\xAD\xE6\x96\x87";
  // Six UTF-8 bytes make two characters, each about one em wide: 2 * 20 = 40, with 2 pixels of
  // tolerance.
  EXPECT_NEAR(paint.measureText(text, sizeof(text) - 1), 40, 2);
}

}  // namespace
