// Observable wrappers: a registry-owned object per control that hooks the control's event,
// notification and destroy sources without subclassing it.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "uiframework/control/control.h"
#include "uiframework/utils/delegate.h"

namespace uiext {

// A framework delegate over a callable. Made from a callable, its identity is a token of its own
// and the callable's plain function (if it holds one); copies share the token, which lives as
// long as any of them, so no later delegate can be taken for an equal one.
class CDelegateCallback : public uifw::CDelegateBase {
 public:
  using Callback = std::function<bool(LPVOID)>;

  // Empty identity and no callable.
  CDelegateCallback();
  explicit CDelegateCallback(Callback callback);
  CDelegateCallback(const CDelegateCallback& other) = default;
  ~CDelegateCallback() override = default;

  uifw::CDelegateBase* Copy() const override;
  // Throws std::bad_function_call without a callable.
  bool Invoke(LPVOID param) override;
  // Replaces the callable; the identity stays.
  void SetCallback(Callback callback);

 private:
  CDelegateCallback(std::shared_ptr<char> token, Callback callback);

  std::shared_ptr<char> token_;
  Callback callback_;
};

namespace observable_util {

class ObservableControl {
 public:
  using EventHandler = std::function<bool(uifw::ControlEvent&)>;
  using NotifyHandler = std::function<void(uifw::NotifyMessage&)>;

  // Hooks the control's event and notification sources.
  explicit ObservableControl(uifw::CControlUI* control);
  ObservableControl(const ObservableControl&) = delete;
  ObservableControl& operator=(const ObservableControl&) = delete;
  // Takes its delegates off the control's sources.
  virtual ~ObservableControl();

  // The handler's answer for events of its type; true (the control handles the event) else.
  virtual bool OnControlEvent(uifw::ControlEvent& event);
  // Calls the handler of the notification's type, if any; always true.
  virtual bool OnControlNotify(uifw::NotifyMessage& notify);

  void SetEventHandler(int type, EventHandler handler);
  void SetNotifyHandler(const uifw::CUIString& type, NotifyHandler handler);

  // Runs handler when the control fires its destroy event, after the handlers added before.
  void AddDestroyHandler(std::function<void()> handler);

  uifw::CControlUI* control() const { return control_; }

 private:
  uifw::CControlUI* control_;
  CDelegateCallback event_delegate_;
  CDelegateCallback notify_delegate_;
  std::map<int, EventHandler> event_handlers_;
  std::map<uifw::CUIString, NotifyHandler> notify_handlers_;
};

// The wrappers of particular control classes: they only name the kind of control wrapped.
#define UIEXT_OBSERVABLE_KIND(Name)                                          \
  class Name : public ObservableControl {                                    \
   public:                                                                   \
    explicit Name(uifw::CControlUI* control) : ObservableControl(control) {} \
  };
UIEXT_OBSERVABLE_KIND(ObservableButton)
UIEXT_OBSERVABLE_KIND(ObservableEdit)
UIEXT_OBSERVABLE_KIND(ObservableRichEdit)
UIEXT_OBSERVABLE_KIND(ObservableLabel)
UIEXT_OBSERVABLE_KIND(ObservableText)
UIEXT_OBSERVABLE_KIND(ObservableOption)
UIEXT_OBSERVABLE_KIND(ObservableCheckBox)
UIEXT_OBSERVABLE_KIND(ObservableCombo)
UIEXT_OBSERVABLE_KIND(ObservableComboBox)
UIEXT_OBSERVABLE_KIND(ObservableList)
UIEXT_OBSERVABLE_KIND(ObservableTab)
UIEXT_OBSERVABLE_KIND(ObservableGifAnim)
UIEXT_OBSERVABLE_KIND(ObservableRollText)
#undef UIEXT_OBSERVABLE_KIND

// Control -> its wrapper, owned; an entry ends with its control.
using ObservableRegistry = std::map<uifw::CControlUI*, ObservableControl*>;

// The process-wide registry, made on first use and never freed.
ObservableRegistry* GetObservableRegistry();

// The control's wrapper, made (and deleted again when the control is destroyed) on first use.
ObservableControl* GetOrCreateObservable(ObservableRegistry* registry, uifw::CControlUI* control);

// A new wrapper of the kind that matches the control's class name exactly.
ObservableControl* CreateObservable(uifw::CControlUI* control);

// Adds handler to the destroy handlers of pm's root control; false (nothing added) without a
// root.
bool AddRootDestroyHandler(uifw::CPaintManagerUI* pm, std::function<void()> handler);

}  // namespace observable_util
}  // namespace uiext
