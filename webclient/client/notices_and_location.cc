// HttpInterface: client notices and their content, the SMS calls, the game platforms and the
// user's location, which the node requests send.
#include "webclient/client/http_interface.h"

UserLocation HttpInterface::GetLastUserLocation() const {
  std::lock_guard<std::mutex> hold(user_location_lock_);
  return last_user_location_;
}

std::string HttpInterface::GetLocationText() const {
  std::lock_guard<std::mutex> hold(user_location_lock_);
  return location_text_;
}
