// Registering and reading window classes.
#include "user/window_class_table.h"
#include "win/kernel.h"

using win_stand_in::WindowClass;
using win_stand_in::WindowClassTable;

// Translates between the WNDCLASS structures of the Win32 API and the WindowClass records that
// WindowClassTable keeps. RegisterClassW widens its argument and goes through RegisterClassExW, so
// both share one check of the input, after which the table assigns the atom or refuses a name
// already taken. GetClassInfoExW copies a record back out. Failures return zero and leave the
// reason in the last error.
ATOM RegisterClassExW(const WNDCLASSEXW* window_class) {
  if (window_class == nullptr || window_class->cbSize != sizeof(WNDCLASSEXW) ||
      window_class->lpszClassName == nullptr || IS_INTRESOURCE(window_class->lpszClassName) ||
      *window_class->lpszClassName == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowClass entry;
  // Copies the characters, so the caller's name buffer may go away after the call.
  entry.name = window_class->lpszClassName;
  entry.style = window_class->style;
  entry.procedure = window_class->lpfnWndProc;
  entry.class_extra = window_class->cbClsExtra;
  entry.window_extra = window_class->cbWndExtra;
  entry.instance = window_class->hInstance;
  entry.icon = window_class->hIcon;
  entry.small_icon = window_class->hIconSm;
  entry.cursor = window_class->hCursor;
  entry.background = window_class->hbrBackground;
  entry.menu_name = window_class->lpszMenuName;
  return WindowClassTable::Get().Register(std::move(entry));
}

ATOM RegisterClassW(const WNDCLASSW* window_class) {
  if (window_class == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The initialiser is positional and must follow the field order of WNDCLASSEXW. The last field,
  // the small icon, has no counterpart in WNDCLASSW and stays null.
  WNDCLASSEXW extended = {
      sizeof(WNDCLASSEXW),        window_class->style,         window_class->lpfnWndProc,
      window_class->cbClsExtra,   window_class->cbWndExtra,    window_class->hInstance,
      window_class->hIcon,        window_class->hCursor,       window_class->hbrBackground,
      window_class->lpszMenuName, window_class->lpszClassName, nullptr};
  return RegisterClassExW(&extended);
}

BOOL UnregisterClassW(LPCWSTR class_name, HINSTANCE /*instance*/) {
  return WindowClassTable::Get().Unregister(class_name);
}

BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR class_name, LPWNDCLASSEXW window_class) {
  // With a null instance only the system's classes are searched, so an application class of the
  // same name is not seen.
  auto found = WindowClassTable::Get().Find(class_name, instance != nullptr);
  if (!found || window_class == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  window_class->cbSize = sizeof(WNDCLASSEXW);
  window_class->style = found->style;
  window_class->lpfnWndProc = found->procedure;
  window_class->cbClsExtra = found->class_extra;
  window_class->cbWndExtra = found->window_extra;
  window_class->hInstance = found->system ? nullptr : found->instance;
  window_class->hIcon = found->icon;
  window_class->hCursor = found->cursor;
  window_class->hbrBackground = found->background;
  window_class->lpszMenuName = found->menu_name;
  // The name stays valid while the class is registered, as on Windows.
  window_class->lpszClassName = found->name.c_str();
  window_class->hIconSm = found->small_icon;
  // The atom is nonzero, so callers can use it as TRUE or as the class's atom.
  return found->atom;
}
