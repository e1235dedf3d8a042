/*
 * Builds the JSON fragments of the telemetry bodies and delivers a finished body to the upload
 * hosts. A submission first checks for an endpoint, resolves the speed names, writes its body
 * through the Write helpers and then passes the text to PostToUploadHosts. The helpers share one
 * writer and append at its current position, so the caller must have the right object or array
 * open. The hosts are tried in list order, and the first 200 ends the loop.
 */
#include "webclient/client/telemetry_poster.h"

#include <rapidjson/document.h>

#include <chrono>
#include <memory>

#include "base/strings/sys_string_conversions.h"
#include "webclient/log/interface_log.h"

namespace {

// From this many bytes on, a failed answer is left out of the log and only its prefix is written.
constexpr size_t kShortAnswer = 1024;

}  // namespace

std::string SpeedWayName(int64_t index) {
  static const wchar_t* const kWayNames[] = {L"游戏加速", L"智能加速", L"LSP加速"};
  // Indexes 0 to 2 have a name; the negative test comes first because the value is then used as an
  // array index.
  if (index < 0 || index >= static_cast<int64_t>(std::size(kWayNames))) return {};
  return cr_base::SysWideToUTF8(kWayNames[index]);
}

bool FindSpeedModeName(const HttpInterface& client, int32_t mode_code, std::string* name) {
  // Subtracting 1 from INT32_MIN would overflow a signed integer, so this code is turned away
  // before the lookup.
  if (mode_code == INT32_MIN) return false;
  const std::map<int32_t, std::string> names = client.speed_mode_names();
  auto found = names.find(mode_code - 1);
  if (found == names.end()) return false;
  *name = found->second;
  return true;
}

void ResolveSpeedNames(const HttpInterface& client, int32_t mode_code, std::string* mode_name,
                       int32_t* way_code, std::string* way_name) {
  // The result is ignored on purpose: without a match, the name already in `mode_name` stands.
  FindSpeedModeName(client, mode_code, mode_name);
  // The code is corrected before the name is chosen, so the two agree. A code of 2 becomes 0 here,
  // although SpeedWayName has a name for it.
  if (*way_code != 0 && *way_code != 1) *way_code = 0;
  *way_name = SpeedWayName(*way_code);
}

void WriteKey(TelemetryWriter* writer, const char* key) { writer->Key(key); }

void WriteText(TelemetryWriter* writer, const char* key, const std::string& value) {
  writer->Key(key);
  // Passing the length keeps text after an embedded zero byte, which a plain C string would cut
  // off.
  writer->String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

void WriteInt(TelemetryWriter* writer, const char* key, int32_t value) {
  writer->Key(key);
  writer->Int(value);
}

void WriteInt64(TelemetryWriter* writer, const char* key, int64_t value) {
  writer->Key(key);
  writer->Int64(value);
}

void WriteBool(TelemetryWriter* writer, const char* key, bool value) {
  writer->Key(key);
  writer->Bool(value);
}

void WriteDouble(TelemetryWriter* writer, const char* key, double value) {
  writer->Key(key);
  writer->Double(value);
}

void WriteSpeedMode(TelemetryWriter* writer, const std::string& name, int32_t code) {
  writer->Key("speed_mode");
  writer->StartObject();
  WriteText(writer, "mode_name", name);
  WriteInt(writer, "mode_code", code);
  writer->EndObject();
}

void WriteSpeedWay(TelemetryWriter* writer, const std::string& name, int32_t code) {
  writer->Key("speed_way");
  writer->StartObject();
  WriteText(writer, "way_name", name);
  WriteInt(writer, "way_code", code);
  writer->EndObject();
}

void WriteDeviceInfo(TelemetryWriter* writer, const HttpInterface& client, bool with_cpu_count) {
  writer->Key("device_info");
  writer->StartObject();
  if (with_cpu_count) WriteInt(writer, "cpunum", client.cpu_count());
  WriteText(writer, "mac", client.mac_text());
  WriteText(writer, "os", client.os_text());
  WriteText(writer, "cpu", client.cpu_text());
  writer->EndObject();
}

bool WriteJsonObjectText(TelemetryWriter* writer, const char* key, const std::string& text) {
  if (text.empty()) return false;
  rapidjson::Document document;
  document.Parse(text.data(), text.size());
  if (document.HasParseError() || !document.IsObject()) return false;
  // The key is written only after the text has passed both checks; a key without a value would
  // break the enclosing object. Array elements pass null, as they have no key.
  if (key != nullptr) writer->Key(key);
  document.Accept(*writer);
  return true;
}

void WriteTlsFailures(TelemetryWriter* writer, const std::list<std::string>& failures) {
  if (failures.empty()) return;
  writer->Key("report_use_tls_failed");
  writer->StartArray();
  // Texts that aren't JSON objects are skipped, so the array can end up empty although the list
  // wasn't.
  for (const std::string& failure : failures) WriteJsonObjectText(writer, nullptr, failure);
  writer->EndArray();
}

std::string UploadUrl(const std::string& entry, const std::string& path) {
  const bool has_scheme = entry.find("://") != std::string::npos;
  return (has_scheme ? entry : "https://" + entry) + path;
}

bool HasUploadEndpoint(const HttpInterface& client, const std::string* path) {
  const ApiUrls urls = client.GetApiUrls();
  return !urls.upload_urls.empty() && (path == nullptr || !path->empty());
}

int32_t PostToUploadHosts(HttpInterface* client, const TelemetryPost& post, const std::string& body,
                          std::string* response) {
  const std::vector<std::string> hosts = client->GetApiUrls().upload_urls;
  std::string answer;
  int32_t code = 0;
  for (const std::string& host : hosts) {
    // Read inside the loop, so each attempt sends the credential line that is current at that
    // moment.
    const HttpInterface::HeaderLines header = {post.last_header ? client->GetLastCredentialHeader()
                                                                : client->GetCredentialHeader()};
    const auto started = std::chrono::steady_clock::now();
    code = client->Send(
        {HttpInterface::TransportKind::kPostJson, UploadUrl(host, post.path), header, body},
        &answer);
    if (post.report) {
      // The unique_ptr frees the record if filling it throws; release then hands ownership to
      // reportData. The whole body is stored as the request parameter, and both code fields hold
      // the result of this attempt.
      auto record = std::make_unique<HttpRequestInfo>();
      record->http_code = code;
      record->error_code = code;
      record->response_time = ElapsedMilliseconds(started);
      record->request_url = post.path;
      record->server_url = host;
      record->request_param = body;
      client->reportData(record.release());
    }
    if (code == 200) break;
  }
  // The loop stops at a 200, so any other code here means that every host failed. The test for
  // hosts keeps an empty list, which leaves the code at 0, out of the log.
  if (code != 200 && !hosts.empty() && post.failure_prefix != nullptr) {
    if (answer.size() < kShortAnswer) {
      WEBCLIENT_LOG_ERROR("%s==%s", post.failure_prefix, answer.c_str());
    } else {
      WEBCLIENT_LOG_ERROR("%s---too long", post.failure_prefix);
    }
  }
  if (response != nullptr) *response = std::move(answer);
  return code;
}
