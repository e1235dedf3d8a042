// How the system controls report to their parent.
#include "user/parent_notify.h"

#include "user/window_table.h"

namespace win_stand_in {

void SendCommandToParent(HWND window, WORD code) {
  auto state = WindowTable::Get().Find(window);
  if (!state || !state->IsChild()) return;
  // The control's id goes in the low word and the code in the high word, with the control's handle
  // in lParam.
  SendMessageW(state->parent, WM_COMMAND, MAKEWPARAM(state->id, code),
               reinterpret_cast<LPARAM>(window));
}

LRESULT SendNotifyToParent(HWND window, UINT code, NMHDR* header) {
  auto state = WindowTable::Get().Find(window);
  if (!state || !state->IsChild()) return 0;
  header->hwndFrom = window;
  header->idFrom = static_cast<UINT_PTR>(state->id);
  header->code = code;
  // The send is synchronous, so the header may live on the caller's stack, and the parent can
  // write answers into it before this returns.
  return SendMessageW(state->parent, WM_NOTIFY, static_cast<WPARAM>(state->id),
                      reinterpret_cast<LPARAM>(header));
}

}  // namespace win_stand_in
