// CNotifyPump: dispatch of notifications through static per-class message maps.
#pragma once

#include <windows.h>

#include "uiframework/core/paint_manager.h"
#include "uiframework/utils/string_ptr_map.h"

namespace uifw {

class CNotifyPump;

// How a map entry's handler takes the notification.
enum NotifySignature : UINT {
  NotifySigEnd = 0,     // ends a table
  NotifySigParams = 1,  // (wParam, lParam) of the notification
  NotifySigRecord = 2,  // the whole record
};

// A handler of a pump's class, seen through the pump base (the conversion keeps the this-offset).
union NotifyHandler {
  void (CNotifyPump::*pfnParams)(WPARAM, LPARAM);
  void (CNotifyPump::*pfnRecord)(NotifyMessage&);
};

struct NotifyMapEntry {
  LPCTSTR sMsgType;
  LPCTSTR sCtrlName;  // empty: any control
  UINT nSig;
  NotifyHandler pfn;
};

struct NotifyMessageMap {
  const NotifyMessageMap* pBaseMap;
  const NotifyMapEntry* lpEntries;
};

// Entries of a derived class's table. The handler must belong to a class derived from CNotifyPump.
template <typename Pump>
constexpr NotifyMapEntry NotifyRecordEntry(LPCTSTR type, LPCTSTR control,
                                           void (Pump::*handler)(NotifyMessage&)) {
  NotifyMapEntry entry = {type, control, NotifySigRecord, {}};
  entry.pfn.pfnRecord = static_cast<void (CNotifyPump::*)(NotifyMessage&)>(handler);
  return entry;
}

template <typename Pump>
constexpr NotifyMapEntry NotifyParamsEntry(LPCTSTR type, LPCTSTR control,
                                           void (Pump::*handler)(WPARAM, LPARAM)) {
  NotifyMapEntry entry = {type, control, NotifySigParams, {}};
  entry.pfn.pfnParams = static_cast<void (CNotifyPump::*)(WPARAM, LPARAM)>(handler);
  return entry;
}

constexpr NotifyMapEntry NotifyEndEntry() { return {L"", L"", NotifySigEnd, {}}; }

class CNotifyPump {
 public:
  CNotifyPump() = default;
  CNotifyPump(const CNotifyPump&) = delete;
  CNotifyPump& operator=(const CNotifyPump&) = delete;
  virtual ~CNotifyPump() = default;

  virtual const NotifyMessageMap* GetMessageMap() const;

  // Lets another pump try the notifications named after a virtual window first.
  bool AddVirtualWnd(LPCTSTR name, CNotifyPump* pump);
  bool RemoveVirtualWnd(LPCTSTR name);

  void NotifyPump(NotifyMessage& msg);
  bool LoopDispatch(NotifyMessage& msg);
  // The entry for the notification's type and sender; an entry for any control is the fallback.
  static const NotifyMapEntry* FindMessageEntry(const NotifyMapEntry* lpEntry, NotifyMessage& msg);

  static const NotifyMessageMap messageMap;

 private:
  CUIStringPtrMap m_VirtualWndMap;
};

}  // namespace uifw
