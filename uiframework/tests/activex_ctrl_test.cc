// The client site, its enumerator, in-place frame and host window as a hosted control sees them.
#include "uiframework/control/activex_ctrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "uiframework/control/activex.h"
#include "uiframework/control/activex_wnd.h"
#include "uiframework/tests/fake_ole_control.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/window_fixture.h"

namespace uifw {
namespace {

// Turns a failed QueryInterface into null. On success the caller owns one reference and has to
// release it.
template <typename T>
T* Query(IUnknown* unknown, REFIID iid) {
  T* result = nullptr;
  if (FAILED(unknown->QueryInterface(iid, reinterpret_cast<LPVOID*>(&result)))) return nullptr;
  return result;
}

// Hosts one fake control in a real markup window and exposes the site object that the control
// talks to. Open must run first in each test, since it fills all the members. The fake counts its
// references, and TearDown checks that the host has returned them all.
class ActiveXSiteTest : public ::testing::Test {
 protected:
  void Open(FakeControlOptions options = {}, const std::wstring& window_attributes = L"") {
    // The fake, its factory and the registration have to exist before the window is laid out,
    // because creating the control looks the class up by its id.
    fake_ = std::make_unique<FakeOleControl>(options);
    factory_ = std::make_unique<FakeClassFactory>(fake_.get());
    registration_ = std::make_unique<ScopedClassRegistration>(kFakeClsid, factory_.get());
    window_ = std::make_unique<MarkupWindow>(
        L"<Window size=\"300,200\" " + window_attributes +
        L"><VerticalLayout><ActiveX name=\"ax\" height=\"60\" clsid=\"" + kFakeClsidText +
        L"\"/></VerticalLayout></Window>");
    ASSERT_TRUE(window_->Open(300, 200));
    // Reading the markup only records the class. The first layout creates the control, and with it
    // the site fetched below.
    window_->Layout(300, 200);
    ax_ = window_->Find<CActiveXUI>(L"ax");
    ASSERT_NE(ax_, nullptr);
    site_ = ax_->GetSite();
    ASSERT_NE(site_, nullptr);
  }
  void TearDown() override {
    // The window goes first because its tree holds the references to the control; only then can
    // the count on the fake reach zero.
    window_.reset();
    registration_.reset();
    if (fake_ != nullptr) {
      EXPECT_EQ(fake_->refs(), 0u);
    }
  }
  // The site derives from several COM interfaces, each with its own IUnknown base, so a plain
  // conversion to IUnknown would be ambiguous. Going through this one interface picks a single
  // path.
  IOleInPlaceSiteWindowless* InPlaceSite() {
    return static_cast<IOleInPlaceSiteWindowless*>(site_);
  }

  std::unique_ptr<FakeOleControl> fake_;
  std::unique_ptr<FakeClassFactory> factory_;
  std::unique_ptr<ScopedClassRegistration> registration_;
  std::unique_ptr<MarkupWindow> window_;
  // Both pointers are borrowed from the window's tree and dangle once window_ is reset, unless a
  // test has taken its own reference to the site.
  CActiveXUI* ax_ = nullptr;
  CActiveXCtrl* site_ = nullptr;
};

// COM identity: asking any interface of an object for IUnknown must give the same pointer, since
// comparing those pointers is how callers tell whether two interfaces belong to one object.
TEST_F(ActiveXSiteTest, EveryPartAnswersTheSameObject) {
  Open();
  IUnknown* unknown = Query<IUnknown>(InPlaceSite(), IID_IUnknown);
  ASSERT_NE(unknown, nullptr);
  for (const IID* iid : {&IID_IOleClientSite, &IID_IOleInPlaceSiteWindowless,
                         &IID_IOleInPlaceSiteEx, &IID_IOleInPlaceSite, &IID_IOleWindow,
                         &IID_IOleControlSite, &IID_IOleContainer, &IID_IObjectWithSite}) {
    IUnknown* part = Query<IUnknown>(InPlaceSite(), *iid);
    ASSERT_NE(part, nullptr);
    // Each round takes two references, one on the part and one on the way back, and releases both.
    IUnknown* back = Query<IUnknown>(part, IID_IUnknown);
    EXPECT_EQ(back, unknown);
    back->Release();
    part->Release();
  }
  // An interface the site does not offer is refused, so the loop above is not passing on a site
  // that accepts every id.
  EXPECT_EQ(Query<IUnknown>(InPlaceSite(), IID_IDispatch), nullptr);
  unknown->Release();
}

// Calls each windowless-site method directly, in the role of the control, and checks the state it
// leaves on the site, the element and the window.
TEST_F(ActiveXSiteTest, WindowlessAnswers) {
  Open();
  IOleInPlaceSiteWindowless* site = InPlaceSite();
  HDC dc = reinterpret_cast<HDC>(1);
  // For this windowless control the call answers S_FALSE, unlike the windowed case further down,
  // where it succeeds with a DC of the host window.
  EXPECT_EQ(site->GetDC(nullptr, 0, &dc), S_FALSE);
  EXPECT_EQ(site->GetDC(nullptr, 0, nullptr), E_POINTER);
  EXPECT_EQ(site->CanWindowlessActivate(), S_OK);
  EXPECT_EQ(site->GetCapture(), S_FALSE);
  EXPECT_EQ(site->SetCapture(TRUE), S_OK);
  EXPECT_EQ(site->GetCapture(), S_OK);
  // This is the Win32 call, not the site's method. A windowless control has no window of its own,
  // so the framework's window takes the mouse for it.
  EXPECT_EQ(GetCapture(), window_->GetHWND());
  EXPECT_EQ(site->SetCapture(FALSE), S_OK);
  EXPECT_EQ(site->GetCapture(), S_FALSE);
  EXPECT_EQ(site->GetFocus(), S_FALSE);
  EXPECT_EQ(site->SetFocus(TRUE), S_OK);
  EXPECT_EQ(site->GetFocus(), S_OK);
  // Focus asked for through the site becomes the focus of the element in the framework.
  EXPECT_TRUE(ax_->IsFocused());
  EXPECT_EQ(site->InvalidateRect(nullptr, FALSE), S_OK);
  EXPECT_EQ(site->InvalidateRgn(nullptr, FALSE), S_OK);
  RECT rect = {1, 2, 3, 4};
  EXPECT_EQ(site->AdjustRect(&rect), S_OK);
  // AdjustRect accepts the rectangle and leaves its right edge as it was.
  EXPECT_EQ(rect.right, 3);
  EXPECT_EQ(site->ScrollRect(1, 1, &rect, &rect), S_OK);
  // Starting at -1 shows that the 0 below was written by the call.
  LRESULT result = -1;
  EXPECT_EQ(site->OnDefWindowMessage(WM_NULL, 0, 0, &result), S_OK);
  EXPECT_EQ(result, 0);
  HWND window = nullptr;
  EXPECT_EQ(site->GetWindow(&window), S_OK);
  EXPECT_EQ(window, window_->GetHWND());
  EXPECT_EQ(site->OnUIActivate(), S_OK);
  // The activation flag is changed by the two notifications alone here; no verb is run on the
  // control.
  EXPECT_TRUE(site_->is_ui_active());
  EXPECT_EQ(site->OnUIDeactivate(FALSE), S_OK);
  EXPECT_FALSE(site_->is_ui_active());
  EXPECT_EQ(site->Scroll(SIZE{1, 1}), E_NOTIMPL);
  EXPECT_EQ(site->OnPosRectChange(&rect), E_NOTIMPL);
}

// Walks the remaining interfaces of the site: the client site, the container with its enumerator,
// and the control site.
TEST_F(ActiveXSiteTest, ClientSiteControlSiteAndContainer) {
  Open();
  IOleClientSite* client = Query<IOleClientSite>(InPlaceSite(), IID_IOleClientSite);
  ASSERT_NE(client, nullptr);
  // A junk non-null start value shows that the failing call still clears its output.
  IMoniker* moniker = reinterpret_cast<IMoniker*>(1);
  EXPECT_EQ(client->GetMoniker(0, 0, &moniker), E_NOTIMPL);
  EXPECT_EQ(moniker, nullptr);
  EXPECT_EQ(client->SaveObject(), E_NOTIMPL);
  EXPECT_EQ(client->GetContainer(nullptr), E_POINTER);
  IOleContainer* container = nullptr;
  ASSERT_EQ(client->GetContainer(&container), S_OK);
  // The container is the site itself under another interface, so the reference taken here is one
  // more on the site and is released below.
  EXPECT_EQ(container, static_cast<IOleContainer*>(site_));

  // The container enumerates the one object, once until reset, whatever count is asked.
  IEnumUnknown* objects = nullptr;
  ASSERT_EQ(container->EnumObjects(0, &objects), S_OK);
  IUnknown* got[4] = {};
  // The stale 9 proves that the count is overwritten.
  ULONG fetched = 9;
  // Asking for four objects when there is one still answers S_OK, so a caller has to go by the
  // fetched count. The other slots stay null.
  EXPECT_EQ(objects->Next(4, got, &fetched), S_OK);
  EXPECT_EQ(fetched, 1u);
  ASSERT_NE(got[0], nullptr);
  EXPECT_EQ(got[1], nullptr);
  got[0]->Release();
  EXPECT_EQ(objects->Next(1, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  // The count pointer may be null, even when nothing is left to return.
  EXPECT_EQ(objects->Next(1, got, nullptr), S_FALSE);
  EXPECT_EQ(objects->Reset(), S_OK);
  EXPECT_EQ(objects->Next(1, got, &fetched), S_OK);
  got[0]->Release();
  EXPECT_EQ(objects->Reset(), S_OK);
  // Skip uses up the single object just as Next does, so the following Next finds nothing.
  EXPECT_EQ(objects->Skip(1), S_OK);
  EXPECT_EQ(objects->Next(1, got, &fetched), S_FALSE);
  EXPECT_EQ(objects->Clone(nullptr), E_NOTIMPL);
  // A result of zero shows that the caller held the only reference to the enumerator.
  EXPECT_EQ(objects->Release(), 0u);
  EXPECT_EQ(container->LockContainer(TRUE), S_OK);
  EXPECT_TRUE(site_->is_locked());
  container->Release();

  IOleControlSite* control_site = Query<IOleControlSite>(InPlaceSite(), IID_IOleControlSite);
  ASSERT_NE(control_site, nullptr);
  EXPECT_EQ(control_site->OnFocus(TRUE), S_OK);
  EXPECT_TRUE(site_->is_focused());
  // Only the exact value TRUE counts as gaining focus: 2 is nonzero, yet it clears the flag.
  EXPECT_EQ(control_site->OnFocus(2), S_OK);
  EXPECT_FALSE(site_->is_focused());
  EXPECT_EQ(control_site->TranslateAccelerator(nullptr, 0), S_FALSE);
  EXPECT_EQ(control_site->ShowPropertyFrame(), E_NOTIMPL);
  EXPECT_EQ(control_site->GetExtendedControl(nullptr), E_POINTER);
  IDispatch* extended = nullptr;
  // The fake offers no IDispatch unless it is a browser or Flash.
  EXPECT_EQ(control_site->GetExtendedControl(&extended), E_NOINTERFACE);
  control_site->Release();
  client->Release();
}

// The site has a slot for an object of its own, empty at first, hence E_FAIL. The count on the
// other object goes 0, 1 when stored, 2 when fetched, 1 after the release and 0 when the slot is
// cleared.
TEST_F(ActiveXSiteTest, ObjectWithSiteHoldsOneReference) {
  Open();
  IObjectWithSite* with_site = Query<IObjectWithSite>(InPlaceSite(), IID_IObjectWithSite);
  ASSERT_NE(with_site, nullptr);
  IUnknown* got = nullptr;
  EXPECT_EQ(with_site->GetSite(IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(with_site->GetSite(IID_IUnknown, reinterpret_cast<LPVOID*>(&got)), E_FAIL);
  // This object lives on the stack, so the slot has to be cleared before the test returns.
  FakeOleControl other;
  EXPECT_EQ(with_site->SetSite(static_cast<IOleObject*>(&other)), S_OK);
  EXPECT_EQ(other.refs(), 1u);
  EXPECT_EQ(with_site->GetSite(IID_IOleObject, reinterpret_cast<LPVOID*>(&got)), S_OK);
  EXPECT_EQ(other.refs(), 2u);
  got->Release();
  EXPECT_EQ(with_site->SetSite(nullptr), S_OK);
  EXPECT_EQ(other.refs(), 0u);
  with_site->Release();
}

// Uses the frame that the control received during its activation, so the layout in Open has to
// have activated it.
TEST_F(ActiveXSiteTest, InPlaceFrameAnswers) {
  Open();
  ASSERT_NE(fake_->frame, nullptr);
  IOleInPlaceFrame* frame = fake_->frame;
  HWND window = nullptr;
  EXPECT_EQ(frame->GetWindow(&window), S_OK);
  EXPECT_EQ(window, window_->GetHWND());
  // The sevens show that GetBorder reports success without writing the rectangle.
  RECT border = {7, 7, 7, 7};
  EXPECT_EQ(frame->GetBorder(&border), S_OK);
  EXPECT_EQ(border.left, 7);
  EXPECT_EQ(frame->RequestBorderSpace(&border), INPLACE_E_NOTOOLSPACE);
  EXPECT_EQ(frame->SetBorderSpace(&border), S_OK);
  EXPECT_EQ(frame->TranslateAccelerator(nullptr, 0), S_FALSE);
  EXPECT_EQ(frame->SetStatusText(L"x"), S_OK);
  IOleWindow* as_window = Query<IOleWindow>(frame, IID_IOleWindow);
  ASSERT_NE(as_window, nullptr);
  as_window->Release();
  // The frame is a COM object separate from the site and does not answer for the site's
  // interfaces.
  EXPECT_EQ(Query<IUnknown>(frame, IID_IOleClientSite), nullptr);
  // The frame holds the active object the control set.
  EXPECT_GT(fake_->refs(), 0u);
  // The window context the control was given.
  EXPECT_EQ(fake_->frame_info.hwndFrame, window_->GetHWND());
  // The accelerator table handed to the control is a real one with a single entry, not a null
  // handle with a zero count.
  EXPECT_EQ(fake_->frame_info.cAccelEntries, 1u);
  EXPECT_NE(fake_->frame_info.haccel, nullptr);
  EXPECT_FALSE(fake_->frame_info.fMDIApp);
  IOleInPlaceFrame* out_frame = nullptr;
  IOleInPlaceUIWindow* out_document = nullptr;
  RECT position = {};
  // The last two outputs are null here, and the call refuses a missing output instead of skipping
  // it.
  EXPECT_EQ(InPlaceSite()->GetWindowContext(&out_frame, &out_document, &position, nullptr, nullptr),
            E_POINTER);
}

// A control may keep references to the site and the frame after the window is gone. Calls that
// need the host must then answer E_UNEXPECTED and not reach into the destroyed element.
TEST_F(ActiveXSiteTest, SiteOutlivingItsHostAnswersUnexpected) {
  Open();
  IOleInPlaceSiteWindowless* site = InPlaceSite();
  // Without this reference the site could be freed along with the window, and the calls below
  // would use a dangling pointer.
  site->AddRef();
  IOleInPlaceFrame* frame = fake_->frame;
  frame->AddRef();
  window_.reset();
  HWND window = nullptr;
  HDC dc = nullptr;
  EXPECT_EQ(site->GetWindow(&window), E_UNEXPECTED);
  EXPECT_EQ(site->GetDC(nullptr, 0, &dc), E_UNEXPECTED);
  EXPECT_EQ(site->SetFocus(TRUE), E_UNEXPECTED);
  EXPECT_EQ(site->GetCapture(), E_UNEXPECTED);
  EXPECT_EQ(site->InvalidateRect(nullptr, FALSE), E_UNEXPECTED);
  EXPECT_EQ(site->OnInPlaceActivateEx(nullptr, ACTIVATE_WINDOWLESS), E_UNEXPECTED);
  EXPECT_EQ(static_cast<IOleClientSite*>(site_)->ShowObject(), E_UNEXPECTED);
  EXPECT_EQ(frame->GetWindow(&window), E_UNEXPECTED);
  // Both releases return zero, so the host and the control gave up all their own references and
  // the test held the last ones.
  EXPECT_EQ(frame->Release(), 0u);
  EXPECT_EQ(site->Release(), 0u);
}

// When the fake cannot run windowless, activation still succeeds, but through a child window that
// the site creates and the element reports as its own.
TEST_F(ActiveXSiteTest, WindowlessRequestWithoutWindowlessObjectFallsBackToAHostWindow) {
  FakeControlOptions options;
  options.windowless = false;
  Open(options);
  EXPECT_FALSE(site_->is_windowless());
  EXPECT_TRUE(site_->is_in_place_active());
  HWND host = site_->HostWindow();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(ax_->GetHostWindow(), host);
  // A windowed control gets a DC of its host window, with the background painted on request.
  HDC dc = nullptr;
  ASSERT_EQ(InPlaceSite()->GetDC(nullptr, OLEDC_PAINTBKGND, &dc), S_OK);
  EXPECT_NE(dc, nullptr);
  EXPECT_EQ(InPlaceSite()->ReleaseDC(dc), S_OK);
  // The window context gives the host window's client area.
  IOleInPlaceFrame* frame = nullptr;
  IOleInPlaceUIWindow* document = nullptr;
  RECT position = {};
  RECT clip = {};
  OLEINPLACEFRAMEINFO info = {};
  ASSERT_EQ(InPlaceSite()->GetWindowContext(&frame, &document, &position, &clip, &info), S_OK);
  // The rectangle is 300 wide from the window and 60 high from the markup, the size of the
  // element.
  EXPECT_EQ(position.right, 300);
  EXPECT_EQ(clip.bottom, 60);
  EXPECT_EQ(document, nullptr);
  // The frame comes back with a reference that belongs to the caller; the document pointer is
  // null, so there is nothing to release for it.
  frame->Release();
  // In-place deactivation destroys the host window.
  EXPECT_EQ(InPlaceSite()->OnInPlaceDeactivate(), S_OK);
  EXPECT_FALSE(IsWindow(host));
  EXPECT_FALSE(site_->is_in_place_active());
  EXPECT_EQ(site_->HostWindow(), nullptr);
}

// A control marked invisible at run time is not activated by the layout, so no host window exists
// yet. Asking the site for its window creates one on demand, as a child of the framework's window.
TEST_F(ActiveXSiteTest, GetWindowBeforeActivationCreatesTheHostWindow) {
  FakeControlOptions options;
  options.misc_status = OLEMISC_INVISIBLEATRUNTIME;
  Open(options);
  EXPECT_EQ(ax_->GetHostWindow(), nullptr);
  HWND window = nullptr;
  ASSERT_EQ(InPlaceSite()->GetWindow(&window), S_OK);
  EXPECT_NE(window, nullptr);
  EXPECT_EQ(window, site_->HostWindow());
  EXPECT_EQ(GetParent(window), window_->GetHWND());
}

// Sends window messages straight to the host window of a windowed control and checks what reaches
// the control.
TEST_F(ActiveXSiteTest, HostWindowMessages) {
  FakeControlOptions options;
  options.windowless = false;
  options.paint = RGB(0, 128, 0);
  Open(options);
  HWND host = site_->HostWindow();
  ASSERT_NE(host, nullptr);
  // Printing draws the view object over the client area.
  PixelTarget target(300, 60, 0xFFFFFFFF);
  EXPECT_EQ(SendMessageW(host, WM_PRINT, reinterpret_cast<WPARAM>(target.dc()), 0), 1);
  // The centre of the 300 x 60 target. RGB(0, 128, 0) reads back as alpha FF, red 00, green 80,
  // blue 00.
  EXPECT_EQ(target.At(150, 30), 0xFF008000u);
  // A nonzero answer tells Windows that the background needs no further erasing.
  EXPECT_EQ(SendMessageW(host, WM_ERASEBKGND, 0, 0), 1);
  EXPECT_EQ(SendMessageW(host, WM_MOUSEWHEEL, 0, 0), 0);
  // Focus in the host window runs the UI-activation verb unless the control is UI active.
  fake_->calls.clear();
  SendMessageW(host, WM_SETFOCUS, 0, 0);
  EXPECT_TRUE(site_->is_focused());
  EXPECT_EQ(fake_->calls, std::vector<std::string>{"DoVerb(-4)"});
  // The verb gets the host window as its parent, not the framework's window.
  EXPECT_EQ(fake_->verb_parent, host);
  SendMessageW(host, WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(site_->is_focused());
  // Mouse activation of an active control runs no verb; one that is not UI-activatable eats it.
  fake_->calls.clear();
  SendMessageW(host, WM_MOUSEACTIVATE, 0, 0);
  EXPECT_EQ(fake_->calls, std::vector<std::string>{"GetMiscStatus"});
  // The status is asked for again at each mouse activation, as the recorded call above shows, so a
  // change on the live fake takes effect with the next message.
  fake_->options.misc_status = OLEMISC_NOUIACTIVATE;
  EXPECT_EQ(SendMessageW(host, WM_MOUSEACTIVATE, 0, 0), 0);
}

// The caret flag changes only on every tenth timer message: nine leave it off, the tenth turns it
// on, and ten more turn it off again.
TEST_F(ActiveXSiteTest, CaretTimerOfALayeredWindowFlipsEveryTenthTick) {
  FakeControlOptions options;
  options.windowless = false;
  Open(options, L"layered=\"true\"");
  ASSERT_TRUE(ax_->GetManager()->IsLayered());
  HWND host = site_->HostWindow();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(SendMessageW(host, WM_TIMER, CActiveXWnd::kCaretTimerId, 0), 0);
  // The site keeps its window object private; a second window over the same site shows the flag.
  CActiveXWnd probe;
  // Opening the probe creates a separate window, so its tick count starts at zero whatever the
  // site's own window has received.
  HWND own = probe.Open(site_, window_->GetHWND());
  ASSERT_NE(own, nullptr);
  for (int i = 0; i < 9; ++i) SendMessageW(own, WM_TIMER, CActiveXWnd::kCaretTimerId, 0);
  EXPECT_FALSE(probe.IsCaretShown());
  SendMessageW(own, WM_TIMER, CActiveXWnd::kCaretTimerId, 0);
  EXPECT_TRUE(probe.IsCaretShown());
  for (int i = 0; i < 10; ++i) SendMessageW(own, WM_TIMER, CActiveXWnd::kCaretTimerId, 0);
  EXPECT_FALSE(probe.IsCaretShown());
  // The probe is a local object, so its window is destroyed while the probe still exists to
  // receive the last messages.
  DestroyWindow(own);
}

}  // namespace
}  // namespace uifw
