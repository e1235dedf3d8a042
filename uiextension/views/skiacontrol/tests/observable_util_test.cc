// Tests of the observable wrappers, their registry and the callback delegates.
#include "uiextension/views/skiacontrol/observable_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace uiext {
namespace {

using observable_util::GetObservableRegistry;
using observable_util::GetOrCreateObservable;
using observable_util::ObservableControl;

// A control with a chosen class name that counts the events reaching its own handling.
class NamedControl : public uifw::CControlUI {
 public:
  // Keeps only the pointer, so the string must outlive the control; the tests pass literals or a
  // string from a table that does.
  explicit NamedControl(LPCTSTR class_name) : class_name_(class_name) {}
  LPCTSTR GetClass() const override { return class_name_; }
  // The base handling is not called, so the count rises by one for each event that was let through
  // and does nothing else.
  void DoEvent(uifw::ControlEvent&) override { ++handled; }
  int handled = 0;

 private:
  LPCTSTR class_name_;
};

// A plain function, so that two delegates can be built from the very same callable.
bool PlainHandler(LPVOID) { return true; }

TEST(CDelegateCallbackTest, IdentityIsSharedByCopiesOnly) {
  CDelegateCallback first([](LPVOID) { return true; });
  std::unique_ptr<uifw::CDelegateBase> copy(first.Copy());
  EXPECT_TRUE(copy->Equals(first));
  CDelegateCallback second([](LPVOID) { return true; });
  EXPECT_FALSE(second.Equals(first));
  // Both delegates hold the same function pointer and still differ: identity comes from the
  // construction, not from what is called.
  EXPECT_FALSE(CDelegateCallback(&PlainHandler).Equals(CDelegateCallback(&PlainHandler)));
  // Empty delegates are the exception: two built separately count as equal.
  EXPECT_TRUE(CDelegateCallback().Equals(CDelegateCallback()));

  CDelegateCallback replaced([](LPVOID) { return true; });
  std::unique_ptr<uifw::CDelegateBase> before(replaced.Copy());
  // Swapping the callable keeps the identity, so the earlier copy still equals this delegate
  // although the two now return different results.
  replaced.SetCallback([](LPVOID) { return false; });
  EXPECT_TRUE(before->Equals(replaced));
  EXPECT_FALSE(replaced.Invoke(nullptr));
  EXPECT_TRUE(before->Invoke(nullptr));  // copies keep their own callable

  EXPECT_THROW(CDelegateCallback().Invoke(nullptr), std::bad_function_call);
}

TEST(CDelegateCallbackTest, DelegatesMadeInTurnAreAllKept) {
  // Made one after another in the same place, the delegates must still count as different.
  uifw::CUIEventSource source;
  std::vector<int> ran;
  for (int i = 0; i < 3; ++i) {
    // Each temporary is gone before the next is built and may reuse its address, so an identity
    // taken from the address could make later ones look like duplicates. The index is captured by
    // value because the calls come after the loop.
    source += CDelegateCallback([&ran, i](LPVOID) {
      ran.push_back(i);
      return true;
    });
  }
  EXPECT_TRUE(source(nullptr));
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST(ObservableControlTest, WrapperKindFollowsTheExactClassName) {
  struct Case {
    LPCTSTR class_name;
    // A reference, because type_info cannot be copied; the objects typeid refers to last until the
    // program ends.
    const std::type_info& kind;
  };
  const Case cases[] = {
      {L"ButtonUI", typeid(observable_util::ObservableButton)},
      {L"EditUI", typeid(observable_util::ObservableEdit)},
      {L"RichEditUI", typeid(observable_util::ObservableRichEdit)},
      {L"LabelUI", typeid(observable_util::ObservableLabel)},
      {L"TextUI", typeid(observable_util::ObservableText)},
      {L"OptionUI", typeid(observable_util::ObservableOption)},
      {L"CheckBoxUI", typeid(observable_util::ObservableCheckBox)},
      {L"ComboUI", typeid(observable_util::ObservableCombo)},
      {L"ComboBoxUI", typeid(observable_util::ObservableComboBox)},
      {L"ListUI", typeid(observable_util::ObservableList)},
      {L"TabLayoutUI", typeid(observable_util::ObservableTab)},
      {L"GifAnimUI", typeid(observable_util::ObservableGifAnim)},
      {L"RollTextUI", typeid(observable_util::ObservableRollText)},
      {L"VerticalLayoutUI", typeid(ObservableControl)},
      {L"buttonUI", typeid(ObservableControl)},
      {L"ButtonUI ", typeid(ObservableControl)},
  };
  for (const Case& c : cases) {
    NamedControl control(c.class_name);
    // The test owns this wrapper itself. Declared after the control, it is destroyed first, while
    // the control still exists.
    std::unique_ptr<ObservableControl> wrapper(observable_util::CreateObservable(&control));
    // Dereferencing gives the dynamic type, and the comparison is exact, so a subclass of the
    // expected wrapper would fail too. A failure prints the length of the name: 9 for the one with
    // the trailing space, 8 without it.
    EXPECT_EQ(typeid(*wrapper), c.kind) << std::wstring(c.class_name).size();
    EXPECT_EQ(wrapper->control(), &control);
  }
}

TEST(ObservableControlTest, OneWrapperPerControlUntilItIsDestroyed) {
  observable_util::ObservableRegistry* registry = GetObservableRegistry();
  // Other tests use the same registry, so the checks are relative to this count instead of
  // assuming it starts empty.
  const size_t wrappers_before = registry->size();
  std::vector<std::string> order;
  {
    NamedControl control(L"ButtonUI");
    ObservableControl* wrapper = GetOrCreateObservable(registry, &control);
    EXPECT_EQ(GetOrCreateObservable(registry, &control), wrapper);
    EXPECT_EQ(registry->size(), wrappers_before + 1);
    // The handlers run when the control is destroyed at the end of the block, so the vector they
    // capture by reference is declared outside it.
    wrapper->AddDestroyHandler([&order] { order.push_back("first"); });
    wrapper->AddDestroyHandler([&order] { order.push_back("second"); });
    EXPECT_TRUE(order.empty());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(registry->size(), wrappers_before);
}

TEST(ObservableControlTest, EventsPassUnlessAHandlerStopsThem) {
  NamedControl control(L"LabelUI");
  ObservableControl* wrapper = GetOrCreateObservable(GetObservableRegistry(), &control);
  uifw::ControlEvent click;
  click.Type = uifw::UIEVENT_BUTTONDOWN;
  EXPECT_TRUE(control.Event(click));
  EXPECT_EQ(control.handled, 1);

  // Returning false ends the event before the control's own handling: Event reports false and the
  // count stays at 1.
  wrapper->SetEventHandler(uifw::UIEVENT_BUTTONDOWN, [](uifw::ControlEvent&) { return false; });
  EXPECT_FALSE(control.Event(click));
  EXPECT_EQ(control.handled, 1);
  // The handler is tied to one event type, so a mouse move still gets through and raises the count
  // to 2.
  uifw::ControlEvent move;
  move.Type = uifw::UIEVENT_MOUSEMOVE;
  EXPECT_TRUE(control.Event(move));
  EXPECT_EQ(control.handled, 2);

  std::vector<std::wstring> notified;
  // This handler returns nothing and so cannot stop a notification: OnNotify gives true for both
  // types, but only the matching one is recorded.
  wrapper->SetNotifyHandler(
      L"click", [&notified](uifw::NotifyMessage& msg) { notified.push_back(msg.sType.GetData()); });
  uifw::NotifyMessage msg;
  msg.sType = L"click";
  EXPECT_TRUE(control.OnNotify(&msg));
  msg.sType = L"other";
  EXPECT_TRUE(control.OnNotify(&msg));
  EXPECT_EQ(notified, (std::vector<std::wstring>{L"click"}));
}

}  // namespace
}  // namespace uiext
