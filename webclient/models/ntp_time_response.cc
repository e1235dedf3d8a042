// NtpTimeResponse's "timestamp", read through a converter so that integers are taken too.
#include "webclient/models/ntp_time_response.h"

// Registers a converter for "timestamp" while the member is being initialized. The reader and
// writer find the member by its byte offset, so they are not tied to one object.
double NtpTimeResponse::RegisterTimestamp(uint32_t offset) {
  json::FieldBinding binding;
  binding.reader = [](const json::Field* field, json::Object* object, const cr_base::Value* value,
                      std::string&, std::string* error) {
    double* member = reinterpret_cast<double*>(reinterpret_cast<char*>(object) + field->offset);
    if (value->GetAsDouble(member)) return true;
    if (error) *error = "Key is not a number";
    return false;
  };
  binding.writer = [](const json::Field* field, const json::Object* object) -> cr_base::Value* {
    // Returns a newly allocated value, which the caller has to take over.
    return new cr_base::FundamentalValue(
        *reinterpret_cast<const double*>(reinterpret_cast<const char*>(object) + field->offset));
  };
  binding.required = false;
  json::RegisterField(
      kClassName,
      json::Field{"timestamp", json::FIELD_TYPE_CONVERTER, offset, 0, json::LIST_MODE_NONE},
      std::move(binding));
  // Becomes the member's starting value, because this call is its default initializer.
  return 0.0;
}
