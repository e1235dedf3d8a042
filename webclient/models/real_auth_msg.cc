// REAL_AUTH_MSG's registrations.
#include "webclient/models/real_auth_msg.h"

// Holds an answer that can be copied. Bindings refer to the members of one object, so both
// constructors call Register, while assignment copies values only, its target having registered
// when it was built.
REAL_AUTH_MSG::REAL_AUTH_MSG() { Register(); }

// The base starts fresh rather than copied, so that no binding to the members of `other` is
// carried over.
REAL_AUTH_MSG::REAL_AUTH_MSG(const REAL_AUTH_MSG& other)
    : JsonSerializable(),
      win_close(other.win_close),
      biz_code(other.biz_code),
      is_adult(other.is_adult),
      error_msg(other.error_msg),
      is_allow_skip(other.is_allow_skip) {
  Register();
}

REAL_AUTH_MSG& REAL_AUTH_MSG::operator=(const REAL_AUTH_MSG& other) {
  win_close = other.win_close;
  biz_code = other.biz_code;
  is_adult = other.is_adult;
  error_msg = other.error_msg;
  is_allow_skip = other.is_allow_skip;
  return *this;
}

void REAL_AUTH_MSG::Register() {
  RegisterBasicField("win_close", &win_close, false);
  RegisterBasicField("biz_code", &biz_code, false);
  RegisterBasicField("is_adult", &is_adult, false);
  RegisterBasicField("error_msg", &error_msg, false);
  RegisterBasicField("is_allow_skip", &is_allow_skip, false);
}
