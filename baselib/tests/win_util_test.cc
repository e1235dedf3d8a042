// Tests of the Windows utilities: modifier keys, the account-control policy, log-on commands,
// the crash-on-detach flag, property-store
// values, non-client metrics and the user's SID.
#include "base/win/win_util.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "base/win/registry.h"
#include "file_test_util.h"

namespace cr_base {
namespace win {
namespace {

TEST(WinUtilTest, NoModifierIsPressedWithoutInput) {
  EXPECT_FALSE(IsShiftPressed());
  EXPECT_FALSE(IsCtrlPressed());
  EXPECT_FALSE(IsAltPressed());
}

// The flag is shared by the whole process. The first check relies on nothing having left it set,
// and the test puts it back to false for those that follow.
TEST(WinUtilTest, CrashOnDetachFlagKeepsItsValue) {
  EXPECT_FALSE(ShouldCrashOnProcessDetach());
  SetShouldCrashOnProcessDetach(true);
  EXPECT_TRUE(ShouldCrashOnProcessDetach());
  SetShouldCrashOnProcessDetach(false);
  EXPECT_FALSE(ShouldCrashOnProcessDetach());
}

// Records what is stored; SetValue and Commit answer as told.
class RecordingPropertyStore : public IPropertyStore {
 public:
  struct Stored {
    PROPERTYKEY key;
    VARTYPE type;
    // The text is copied because the string in the PROPVARIANT belongs to the caller and may be
    // gone once SetValue returns. The fields that do not fit the stored type get an empty string,
    // VARIANT_FALSE or 0.
    std::wstring text;
    VARIANT_BOOL boolean;
    ULONG number;
  };

  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The count is fixed because the stores live on the stack; a Release that deleted the object
  // would be fatal.
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetCount(DWORD* count) override {
    *count = static_cast<DWORD>(stored.size());
    return S_OK;
  }
  STDMETHODIMP GetAt(DWORD, PROPERTYKEY*) override { return E_NOTIMPL; }
  STDMETHODIMP GetValue(REFPROPERTYKEY, PROPVARIANT*) override { return E_NOTIMPL; }
  STDMETHODIMP SetValue(REFPROPERTYKEY key, REFPROPVARIANT value) override {
    // S_FALSE also counts as success here, so a value answered with it is recorded even though the
    // helpers do not commit it.
    if (SUCCEEDED(set_result)) {
      stored.push_back({key, value.vt, value.vt == VT_LPWSTR ? value.pwszVal : L"",
                        value.vt == VT_BOOL ? value.boolVal : VARIANT_FALSE,
                        value.vt == VT_UI4 ? value.ulVal : 0});
    }
    return set_result;
  }
  STDMETHODIMP Commit() override {
    // The call is counted before its answer is given, so a failing commit shows up as well.
    ++commits;
    return commit_result;
  }

  HRESULT set_result = S_OK;
  HRESULT commit_result = S_OK;
  int commits = 0;
  std::vector<Stored> stored;
};

const PROPERTYKEY kSomeKey = {{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}}, 7};

TEST(WinUtilTest, PropertyValuesAreStoredTypedAndCommitted) {
  RecordingPropertyStore store;
  EXPECT_TRUE(SetStringValueForPropertyStore(&store, kSomeKey, L"text value"));
  EXPECT_TRUE(SetBooleanValueForPropertyStore(&store, kSomeKey, true));
  EXPECT_TRUE(SetBooleanValueForPropertyStore(&store, kSomeKey, false));
  // The top bit is set, so passing the number through a signed type would show up as a wrong value
  // or type.
  EXPECT_TRUE(SetUInt32ValueForPropertyStore(&store, kSomeKey, 0xFEDCBA98));
  EXPECT_TRUE(SetAppIdForPropertyStore(&store, L"Company.App"));
  ASSERT_EQ(5u, store.stored.size());
  // Each helper commits its own value, so five calls make five commits rather than one at the end.
  EXPECT_EQ(5, store.commits);
  EXPECT_EQ(VT_LPWSTR, store.stored[0].type);
  EXPECT_EQ(L"text value", store.stored[0].text);
  EXPECT_EQ(VT_BOOL, store.stored[1].type);
  // VARIANT_TRUE is -1, not 1, so a C++ true stored without conversion would fail here.
  EXPECT_EQ(VARIANT_TRUE, store.stored[1].boolean);
  EXPECT_EQ(VARIANT_FALSE, store.stored[2].boolean);
  EXPECT_EQ(VT_UI4, store.stored[3].type);
  EXPECT_EQ(0xFEDCBA98u, store.stored[3].number);
  EXPECT_EQ(L"Company.App", store.stored[4].text);
  const GUID app_id_format = {
      0x9F4C2855, 0x9F79, 0x4B39, {0xA8, 0xD0, 0xE1, 0xD4, 0x2D, 0xE1, 0xD5, 0xF3}};
  // SetAppIdForPropertyStore takes no key and chooses one itself, so both its parts, the format
  // and the number 5, are checked.
  EXPECT_TRUE(IsEqualGUID(app_id_format, store.stored[4].key.fmtid));
  EXPECT_EQ(5u, store.stored[4].key.pid);
}

TEST(WinUtilTest, PropertyStoreAnswersDecideTheResult) {
  // The result follows the last call made: a failed SetValue ends the matter with no commit, and a
  // failed Commit turns a stored value into false. With S_FALSE the commit is skipped, but the
  // answer is still true.
  struct Case {
    HRESULT set_result;
    HRESULT commit_result;
    bool result;
    int commits;
  };
  const Case cases[] = {
      {S_OK, S_OK, true, 1},
      {S_FALSE, S_OK, true, 0},  // Only S_OK itself is committed.
      {E_FAIL, S_OK, false, 0},
      {S_OK, E_FAIL, false, 1},
  };
  for (const Case& c : cases) {
    // A new store for each row starts the commit count at zero again.
    RecordingPropertyStore store;
    store.set_result = c.set_result;
    store.commit_result = c.commit_result;
    EXPECT_EQ(c.result, SetUInt32ValueForPropertyStore(&store, kSomeKey, 1));
    EXPECT_EQ(c.commits, store.commits);
  }
}

TEST(WinUtilTest, NullTextAndDualModeLeaveTheStoreUntouched) {
  RecordingPropertyStore store;
  // Null text is refused before the store is called, which the empty list and the zero commits
  // below confirm. SetDualModeForPropertyStore answers false without a call too.
  EXPECT_FALSE(SetStringValueForPropertyStore(&store, kSomeKey, nullptr));
  EXPECT_FALSE(SetAppIdForPropertyStore(&store, nullptr));
  EXPECT_FALSE(SetDualModeForPropertyStore(&store));
  EXPECT_TRUE(store.stored.empty());
  EXPECT_EQ(0, store.commits);
}

TEST(WinUtilTest, NonClientMetricsAgreeWithTheSystemMetrics) {
  NONCLIENTMETRICSW metrics = {};
  ASSERT_TRUE(GetNonClientMetrics(&metrics));
  // The structure was handed over zeroed, so the size was filled in by GetNonClientMetrics and not
  // by the caller.
  EXPECT_EQ(sizeof(metrics), metrics.cbSize);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), metrics.iScrollWidth);
  // SM_CYCAPTION is one pixel more than iCaptionHeight, hence the 1 added before comparing.
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), metrics.iCaptionHeight + 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXPADDEDBORDER), metrics.iPaddedBorderWidth);
  EXPECT_STREQ(L"Segoe UI", metrics.lfMessageFont.lfFaceName);
  // A negative lfHeight gives the height of the characters without the internal leading: 9 points
  // at 96 DPI are 9 * 96 / 72 = 12 pixels.
  EXPECT_EQ(-12, metrics.lfMessageFont.lfHeight);

  // At 150 % everything grows with the screen.
  setenv("SKINSHOT_DPI", "144", 1);
  // The DPI is read on each call, so changing the variable between two calls is enough. A font
  // height of 12 becomes 12 * 144 / 96 = 18.
  ASSERT_TRUE(GetNonClientMetrics(&metrics));
  // The results are already in metrics, so the variable can go before they are checked; left set,
  // it would scale the metrics in later tests.
  unsetenv("SKINSHOT_DPI");
  EXPECT_EQ(-18, metrics.lfCaptionFont.lfHeight);
  EXPECT_EQ(26, metrics.iScrollWidth);
}

TEST(WinUtilTest, UserSidCannotBeReadWithoutAToken) {
  std::wstring sid = L"unchanged";
  EXPECT_FALSE(GetUserSidString(&sid));
  // On failure the output keeps its text, so a caller has to look at the result and not at the
  // string.
  EXPECT_EQ(L"unchanged", sid);
}

// Each test keeps its registry in a fresh folder of its own.
class WinUtilRegistryTest : public TempDirTest {
 protected:
  void SetUp() override {
    // The base class has to run first, as it prepares the folder that Dir() returns on the next
    // line.
    TempDirTest::SetUp();
    setenv("SKINSHOT_REGISTRY_DIR", Dir().AsUTF8Unsafe().c_str(), 1);
  }
  // Without this, later tests would go on using the folder of this one as their registry.
  void TearDown() override { unsetenv("SKINSHOT_REGISTRY_DIR"); }
};

TEST_F(WinUtilRegistryTest, AutoRunCommandRoundTripsUnderItsRoot) {
  std::wstring command;
  // A missing value makes both reading and removing answer false, so removal reports whether there
  // was something to remove.
  EXPECT_FALSE(ReadCommandFromAutoRun(HKEY_CURRENT_USER, L"Skinshot", &command));
  EXPECT_FALSE(RemoveCommandFromAutoRun(HKEY_CURRENT_USER, L"Skinshot"));

  // The path contains a space and is quoted, and the command has to come back exactly as given,
  // quotes and argument included.
  ASSERT_TRUE(AddCommandToAutoRun(HKEY_CURRENT_USER, L"Skinshot", L"\"/opt/s s/skinshot\" --x"));
  // The name is asked for in lower case on purpose: registry value names ignore case.
  ASSERT_TRUE(ReadCommandFromAutoRun(HKEY_CURRENT_USER, L"skinshot", &command));
  EXPECT_EQ(command, L"\"/opt/s s/skinshot\" --x");
  // The key the system reads at log-on, and no other root.
  RegKey run(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", KEY_READ);
  EXPECT_TRUE(run.ValueExists(L"Skinshot"));
  // The entry was made for the current user only, so the machine-wide root must not show it.
  EXPECT_FALSE(ReadCommandFromAutoRun(HKEY_LOCAL_MACHINE, L"Skinshot", &command));

  EXPECT_TRUE(RemoveCommandFromAutoRun(HKEY_CURRENT_USER, L"Skinshot"));
  EXPECT_FALSE(ReadCommandFromAutoRun(HKEY_CURRENT_USER, L"Skinshot", &command));
}

TEST_F(WinUtilRegistryTest, AccountControlIsOffOnlyWhenThePolicySaysZero) {
  EXPECT_TRUE(UserAccountControlIsEnabled());  // no policy value
  const struct {
    DWORD enable_lua;
    bool enabled;
  } cases[] = {{0, false}, {1, true}, {2, true}};
  for (const auto& c : cases) {
    RegKey policy(HKEY_LOCAL_MACHINE,
                  L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System", KEY_SET_VALUE);
    ASSERT_EQ(policy.WriteValue(L"EnableLUA", c.enable_lua), ERROR_SUCCESS);
    // The three rows expect different answers within one process, so the policy has to be read
    // anew on each call; a remembered first answer would fail here.
    EXPECT_EQ(UserAccountControlIsEnabled(), c.enabled) << c.enable_lua;
  }
}

}  // namespace
}  // namespace win
}  // namespace cr_base
