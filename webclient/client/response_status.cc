// Answer status and integer look-ups.
#include "webclient/client/response_status.h"

#include <rapidjson/reader.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/json/json_reader.h"
#include "base/values.h"

// Reads answers in three ways, by how much of them is needed. ParseJsonAnswer builds a whole
// document; ReadResponseStatus streams the text through StatusReader, which keeps one integer and
// a nesting depth; GetIntByKey builds a tree of base values to follow a key path. The last two
// write their output only on success, and ParseResponseStatus depends on that for its default.
bool ParseJsonAnswer(const std::string& text, rapidjson::Document* document) {
  document->Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
  return !document->HasParseError();
}

namespace {

// The root object's first "status" member, read as the text is parsed: an answer of any size
// (a search's list of ids too) is checked without a tree of its values.
class StatusReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, StatusReader> {
 public:
  // Depth 1 is the inside of the root, so the member in {"data":{"status":1}} is passed over at
  // depth 2. The name counts as seen whatever its value turns out to be: {"status":"x","status":3}
  // yields no status.
  bool Key(const char* name, rapidjson::SizeType length, bool /*copy*/) {
    next_is_status_ = root_is_object_ && depth_ == 1 && !status_seen_ &&
                      std::string_view(name, length) == "status";
    status_seen_ |= next_is_status_;
    return true;
  }
  bool Int(int value) { return Take(true, value); }
  // The parser reports non-negative integers here and negative ones through Int. A value such as
  // 3000000000 does not fit int32_t and is taken as a non-integer.
  bool Uint(unsigned value) {
    return Take(value <= static_cast<unsigned>(INT32_MAX), static_cast<int32_t>(value));
  }
  // Every other value.
  bool Default() { return Take(false, 0); }
  // The depth is still 0 only for the root itself, so this must be tested before Open raises it.
  bool StartObject() {
    if (depth_ == 0) root_is_object_ = true;
    return Open();
  }
  bool StartArray() { return Open(); }
  bool EndObject(rapidjson::SizeType /*members*/) { return Close(); }
  bool EndArray(rapidjson::SizeType /*elements*/) { return Close(); }

  bool found() const { return found_; }
  int32_t status() const { return status_; }

 private:
  // Whatever value follows the key uses up the flag, so a later integer can't be mistaken for the
  // status.
  bool Take(bool integer, int32_t value) {
    if (next_is_status_ && integer) {
      found_ = true;
      status_ = value;
    }
    next_is_status_ = false;
    return true;
  }
  // A container is itself the value of the key before it. Without this call, {"status":[1]} would
  // give the 1 inside the array as the status.
  bool Open() {
    Default();
    ++depth_;
    return true;
  }
  bool Close() {
    --depth_;
    return true;
  }

  size_t depth_ = 0;
  bool root_is_object_ = false;
  bool next_is_status_ = false;
  bool status_seen_ = false;
  bool found_ = false;
  int32_t status_ = 0;
};

}  // namespace

bool ReadResponseStatus(const std::string& answer, int32_t* status) {
  rapidjson::StringStream stream(answer.c_str());
  StatusReader reader;
  rapidjson::Reader parser;
  // The text is parsed to its end even after the status is found, so an answer cut off later on is
  // still a failure.
  if (parser.Parse<rapidjson::kParseIterativeFlag>(stream, reader).IsError() || !reader.found()) {
    return false;
  }
  *status = reader.status();
  return true;
}

// A result of -1 can also be a status that the answer really holds; call ReadResponseStatus where
// the difference matters.
int32_t ParseResponseStatus(const std::string& answer) {
  int32_t status = -1;
  ReadResponseStatus(answer, &status);
  return status;
}

bool GetIntByKey(const std::string& json, const std::string& key, int32_t* value,
                 std::string* error) {
  auto fail = [error](const std::string& text) {
    if (error != nullptr) *error = text;
    return false;
  };
  std::unique_ptr<cr_base::Value> root(cr_base::JSONReader::Read(json));
  if (!root) return fail("Invalid json.");
  const cr_base::DictionaryValue* dictionary = nullptr;
  if (!root->GetAsDictionary(&dictionary)) return fail("Root is not a dictionary.");
  const cr_base::Value* found = nullptr;
  // A null value is reported like a missing key, while a present value of another type, such as
  // "5" in quotes, gets the parse error below.
  if (!dictionary->Get(key, &found) || found->IsType(cr_base::Value::TYPE_NULL)) {
    return fail("Can't find key " + key);
  }
  int number = 0;
  if (!found->IsType(cr_base::Value::TYPE_INTEGER) || !found->GetAsInteger(&number)) {
    return fail("Parse value failed.");
  }
  *value = number;
  return true;
}
