// APIErrorResponse's registrations.
#include "webclient/models/api_error_response.h"

// Binds both error keys as required, while an answer without biz_code still parses.
APIErrorResponse::APIErrorResponse() {
  RegisterBasicField("error_code", &error_code, true);
  RegisterBasicField("error_msg", &error_msg, true);
  RegisterBasicField("biz_code", &biz_code, false);
}
