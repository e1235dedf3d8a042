// Tests of CRollTextUI: painting like a label, measuring the text on the first rolling paint,
// advancing and wrapping, the two timers.
#include "uiframework/control/roll_text.h"

#include <gtest/gtest.h>

#include <memory>

#include "uiframework/render/draw_engine.h"
#include "uiframework/tests/control_events.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"

namespace uifw {
namespace {

constexpr DWORD kWhite = 0xFFFFFFFF;

// The first and last inked columns of rows top..bottom, or {-1, -1}.
std::pair<int, int> InkColumns(const DibCanvas& canvas, int top, int bottom) {
  int first = -1;
  int last = -1;
  for (int x = 0; x < canvas.width(); ++x) {
    for (int y = top; y < bottom; ++y) {
      if (canvas.Pixel(x, y) == kWhite) continue;
      if (first < 0) first = x;
      last = x;
      break;
    }
  }
  return {first, last};
}

class RollTextTest : public ::testing::Test {
 protected:
  RollTextTest() : canvas_(400, 100) {}

  void Open(const wchar_t* text = L"Hello") {
    window_ = std::make_unique<MarkupWindow>(
        std::wstring(L"<Window><Font id=\"1\" name=\"Tahoma\" size=\"16\"/><VerticalLayout>"
                     L"<RollText name=\"r\" font=\"1\" height=\"40\" textcolor=\"#FF000000\" "
                     L"text=\"") +
        text + L"\"/><Label name=\"l\" font=\"1\" height=\"40\" textcolor=\"#FF000000\" text=\"" +
        text + L"\"/></VerticalLayout></Window>");
    ASSERT_TRUE(window_->Open(400, 100));
    window_->Layout(400, 80);
    roll_ = window_->Find<CRollTextUI>(L"r");
    ASSERT_NE(roll_, nullptr);
  }
  std::pair<int, int> PaintRoll() {
    canvas_.Fill(kWhite);
    roll_->Paint(canvas_.dc(), roll_->GetPos(), nullptr);
    return InkColumns(canvas_, 0, 40);
  }
  int TextWidth(LPCTSTR text) {
    CPaintManagerUI& pm = window_->GetPaintManager();
    return CDrawEngine::GetTextSize(pm.GetPaintDC(), &pm, text, 1, DT_SINGLELINE).cx;
  }
  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      ControlEvent tick = TimerEvent(CRollTextUI::kRollTimerId);
      roll_->Event(tick);
    }
  }

  DibCanvas canvas_;
  std::unique_ptr<MarkupWindow> window_;
  CRollTextUI* roll_ = nullptr;
};

TEST_F(RollTextTest, NotRollingItPaintsLikeALabel) {
  Open();
  EXPECT_STREQ(roll_->GetClass(), L"RollTextUI");
  EXPECT_EQ(roll_->GetInterface(L"rolltext"), roll_);
  const std::pair<int, int> roll = PaintRoll();
  CControlUI* label = window_->Find(L"l");
  canvas_.Fill(kWhite);
  label->Paint(canvas_.dc(), label->GetPos(), nullptr);
  EXPECT_GE(roll.first, 0);
  EXPECT_EQ(InkColumns(canvas_, 40, 80), roll);
}

TEST_F(RollTextTest, FirstRollingPaintMeasuresAndDrawsNothing) {
  Open();
  roll_->BeginRoll(ROLLTEXT_LEFT, 50, 0);
  Tick();
  EXPECT_EQ(roll_->GetScrollPos(), 0);
  EXPECT_EQ(PaintRoll().first, -1);
  EXPECT_NEAR(roll_->GetTextExtent(), TextWidth(L"Hello"), 1);

  // Measured, the text starts just beyond the right edge and comes in one step per tick.
  EXPECT_EQ(PaintRoll().first, -1);
  Tick(10);
  EXPECT_EQ(roll_->GetScrollPos(), 30);
  const std::pair<int, int> in = PaintRoll();
  EXPECT_GE(in.first, 400 - 30);
  // After the width of the control it stands at the left edge.
  Tick(400 / 3 - 10);
  const std::pair<int, int> left = PaintRoll();
  EXPECT_GE(left.first, 0);
  EXPECT_LT(left.first, 4);
  // Past its whole travel it starts again.
  Tick(100);
  EXPECT_EQ(PaintRoll().first, -1);
  EXPECT_EQ(roll_->GetScrollPos(), 0);
}

TEST_F(RollTextTest, DirectionsMeasureAlongTheirAxis) {
  Open(L"one two");
  roll_->BeginRoll(ROLLTEXT_UP);
  PaintRoll();
  // One line of 16 px Tahoma: a 19 px cell.
  EXPECT_EQ(roll_->GetTextExtent(), 19);
  roll_->BeginRoll(ROLLTEXT_RIGHT);
  PaintRoll();
  EXPECT_NEAR(roll_->GetTextExtent(), TextWidth(L"one two"), 1);
  // Moving to the right, the text starts one control width left of the control and comes in
  // at the left edge.
  Tick((400 - roll_->GetTextExtent()) / 3 + 10);
  const std::pair<int, int> in = PaintRoll();
  EXPECT_GE(in.first, 0);
  EXPECT_LT(in.first, 8);
  EXPECT_GT(in.second, 20);
  EXPECT_LT(in.second, 35);
}

TEST_F(RollTextTest, NewTextOrRepositionMeasuresAgain) {
  Open();
  roll_->BeginRoll();
  PaintRoll();
  ASSERT_GT(roll_->GetTextExtent(), 0);
  roll_->SetPos(RECT{0, 0, 300, 40}, false);
  EXPECT_GT(roll_->GetTextExtent(), 0);
  roll_->Reposition(RECT{0, 0, 400, 40});
  EXPECT_EQ(roll_->GetTextExtent(), 0);
  PaintRoll();
  roll_->SetText(L"Hello world");
  EXPECT_EQ(roll_->GetTextExtent(), 0);
  PaintRoll();
  EXPECT_NEAR(roll_->GetTextExtent(), TextWidth(L"Hello world"), 1);
}

TEST_F(RollTextTest, TimeLimitStopsOnlyItsOwnTimer) {
  Open();
  roll_->BeginRoll(ROLLTEXT_LEFT, 50, 1000);
  ControlEvent end = TimerEvent(CRollTextUI::kRollEndTimerId);
  roll_->Event(end);
  // The tick then reaches the label like any other timer.
  const std::vector<std::wstring> expected = {L"textrollend", L"timer"};
  EXPECT_EQ(window_->NotificationTypes(), expected);
  CPaintManagerUI& pm = window_->GetPaintManager();
  EXPECT_FALSE(pm.KillTimer(roll_, CRollTextUI::kRollEndTimerId));
  EXPECT_TRUE(pm.KillTimer(roll_, CRollTextUI::kRollTimerId));
  EXPECT_TRUE(roll_->IsRolling());

  roll_->EndRoll();
  EXPECT_FALSE(roll_->IsRolling());
  EXPECT_GE(PaintRoll().first, 0);
}

}  // namespace
}  // namespace uifw
