// UserLocation's registrations.
#include "webclient/models/user_location.h"

// Holds a location answer that can be copied. Each constructor registers the new object's own
// members, and assignment leaves the bindings alone and copies just the values.
UserLocation::UserLocation() { Register(); }

UserLocation::UserLocation(const UserLocation& other)
    : JsonSerializable(),
      country(other.country),
      operator_name(other.operator_name),
      province(other.province),
      status(other.status) {
  Register();
}

UserLocation& UserLocation::operator=(const UserLocation& other) {
  country = other.country;
  operator_name = other.operator_name;
  province = other.province;
  status = other.status;
  return *this;
}

void UserLocation::Register() {
  RegisterBasicField("country", &country, true);
  // "operator" is a reserved word in C++, so the member's name differs from its key.
  RegisterBasicField("operator", &operator_name, true);
  RegisterBasicField("province", &province, true);
  RegisterBasicField("status", &status, true);
}
