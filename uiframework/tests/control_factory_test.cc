// Tests of CControlFactory: names without case, first registration wins, unknown names.
#include "uiframework/core/control_factory.h"

#include <gtest/gtest.h>

namespace uifw {
namespace {

// Controls are not built yet at this level of the framework; creators hand out distinct tokens
// that the factory must pass through unchanged.
char first_tokens[4];
char second_tokens[4];
int first_calls = 0;

CControlUI* Token(char* slot) { return reinterpret_cast<CControlUI*>(slot); }

CControlUI* CreateFirst() { return Token(&first_tokens[first_calls++ % 4]); }
CControlUI* CreateSecond() { return Token(&second_tokens[0]); }

TEST(ControlFactoryTest, NamesMatchWithoutCase) {
  CControlFactory* factory = CControlFactory::GetInstance();
  EXPECT_EQ(factory, CControlFactory::GetInstance());
  factory->RegisterControl(L"CTestButtonUI", CreateFirst);
  first_calls = 0;
  for (const wchar_t* name : {L"CTestButtonUI", L"ctestbuttonui", L"CTESTBUTTONUI"}) {
    EXPECT_NE(factory->CreateControl(name), nullptr) << name;
  }
  EXPECT_EQ(first_calls, 3);
}

TEST(ControlFactoryTest, FirstRegistrationWins) {
  CControlFactory* factory = CControlFactory::GetInstance();
  factory->RegisterControl(L"CTestLabelUI", CreateFirst);
  factory->RegisterControl(L"ctestlabelui", CreateSecond);
  first_calls = 0;
  CControlUI* a = factory->CreateControl(L"CTestLabelUI");
  CControlUI* b = factory->CreateControl(L"CTestLabelUI");
  EXPECT_EQ(first_calls, 2);
  EXPECT_NE(a, b);
  factory->RegisterControl(L"CTestOtherUI", CreateSecond);
  EXPECT_EQ(factory->CreateControl(L"CTestOtherUI"), Token(&second_tokens[0]));
}

TEST(ControlFactoryTest, UnknownNamesGiveNull) {
  CControlFactory* factory = CControlFactory::GetInstance();
  EXPECT_EQ(factory->CreateControl(L""), nullptr);
  EXPECT_EQ(factory->CreateControl(L"CNeverRegisteredUI"), nullptr);
}

}  // namespace
}  // namespace uifw
