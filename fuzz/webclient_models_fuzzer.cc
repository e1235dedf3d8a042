// libFuzzer target over the web-API client's answer parsers: any answer must parse or be refused
// cleanly, and what parses must keep the bounds the client relies on.
#include <rapidjson/document.h>
#include <stddef.h>
#include <stdint.h>

#include <list>
#include <memory>
#include <string>

#include "webclient/client/answer_readers.h"
#include "webclient/client/json_fields.h"
#include "webclient/client/response_status.h"
#include "webclient/client/smart_route_table.h"
#include "webclient/models/api_error_response.h"
#include "webclient/models/black_process_reponse.h"
#include "webclient/models/get_game_divert_config_response.h"
#include "webclient/models/http_json_response.h"
#include "webclient/models/login_status_info.h"
#include "webclient/models/member_level_info.h"
#include "webclient/models/ntp_time_response.h"
#include "webclient/models/real_auth_msg.h"
#include "webclient/models/record_list.h"
#include "webclient/models/register_response.h"
#include "webclient/models/third_delay_info.h"
#include "webclient/models/user_location.h"

namespace {

// Traps in every build, where an assert could be compiled out, so a broken rule stops the run on
// the input that caused it.
void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// A model that fails must say why.
template <typename Model>
void ParseModel(const std::string& text) {
  // Only a refusal is checked: FromJson returning false with an empty GetParseError traps, while a
  // successful parse passes whatever it filled in.
  Model model;
  if (!model.FromJson(text)) Require(!model.GetParseError().empty());
}

// The result and the error text are both dropped, so an input fails here only by crashing or by a
// sanitizer's report.
template <typename Object>
void ParseObject(const std::string& text) {
  Object object;
  std::string error;
  object.FromString(text, &error);
}

void ParseLoginStatus(const std::string& text) {
  LoginStatusInfo info;
  if (!info.FromJson(text)) return;
  const LoginStatus record = info.ToLoginStatus();
  Require(record.member_name == info.member_name);
  for (const auto& [number, time] : record.special_month_list) Require(time.size() == 19);
  // Empty passes here, unlike the month times above, where an empty string traps.
  Require(record.pc_user_time.empty() || record.pc_user_time.size() == 19);
}

void ParseDelays(const std::string& text) {
  HttpJsonResponse response;
  // An answer that parses but carries no delay ends here as a pass; the pointer must be set before
  // it is dereferenced below.
  if (!response.FromJson(text) || !response.delay) return;
  std::list<std::unique_ptr<ThirdDelayInfo>> delays;
  ParseRecordList(response.delay.get(), &delays);
  Require(delays.size() <= kMaxAnswerItems);
}

void ReadRecords(const std::string& text) {
  rapidjson::Document document;
  // Nothing stops after a failed parse, so the readers below must also cope with the document such
  // a text leaves.
  ParseJsonAnswer(text, &document);
  Require(ReadNodeList(document).size() <= kMaxAnswerItems);
  Require(ReadZoneNodes(document).size() <= kMaxAnswerItems);
  if (const rapidjson::Value* data = FindArray(document, "data")) {
    // Elements are passed on without a type check, so each reader must accept a number, a string
    // or null as well as an object.
    for (const auto& element : data->GetArray()) {
      ReadNotice(element);
      ReadPlatform(element);
      ReadPayTimeRecord(element);
    }
  }
  int32_t status = 0;
  ReadResponseStatus(text, &status);
  std::string error;
  GetIntByKey(text, "data.num", &status, &error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Without a first byte there is no parser to pick, and size - 1 would wrap round.
  if (size == 0) return 0;
  // The first byte picks the parser, the rest is the answer.
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Remainders 11 and 12 both reach ReadRecords: byte 24 gives 11, byte 13 gives 0 and so the
  // login status. Changing the divisor would send saved inputs to other parsers.
  switch (data[0] % 13) {
    case 0:
      ParseLoginStatus(text);
      break;
    case 1:
      ParseModel<RegisterResponse>(text);
      break;
    case 2:
      ParseModel<APIErrorResponse>(text);
      break;
    case 3:
      ParseModel<UserLocation>(text);
      break;
    case 4:
      ParseModel<REAL_AUTH_MSG>(text);
      break;
    case 5:
      ParseDelays(text);
      break;
    case 6:
      ParseModel<GetGameDivertConfigResponse>(text);
      break;
    case 7:
      ParseObject<MemberLevelInfo>(text);
      break;
    case 8:
      ParseObject<BlackProcessReponse>(text);
      break;
    case 9:
      ParseObject<NtpTimeResponse>(text);
      break;
    case 10:
      // Text that is refused must still give a count of zero or more, since a negative one traps.
      Require(CountSmartRouteEntries(text) >= 0);
      break;
    default:
      ReadRecords(text);
      break;
  }
  return 0;
}
