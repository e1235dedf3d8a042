// UserLocation: the answer of the user-location query; the client keeps the last one.
#pragma once

#include <string>

#include "base/json/json_serializable.h"

class UserLocation : public JsonSerializable {
 public:
  UserLocation();
  UserLocation(const UserLocation& other);
  UserLocation& operator=(const UserLocation& other);

  std::string country;
  std::string operator_name;  // JSON key "operator"
  std::string province;
  int status = -1;

 private:
  void Register();
};
