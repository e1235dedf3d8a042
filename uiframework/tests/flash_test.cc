// The Flash host through a fake Flash control registered under the Flash class: its preset
// class, creation, event sink and key translation.
#include "uiframework/control/flash.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "uiframework/tests/fake_ole_control.h"
#include "uiframework/tests/markup_window.h"

namespace uifw {
namespace {

// Checks how CFlashUI hosts its control, with a fake OLE control standing behind the Flash class
// id. Open registers a factory for the fake before it opens the markup window, so creation by
// class id reaches the fake, which records advises, calls and accelerator messages. Teardown runs
// the other way and ends with a reference check on the fake. Tests of the host's own answers use a
// bare CFlashUI and never call Open.
const CLSID kFlashClsid = {
    0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

class FlashTest : public ::testing::Test {
 protected:
  void Open() {
    FakeControlOptions options;
    options.flash = true;
    options.events = true;
    fake_ = std::make_unique<FakeOleControl>(options);
    // The factory takes a raw pointer to the fake, so fake_ is declared first and is destroyed
    // after it.
    factory_ = std::make_unique<FakeClassFactory>(fake_.get());
    registration_ = std::make_unique<ScopedClassRegistration>(kFlashClsid, factory_.get());
    window_ = std::make_unique<MarkupWindow>(
        L"<Window size=\"300,200\"><VerticalLayout><Flash name=\"flash\"/></VerticalLayout>"
        L"</Window>");
    ASSERT_TRUE(window_->Open(300, 200));
    flash_ = window_->Find<CFlashUI>(L"flash");
    ASSERT_NE(flash_, nullptr);
    window_->Layout(300, 200);
  }
  // The window goes first so that the host lets go of the control before the references are
  // counted. fake_ stays null in tests that never call Open.
  void TearDown() override {
    window_.reset();
    registration_.reset();
    if (fake_ != nullptr) {
      EXPECT_EQ(fake_->refs(), 0u);
    }
  }

  std::unique_ptr<FakeOleControl> fake_;
  std::unique_ptr<FakeClassFactory> factory_;
  std::unique_ptr<ScopedClassRegistration> registration_;
  std::unique_ptr<MarkupWindow> window_;
  CFlashUI* flash_ = nullptr;
};

TEST_F(FlashTest, NamesAndPresetClass) {
  CFlashUI flash;
  EXPECT_STREQ(flash.GetClass(), L"FlashUI");
  for (const wchar_t* name : {L"Flash", L"flash", L"FLASH", L"fLaSh", L"ActiveX"}) {
    EXPECT_EQ(flash.GetInterface(name), &flash) << name;
  }
  // The Flash name matches in any case, while ActiveX matches only as spelled.
  EXPECT_EQ(flash.GetInterface(L"activex"), nullptr);
  EXPECT_TRUE(flash.GetClsid() == kFlashClsid);
  EXPECT_TRUE(flash.IsDelayCreate());
  EXPECT_FALSE(flash.IsCreated());
  // A class attribute still replaces the preset one.
  flash.SetAttribute(L"clsid", kFakeClsidText);
  EXPECT_TRUE(flash.GetClsid() == kFakeClsid);
}

TEST_F(FlashTest, WithoutTheFlashControlNothingConnects) {
  CFlashUI flash;
  CoInitialize(nullptr);
  // Open has not run, so no factory is registered and the preset class leads to no control. The
  // calls below therefore see a host with nothing behind it.
  EXPECT_FALSE(flash.DoCreateControl());
  CoUninitialize();
  EXPECT_EQ(flash.GetShockwaveFlash(), nullptr);
  EXPECT_EQ(flash.ConnectEvents(true), S_FALSE);
  MSG key = {};
  key.message = WM_KEYUP;
  EXPECT_EQ(flash.TranslateKeyMessage(&key), E_NOTIMPL);
  // WM_PAINT is not a key message, so it is turned down with S_FALSE before the lack of a control
  // matters.
  key.message = WM_PAINT;
  EXPECT_EQ(flash.TranslateKeyMessage(&key), S_FALSE);
}

TEST_F(FlashTest, CreationConnectsTheEventSink) {
  Open();
  ASSERT_NE(flash_->GetShockwaveFlash(), nullptr);
  EXPECT_TRUE(fake_->advised_iid == DIID__IShockwaveFlashEvents);
  ASSERT_NE(fake_->sink, nullptr);
  // The Flash host does not ask the paint manager for key messages.
  EXPECT_FALSE(flash_->GetManager()->RemoveTranslateAccelerator(flash_));
  // Every event is accepted and ignored.
  for (DISPID id : {-609, 0x7A6, 0x96, 1, 0}) EXPECT_EQ(fake_->FireEvent(id), S_OK) << id;
  // The single reference is the one held through the event connection. ReleaseControl has to
  // unadvise to bring it back to 0.
  EXPECT_EQ(flash_->GetRefCount(), 1u);
  fake_->calls.clear();
  flash_->ReleaseControl();
  EXPECT_EQ(fake_->calls, std::vector<std::string>{"Unadvise"});
  EXPECT_EQ(flash_->GetShockwaveFlash(), nullptr);
  EXPECT_EQ(flash_->GetRefCount(), 0u);
}

TEST_F(FlashTest, EventPartAnswers) {
  CFlashUI flash;
  IDispatch* events = &flash;
  for (const IID* iid : {&IID_IUnknown, &IID_IDispatch, &DIID__IShockwaveFlashEvents}) {
    void* got = nullptr;
    EXPECT_EQ(events->QueryInterface(*iid, &got), S_OK);
    EXPECT_EQ(got, events);
    // Balances the reference added by the successful query, so the count checked at the end is 0
    // again.
    events->Release();
  }
  // Starting from a non-null value shows that a failed query writes null.
  void* got = reinterpret_cast<void*>(1);
  EXPECT_EQ(events->QueryInterface(IID_IOleObject, &got), E_NOINTERFACE);
  EXPECT_EQ(got, nullptr);
  UINT count = 9;
  EXPECT_EQ(events->GetTypeInfoCount(&count), E_NOTIMPL);
  // The 9 survives because the call fails without touching its output.
  EXPECT_EQ(count, 9u);
  EXPECT_EQ(events->GetTypeInfo(0, 0, nullptr), E_NOTIMPL);
  EXPECT_EQ(events->GetIDsOfNames(IID_NULL, nullptr, 0, 0, nullptr), E_NOTIMPL);
  EXPECT_EQ(events->Invoke(5, IID_IDispatch, 0, 0, nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(flash.GetRefCount(), 0u);
}

TEST_F(FlashTest, KeysAreTranslatedOnlyWithFocusInTheHostWindow) {
  Open();
  MSG key = {};
  key.message = WM_CHAR;
  SetFocus(window_->GetHWND());
  EXPECT_EQ(flash_->TranslateKeyMessage(&key), S_OK);
  MarkupWindow other(L"<Window size=\"10,10\"><Control/></Window>");
  ASSERT_TRUE(other.Open(10, 10));
  SetFocus(other.GetHWND());
  EXPECT_EQ(flash_->TranslateKeyMessage(&key), S_FALSE);
  // Only the message sent while the host window had the focus reached the control; the second call
  // stopped before it.
  EXPECT_EQ(fake_->accelerators, std::vector<UINT>{WM_CHAR});
}

}  // namespace
}  // namespace uifw
