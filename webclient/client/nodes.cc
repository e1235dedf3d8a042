// HttpInterface: the acceleration nodes of a game and of all zones, CN2 nodes, the supported
// modes, the backup delays by area, a node's private detail and the download-speed probe.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/strings/sys_string_conversions.h"
#include "webclient/client/answer_readers.h"
#include "webclient/client/http_interface.h"
#include "webclient/client/json_fields.h"
#include "webclient/client/query_requests.h"
#include "webclient/client/response_status.h"
#include "webclient/client/url_splitter.h"
#include "webclient/log/interface_log.h"
#include "webclient/models/http_json_response.h"
#include "webclient/models/record_list.h"
#include "webclient/models/third_delay_info.h"
#include "webclient/transport/http_transport.h"

namespace {

// Fetches acceleration nodes, modes and delays by building a query or body, running it through
// RunNamedRequest and reading the JSON left in a local answer text. The node list also sends the
// location that getUserLocation cached earlier. Some methods start discovery themselves, while
// getCn2Node, GetSupportModes and getThirdDelay return false if it has not happened yet. Failures
// show as an empty result or false, with status and message as extra outputs for the two node
// lists. The speed probe stands apart and measures one URL against one node.
constexpr char kAllZoneNodesPath[] = "/api/client/v1/get_all_zone_node";
constexpr size_t kShortAnswer = 6;
constexpr size_t kHostBufferSize = 1000;
constexpr float kProbeSeconds = 1.5f;
// Returned by DownLoadSpeedTest in the place of a speed when no URL splitter is set.
constexpr int32_t kNoUrlSplitter = 399;

// The answer's "status" and "msg" into the outputs that are given.
void ReadStatusAndMessage(const rapidjson::Value& root, int32_t* status, std::string* message) {
  // The message depends on the status: with a null status pointer, or an answer without a status,
  // the message output is left as it was.
  if (status == nullptr || !ReadInt(root, "status", status)) return;
  if (message != nullptr) ReadText(root, "msg", message);
}

}  // namespace

std::vector<NodeServerInfo> HttpInterface::getNodeSeverList(int32_t game_id, int32_t main_game_id,
                                                            const std::string& node_ip,
                                                            const std::string& mode_name,
                                                            int32_t client_type, int32_t* status,
                                                            std::string* message) {
  std::vector<NodeServerInfo> nodes;
  // Has to come before GetApiUrls. RunNamedRequest also starts discovery, but by then the path
  // argument has already been picked from the URLs.
  EnsureDiscovered();
  const ApiUrls urls = GetApiUrls();
  // The cached location, not a fresh query. Until getUserLocation has stored one, the fields have
  // their initial values.
  const UserLocation location = GetLastUserLocation();
  const std::string body =
      "game_id=" + std::to_string(game_id) + "&main_game_id=" + std::to_string(main_game_id) +
      "&country=" + PercentEncode(location.country) +
      "&operator=" + PercentEncode(location.operator_name) +
      "&province=" + PercentEncode(location.province) +
      "&client_type=" + std::to_string(client_type) +
      "&version=" + PercentEncode(client_version()) +
      "&build_version=" + std::to_string(build_number()) + "&node_ip=" + PercentEncode(node_ip) +
      "&mode_name=" + PercentEncode(mode_name);
  std::string answer;
  const bool answered = RunNamedRequest(
      "getNodeSeverList",
      client_type == client_type_ ? urls.get_support_node_v2 : urls.get_wzt_support_node,
      MakePostLambda(this, {GetCredentialHeader()}, body, body, &answer));
  if (answer.size() < kShortAnswer) return nodes;
  rapidjson::Document document;
  ParseJsonAnswer(answer, &document);
  // Read before the answered check, so a failed request whose answer still carries a status and
  // msg can tell the caller why the list is empty.
  ReadStatusAndMessage(document, status, message);
  if (!answered) return nodes;
  return ReadNodeList(document);
}

std::multimap<std::string, NodeServerInfo> HttpInterface::getAllZoneNodes(
    int32_t game_id, int32_t /*unused*/, const std::string& node_ip, int32_t* status,
    std::string* message) {
  const std::string suffix = "?client_type=" + std::to_string(client_type_) +
                             "&game_id=" + std::to_string(game_id) +
                             "&mode_name=zkproxy&node_ip=" + PercentEncode(node_ip) +
                             "&version=" + PercentEncode(client_version()) +
                             "&build_version=" + std::to_string(build_number());
  std::string answer;
  // The path is a constant, so nothing has to be discovered before this call; RunNamedRequest
  // finds the servers itself.
  if (!RunNamedRequest("getAllZoneNodes", kAllZoneNodesPath,
                       MakeGetLambda(this, {GetCredentialHeader()}, suffix, suffix, &answer)) ||
      answer.empty()) {
    return {};
  }
  rapidjson::Document document;
  ParseJsonAnswer(answer, &document);
  ReadStatusAndMessage(document, status, message);
  return ReadZoneNodes(document);
}

int32_t HttpInterface::DownLoadSpeedTest(const std::string& node_ip, const std::string& url) {
  if (url_splitter_ == nullptr) {
    WEBCLIENT_LOG_ERROR("DownLoadSpeedTest failed InternetCrackUrl_ptr_fun=null");
    return kNoUrlSplitter;
  }
  char host[kHostBufferSize] = {};
  URL_COMPONENTSA parts = {};
  // WinINet requires the structure size to be set before the call. A host buffer given together
  // with its length asks for the name to be copied there; the other text components stay null with
  // length 0 and are not returned.
  parts.dwStructSize = sizeof(parts);
  parts.lpszHostName = host;
  parts.dwHostNameLength = kHostBufferSize;
  reinterpret_cast<UrlSplitter>(url_splitter_)(url.c_str(), static_cast<DWORD>(url.size()), 0,
                                               &parts);
  // Guarantees a terminator in the last byte, since the host is read as a C string next.
  host[kHostBufferSize - 1] = 0;
  // Joins host, port and node address with colons: host "h" on port 443 gives "h:443:" followed by
  // node_ip. The URL keeps its own host name while the node is named separately.
  const std::string resolve = std::string(host) + ":" + std::to_string(parts.nPort) + ":" + node_ip;
  int32_t speed = 0;
  MeasureDownloadSpeed(url, resolve, kProbeSeconds, &speed);
  return speed;
}

bool HttpInterface::getCn2Node(uint32_t game_id, int32_t client_type,
                               const std::string& operator_name, const std::string& province,
                               JsonSerializable* model) {
  // Checked before anything is sent: the method needs a model to fill, finished discovery and a
  // credential, and does not start discovery itself.
  if (model == nullptr || !GetApiUrls().discovered() || GetLoginCredential().empty()) return false;
  const std::string text =
      "client_type=" + std::to_string(client_type) + "&game_id=" + std::to_string(game_id) +
      "&version=" + PercentEncode(client_version()) + "&operator=" + PercentEncode(operator_name) +
      "&province=" + PercentEncode(province);
  std::string answer;
  int32_t code = 0;
  if (!RunNamedRequest(
          "getCn2Node", GetApiUrls().get_game_cn2_node,
          KeepingCode(MakeGetLambda(this, {GetCredentialHeader()}, "?" + text, text, &answer),
                      &code))) {
    WEBCLIENT_LOG_ERROR("get getCn2Node info failed, ret is %d, response is %s", code,
                        answer.c_str());
    return false;
  }
  if (model->FromJson(answer)) return true;
  WEBCLIENT_LOG_ERROR("parse getCn2Node info failed, error is %s", model->GetParseError().c_str());
  return false;
}

bool HttpInterface::GetSupportModes(std::vector<std::pair<std::string, int32_t>>* modes,
                                    int32_t client_type) {
  if (modes == nullptr) return false;
  // Cleared before the other checks, so a false result does not leave modes from an earlier call
  // in the list.
  modes->clear();
  const ApiUrls urls = GetApiUrls();
  if (!urls.discovered() || urls.get_node_mode_status.empty()) return false;
  std::string suffix = "?";
  suffix += VersionQuery(client_type, client_version());
  std::string answer;
  if (!RunNamedRequest("GetSupportModes", urls.get_node_mode_status,
                       MakeGetLambda(this, {GetCredentialHeader()}, suffix, suffix, &answer))) {
    return false;
  }
  rapidjson::Document document;
  ParseJsonAnswer(answer, &document);
  int32_t status = 0;
  if (!ReadInt(document, "status", &status)) return false;
  // Status -2 counts as success with an empty list, unlike the other non-zero statuses, which are
  // logged and return false.
  if (status == -2) return true;
  if (status != 0) {
    WEBCLIENT_LOG_ERROR("GetSupportModes fialed status is %d", status);
    return false;
  }
  const rapidjson::Value* protocols = FindArray(document, "support_protocol");
  if (protocols == nullptr) {
    WEBCLIENT_LOG_ERROR("GetSupportModes fialed not hasMember support_protocol");
    return false;
  }
  const rapidjson::Value* order = FindArray(document, "mode_order");
  // The two arrays are parallel, so a differing length makes the pairing meaningless and the whole
  // answer is refused.
  if (order == nullptr || order->Size() != protocols->Size()) return false;
  for (rapidjson::SizeType i = 0; i < protocols->Size(); ++i) {
    // Pairs by index: protocols "a", "b" with orders 2, 1 give (a, 2) and (b, 1). A pair with a
    // wrong type on either side is skipped whole, which keeps the later pairs aligned.
    if ((*protocols)[i].IsString() && (*order)[i].IsInt()) {
      modes->emplace_back(TextOf((*protocols)[i]), (*order)[i].GetInt());
    }
  }
  return true;
}

bool HttpInterface::getThirdDelay(const std::wstring& node_ip,
                                  std::map<std::string, int32_t>* delays) {
  const ApiUrls urls = GetApiUrls();
  if (delays == nullptr || !urls.discovered() || urls.get_delay_backup.empty()) return false;
  std::string suffix = "?";
  // The address arrives as wide text and is converted to UTF-8 first, because percent-encoding
  // works on bytes.
  suffix += VersionQuery(client_type_, client_version()) +
            "&node_ip=" + PercentEncode(cr_base::SysWideToUTF8(node_ip));
  std::string answer;
  const bool answered =
      RunNamedRequest("getThirdDelay", urls.get_delay_backup,
                      MakeGetLambda(this, {GetCredentialHeader()}, suffix, suffix, &answer));
  if (!answered) return false;
  // The request succeeded, so the result stays true whatever the answer holds.
  HttpJsonResponse response;
  std::list<std::unique_ptr<ThirdDelayInfo>> list;
  // The order of these checks matters: delay may be null and is dereferenced only in the last
  // test, after the null check.
  if (!response.FromJson(answer)) {
    WEBCLIENT_LOG_ERROR("Parse getThirdDelay json error: %s", response.GetParseError().c_str());
  } else if (response.status != 0) {
    WEBCLIENT_LOG_ERROR("getThirdDelay failed, status code is %d", response.status);
  } else if (!response.delay) {
    WEBCLIENT_LOG_ERROR("getThirdDelay failed, data is null");
  } else if (!ParseRecordList(response.delay.get(), &list)) {
    WEBCLIENT_LOG_ERROR("getThirdDelay failed, parse data to list failed");
  } else {
    // The map is replaced only once the list has parsed, so on the logged failures above the
    // caller keeps its earlier delays despite the true result.
    delays->clear();
    // emplace does not overwrite: if an area occurs twice, with 30 and then 50, the map keeps 30.
    for (const auto& info : list) delays->emplace(info->area, info->delay);
  }
  return true;
}

std::string HttpInterface::getNodeServerInfoDetail(const std::string& flag, int32_t sid,
                                                   const std::string& sip) {
  EnsureDiscovered();
  // Builds {"nodes":[{"flag":…,"sid":…,"sip":…}]}. The writer escapes quotes and control
  // characters in the two texts, which plain concatenation would not do.
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.StartObject();
  writer.Key("nodes");
  writer.StartArray();
  writer.StartObject();
  writer.Key("flag");
  writer.String(flag.c_str());
  writer.Key("sid");
  writer.Int(sid);
  writer.Key("sip");
  writer.String(sip.c_str());
  writer.EndObject();
  writer.EndArray();
  writer.EndObject();
  const std::string body(buffer.GetString(), buffer.GetSize());
  const HeaderLines headers = {"Content-Type:application/json;charset=UTF-8",
                               GetCredentialHeader()};
  std::string answer;
  std::string result;
  if (RunNamedRequest("getNodeServerInfoDetail", GetApiUrls().get_private_args,
                      MakePostLambda(this, headers, body, body, &answer)) &&
      !answer.empty()) {
    rapidjson::Document document;
    ParseJsonAnswer(answer, &document);
    if (const rapidjson::Value* nodes = FindArray(document, "nodes")) {
      for (const auto& node : nodes->GetArray()) {
        const rapidjson::Value* args = FindObject(node, "private_args");
        const rapidjson::Value* delay = args ? FindMember(*args, "basic_delay") : nullptr;
        if (delay == nullptr) continue;
        // basic_delay is accepted as a single object or as an array of objects. Each out_name read
        // goes into the same result, so for an array holding "a" and then "b" the method returns
        // "b", and a later node replaces an earlier one.
        if (delay->IsObject()) ReadText(*delay, "out_name", &result);
        if (const rapidjson::Value* list = FindArray(*args, "basic_delay")) {
          for (const auto& element : list->GetArray()) ReadText(element, "out_name", &result);
        }
      }
    }
  }
  // An empty text covers both a failed request and an answer without a name; the logged length
  // helps to tell them apart.
  if (result.empty()) {
    WEBCLIENT_LOG_ERROR("getNodeServerInfoDetail strResponse.length=%d",
                        static_cast<int>(answer.size()));
  }
  return result;
}
