// What the query and account operations share: request lambdas that keep the answer, the
// version query text, and path segments made from outside texts.
#pragma once

#include <stdint.h>

#include <string>

#include "webclient/client/http_interface.h"

// GET of the URL followed by `suffix`; the answer of each attempt goes to `answer` and
// `request_param` is reported.
HttpInterface::RequestLambda MakeGetLambda(HttpInterface* client,
                                           HttpInterface::HeaderLines header_lines,
                                           std::string suffix, std::string request_param,
                                           std::string* answer);
// Form POST of `body`, reporting `request_param`; the answer goes to `answer`.
HttpInterface::RequestLambda MakePostLambda(HttpInterface* client,
                                            HttpInterface::HeaderLines header_lines,
                                            std::string body, std::string request_param,
                                            std::string* answer);
// Runs `request` and keeps the code of each attempt in `code`.
HttpInterface::RequestLambda KeepingCode(HttpInterface::RequestLambda request, int32_t* code);
// "client_type=<type>&version=<encoded version>".
std::string VersionQuery(int32_t client_type, const std::string& version);
// The text encoded as one path segment; false for an empty text, "." or "..", and for texts
// holding '/', '\', '?', '#' or '%', which would change the path.
bool EncodePathSegment(const std::string& text, std::string* segment);
