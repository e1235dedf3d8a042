// Masking of parameter values and user information.
#include "webclient/log/secret_text.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

namespace {

constexpr char kMask[] = "***";

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" escapes decoded; a "%" that starts none stays.
std::string PercentDecoded(const std::string& text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexDigitValue(text[i + 1]), low = HexDigitValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    decoded.push_back(text[i]);
  }
  return decoded;
}

// Fields whose values the requests fill with the client's identity or public catalogue
// numbers, never with anything of the member's; every other value is masked.
bool IsPublicField(const std::string& name) {
  static const char* const kPublicNames[] = {
      "client_type", "client_version", "version",  "build_version", "app_type", "channel_id",
      "game_id",     "main_game_id",   "game_ids", "record_id",     "limit"};
  const std::string decoded = PercentDecoded(name);
  // Compared with their lengths, so that a NUL cannot end a name early.
  return std::any_of(std::begin(kPublicNames), std::end(kPublicNames),
                     [&](const char* public_name) {
                       return decoded.size() == strlen(public_name) &&
                              strncasecmp(decoded.data(), public_name, decoded.size()) == 0;
                     });
}

// Containers nested deeper than this are masked whole, so that no nesting, however hostile,
// takes the masking deeper on the stack; the root is level 1.
constexpr int kMaxMaskedLevels = 64;

// Masks every value that is neither null nor under a public field, at every depth; `public_value`
// says that the value itself is a public field's, and an array passes that on to its elements
// (a public list of ids stays, a secret list is masked). A container at `level` above
// kMaxMaskedLevels becomes one mask. True when one was masked.
bool RedactJsonValue(rapidjson::Value* value, bool public_value, int level,
                     rapidjson::Document::AllocatorType& allocator) {
  const bool container = value->IsObject() || value->IsArray();
  if (container && level > kMaxMaskedLevels) {
    value->SetString(kMask, allocator);
    return true;
  }
  bool masked = false;
  if (value->IsObject()) {
    for (auto& member : value->GetObject()) {
      const std::string name(member.name.GetString(), member.name.GetStringLength());
      masked |= RedactJsonValue(&member.value, IsPublicField(name), level + 1, allocator);
    }
  } else if (value->IsArray()) {
    for (auto& element : value->GetArray()) {
      masked |= RedactJsonValue(&element, public_value, level + 1, allocator);
    }
  } else if (!value->IsNull() && !public_value) {
    value->SetString(kMask, allocator);
    masked = true;
  }
  return masked;
}

// A JSON body with its values masked; false when the text is not a JSON object or array.
bool RedactJsonText(const std::string& text, std::string* redacted) {
  if (text.empty() || (text.front() != '{' && text.front() != '[')) return false;
  rapidjson::Document document;
  // The iterative parser keeps its nesting on the heap, however deep the text goes.
  document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (document.HasParseError()) return false;
  if (!RedactJsonValue(&document, false, 1, document.GetAllocator())) {
    *redacted = text;
    return true;
  }
  // The masked tree is at most kMaxMaskedLevels + 1 deep, which the writer's recursion bears.
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  document.Accept(writer);
  redacted->assign(buffer.GetString(), buffer.GetSize());
  return true;
}

// "name=value" pairs joined by "&" or ";", each value masked unless its field is public; a
// piece without "=" is taken for a value.
std::string RedactParameters(const std::string& parameters) {
  std::string redacted;
  size_t start = 0;
  while (start <= parameters.size()) {
    const size_t end = std::min(parameters.find_first_of("&;", start), parameters.size());
    const std::string pair = parameters.substr(start, end - start);
    const size_t equals = pair.find('=');
    if (pair.empty() || (equals != std::string::npos && IsPublicField(pair.substr(0, equals)))) {
      redacted += pair;
    } else if (equals == std::string::npos) {
      redacted += kMask;
    } else {
      redacted += pair.substr(0, equals + 1) + kMask;
    }
    if (end == parameters.size()) break;
    redacted += parameters[end];
    start = end + 1;
  }
  return redacted;
}

// The path with the parameters after a ";" in any of its segments masked.
std::string RedactPath(const std::string& path) {
  std::string redacted;
  size_t start = 0;
  while (start < path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string segment = path.substr(start, end - start);
    const size_t semicolon = segment.find(';');
    redacted +=
        semicolon == std::string::npos
            ? segment
            : segment.substr(0, semicolon + 1) + RedactParameters(segment.substr(semicolon + 1));
    if (end == path.size()) break;
    redacted += '/';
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
  return text.substr(0, start) + RedactParameters(text.substr(start));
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
  redacted += RedactPath(url.substr(rest, question - rest));
  if (question < hash) {
    redacted += '?';
    redacted += RedactParameters(url.substr(question + 1, hash - question - 1));
  }
  if (hash < url.size()) {
    redacted += '#';
    redacted += RedactParameters(url.substr(hash + 1));
  }
  return redacted;
}
