// NtpTimeResponse: the time service's answer, the server's Unix time in seconds.
#pragma once

#include "base/json/json_object.h"

class NtpTimeResponse : public json::Object {
 public:
  static constexpr char kClassName[] = "NtpTimeResponse";
  const char* GetClassName() const override { return kClassName; }

  // Read from an integer or a fractional number alike.
  double timestamp = RegisterTimestamp(json::MemberOffset(this, &timestamp));

 private:
  static double RegisterTimestamp(uint32_t offset);
};
