// ThirdDelayInfo's registrations.
#include "webclient/models/third_delay_info.h"

// An entry must carry both area and delay to be accepted.
ThirdDelayInfo::ThirdDelayInfo() {
  RegisterBasicField("area", &area, true);
  RegisterBasicField("delay", &delay, true);
}
