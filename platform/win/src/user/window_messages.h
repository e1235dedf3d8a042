// What the USER calls share: calling a window's procedure and the steps several calls take.
#pragma once

#include "user/window.h"

namespace win_stand_in {

// The SetWindowPos flag with which Windows marks a move that minimises, maximises or restores;
// WM_WINDOWPOSCHANGED then reports the size and position even when they stay.
constexpr UINT kStateChanged = 0x8000;

// Calls the window's current procedure.
LRESULT SendTo(const Window& window, UINT message, WPARAM wparam, LPARAM lparam);
// WM_SIZE with the state's size type, and WM_MOVE, for the window's client area.
void SendSize(Window& window);
void SendMove(Window& window);
// Adds the whole client area to the update region.
void InvalidateClient(Window& window);
// The record WM_GETMINMAXINFO starts from: the work area and the system's track sizes.
MINMAXINFO DefaultMinMaxInfo();
// Forgets the window as focus, active window and capture of its thread.
void ForgetInputState(HWND window);

}  // namespace win_stand_in
