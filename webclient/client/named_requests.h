// The request lambdas that named requests share.
#pragma once

#include <string>

#include "webclient/client/http_interface.h"

// A form POST of `body` with `header_lines`; `request_param` is the body.
HttpInterface::RequestLambda MakeFormPostLambda(HttpInterface* client,
                                                HttpInterface::HeaderLines header_lines,
                                                std::string body);
// Sets the record's error code from the answer, and keeps the answer for HTTP 433.
void FinishNamedAttempt(int32_t code, const std::string& answer, HttpRequestInfo* record);
