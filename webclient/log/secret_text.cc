// Masking of secret values and user information.
#include "webclient/log/secret_text.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <strings.h>

#include <algorithm>
#include <cctype>

namespace {

constexpr char kMask[] = "***";

// Form fields whose values are secrets or codes.
bool IsSecretField(const std::string& name) {
  static const char* const kSecretNames[] = {
      "password",   "pwd",   "sms_code",     "validate_code", "captcha", "login_credential",
      "credential", "token", "device_token", "secret",        "mobile"};
  for (const char* secret : kSecretNames) {
    if (strcasecmp(name.c_str(), secret) == 0) return true;
  }
  return false;
}

// Masks the values under secret keys at every depth; true when one was masked.
bool RedactJsonValue(rapidjson::Value* value, rapidjson::Document::AllocatorType& allocator) {
  bool masked = false;
  if (value->IsObject()) {
    for (auto& member : value->GetObject()) {
      if (IsSecretField(std::string(member.name.GetString(), member.name.GetStringLength()))) {
        member.value.SetString(kMask, allocator);
        masked = true;
      } else {
        masked |= RedactJsonValue(&member.value, allocator);
      }
    }
  } else if (value->IsArray()) {
    for (auto& element : value->GetArray()) masked |= RedactJsonValue(&element, allocator);
  }
  return masked;
}

// A JSON body with its secret values masked; false when the text is not a JSON object or array.
bool RedactJsonText(const std::string& text, std::string* redacted) {
  if (text.empty() || (text.front() != '{' && text.front() != '[')) return false;
  rapidjson::Document document;
  document.Parse(text.data(), text.size());
  if (document.HasParseError()) return false;
  if (!RedactJsonValue(&document, document.GetAllocator())) {
    *redacted = text;
    return true;
  }
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  document.Accept(writer);
  redacted->assign(buffer.GetString(), buffer.GetSize());
  return true;
}

// "name=value" pairs joined by "&", the values of secret names masked.
std::string RedactForm(const std::string& form) {
  std::string redacted;
  size_t start = 0;
  while (start <= form.size()) {
    size_t end = form.find('&', start);
    if (end == std::string::npos) end = form.size();
    const std::string pair = form.substr(start, end - start);
    const size_t equals = pair.find('=');
    if (equals != std::string::npos && IsSecretField(pair.substr(0, equals))) {
      redacted += pair.substr(0, equals + 1) + kMask;
    } else {
      redacted += pair;
    }
    if (end == form.size()) break;
    redacted += '&';
    start = end + 1;
  }
  return redacted;
}

// The length of "scheme:" when the text starts with a scheme followed by "//", else 0.
size_t SchemeLength(const std::string& url) {
  size_t i = 0;
  while (i < url.size() && (isalnum(static_cast<unsigned char>(url[i])) || url[i] == '+' ||
                            url[i] == '-' || url[i] == '.')) {
    ++i;
  }
  return i > 0 && url.compare(i, 3, "://") == 0 ? i + 1 : 0;
}

}  // namespace

std::string RedactReportText(const std::string& text) {
  std::string redacted;
  if (RedactJsonText(text, &redacted)) return redacted;
  // A query suffix keeps its "?".
  const size_t start = !text.empty() && text.front() == '?' ? 1 : 0;
  return text.substr(0, start) + RedactForm(text.substr(start));
}

std::string RedactUrl(const std::string& url) {
  // A URL's authority follows its scheme; a host entry ("name:pw@host:port/...") starts with
  // one; a path has none.
  const size_t scheme = SchemeLength(url);
  const bool path_only = scheme == 0 && (url.empty() || url.find_first_of("/?#") == 0);
  const size_t authority = scheme > 0 ? scheme + 2 : 0;
  size_t rest = 0;
  std::string redacted;
  if (!path_only) {
    // The authority ends where the path, the query or the fragment starts; user information
    // is everything up to its last "@".
    const size_t end = std::min(url.find_first_of("/?#", authority), url.size());
    const size_t at = end > authority ? url.rfind('@', end - 1) : std::string::npos;
    const size_t host = at != std::string::npos && at >= authority ? at + 1 : authority;
    redacted = url.substr(0, authority) + url.substr(host, end - host);
    rest = end;
  }
  const size_t hash = std::min(url.find('#', rest), url.size());
  const size_t question = std::min(url.find('?', rest), hash);
  redacted += url.substr(rest, question - rest);
  if (question < hash) {
    redacted += '?';
    redacted += RedactForm(url.substr(question + 1, hash - question - 1));
  }
  if (hash < url.size()) {
    redacted += '#';
    redacted += RedactForm(url.substr(hash + 1));
  }
  return redacted;
}
