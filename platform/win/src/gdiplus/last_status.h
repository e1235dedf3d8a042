// The read-and-reset of a GDI+ object's last status, shared by every class.
#pragma once

#include "gdiplus/types.h"

namespace Gdiplus {

inline Status TakeLastStatus(Status* last_status) {
  Status status = *last_status;
  *last_status = Ok;
  return status;
}

}  // namespace Gdiplus
