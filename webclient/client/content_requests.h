// The gateway exchanges of the content and configuration endpoints: form-encoded, over the
// gateway base-URL list.
#pragma once

#include <stdint.h>

#include <string>

#include "webclient/client/http_interface.h"

class JsonSerializable;

enum class GatewayMethod { kGet, kPost };

// The code of the last attempt; `answer` holds its text.
int32_t ContentGatewayRequest(HttpInterface* client, GatewayMethod method, const std::string& path,
                              const ParamMap& params, std::string* answer,
                              const HeaderMap& headers = {});
// {"Login-Credential": credential}, or no header for an empty credential.
HeaderMap CredentialHeaders(const std::string& credential);
// The common end of the model requests: code 200 parses the answer into the model (logging
// `parse_line` with the parse error on failure); another code logs `code_line` with the code and
// the answer, when a line is given.
bool ReadModelAnswer(int32_t code, const std::string& answer, JsonSerializable* model,
                     const char* parse_line, const char* code_line);

// Named-request attempts that keep the answer of the last attempt and its code: a GET of the
// URL followed by `suffix`, and a form POST of `body`; both send the credential header line.
HttpInterface::RequestLambda MakeNamedGetLambda(HttpInterface* client, std::string suffix,
                                                std::string* answer, int32_t* code);
HttpInterface::RequestLambda MakeNamedFormPostLambda(HttpInterface* client, std::string body,
                                                     std::string* answer, int32_t* code);
