// Edits of DrawText style bits that several text-showing controls read from their markup.
#pragma once

#include <windows.h>

#include <cwchar>

namespace uifw {

inline void SetStyleBits(UINT& style, UINT bits, bool set) {
  if (set) {
    style |= bits;
  } else {
    style &= ~bits;
  }
}

// Word breaking and single-line layout exclude each other.
inline void ApplyWordBreak(UINT& style, bool wordbreak) {
  if (wordbreak) {
    style &= ~DT_SINGLELINE;
    style |= DT_WORDBREAK | DT_EDITCONTROL;
  } else {
    style &= ~(DT_WORDBREAK | DT_EDITCONTROL);
    style |= DT_SINGLELINE;
  }
}

// "left", "center" and "right" in an align value, each applied in that order when present.
inline void ApplyHorizontalAlign(UINT& style, LPCTSTR value) {
  if (std::wcsstr(value, L"left") != nullptr) style &= ~(DT_CENTER | DT_RIGHT);
  if (std::wcsstr(value, L"center") != nullptr) {
    style &= ~DT_RIGHT;
    style |= DT_CENTER;
  }
  if (std::wcsstr(value, L"right") != nullptr) {
    style &= ~DT_CENTER;
    style |= DT_RIGHT;
  }
}

}  // namespace uifw
