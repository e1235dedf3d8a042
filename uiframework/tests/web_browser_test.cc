// The web-browser host through a fake browser registered under the browser's class: its
// attributes, creation, event sink, document host, services, command target and security
// manager answers.
#include "uiframework/control/web_browser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "uiframework/tests/fake_ole_control.h"
#include "uiframework/tests/markup_window.h"

namespace uifw {
namespace {

// Runs CWebBrowserUI against a fake browser object, so navigation, events and reference counts can
// be observed without a real browser. Open registers the fake's class factory under
// CLSID_WebBrowser and builds a window from markup, and a following Layout brings the browser into
// being. Tests then fire events through the fake or call the control's COM interfaces directly,
// and TearDown checks that the references on the fake objects are back to zero. Tests of fixed
// answers skip the window and use a bare control on the stack.
FakeControlOptions BrowserOptions() {
  FakeControlOptions options;
  options.browser = true;
  options.events = true;
  return options;
}

class WebBrowserTest : public ::testing::Test {
 protected:
  // The order matters: the factory needs the fake, and the registration must be in force before
  // the window exists, or creating the browser class would not reach the fake. A failed ASSERT
  // leaves Open alone, not the calling test.
  void Open(const std::wstring& attributes, FakeControlOptions options = BrowserOptions()) {
    fake_ = std::make_unique<FakeOleControl>(options);
    factory_ = std::make_unique<FakeClassFactory>(fake_.get());
    registration_ = std::make_unique<ScopedClassRegistration>(CLSID_WebBrowser, factory_.get());
    window_ = std::make_unique<MarkupWindow>(
        L"<Window size=\"300,200\"><VerticalLayout><WebBrowser name=\"web\" " + attributes +
        L"/></VerticalLayout></Window>");
    ASSERT_TRUE(window_->Open(300, 200));
    web_ = window_->Find<CWebBrowserUI>(L"web");
    ASSERT_NE(web_, nullptr);
  }
  // Uses the size the window was opened with. Tests call it before they look for the browser.
  void Layout() { window_->Layout(300, 200); }
  void TearDown() override {
    // The document holds a reference to the control as its handler, so it has to let go while the
    // window, and with it the control, still exists.
    if (fake_ != nullptr) fake_->document.DropHandler();
    // The window goes before the registration and the fake, so the control can release the browser
    // while both are there. The counts below are meaningful only after that.
    window_.reset();
    registration_.reset();
    // Tests that use a bare control never call Open and have no fake to check.
    if (fake_ != nullptr) {
      EXPECT_EQ(fake_->refs(), 0u);
      EXPECT_EQ(fake_->document.window.event.refs(), 0u);
      EXPECT_EQ(fake_->document.window.refs(), 0u);
      EXPECT_EQ(fake_->document.refs(), 0u);
    }
  }
  // The control has several COM bases, each with its own address. The cast picks the one that a
  // stored handler pointer can be compared with.
  IDocHostUIHandler* Handler() { return static_cast<IDocHostUIHandler*>(web_); }

  std::unique_ptr<FakeOleControl> fake_;
  std::unique_ptr<FakeClassFactory> factory_;
  std::unique_ptr<ScopedClassRegistration> registration_;
  std::unique_ptr<MarkupWindow> window_;
  CWebBrowserUI* web_ = nullptr;
};

TEST_F(WebBrowserTest, NamesAndPresetClass) {
  CWebBrowserUI web;
  EXPECT_STREQ(web.GetClass(), L"WebBrowserUI");
  EXPECT_EQ(web.GetInterface(L"webBROWSER"), &web);
  EXPECT_EQ(web.GetInterface(L"ActiveX"), &web);
  // The control's own name ignores case, but the host's "ActiveX" must match exactly.
  EXPECT_EQ(web.GetInterface(L"activex"), nullptr);
  EXPECT_TRUE(web.GetClsid() == CLSID_WebBrowser);
}

TEST_F(WebBrowserTest, AttributesIgnoreCase) {
  struct Case {
    const wchar_t* name;
    const wchar_t* value;
    bool auto_navigate;
  };
  // The word "true" in any mix of case turns the option on. Other values, the empty one included,
  // leave it off.
  for (const Case& c : {Case{L"autonavi", L"true", true}, Case{L"AutoNavi", L"TRUE", true},
                        Case{L"AUTONAVI", L"True", true}, Case{L"autonavi", L"yes", false},
                        Case{L"autonavi", L"", false}}) {
    CWebBrowserUI web;
    web.SetAttribute(c.name, c.value);
    EXPECT_EQ(web.IsAutoNavigation(), c.auto_navigate) << c.name << " " << c.value;
  }
  CWebBrowserUI web;
  web.SetAttribute(L"HomePage", L"https://example.invalid/");
  EXPECT_EQ(web.GetHomePage(), L"https://example.invalid/");
  // The host's keys still reach the host, case-sensitively.
  web.SetAttribute(L"delaycreate", L"false");
  EXPECT_FALSE(web.IsDelayCreate());
}

TEST_F(WebBrowserTest, WithoutABrowserNothingNavigatesOrTranslates) {
  CWebBrowserUI web;
  // This test opens no window, so it sets up COM itself for the creation attempt and closes it
  // again afterwards.
  CoInitialize(nullptr);
  EXPECT_FALSE(web.DoCreateControl());
  CoUninitialize();
  EXPECT_EQ(web.GetWebBrowser2(), nullptr);
  // There is no browser to receive this call, so it must simply return.
  web.Navigate(L"https://example.invalid/");
  MSG key = {};
  key.message = WM_KEYDOWN;
  // The kind of message is judged before the browser is needed: a key message reports that nothing
  // can translate it, while a mouse message is just not handled.
  EXPECT_EQ(web.TranslateKeyMessage(&key), E_NOTIMPL);
  key.message = WM_MOUSEMOVE;
  EXPECT_EQ(web.TranslateKeyMessage(&key), S_FALSE);
  EXPECT_EQ(web.ConnectEvents(true), E_PENDING);
}

TEST_F(WebBrowserTest, CreationNavigatesHomeAndConnectsEvents) {
  Open(L"homepage=\"https://example.invalid/start\" autonavi=\"true\"");
  Layout();
  ASSERT_NE(web_->GetWebBrowser2(), nullptr);
  // Comparing the whole list also proves that creation navigates once and not twice.
  EXPECT_EQ(fake_->navigations, std::vector<std::wstring>{L"https://example.invalid/start"});
  EXPECT_TRUE(fake_->advised_iid == DIID_DWebBrowserEvents2);
  ASSERT_NE(fake_->sink, nullptr);
  IDispatch* sink = nullptr;
  // The fake holds the sink under another interface pointer, so it is asked for IDispatch before
  // the addresses are compared. This adds a reference that the Release below gives back.
  ASSERT_EQ(fake_->sink->QueryInterface(IID_IDispatch, reinterpret_cast<LPVOID*>(&sink)), S_OK);
  EXPECT_EQ(sink, static_cast<IDispatch*>(web_));
  sink->Release();
  // Registered for accelerator translation.
  EXPECT_TRUE(web_->GetManager()->RemoveTranslateAccelerator(web_));
  // Removing is the way to find out whether the control was registered, so the registration is put
  // back to leave the control as it was.
  web_->GetManager()->AddTranslateAccelerator(web_);
  web_->Navigate(L"https://example.invalid/next");
  EXPECT_EQ(fake_->navigations.back(), L"https://example.invalid/next");
}

TEST_F(WebBrowserTest, NoHomePageOrNoAutoNavigationGoesNowhere) {
  // Each entry supplies one half of what is needed: permission without an address, then an address
  // without permission.
  for (const wchar_t* attributes :
       {L"autonavi=\"true\"", L"homepage=\"https://example.invalid/\""}) {
    Open(attributes);
    Layout();
    EXPECT_NE(web_->GetWebBrowser2(), nullptr) << attributes;
    EXPECT_TRUE(fake_->navigations.empty()) << attributes;
    // Called by hand so that the next Open starts without the previous window and registration.
    // The framework calls TearDown once more after the loop, so it has to tolerate a second run on
    // the same fake.
    TearDown();
  }
}

TEST_F(WebBrowserTest, ReleaseDisconnectsAndLeavesNoReference) {
  Open(L"");
  Layout();
  // Drops the calls recorded during creation, so the list below holds those of the release alone.
  fake_->calls.clear();
  web_->ReleaseControl();
  EXPECT_EQ(fake_->calls, std::vector<std::string>{"Unadvise"});
  EXPECT_EQ(web_->GetWebBrowser2(), nullptr);
  EXPECT_FALSE(web_->IsCreated());
  // A false result shows that the release already took the control off the accelerator list.
  EXPECT_FALSE(web_->GetManager()->RemoveTranslateAccelerator(web_));
  EXPECT_EQ(web_->GetRefCount(), 0u);
}

TEST_F(WebBrowserTest, EventSinkAnswers) {
  Open(L"");
  Layout();
  struct Case {
    DISPID id;
    HRESULT answer;
  };
  // Known events are answered with S_OK whether or not the control acts on them. Other ids get
  // DISP_E_MEMBERNOTFOUND.
  for (const Case& c : {Case{DISPID_STATUSTEXTCHANGE, S_OK}, Case{DISPID_COMMANDSTATECHANGE, S_OK},
                        Case{DISPID_TITLECHANGE, S_OK}, Case{DISPID_BEFORENAVIGATE2, S_OK},
                        Case{DISPID_DOCUMENTCOMPLETE, S_OK}, Case{DISPID_NAVIGATEERROR, S_OK},
                        Case{DISPID_NEWWINDOW3, S_OK}, Case{251, DISP_E_MEMBERNOTFOUND},
                        Case{0, DISP_E_MEMBERNOTFOUND}}) {
    EXPECT_EQ(fake_->FireEvent(c.id), c.answer) << c.id;
  }
  // The same event was accepted above and is rejected once an interface id is passed with it.
  EXPECT_EQ(fake_->FireEvent(DISPID_TITLECHANGE, IID_IDispatch), E_INVALIDARG);
  // None of the events so far, DISPID_DOCUMENTCOMPLETE included, has installed the handler.
  EXPECT_EQ(fake_->document.handler, nullptr);
  // A completed navigation makes the control the document's host.
  EXPECT_EQ(fake_->FireEvent(DISPID_NAVIGATECOMPLETE2), S_OK);
  EXPECT_EQ(fake_->document.handler, Handler());
  EXPECT_EQ(web_->GetRefCount(), 2u);  // the sink and the document's handler
  // Starts at a value other than 0, so the check below proves that the method writes the count
  // even though it returns an error.
  UINT count = 9;
  EXPECT_EQ(static_cast<IDispatch*>(web_)->GetTypeInfoCount(&count), E_NOTIMPL);
  EXPECT_EQ(count, 0u);
}

TEST_F(WebBrowserTest, DocumentHostAnswers) {
  CWebBrowserUI web;
  IDocHostUIHandler* handler = &web;
  DOCHOSTUIINFO info = {};
  // A bit set beforehand shows that the border flags are added to the caller's flags instead of
  // replacing them.
  info.dwFlags = 0x1;
  EXPECT_EQ(handler->GetHostInfo(&info), S_OK);
  EXPECT_EQ(info.dwFlags, 0x1u | DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_NO3DOUTERBORDER);
  EXPECT_EQ(handler->GetHostInfo(nullptr), S_OK);
  EXPECT_EQ(handler->ShowContextMenu(0, nullptr, nullptr, nullptr), S_FALSE);
  EXPECT_EQ(handler->ShowUI(0, nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(handler->HideUI(), S_OK);
  EXPECT_EQ(handler->UpdateUI(), S_OK);
  EXPECT_EQ(handler->EnableModeless(TRUE), E_NOTIMPL);
  EXPECT_EQ(handler->OnDocWindowActivate(TRUE), E_NOTIMPL);
  EXPECT_EQ(handler->OnFrameWindowActivate(TRUE), E_NOTIMPL);
  EXPECT_EQ(handler->ResizeBorder(nullptr, nullptr, TRUE), E_NOTIMPL);
  EXPECT_EQ(handler->TranslateAccelerator(nullptr, nullptr, 0), S_FALSE);
  EXPECT_EQ(handler->GetOptionKeyPath(nullptr, 0), E_NOTIMPL);
  // The out pointers in this test start as non-null junk, so finding null afterwards proves that
  // the method cleared them. A caller that ignores the return code would otherwise use a wild
  // pointer.
  IDropTarget* target = reinterpret_cast<IDropTarget*>(1);
  EXPECT_EQ(handler->GetDropTarget(nullptr, &target), S_FALSE);
  EXPECT_EQ(target, nullptr);
  IDispatch* external = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(handler->GetExternal(&external), S_FALSE);
  EXPECT_EQ(external, nullptr);
  LPWSTR url = reinterpret_cast<LPWSTR>(1);
  EXPECT_EQ(handler->TranslateUrl(0, nullptr, &url), E_NOTIMPL);
  EXPECT_EQ(url, nullptr);
  IDataObject* data = reinterpret_cast<IDataObject*>(1);
  EXPECT_EQ(handler->FilterDataObject(nullptr, &data), E_NOTIMPL);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(web.GetRefCount(), 0u);
}

TEST_F(WebBrowserTest, QueryInterfaceAndServices) {
  CWebBrowserUI web;
  struct Interface {
    const IID* iid;
    void* part;
  };
  // Each interface must come back as its own base pointer. IUnknown shares the pointer of
  // IDocHostUIHandler, since COM identifies an object by a single IUnknown address.
  // IDownloadManager is refused here although the control implements it; it is handed out through
  // QueryService below.
  for (const Interface& c :
       {Interface{&IID_IUnknown, static_cast<IDocHostUIHandler*>(&web)},
        Interface{&IID_IDocHostUIHandler, static_cast<IDocHostUIHandler*>(&web)},
        Interface{&IID_IDispatch, static_cast<IDispatch*>(&web)},
        Interface{&IID_IServiceProvider, static_cast<IServiceProvider*>(&web)},
        Interface{&IID_IInternetSecurityManager, static_cast<IInternetSecurityManager*>(&web)},
        Interface{&IID_IOleCommandTarget, static_cast<IOleCommandTarget*>(&web)},
        Interface{&IID_IOleObject, nullptr}, Interface{&IID_IDownloadManager, nullptr}}) {
    void* got = reinterpret_cast<void*>(1);
    const HRESULT hr = static_cast<IDispatch*>(&web)->QueryInterface(*c.iid, &got);
    EXPECT_EQ(got, c.part);
    EXPECT_EQ(hr, c.part != nullptr ? S_OK : E_NOINTERFACE);
    // Every COM interface begins with the IUnknown methods, so the untyped pointer can be released
    // this way. Without it the count of 0 at the end would fail.
    if (got != nullptr) static_cast<IUnknown*>(got)->Release();
  }
  struct Service {
    const GUID* service;
    const IID* iid;
    void* part;
  };
  // Service id and interface id must match as a pair. A known service asked for IUnknown, or for
  // the other service's interface, is refused.
  for (const Service& c :
       {Service{&SID_SDownloadManager, &IID_IDownloadManager, static_cast<IDownloadManager*>(&web)},
        Service{&SID_SInternetSecurityManager, &IID_IInternetSecurityManager,
                static_cast<IInternetSecurityManager*>(&web)},
        Service{&SID_SDownloadManager, &IID_IUnknown, nullptr},
        Service{&SID_SDownloadManager, &IID_IInternetSecurityManager, nullptr},
        Service{&IID_IDispatch, &IID_IDispatch, nullptr}}) {
    void* got = reinterpret_cast<void*>(1);
    const HRESULT hr = static_cast<IServiceProvider*>(&web)->QueryService(*c.service, *c.iid, &got);
    EXPECT_EQ(got, c.part);
    EXPECT_EQ(hr, c.part != nullptr ? S_OK : E_NOINTERFACE);
    if (got != nullptr) static_cast<IUnknown*>(got)->Release();
  }
  // Downloads are accepted and none is started.
  EXPECT_EQ(static_cast<IDownloadManager*>(&web)->Download(nullptr, nullptr, 0, 0, nullptr, nullptr,
                                                           nullptr, 0),
            S_OK);
  EXPECT_EQ(web.GetRefCount(), 0u);
}

TEST_F(WebBrowserTest, SecurityManagerLeavesEveryDecisionToTheSystem) {
  CWebBrowserUI web;
  IInternetSecurityManager* manager = &web;
  // These start values are recognisable, so the checks at the end show that the calls left the
  // caller's variables untouched.
  DWORD zone = 77;
  DWORD size = 5;
  BYTE policy[4] = {9, 9, 9, 9};
  BYTE* custom = nullptr;
  // INET_E_DEFAULT_ACTION tells the system to apply its own security rules, as if no custom
  // manager were present.
  EXPECT_EQ(manager->SetSecuritySite(nullptr), INET_E_DEFAULT_ACTION);
  EXPECT_EQ(manager->GetSecuritySite(nullptr), INET_E_DEFAULT_ACTION);
  EXPECT_EQ(manager->MapUrlToZone(L"https://example.invalid/", &zone, 0), INET_E_DEFAULT_ACTION);
  EXPECT_EQ(manager->GetSecurityId(L"x", policy, &size, 0), INET_E_DEFAULT_ACTION);
  EXPECT_EQ(manager->ProcessUrlAction(L"x", 0x1400, policy, 4, nullptr, 0, 0, 0),
            INET_E_DEFAULT_ACTION);
  EXPECT_EQ(manager->QueryCustomPolicy(L"x", GUID_NULL, &custom, &size, nullptr, 0, 0),
            INET_E_DEFAULT_ACTION);
  EXPECT_EQ(manager->SetZoneMapping(0, L"x", 0), INET_E_DEFAULT_ACTION);
  EXPECT_EQ(manager->GetZoneMappings(0, nullptr, 0), INET_E_DEFAULT_ACTION);
  EXPECT_EQ(zone, 77u);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(policy[0], 9);
  EXPECT_EQ(custom, nullptr);
}

TEST_F(WebBrowserTest, CommandTargetSilencesScriptErrors) {
  CWebBrowserUI web;
  IOleCommandTarget* target = &web;
  FakeDocument document;
  VARIANT in;
  VariantInit(&in);
  in.vt = VT_UNKNOWN;
  // The command's input carries the document as a plain IUnknown, from which the handler must find
  // the window and its event object.
  in.punkVal = static_cast<IHTMLDocument2*>(&document);
  VARIANT out;
  VariantInit(&out);
  EXPECT_EQ(target->QueryStatus(&CGID_DocHostCommandHandler, 0, nullptr, nullptr),
            OLECMDERR_E_NOTSUPPORTED);
  // The command group is checked before the command: a null or foreign group fails with one code,
  // and an unknown command in the right group with another.
  EXPECT_EQ(target->Exec(nullptr, OLECMDID_SHOWSCRIPTERROR, 0, &in, &out),
            OLECMDERR_E_UNKNOWNGROUP);
  EXPECT_EQ(target->Exec(&IID_IDispatch, OLECMDID_SHOWSCRIPTERROR, 0, &in, &out),
            OLECMDERR_E_UNKNOWNGROUP);
  EXPECT_EQ(target->Exec(&CGID_DocHostCommandHandler, 39, 0, &in, &out), OLECMDERR_E_NOTSUPPORTED);
  // The rejected calls must not have written an answer.
  EXPECT_EQ(out.vt, VT_EMPTY);
  EXPECT_EQ(target->Exec(&CGID_DocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, 0, &in, &out),
            S_OK);
  EXPECT_EQ(out.vt, VT_BOOL);
  EXPECT_EQ(out.boolVal, VARIANT_TRUE);
  const FakeEventObject& event = document.window.event;
  // Naming the properties in order, with five reads in total, shows that each is looked up and
  // read once.
  EXPECT_EQ(event.names, (std::vector<std::wstring>{L"errorLine", L"errorCharacter", L"errorCode",
                                                    L"errorMessage", L"errorUrl"}));
  EXPECT_EQ(event.reads, 5);
  for (LCID locale : event.locales) EXPECT_EQ(locale, LOCALE_SYSTEM_DEFAULT);
  // The handler walks from the document to the window to the event, and must release what it
  // obtained at each stage.
  EXPECT_EQ(document.refs(), 0u);
  EXPECT_EQ(document.window.refs(), 0u);
  EXPECT_EQ(event.refs(), 0u);
  // Without a document the error cannot be read, and scripts still keep running.
  VariantInit(&out);
  VARIANT empty;
  VariantInit(&empty);
  EXPECT_TRUE(
      FAILED(target->Exec(&CGID_DocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, 0, &empty, &out)));
  // The answer is set even though the call fails, so it cannot depend on reading the error
  // details.
  EXPECT_EQ(out.boolVal, VARIANT_TRUE);
}

TEST_F(WebBrowserTest, KeysAreTranslatedOnlyWithFocusInTheHostWindow) {
  Open(L"");
  Layout();
  MSG key = {};
  key.message = WM_KEYDOWN;
  key.wParam = VK_TAB;
  // Translation depends on where the focus is, so the test sets it explicitly before each key.
  SetFocus(window_->GetHWND());
  EXPECT_EQ(web_->TranslateKeyMessage(&key), S_OK);
  EXPECT_EQ(fake_->accelerators, std::vector<UINT>{WM_KEYDOWN});
  // A second window takes the focus while the browser stays alive, so focus is the one thing that
  // differs when the same key is refused.
  MarkupWindow other(L"<Window size=\"10,10\"><Control/></Window>");
  ASSERT_TRUE(other.Open(10, 10));
  SetFocus(other.GetHWND());
  EXPECT_EQ(web_->TranslateKeyMessage(&key), S_FALSE);
  key.message = WM_LBUTTONDOWN;
  EXPECT_EQ(web_->TranslateKeyMessage(&key), S_FALSE);
  // Still the single key from before: the refused messages were not passed on to the browser at
  // all.
  EXPECT_EQ(fake_->accelerators.size(), 1u);
}

}  // namespace
}  // namespace uifw
