// CNotifyPump: finding a notification's handler in the class maps and calling it.
#include "uiframework/core/notify_pump.h"

#include <vector>

#include "uiframework/control/control.h"

namespace uifw {

namespace {

constexpr NotifyMapEntry kPumpEntries[] = {NotifyEndEntry()};

}  // namespace

const NotifyMessageMap CNotifyPump::messageMap = {nullptr, kPumpEntries};

const NotifyMessageMap* CNotifyPump::GetMessageMap() const { return &messageMap; }

bool CNotifyPump::AddVirtualWnd(LPCTSTR name, CNotifyPump* pump) {
  if (name == nullptr || pump == nullptr || m_VirtualWndMap.Find(name) != nullptr) return false;
  return m_VirtualWndMap.Insert(name, pump);
}

bool CNotifyPump::RemoveVirtualWnd(LPCTSTR name) {
  return name != nullptr && m_VirtualWndMap.Remove(name);
}

const NotifyMapEntry* CNotifyPump::FindMessageEntry(const NotifyMapEntry* lpEntry,
                                                    NotifyMessage& msg) {
  CUIString sender_name = msg.pSender != nullptr ? msg.pSender->GetName() : CUIString();
  const NotifyMapEntry* fallback = nullptr;
  for (; lpEntry->nSig != NotifySigEnd; ++lpEntry) {
    if (msg.sType != lpEntry->sMsgType) continue;
    if (sender_name == lpEntry->sCtrlName) return lpEntry;
    if (lpEntry->sCtrlName[0] == L'\0') fallback = lpEntry;
  }
  return fallback;
}

// A handler is a member of a class derived from CNotifyPump, called through a pointer converted
// to CNotifyPump's, as the language allows. gcc's vptr check tests the object after the
// this-adjustment against CNotifyPump, which fails whenever the pump is not the first base of its
// class (a window), so the check is off for this function alone.
__attribute__((no_sanitize("vptr"))) bool CNotifyPump::LoopDispatch(NotifyMessage& msg) {
  for (const NotifyMessageMap* map = GetMessageMap(); map != nullptr; map = map->pBaseMap) {
    const NotifyMapEntry* entry = FindMessageEntry(map->lpEntries, msg);
    if (entry == nullptr) continue;
    switch (entry->nSig) {
      case NotifySigParams:
        (this->*entry->pfn.pfnParams)(msg.wParam, msg.lParam);
        return true;
      case NotifySigRecord:
        (this->*entry->pfn.pfnRecord)(msg);
        return true;
      default:
        return false;
    }
  }
  return false;
}

void CNotifyPump::NotifyPump(NotifyMessage& msg) {
  if (!msg.sVirtualWnd.IsEmpty()) {
    // Collected in one pass first: a handler may add or remove virtual windows.
    std::vector<CNotifyPump*> pumps;
    m_VirtualWndMap.ForEach([&](LPCTSTR key, LPVOID data) {
      if (data != nullptr && msg.sVirtualWnd.CompareNoCase(key) == 0) {
        pumps.push_back(static_cast<CNotifyPump*>(data));
      }
    });
    for (CNotifyPump* pump : pumps) {
      if (pump->LoopDispatch(msg)) return;
    }
  }
  LoopDispatch(msg);
}

}  // namespace uifw
