// The read-and-reset of a GDI+ object's last status, shared by every class.
#pragma once

#include "gdiplus/types.h"

namespace Gdiplus {

inline Status TakeLastStatus(Status* last_status) {
  Status status = *last_status;
  *last_status = Ok;
  return status;
}

// Stores an enumerated setting that lies within [first, last]; else keeps the old one and records
// InvalidParameter as the last status.
template <typename T>
Status SetWithinRange(T value, T first, T last, T* field, Status* last_status) {
  if (value < first || value > last) return *last_status = InvalidParameter;
  *field = value;
  return Ok;
}

}  // namespace Gdiplus
