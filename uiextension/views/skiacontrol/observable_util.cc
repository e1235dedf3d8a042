// Observable wrappers and their registry.
#include "uiextension/views/skiacontrol/observable_util.h"

#include <string.h>

#include <utility>

namespace uiext {
namespace {

using PlainHandler = bool (*)(LPVOID);

// The plain function a callable holds, as the second half of a delegate's identity.
LPVOID PlainFunctionOf(const CDelegateCallback::Callback& callback) {
  // The target is found only if the callable stores exactly this function pointer type. A lambda
  // gives null, even one without captures, and is then told apart by its token alone.
  const PlainHandler* plain = callback.target<PlainHandler>();
  return plain != nullptr ? reinterpret_cast<LPVOID>(*plain) : nullptr;
}

}  // namespace

CDelegateCallback::CDelegateCallback() : CDelegateBase(nullptr, nullptr) {}

CDelegateCallback::CDelegateCallback(Callback callback)
    : CDelegateCallback(std::make_shared<char>(), std::move(callback)) {}

// The base class is initialised first, so the token's address and the plain function are read from
// the parameters before the moves below empty them.
CDelegateCallback::CDelegateCallback(std::shared_ptr<char> token, Callback callback)
    : CDelegateBase(token.get(), PlainFunctionOf(callback)),
      token_(std::move(token)),
      callback_(std::move(callback)) {}

// The copy takes the callable as it stands; a later SetCallback on the original does not reach it.
uifw::CDelegateBase* CDelegateCallback::Copy() const { return new CDelegateCallback(*this); }

bool CDelegateCallback::Invoke(LPVOID param) { return callback_(param); }

void CDelegateCallback::SetCallback(Callback callback) { callback_ = std::move(callback); }

namespace observable_util {
namespace {

template <typename Kind>
ObservableControl* MakeObservable(uifw::CControlUI* control) {
  // Gives every wrapper class a creator of the same signature, so that one table can hold them
  // all.
  return new Kind(control);
}

}  // namespace

ObservableControl::ObservableControl(uifw::CControlUI* control) : control_(control) {
  // The callables are set before the delegates are added, so that any copy made then already has
  // one. They capture this, which is why the wrapper cannot be copied and takes them off when it
  // is destroyed.
  event_delegate_.SetCallback(
      [this](LPVOID param) { return OnControlEvent(*static_cast<uifw::ControlEvent*>(param)); });
  notify_delegate_.SetCallback(
      [this](LPVOID param) { return OnControlNotify(*static_cast<uifw::NotifyMessage*>(param)); });
  control_->OnEvent += event_delegate_;
  control_->OnNotify += notify_delegate_;
}

ObservableControl::~ObservableControl() {
  // Reaches into the control, so the wrapper has to be deleted while the control still exists.
  control_->OnEvent -= event_delegate_;
  control_->OnNotify -= notify_delegate_;
}

bool ObservableControl::OnControlEvent(uifw::ControlEvent& event) {
  auto found = event_handlers_.find(event.Type);
  if (found == event_handlers_.end()) return true;
  // A false from the handler is passed on to the event source as it is.
  return found->second(event);
}

bool ObservableControl::OnControlNotify(uifw::NotifyMessage& notify) {
  auto found = notify_handlers_.find(notify.sType);
  if (found != notify_handlers_.end()) found->second(notify);
  return true;
}

void ObservableControl::SetEventHandler(int type, EventHandler handler) {
  // One handler per type: setting a second replaces the first.
  event_handlers_[type] = std::move(handler);
}

void ObservableControl::SetNotifyHandler(const uifw::CUIString& type, NotifyHandler handler) {
  notify_handlers_[type] = std::move(handler);
}

void ObservableControl::AddDestroyHandler(std::function<void()> handler) {
  // The delegate owns the handler and does not capture this. A handler added to a registry wrapper
  // runs after the one that deletes that wrapper, so it must not depend on the wrapper.
  control_->OnDestroy += CDelegateCallback([handler = std::move(handler)](LPVOID) {
    handler();
    return true;
  });
}

ObservableRegistry* GetObservableRegistry() {
  // Kept on the heap without a destructor at exit, because destroy delegates hold this pointer and
  // may run late.
  static ObservableRegistry* registry = new ObservableRegistry();
  return registry;
}

ObservableControl* GetOrCreateObservable(ObservableRegistry* registry, uifw::CControlUI* control) {
  // The lookup inserts a null entry for a new control. References into a std::map survive other
  // insertions, so the slot can still be filled after the wrapper is made.
  ObservableControl*& slot = (*registry)[control];
  if (slot != nullptr) return slot;
  ObservableControl* observable = CreateObservable(control);
  slot = observable;
  // Added at creation, so it comes ahead of handlers added through the wrapper. The entry is
  // erased with it, so a new control at the same address gets a wrapper of its own. The registry
  // must outlive the control.
  control->OnDestroy += CDelegateCallback([registry, control, observable](LPVOID) {
    registry->erase(control);
    delete observable;
    return true;
  });
  return observable;
}

ObservableControl* CreateObservable(uifw::CControlUI* control) {
  struct Kind {
    const wchar_t* class_name;
    ObservableControl* (*create)(uifw::CControlUI*);
  };
  static const Kind kKinds[] = {
      {L"ButtonUI", &MakeObservable<ObservableButton>},
      {L"EditUI", &MakeObservable<ObservableEdit>},
      {L"RichEditUI", &MakeObservable<ObservableRichEdit>},
      {L"LabelUI", &MakeObservable<ObservableLabel>},
      {L"TextUI", &MakeObservable<ObservableText>},
      {L"OptionUI", &MakeObservable<ObservableOption>},
      {L"CheckBoxUI", &MakeObservable<ObservableCheckBox>},
      {L"ComboUI", &MakeObservable<ObservableCombo>},
      {L"ComboBoxUI", &MakeObservable<ObservableComboBox>},
      {L"ListUI", &MakeObservable<ObservableList>},
      {L"TabLayoutUI", &MakeObservable<ObservableTab>},
      {L"GifAnimUI", &MakeObservable<ObservableGifAnim>},
      {L"RollTextUI", &MakeObservable<ObservableRollText>},
  };
  LPCTSTR class_name = control->GetClass();
  for (const Kind& kind : kKinds) {
    // Class names are compared whole and with case. A derived control that reports another name,
    // or a null one, gets the plain wrapper.
    if (class_name != nullptr && wcscmp(class_name, kind.class_name) == 0) {
      return kind.create(control);
    }
  }
  return new ObservableControl(control);
}

bool AddRootDestroyHandler(uifw::CPaintManagerUI* pm, std::function<void()> handler) {
  uifw::CControlUI* root = pm->GetRoot();
  if (root == nullptr) return false;
  // The handler is tied to the root present now; a root set later does not carry it.
  GetOrCreateObservable(GetObservableRegistry(), root)->AddDestroyHandler(std::move(handler));
  return true;
}

}  // namespace observable_util
}  // namespace uiext
