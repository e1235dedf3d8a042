// Reading the few values the request layers need from an answer's JSON.
#pragma once

#include <rapidjson/document.h>
#include <stdint.h>

#include <string>

// Parses without recursion, so that deeply nested answers cannot exhaust the stack; false when
// the text is not JSON.
bool ParseJsonAnswer(const std::string& text, rapidjson::Document* document);
// The root object's (first) "status" when the answer is a JSON object holding an integer that
// fits 32 bits there; read without building the answer's values, whatever their number.
bool ReadResponseStatus(const std::string& answer, int32_t* status);
// ReadResponseStatus's value, or -1 when there is none.
int32_t ParseResponseStatus(const std::string& answer);
// The integer under the dotted key path. On failure `error` (may be null) gets "Invalid json.",
// "Root is not a dictionary.", "Can't find key <key>" or "Parse value failed.", and `value` is
// left alone.
bool GetIntByKey(const std::string& json, const std::string& key, int32_t* value,
                 std::string* error);
