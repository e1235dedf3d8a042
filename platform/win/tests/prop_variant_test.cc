// Tests of property values: clearing frees a task-allocated text and empties the value.
#include <gtest/gtest.h>
#include <propsys.h>

#include <cwchar>

namespace {

TEST(PropVariantTest, ClearFreesTheTextAndEmptiesTheValue) {
  PROPVARIANT text = {};
  text.vt = VT_LPWSTR;
  text.pwszVal = static_cast<LPWSTR>(CoTaskMemAlloc(6 * sizeof(wchar_t)));
  ASSERT_NE(nullptr, text.pwszVal);
  std::wcscpy(text.pwszVal, L"hello");
  EXPECT_EQ(S_OK, PropVariantClear(&text));
  EXPECT_EQ(VT_EMPTY, text.vt);
  EXPECT_EQ(nullptr, text.pwszVal);

  PROPVARIANT number = {};
  number.vt = VT_UI4;
  number.ulVal = 9;
  EXPECT_EQ(S_OK, PropVariantClear(&number));
  EXPECT_EQ(VT_EMPTY, number.vt);
  EXPECT_EQ(E_INVALIDARG, PropVariantClear(nullptr));
}

}  // namespace
