// The ActiveX host driven through a registered fake control: creation steps, extents,
// windowless painting, input, the host window of a windowed control and teardown, with every
// reference counted.
#include "uiframework/control/activex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "uiframework/control/activex_ctrl.h"
#include "uiframework/control/activex_wnd.h"
#include "uiframework/tests/fake_ole_control.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/window_fixture.h"

namespace uifw {
namespace {

using Calls = std::vector<std::string>;

// The spacer elements move the control away from the origin: 20 down, 30 across. With a width of
// 100 and a row height of 50 it covers 30, 20 to 130, 70, the numbers that later tests check. An
// offset that was forgotten or added twice would therefore show.
std::wstring Markup(const std::wstring& attributes) {
  return L"<Window size=\"300,200\"><VerticalLayout><Control height=\"20\"/>"
         L"<HorizontalLayout height=\"50\"><Control width=\"30\"/>"
         L"<ActiveX name=\"ax\" width=\"100\" " +
         attributes + L"/></HorizontalLayout></VerticalLayout></Window>";
}

// Extra attributes take effect before the control exists, because creation waits for the first
// layout.
std::wstring WithFakeClass(const std::wstring& more = L"") {
  return Markup(std::wstring(L"clsid=\"") + kFakeClsidText + L"\" " + more);
}

// Records, for each notification, how many calls the control had seen by then.
class NotifyRecorder : public INotifyUI {
 public:
  // Keeps only a reference to the fake, so a recorder must not be used after the fixture has
  // replaced or destroyed it.
  explicit NotifyRecorder(const FakeOleControl& fake) : fake_(fake) {}
  // An entry such as showactivex@4 means that four calls had been recorded on the control when the
  // notification arrived, which fixes its place among the creation steps.
  void Notify(NotifyMessage& msg) override {
    seen.push_back(std::wstring(msg.sType.GetData()) + L"@" + std::to_wstring(fake_.calls.size()));
  }
  std::vector<std::wstring> seen;

 private:
  const FakeOleControl& fake_;
};

// Open stops before the layout, so a test can look at the element while its control is still
// pending; Layout then creates it. A test may run several rounds with Open and TearDown, each with
// a new fake and new counts.
class ActiveXTest : public ::testing::Test {
 protected:
  void Open(const std::wstring& markup, FakeControlOptions options = {}) {
    fake_ = std::make_unique<FakeOleControl>(options);
    factory_ = std::make_unique<FakeClassFactory>(fake_.get());
    // The registration must be in place before the markup is read, since a control with delay
    // turned off is created while its attributes are applied.
    registration_ = std::make_unique<ScopedClassRegistration>(kFakeClsid, factory_.get());
    window_ = std::make_unique<MarkupWindow>(markup);
    ASSERT_TRUE(window_->Open(300, 200));
    ax_ = window_->Find<CActiveXUI>(L"ax");
    ASSERT_NE(ax_, nullptr);
  }
  void Layout() { window_->Layout(300, 200); }
  // Destroys the window and its tree, then the class registration.
  void Close() {
    // The window's tree holds the references to the control, so it goes before the registration.
    // The element pointer is cleared because it pointed into that tree.
    window_.reset();
    ax_ = nullptr;
    registration_.reset();
  }
  void TearDown() override {
    // Close may already have run in the test. Resetting empty pointers does nothing, so running it
    // again has no effect, and the counts below are checked either way.
    Close();
    if (fake_ != nullptr) {
      EXPECT_EQ(fake_->refs(), 0u) << "references left on the control";
      EXPECT_EQ(fake_->document.refs(), 0u);
    }
    if (factory_ != nullptr) {
      EXPECT_EQ(factory_->refs(), 0u) << "references left on the factory";
    }
  }
  HWND PaintWindow() { return window_->GetHWND(); }

  std::unique_ptr<FakeOleControl> fake_;
  std::unique_ptr<FakeClassFactory> factory_;
  std::unique_ptr<ScopedClassRegistration> registration_;
  std::unique_ptr<MarkupWindow> window_;
  CActiveXUI* ax_ = nullptr;
};

TEST_F(ActiveXTest, ClassAndInterfaceNames) {
  Open(Markup(L""));
  EXPECT_STREQ(ax_->GetClass(), L"ActiveXUI");
  EXPECT_EQ(ax_->GetInterface(L"ActiveX"), ax_);
  // The ActiveX interface name is matched with its case; asking for the base name gives the same
  // object.
  EXPECT_EQ(ax_->GetInterface(L"activex"), nullptr);
  EXPECT_EQ(ax_->GetInterface(L"Control"), ax_);
}

// Covers how the class text is read. A text is first accepted or refused, and an accepted one is
// only remembered: no object is created for it here.
TEST_F(ActiveXTest, ClassTextsAndDelayedCreation) {
  const wchar_t kOtherText[] = L"{D27CDB6E-AE6D-11CF-96B8-444553540000}";
  const CLSID kOther = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0, 0}};
  const CLSID kProgIdClass = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
  win_stand_in::RegisterProgId(L"Fake.Control.1", &kProgIdClass);
  struct Case {
    std::wstring text;
    bool accepted;
    CLSID clsid;
  };
  // A class id is accepted in either letter case but must fit the braced form exactly: one digit
  // too few, one too many or a trailing space is refused. A ProgID is found whatever its case. In
  // the long row, 14 + 85 = 99 characters remain after the cut, and no class is registered under
  // that name.
  const std::vector<Case> cases = {
      {kOtherText, true, kOther},
      {L"{d27cdb6e-ae6d-11cf-96b8-444553540000}", true, kOther},
      {L"fake.control.1", true, kProgIdClass},
      {L"Unknown.Control", false, GUID_NULL},
      {L"{D27CDB6E-AE6D-11CF-96B8-44455354000}", false, GUID_NULL},
      {L"{D27CDB6E-AE6D-11CF-96B8-4445535400000}", false, GUID_NULL},
      {std::wstring(kOtherText) + L" ", false, GUID_NULL},
      // The text is cut to 99 characters, which leaves a valid ProgID.
      {L"Fake.Control.1" + std::wstring(85, L'x') + L"!", false, GUID_NULL},
      {L"", false, GUID_NULL},
  };
  Open(Markup(L""));
  for (const Case& c : cases) {
    CActiveXUI control;
    EXPECT_EQ(control.CreateActiveXByName(c.text.c_str()), c.accepted) << c.text;
    // A refused text leaves the class id null.
    EXPECT_TRUE(control.GetClsid() == c.clsid) << c.text;
    EXPECT_FALSE(control.IsCreated()) << c.text;
  }
  // P and 98 more characters make 99, exactly the length kept. The text passed below has 103; the
  // cut removes the tail and leaves the registered name.
  std::wstring long_prog_id = L"P" + std::wstring(98, L'x');
  win_stand_in::RegisterProgId(long_prog_id.c_str(), &kProgIdClass);
  CActiveXUI control;
  EXPECT_TRUE(control.CreateActiveXByName((long_prog_id + L"tail").c_str()));
  EXPECT_TRUE(control.GetClsid() == kProgIdClass);
  // Registering null withdraws a name, so neither one stays behind for other tests. The last check
  // shows that the lookup then fails.
  win_stand_in::RegisterProgId(long_prog_id.c_str(), nullptr);
  win_stand_in::RegisterProgId(L"Fake.Control.1", nullptr);
  EXPECT_FALSE(control.CreateActiveXByName(L"Fake.Control.1"));
}

// Only the lowercase word true delays creation; other spellings, and 1, turn the delay off.
TEST_F(ActiveXTest, DelayCreateValues) {
  struct Case {
    const wchar_t* value;
    bool delayed;
  };
  for (const Case& c : {Case{L"true", true}, Case{L"True", false}, Case{L"TRUE", false},
                        Case{L"false", false}, Case{L"1", false}}) {
    CActiveXUI control;
    control.SetAttribute(L"delaycreate", c.value);
    EXPECT_EQ(control.IsDelayCreate(), c.delayed) << c.value;
  }
}

// Fixes the full order of calls made on the control, from the first status query to the rectangles
// set after the extent. Controls can depend on this order, so a change to it should be deliberate.
TEST_F(ActiveXTest, DelayedControlIsCreatedAtFirstLayoutInOrder) {
  Open(WithFakeClass());
  NotifyRecorder recorder(*fake_);
  ax_->GetManager()->AddNotifier(&recorder);
  // Opening the window has read the class id, but the factory has not been asked for an object.
  EXPECT_EQ(factory_->instances, 0);
  EXPECT_FALSE(ax_->IsCreated());
  Layout();
  EXPECT_EQ(factory_->instances, 1);
  EXPECT_TRUE(ax_->IsCreated());
  EXPECT_EQ(fake_->calls,
            (Calls{"GetMiscStatus", "InitNew", "SetClientSite", "SetHostNames", "DoVerb(-5)",
                   "SetObjectRects", "SetSite", "SetExtent", "SetObjectRects"}));
  // After the client site and view object, before in-place activation.
  EXPECT_EQ(recorder.seen, std::vector<std::wstring>{L"showactivex@4"});
  EXPECT_EQ(fake_->host_name, L"UIActiveX");
  EXPECT_EQ(fake_->verb_parent, PaintWindow());
  // The recorder is a local object, so it has to be taken off the manager before the test returns.
  ax_->GetManager()->RemoveNotifier(&recorder);
  // A second layout does not create again.
  Layout();
  // The count of one after another layout shows that the created state is remembered.
  EXPECT_EQ(factory_->instances, 1);
}

TEST_F(ActiveXTest, StatusBitsChangeTheSteps) {
  FakeControlOptions options;
  // The first bit moves SetClientSite ahead of InitNew. The second removes the activation, so both
  // DoVerb and the SetObjectRects calls are absent from the list.
  options.misc_status = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INVISIBLEATRUNTIME;
  Open(WithFakeClass(), options);
  NotifyRecorder recorder(*fake_);
  ax_->GetManager()->AddNotifier(&recorder);
  Layout();
  EXPECT_EQ(fake_->calls, (Calls{"GetMiscStatus", "SetClientSite", "InitNew", "SetHostNames",
                                 "SetSite", "SetExtent"}));
  // The notification still comes after four calls, although two of them have changed places and no
  // activation follows.
  EXPECT_EQ(recorder.seen, std::vector<std::wstring>{L"showactivex@4"});
  EXPECT_FALSE(ax_->GetSite()->is_in_place_active());
  ax_->GetManager()->RemoveNotifier(&recorder);
}

TEST_F(ActiveXTest, CreationWithoutDelayHappensAtTheAttribute) {
  // The delay is turned off ahead of the class id in the markup, so the control is created as soon
  // as the id is applied, without a layout.
  Open(Markup(std::wstring(L"delaycreate=\"false\" clsid=\"") + kFakeClsidText + L"\""));
  EXPECT_EQ(factory_->instances, 1);
  EXPECT_TRUE(ax_->IsCreated());
  // Turning delay off later creates a pending control at once.
  CActiveXUI pending;
  // With the default delay this only records the class, so the instance count stays at one. The
  // element belongs to no window, and turning the delay off still creates its control.
  pending.CreateActiveX(kFakeClsid);
  EXPECT_EQ(factory_->instances, 1);
  pending.SetDelayCreate(false);
  EXPECT_EQ(factory_->instances, 2);
}

TEST_F(ActiveXTest, ExtentsAndObjectRectsFollowTheLayout) {
  Open(WithFakeClass());
  Layout();
  // 100 x 50 pixels at 96 DPI in HIMETRIC.
  EXPECT_EQ(fake_->extent.cx, 2646);
  // An inch is 2540 HIMETRIC units or 96 pixels: 100 * 2540 / 96 = 2645.8 rounds to 2646, and 50 *
  // 2540 / 96 = 1322.9 rounds to 1323.
  EXPECT_EQ(fake_->extent.cy, 1323);
  // A windowless control is placed in window coordinates.
  EXPECT_EQ(fake_->object_rect.left, 30);
  EXPECT_EQ(fake_->object_rect.top, 20);
  EXPECT_EQ(fake_->object_rect.right, 130);
  EXPECT_EQ(fake_->object_rect.bottom, 70);
  EXPECT_TRUE(ax_->GetSite()->is_windowless());
  // Without a window of its own, the element reports the framework's window as host, while the
  // site has none to give.
  EXPECT_EQ(ax_->GetHostWindow(), PaintWindow());
  EXPECT_EQ(ax_->GetSite()->HostWindow(), nullptr);
}

TEST_F(ActiveXTest, WindowlessControlPaintsThroughItsViewObjectOnly) {
  FakeControlOptions options;
  options.paint = RGB(0, 0, 255);
  // The background and border are set so that either would show in the pixels if the base class
  // painting ran as well.
  Open(WithFakeClass(L"bkcolor=\"#FF00FF00\" bordersize=\"2\" bordercolor=\"#FF000000\""), options);
  Layout();
  PixelTarget target(300, 200, 0xFFFFFFFF);
  ax_->DoPaint(target.dc(), RECT{0, 0, 300, 200}, nullptr);
  // The samples take the first and last pixel inside the control, its middle, and the pixel just
  // beyond each side. The right and bottom edges are exclusive, so 129, 69 is the last one drawn.
  EXPECT_EQ(target.At(30, 20), 0xFF0000FFu);
  EXPECT_EQ(target.At(129, 69), 0xFF0000FFu);
  EXPECT_EQ(target.At(80, 45), 0xFF0000FFu);
  EXPECT_EQ(target.At(29, 45), 0xFFFFFFFFu);
  EXPECT_EQ(target.At(130, 45), 0xFFFFFFFFu);
  EXPECT_EQ(fake_->drawn.left, 30);
  EXPECT_EQ(fake_->drawn.bottom, 70);
}

TEST_F(ActiveXTest, WithoutARegisteredClassTheControlIsEmpty) {
  Open(Markup(L"clsid=\"{11111111-2222-3333-4444-555555555555}\" bkcolor=\"#FF00FF00\""));
  Layout();
  // Created here means that creation was attempted, not that an object exists; the missing site
  // tells the two apart.
  EXPECT_TRUE(ax_->IsCreated());
  EXPECT_EQ(ax_->GetSite(), nullptr);
  IUnknown* unknown = nullptr;
  // Without an object the query answers E_PENDING, but a null output pointer is still reported as
  // E_POINTER.
  EXPECT_EQ(ax_->QueryControl(IID_IUnknown, reinterpret_cast<LPVOID*>(&unknown)), E_PENDING);
  EXPECT_EQ(ax_->QueryControl(IID_IUnknown, nullptr), E_POINTER);
  PixelTarget target(300, 200, 0xFFFFFFFF);
  EXPECT_TRUE(ax_->DoPaint(target.dc(), RECT{0, 0, 300, 200}, nullptr));
  // The element paints nothing, not even its green background, and the target stays white.
  EXPECT_EQ(target.At(80, 45), 0xFFFFFFFFu);
  EXPECT_EQ(factory_->instances, 0);
}

TEST_F(ActiveXTest, ModuleNamesNeverLoadCodeAndCreationFallsBackToCom) {
  // The name is kept as an attribute, whether plain, relative or absolute, but the object still
  // comes from the registered factory, which counts one instance each time.
  for (const wchar_t* module : {L"kernel32.dll", L"..\\evil.dll", L"/tmp/evil.so"}) {
    Open(WithFakeClass(std::wstring(L"modulename=\"") + module + L"\""));
    Layout();
    EXPECT_EQ(ax_->GetModuleName(), module);
    EXPECT_EQ(factory_->instances, 1) << module;
    EXPECT_TRUE(ax_->GetSite() != nullptr) << module;
    // Ends the round by hand so that the reference counts are checked for each module name, before
    // Open replaces the fake.
    TearDown();
  }
}

TEST_F(ActiveXTest, TeardownReleasesEveryReference) {
  Open(WithFakeClass());
  Layout();
  EXPECT_GT(fake_->refs(), 0u);
  CActiveXCtrl* site = ax_->GetSite();
  // The control holds the client site, the in-place site, the frame and the object site.
  EXPECT_EQ(site->ref_count(), 5u);
  // Drops the creation calls, so the comparison below sees the teardown alone.
  fake_->calls.clear();
  Close();
  // The object site is withdrawn first, then the control is closed, and the client site goes last,
  // so the control can still reach its client site while closing.
  EXPECT_EQ(fake_->calls, (Calls{"SetSite(null)", "Close", "SetClientSite(null)"}));
  EXPECT_EQ(fake_->refs(), 0u);
  EXPECT_EQ(fake_->client_site, nullptr);
  EXPECT_EQ(fake_->frame, nullptr);
}

TEST_F(ActiveXTest, SecondClassReleasesTheFirstControl) {
  Open(WithFakeClass());
  Layout();
  // Setting a class again marks the element as not created but leaves the first object in place.
  // Its release calls appear only after the list is cleared, during the next layout.
  ax_->CreateActiveX(kFakeClsid);
  EXPECT_FALSE(ax_->IsCreated());
  fake_->calls.clear();
  Layout();
  EXPECT_EQ(factory_->instances, 2);
  // Both instances are the same fake, so their calls share one list. The first three must be the
  // release of the old control, ahead of the steps for the new one. The size is asserted first
  // because the entries are indexed next.
  ASSERT_GE(fake_->calls.size(), 3u);
  EXPECT_EQ((Calls{fake_->calls[0], fake_->calls[1], fake_->calls[2]}),
            (Calls{"SetSite(null)", "Close", "SetClientSite(null)"}));
}

TEST_F(ActiveXTest, FailingInitNewKeepsObjectAndSiteUntilRelease) {
  FakeControlOptions options;
  // The failure stops creation before SetClientSite, SetHostNames and the activation, but what was
  // made so far is kept.
  options.init_new = E_FAIL;
  Open(WithFakeClass(), options);
  Layout();
  EXPECT_TRUE(ax_->IsCreated());
  EXPECT_NE(ax_->GetSite(), nullptr);
  // Layout still gives the loaded object its extent.
  EXPECT_EQ(fake_->calls, (Calls{"GetMiscStatus", "InitNew", "SetExtent"}));
  IOleObject* object = nullptr;
  // The object can still be queried after the failure. The successful query adds a reference,
  // which is returned at once so that the final count comes out at zero.
  ASSERT_EQ(ax_->QueryControl(IID_IOleObject, reinterpret_cast<LPVOID*>(&object)), S_OK);
  object->Release();
  // A failed creation is not retried by later layouts.
  Layout();
  EXPECT_EQ(factory_->instances, 1);
}

// A control that throws from DoVerb must not bring down the layout. The element counts as created
// but is not in-place active, and SetExtent as the last call shows that the layout carried on
// afterwards.
TEST_F(ActiveXTest, ExceptionInActivationIsContained) {
  FakeControlOptions options;
  options.throw_in_do_verb = true;
  Open(WithFakeClass(), options);
  Layout();
  EXPECT_TRUE(ax_->IsCreated());
  EXPECT_FALSE(ax_->GetSite()->is_in_place_active());
  EXPECT_EQ(fake_->calls.back(), "SetExtent");
}

TEST_F(ActiveXTest, WindowedControlGetsAHostWindow) {
  // A control that never asks to be windowless and one that asks but cannot be must both end with
  // a host window.
  for (bool asks_windowless : {false, true}) {
    FakeControlOptions options;
    options.ask_windowless = asks_windowless;
    options.windowless = false;
    Open(WithFakeClass(), options);
    Layout();
    CActiveXCtrl* site = ax_->GetSite();
    ASSERT_NE(site, nullptr);
    EXPECT_FALSE(site->is_windowless());
    HWND host = ax_->GetHostWindow();
    ASSERT_NE(host, nullptr);
    EXPECT_NE(host, PaintWindow());
    EXPECT_EQ(GetParent(host), PaintWindow());
    EXPECT_STREQ(CActiveXWnd().GetWindowClassName(), L"ActiveXWnd");
    RECT placed = {};
    GetWindowRect(host, &placed);
    // GetWindowRect gives screen coordinates, so the parent's corner is subtracted to compare with
    // the place in the layout.
    RECT parent = {};
    GetWindowRect(PaintWindow(), &parent);
    EXPECT_EQ(placed.left - parent.left, 30);
    EXPECT_EQ(placed.top - parent.top, 20);
    EXPECT_EQ(placed.right - placed.left, 100);
    // Object rectangles of a windowed control start at the origin.
    EXPECT_EQ(fake_->object_rect.left, 0);
    // The host window already stands at 30, 20, so the control's own rectangle is 0 to 100 across;
    // adding the offset here would shift it twice.
    EXPECT_EQ(fake_->object_rect.right, 100);
    // Nothing of it is drawn into the framework's painting.
    PixelTarget target(300, 200, 0xFFFFFFFF);
    ax_->DoPaint(target.dc(), RECT{0, 0, 300, 200}, nullptr);
    EXPECT_EQ(target.At(80, 45), 0xFFFFFFFFu);
    // No message filter: the paint window's mouse messages do not reach it.
    SendMessageW(PaintWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(80, 45));
    EXPECT_TRUE(fake_->window_messages.empty());
    // The paint window itself is hidden, so the host's own style tells.
    auto shown = [&] { return (GetWindowLongW(host, GWL_STYLE) & WS_VISIBLE) != 0; };
    EXPECT_TRUE(shown());
    ax_->SetVisible(false);
    EXPECT_FALSE(shown());
    ax_->SetVisible(true);
    EXPECT_TRUE(shown());
    // The host window has to follow a move made without a new layout. Its offset is compared with
    // the element's current position.
    ax_->Move(SIZE{5, 0}, true);
    GetWindowRect(host, &placed);
    EXPECT_EQ(placed.left - parent.left, ax_->GetPos().left);
    Close();
    EXPECT_FALSE(IsWindow(host));
    // Checks the counts for this round before the next Open replaces the fake.
    TearDown();
  }
}

// Messages for a windowless control arrive at the framework's window, and MessageHandler decides
// which to pass on, by position, focus and message type.
TEST_F(ActiveXTest, WindowlessInputGoesThroughTheMessageFilter) {
  FakeControlOptions options;
  options.hit = RECT{0, 0, 50, 50};  // the left half of the control
  Open(WithFakeClass(), options);
  Layout();
  struct Case {
    UINT message;
    LPARAM lParam;
    bool focused;
    bool forwarded;
    bool handled;
  };
  // The points are in window coordinates and the control starts at 30, 20: 40, 30 is 10, 10 inside
  // it and within the hit area, while 100, 30 is 70 across and past the 50 that the hit area
  // covers.
  const Case cases[] = {
      {WM_LBUTTONDOWN, MAKELPARAM(40, 30), false, true, true},
      {WM_MOUSEMOVE, MAKELPARAM(100, 30), false, false, false},  // outside the hit area
      {WM_MOUSEMOVE, MAKELPARAM(5, 5), false, false, false},     // outside the control
      {WM_SETCURSOR, MAKELPARAM(40, 30), false, true, false},
      {WM_KEYDOWN, 0, false, false, false},
      {WM_KEYDOWN, 0, true, true, true},
      {WM_CONTEXTMENU, 0, false, true, false},
      {WM_HELP, 0, false, true, false},
      {WM_TIMER, 0, false, false, false},
  };
  for (const Case& c : cases) {
    // Focus is set but not taken away again, so the rows after the focused key message also run
    // with focus, and the timer message is still not forwarded.
    if (c.focused) ax_->SetFocus();
    fake_->window_messages.clear();
    bool handled = false;
    const LRESULT result = ax_->MessageHandler(c.message, 0, c.lParam, handled);
    EXPECT_EQ(!fake_->window_messages.empty(), c.forwarded) << c.message;
    EXPECT_EQ(handled, c.handled) << c.message;
    // The control's answer of 7 is returned for each forwarded message, even when handled stays
    // false, as for WM_SETCURSOR.
    EXPECT_EQ(result, c.forwarded ? 7 : 0) << c.message;
  }
  // The paint manager consults the filter for its window's messages.
  fake_->window_messages.clear();
  // Sent to the window instead of calling the handler directly, which shows that the element is
  // registered as a filter.
  SendMessageW(PaintWindow(), WM_LBUTTONUP, 0, MAKELPARAM(40, 30));
  EXPECT_EQ(fake_->window_messages, std::vector<UINT>{WM_LBUTTONUP});
  // Capture makes every mouse message a hit.
  ax_->GetSite()->SetCapture(TRUE);
  bool handled = false;
  // The point 200, 150 is outside the control altogether, so only the capture can make it count.
  ax_->MessageHandler(WM_MOUSEMOVE, 0, MAKELPARAM(200, 150), handled);
  EXPECT_TRUE(handled);
  // Capture is given back so that the checks below depend on the position again.
  ax_->GetSite()->SetCapture(FALSE);
  // A control that does not answer S_OK leaves the message unhandled.
  fake_->options.window_message_answer = S_FALSE;
  // The flag is still true from the captured move and has to be reset for the next check to mean
  // anything.
  handled = false;
  ax_->MessageHandler(WM_LBUTTONDOWN, 0, MAKELPARAM(40, 30), handled);
  EXPECT_FALSE(handled);
  // Without mouse handling, mouse messages are not offered.
  ax_->SetMouseEnabled(false);
  // Emptied because the refused message above was still delivered to the control and recorded. The
  // same click at the same point must now leave the list empty.
  fake_->window_messages.clear();
  ax_->MessageHandler(WM_LBUTTONDOWN, 0, MAKELPARAM(40, 30), handled);
  EXPECT_TRUE(fake_->window_messages.empty());
}

}  // namespace
}  // namespace uifw
