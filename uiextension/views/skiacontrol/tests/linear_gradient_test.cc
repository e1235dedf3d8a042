// CreateLinearGradientShader: directions, stops and refusals.
#include "uiextension/views/skiacontrol/linear_gradient.h"

#include <gtest/gtest.h>

#include <vector>

#include "SkBitmap.h"
#include "SkCanvas.h"
#include "SkPaint.h"

namespace uiext {
namespace {

constexpr SkColor kRed = 0xFFFF0000;
constexpr SkColor kBlue = 0xFF0000FF;

// Fills a width x 1 strip with the shader of the direction and stops; the strip's pixels.
std::vector<uint32_t> FillStrip(int width, const wchar_t* direction,
                                const std::vector<float>& positions) {
  std::vector<uint32_t> pixels(width, 0);
  SkBitmap bitmap;
  bitmap.installPixels(SkImageInfo::Make(width, 1, kBGRA_8888_SkColorType, kPremul_SkAlphaType),
                       pixels.data(), width * 4);
  SkCanvas canvas(bitmap);
  const SkRect rect = SkRect::MakeLTRB(0, 0, static_cast<float>(width), 1);
  sk_sp<SkShader> shader(
      CreateLinearGradientShader(rect, uifw::CUIString(direction), {kRed, kBlue}, positions));
  EXPECT_NE(shader, nullptr);
  SkPaint paint;
  paint.setShader(shader.get());
  canvas.drawRect(rect, paint);
  return pixels;
}

TEST(LinearGradientShaderTest, RefusesAnEmptyAngleAndNoColours) {
  const SkRect rect = SkRect::MakeLTRB(0, 0, 10, 10);
  EXPECT_EQ(CreateLinearGradientShader(rect, uifw::CUIString(L"deg"), {kRed, kBlue}, {}), nullptr);
  EXPECT_EQ(CreateLinearGradientShader(rect, uifw::CUIString(L"hor"), {}, {}), nullptr);
}

TEST(LinearGradientShaderTest, DiagonalNamesRunTopToBottom) {
  // A one-pixel-high strip sees a single colour when the line runs top to bottom.
  for (const wchar_t* direction : {L"", L"leftbottom", L"rightbottom"}) {
    const std::vector<uint32_t> strip = FillStrip(50, direction, {});
    EXPECT_EQ(strip.front(), strip.back()) << std::wstring(direction).size();
  }
  const std::vector<uint32_t> hor = FillStrip(50, L"HOR", {});
  EXPECT_NE(hor.front(), hor.back());
}

TEST(LinearGradientShaderTest, PositionsCountOnlyWithOnePerColour) {
  const std::vector<uint32_t> even = FillStrip(100, L"hor", {});
  EXPECT_EQ(FillStrip(100, L"hor", {0.9f}), even);
  EXPECT_EQ(FillStrip(100, L"hor", {0.0f, 0.5f, 1.0f}), even);
  // Both stops at 0.9: red up to there.
  const std::vector<uint32_t> late = FillStrip(100, L"hor", {0.9f, 1.0f});
  EXPECT_EQ(late[50], 0xFFFF0000u);
  EXPECT_NE(even[50], 0xFFFF0000u);
}

}  // namespace
}  // namespace uiext
