// The small interfaces through which windows and other objects plug into the framework.
#pragma once

#include <windows.h>

namespace uifw {

class CControlUI;
struct NotifyMessage;

// Receives every notification of a paint manager it is registered with.
class INotifyUI {
 public:
  virtual void Notify(NotifyMessage& msg) = 0;

 protected:
  ~INotifyUI() = default;
};

// Sees a window message before the paint manager; setting `handled` ends the processing.
class IMessageFilterUI {
 public:
  virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) = 0;

 protected:
  ~IMessageFilterUI() = default;
};

// Creates controls for markup element names that the control factory does not know.
class IDialogBuilderCallback {
 public:
  virtual CControlUI* CreateControl(LPCTSTR pstrClass) = 0;

 protected:
  ~IDialogBuilderCallback() = default;
};

// Answers the resource catalog for text ids it lacks; null when it has no text either.
class IQueryControlText {
 public:
  virtual LPCTSTR QueryControlText(LPCTSTR lpstrId, LPCTSTR lpstrType) = 0;

 protected:
  ~IQueryControlText() = default;
};

}  // namespace uifw

namespace uifw {

// Offered key messages by the paint manager before they are dispatched.
class ITranslateAccelerator {
 public:
  // S_OK when the message was translated.
  virtual LRESULT TranslateKeyMessage(MSG* pMsg) = 0;

 protected:
  ~ITranslateAccelerator() = default;
};

}  // namespace uifw
