// Reading members of a service answer parsed with RapidJSON: a member counts only when present
// with the expected JSON type, so a wrong kind or an out-of-range number reads as absent.
#pragma once

#include <rapidjson/document.h>
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "webclient/models/answer_limits.h"

// The member of an object, or null when the value is no object or has no such member.
const rapidjson::Value* FindMember(const rapidjson::Value& object, const char* key);
// Integers that fit 32 bits, and texts (NUL bytes kept).
bool ReadInt(const rapidjson::Value& object, const char* key, int32_t* out);
bool ReadText(const rapidjson::Value& object, const char* key, std::string* out);
std::string TextOf(const rapidjson::Value& text);
// An object member, or an array member of at most kMaxAnswerItems elements; null otherwise.
const rapidjson::Value* FindObject(const rapidjson::Value& object, const char* key);
const rapidjson::Value* FindArray(const rapidjson::Value& object, const char* key);
