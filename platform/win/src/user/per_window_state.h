// PerWindowState: the state a control's window procedure keeps for each of its windows.
#pragma once

#include <windows.h>

#include <map>

namespace win_stand_in {

// Keeps the states of `State`'s windows up to date with `message` (a fresh state at
// WM_NCCREATE, none from WM_NCDESTROY on) and returns `window`'s, or null when it has none.
// Used on the windows' thread, like the windows themselves.
template <class State>
State* PerWindowState(HWND window, UINT message) {
  // Never destroyed: a window may still get messages while the program exits.
  static auto* states = new std::map<HWND, State>;
  if (message == WM_NCCREATE) return &((*states)[window] = State());
  if (message == WM_NCDESTROY) {
    states->erase(window);
    return nullptr;
  }
  const auto found = states->find(window);
  return found == states->end() ? nullptr : &found->second;
}

}  // namespace win_stand_in
