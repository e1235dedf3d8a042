// HttpJsonResponse's registrations.
#include "webclient/models/http_json_response.h"

// Requires status, but takes delay as a raw value whose shape is left to the reader.
HttpJsonResponse::HttpJsonResponse() {
  RegisterBasicField("status", &status, true);
  RegisterValueField("delay", &delay, false);
}
