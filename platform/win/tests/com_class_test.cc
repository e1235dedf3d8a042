// In-process classes: CLSID texts, ProgIDs, the class factory table behind CoCreateInstance,
// VARIANT helpers, and the window calls the ActiveX host makes.
#include <gtest/gtest.h>
#include <oleauto.h>
#include <windows.h>

#include <string>

#include "win/ole_control.h"

namespace {

// The binary form of the CLSID text used below: the first three groups are the three numbers, and
// the last two groups are the eight bytes in reading order.
const CLSID kClass = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

TEST(ClsidTextTest, OnlyBracedGuidTextsParse) {
  // The refused rows each break one rule. The row without its last hyphen has an extra digit, so
  // its length is still right and a length check alone would accept it. The rows with a space or a
  // plus sign catch number parsers that skip or accept those.
  struct Case {
    const wchar_t* text;
    HRESULT result;
    bool is_class;
  };
  const Case cases[] = {
      {L"{8856F961-340A-11D0-A96B-00C04FD705A2}", S_OK, true},
      {L"{8856f961-340a-11d0-a96b-00c04fd705a2}", S_OK, true},
      {L"8856F961-340A-11D0-A96B-00C04FD705A2", CO_E_CLASSSTRING, false},
      {L"{8856F961-340A-11D0-A96B-00C04FD705A2", CO_E_CLASSSTRING, false},
      {L"{8856F961-340A-11D0-A96B-00C04FD705A2} ", CO_E_CLASSSTRING, false},
      {L"{8856F961-340A-11D0-A96B00C04FD705A2A}", CO_E_CLASSSTRING, false},
      {L"{8856F961-340A-11D0-A96B-00C04FD705AG}", CO_E_CLASSSTRING, false},
      {L"{ 856F961-340A-11D0-A96B-00C04FD705A2}", CO_E_CLASSSTRING, false},
      {L"{+856F961-340A-11D0-A96B-00C04FD705A2}", CO_E_CLASSSTRING, false},
      {L"{}", CO_E_CLASSSTRING, false},
      {L"{", CO_E_CLASSSTRING, false},
      {L"Shell.Explorer.2", CO_E_CLASSSTRING, false},
  };
  for (const Case& c : cases) {
    CLSID clsid = kClass;
    // Starts one bit away from kClass, so the output matches neither expected value unless the
    // call writes it. A refused text must store GUID_NULL.
    clsid.Data1 ^= 1;
    EXPECT_EQ(CLSIDFromString(c.text, &clsid), c.result) << c.text;
    EXPECT_TRUE(clsid == (c.is_class ? kClass : GUID_NULL)) << c.text;
  }
  EXPECT_EQ(CLSIDFromString(L"{8856F961-340A-11D0-A96B-00C04FD705A2}", nullptr), E_INVALIDARG);
}

TEST(ClsidTextTest, ProgIdsAreFoundOnlyOnceRegistered) {
  // Begins as kClass so that the GUID_NULL check shows the failed lookup cleared it.
  CLSID clsid = kClass;
  EXPECT_EQ(CLSIDFromProgID(L"Skinshot.Test.1", &clsid), CO_E_CLASSSTRING);
  EXPECT_TRUE(clsid == GUID_NULL);
  win_stand_in::RegisterProgId(L"Skinshot.Test.1", &kClass);
  // Names match whatever their case, and CLSIDFromString below accepts a registered name as well
  // as a braced text.
  EXPECT_EQ(CLSIDFromProgID(L"SKINSHOT.test.1", &clsid), S_OK);
  EXPECT_TRUE(clsid == kClass);
  clsid = GUID_NULL;
  EXPECT_EQ(CLSIDFromString(L"Skinshot.Test.1", &clsid), S_OK);
  EXPECT_TRUE(clsid == kClass);
  // A shorter or longer name that shares the beginning must not match.
  EXPECT_EQ(CLSIDFromProgID(L"Skinshot.Test", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromProgID(L"Skinshot.Test.10", &clsid), CO_E_CLASSSTRING);
  // A null class removes the entry, again ignoring case. This also keeps the registration from
  // reaching other tests in the process.
  win_stand_in::RegisterProgId(L"skinshot.test.1", nullptr);
  EXPECT_EQ(CLSIDFromProgID(L"Skinshot.Test.1", &clsid), CO_E_CLASSSTRING);
}

// An object and its factory that count their references and instances.
class CountedObject : public IUnknown {
 public:
  // Success adds a reference that the caller must release; a refused interface leaves null in the
  // output and the count unchanged.
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    *object = nullptr;
    if (riid != IID_IUnknown) return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  // Only counts and never deletes, because the tests keep these objects as locals or members and
  // read `refs` after the last release.
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  ULONG refs = 0;
};

class CountedFactory : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** result) override {
    *result = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    // Hands out the same member object on each call, with the reference added by its
    // QueryInterface, so a test can compare the pointer and read the count.
    return object.QueryInterface(riid, result);
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
  ULONG refs = 0;
  CountedObject object;
};

TEST(ClassTableTest, RegisteredFactoriesCreateUntilRevoked) {
  CountedFactory factory;
  DWORD cookie = 0;
  // Registration needs COM initialized on the thread, so this first attempt fails.
  EXPECT_EQ(
      CoRegisterClassObject(kClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
      CO_E_NOTINITIALIZED);
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  ASSERT_EQ(
      CoRegisterClassObject(kClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
      S_OK);
  EXPECT_NE(cookie, 0u);
  // The class table holds one reference for as long as the class is registered.
  EXPECT_EQ(factory.refs, 1u);
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object), S_OK);
  EXPECT_EQ(object, &factory.object);
  EXPECT_EQ(factory.object.refs, 1u);
  // Still 1: creating an object must give back any reference it took on the factory.
  EXPECT_EQ(factory.refs, 1u);
  // Returns the reference that creation handed over, so the object's count is back at 0 for the
  // last check.
  static_cast<IUnknown*>(object)->Release();
  // The factory's own answers come through.
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IDispatch, &object), E_NOINTERFACE);
  // Any non-null outer object will do, since the factory refuses before using it.
  EXPECT_EQ(CoCreateInstance(kClass, &factory.object, CLSCTX_ALL, IID_IUnknown, &object),
            CLASS_E_NOAGGREGATION);
  // Only in the contexts it was registered for.
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, &object),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CoCreateInstance(GUID_NULL, nullptr, CLSCTX_ALL, IID_IUnknown, &object),
            REGDB_E_CLASSNOTREG);
  // A cookie that was not handed out must be refused without disturbing the real registration.
  EXPECT_EQ(CoRevokeClassObject(cookie + 1000), CO_E_OBJNOTREG);
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  // Revoking gives up the table's reference, so `factory` can be destroyed at the end of the test.
  EXPECT_EQ(factory.refs, 0u);
  EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
  // A non-null marker, so that the null check below proves the failed call wrote the output.
  object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(factory.object.refs, 0u);
  CoUninitialize();
}

TEST(VariantTest, ClearFreesWhatTheVariantHolds) {
  VARIANT value;
  VariantInit(&value);
  EXPECT_EQ(value.vt, VT_EMPTY);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(L"https://example.invalid/");
  // 24 is the number of characters, without the terminator.
  EXPECT_EQ(SysStringLen(value.bstrVal), 24u);
  EXPECT_EQ(VariantClear(&value), S_OK);
  EXPECT_EQ(value.vt, VT_EMPTY);
  CountedObject object;
  object.AddRef();
  value.vt = VT_UNKNOWN;
  value.punkVal = &object;
  EXPECT_EQ(VariantClear(&value), S_OK);
  // Clearing releases the one reference the variant was given, taking the count from 1 to 0.
  EXPECT_EQ(object.refs, 0u);
  value.vt = VT_BOOL;
  value.boolVal = VARIANT_TRUE;
  EXPECT_EQ(VariantClear(&value), S_OK);
  EXPECT_EQ(value.vt, VT_EMPTY);
  // A reference is not owned.
  object.AddRef();
  value.vt = VT_UNKNOWN | VT_BYREF;
  value.byref = &object;
  EXPECT_EQ(VariantClear(&value), S_OK);
  // With VT_BYREF the variant merely points at something, so clearing it must not release the
  // object.
  EXPECT_EQ(object.refs, 1u);
  value.vt = 0x7F;
  EXPECT_EQ(VariantClear(&value), DISP_E_BADVARTYPE);
  // A type that is refused stays in place: the variant is not reset to VT_EMPTY.
  EXPECT_EQ(value.vt, 0x7F);
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

TEST(OleControlSupportTest, RegionsAcceleratorsAndRunningLocks) {
  HRGN region = CreateRectRgn(5, 6, 20, 30);
  RECT box = {};
  // A plain rectangle is reported as SIMPLEREGION, and its box has the same edges as the region.
  EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.bottom, 30);
  EXPECT_EQ(GetRgnBox(nullptr, &box), ERROR);
  EXPECT_FALSE(InvalidateRgn(nullptr, region, FALSE));
  DeleteObject(region);

  ACCEL entry = {};
  HACCEL table = CreateAcceleratorTableW(&entry, 1);
  EXPECT_NE(table, nullptr);
  // A table needs at least one entry, even though the pointer is valid.
  EXPECT_EQ(CreateAcceleratorTableW(&entry, 0), nullptr);
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  // The handle is dead after the first call, so destroying it again reports failure.
  EXPECT_FALSE(DestroyAcceleratorTable(table));
  EXPECT_GT(GetCaretBlinkTime(), 0u);

  CountedObject object;
  EXPECT_EQ(OleLockRunning(&object, TRUE, FALSE), S_OK);
  EXPECT_EQ(OleLockRunning(nullptr, TRUE, FALSE), E_INVALIDARG);
  // Neither call may leave a reference behind on the object.
  EXPECT_EQ(object.refs, 0u);
}

}  // namespace
