// Brush: status.
#include "gdiplus/brush.h"

#include "last_status.h"

namespace Gdiplus {

Status Brush::GetLastStatus() const { return TakeLastStatus(&last_status_); }

}  // namespace Gdiplus
