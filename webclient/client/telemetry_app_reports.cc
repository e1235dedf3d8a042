// The reports about the client program itself: crash, API call, login, action events and
// start-up, and the URL of the upgrade report.
#include <stdlib.h>

#include "webclient/client/telemetry_poster.h"
#include "webclient/models/action_event_info.h"
#include "webclient/models/app_start_up_info.h"
#include "webclient/models/gpu_info.h"
#include "webclient/transport/transport_settings.h"

namespace {

// The identity keys that close most bodies of the program's own reports.
void WriteVersionAndType(TelemetryWriter* writer, const HttpInterface& client) {
  // Both values are read from the client when the body is written; the caller must already have an
  // object open on the writer.
  WriteText(writer, "client_version", client.full_version());
  WriteInt(writer, "client_type", client.client_type());
}

// The record is taken by value, so the masking changes only this copy and the caller's record
// keeps its own text. Masking has to come before the first write, because the URLs and the
// parameters go into the body as they then stand.
std::string ApiCallBody(const HttpInterface& client, HttpRequestInfo info) {
  // The record's own reportData masked its secrets; a caller's record is masked here.
  RedactRequestRecord(&info);
  return WriteBody([&](TelemetryWriter* w) {
    w->StartObject();
    WriteDeviceInfo(w, client, false);
    w->Key("request");
    w->StartObject();
    WriteText(w, "request_url", info.request_url);
    WriteText(w, "server_url", info.server_url);
    WriteText(w, "request_param", info.request_param);
    w->EndObject();
    w->Key("response");
    w->StartObject();
    WriteInt(w, "error_code", info.error_code);
    WriteInt(w, "response_time", info.response_time);
    WriteInt(w, "http_code", info.http_code);
    w->EndObject();
    WriteText(w, "member_name", client.GetMemberName());
    WriteVersionAndType(w, client);
    WriteText(w, "networking_way", info.networking_way);
    w->EndObject();
  });
}

}  // namespace

// Works on its own copy of the record, so the names and codes resolved below don't reach the
// caller. With no upload host or no crash path it returns before any text is built.
void HttpInterface::submitClientCrashInfo(ClientCrashInfo info) {
  const ApiUrls urls = GetApiUrls();
  if (!HasUploadEndpoint(*this, &urls.submit_crash_info)) return;
  // Has to run before the body is built, as the body reads the fields it rewrites. A mode code of
  // 3 is looked up under 2, and a mode name that isn't found stays as the caller gave it. A way
  // code of 7 is sent as 0, with the name of way 0.
  ResolveSpeedNames(*this, info.mode_code, &info.mode_name, &info.way_code, &info.way_name);
  const std::string body = WriteBody([&](TelemetryWriter* w) {
    w->StartObject();
    WriteSpeedMode(w, info.mode_name, info.mode_code);
    WriteSpeedWay(w, info.way_name, info.way_code);
    WriteDeviceInfo(w, *this, false);
    // This key and "crash_log" are sent with fixed empty texts; the details of the crash travel in
    // "extra_msg" and "crash_model".
    WriteText(w, "trace_back", "");
    WriteText(w, "extra_msg", info.extra_msg);
    WriteText(w, "crash_log", "");
    WriteText(w, "crash_model", info.crash_model);
    WriteText(w, "member_name", GetMemberName());
    WriteVersionAndType(w, *this);
    w->EndObject();
  });
  // The first flag hands a record of each attempt to reportData; the text is the log prefix used
  // when no host answered 200.
  PostToUploadHosts(
      this, {urls.submit_crash_info, true, false, "submitClientCrashInfo error result"}, body);
}

// Reporting is switched off for this post, so sending a record about one call doesn't hand
// PostToUploadHosts' own attempts to reportData as further records.
void HttpInterface::submitApiCallInfo(HttpRequestInfo* info) {
  const ApiUrls urls = GetApiUrls();
  if (info == nullptr || !HasUploadEndpoint(*this, &urls.submit_api_call)) return;
  try {
    // The body is built as an argument of the call, inside the try block, so a standard exception
    // from masking or writing is caught just like one from posting.
    PostToUploadHosts(this, {urls.submit_api_call, false, false, nullptr},
                      ApiCallBody(*this, *info));
  } catch (const std::exception&) {
    // The report thread's sink never ends the thread.
  }
}

// The member name comes from the caller, where the crash and API call bodies ask the client for
// it. "login_time" is the moment the body is built.
void HttpInterface::submitLoginInfo(const std::string& member_name) {
  const ApiUrls urls = GetApiUrls();
  if (!HasUploadEndpoint(*this, &urls.submit_login_info)) return;
  const std::string body = WriteBody([&](TelemetryWriter* w) {
    w->StartObject();
    WriteText(w, "member_name", member_name);
    WriteInt(w, "client_type", client_type());
    WriteText(w, "client_version", full_version());
    WriteInt64(w, "login_time", getCurrentTimeMs());
    // Reduces the setting to a plain 0 or 1, so a value of 2 is also sent as 1.
    WriteInt(w, "login_verifypeer", kTransportVerifyPeer != 0 ? 1 : 0);
    w->EndObject();
  });
  PostToUploadHosts(this, {urls.submit_login_info, false, false, nullptr}, body);
}

// True means that an upload host answered exactly 200; a 204 gives false. The list is only read,
// so dropping events that were sent is left to the caller. A null list and an empty one both
// produce the body [], which is still posted.
bool HttpInterface::submitActionEvent(std::list<ActionEventInfo>* events) {
  const ApiUrls urls = GetApiUrls();
  // Only the hosts are required here, since an empty path is replaced by "/" further down.
  if (!HasUploadEndpoint(*this, nullptr)) return false;
  // Read once before the loop, so that all events of one batch carry the same member name.
  const std::string member_name = GetMemberName();
  const std::string body = WriteBody([&](TelemetryWriter* w) {
    w->StartArray();
    if (events != nullptr) {
      for (const ActionEventInfo& event : *events) {
        w->StartObject();
        WriteText(w, "action_name", event.action_name);
        WriteInt64(w, "action_time", event.action_time);
        WriteText(w, "client_version", full_version());
        WriteText(w, "member_name", member_name);
        WriteInt(w, "client_type", client_type());
        w->Key("action_extra_info");
        w->StartObject();
        WriteInt(w, "user_type", user_type());
        // Extras share the object with "user_type", integers first and texts after them. The
        // writer doesn't merge keys, so a name used in both groups appears twice.
        for (const auto& [key, value] : event.int_extras) {
          if (!key.empty()) WriteInt(w, key.c_str(), value);
        }
        for (const auto& [key, value] : event.text_extras) {
          if (!key.empty()) WriteText(w, key.c_str(), value);
        }
        w->EndObject();
        w->Key("device_info");
        w->StartObject();
        WriteText(w, "mac", mac_text());
        w->EndObject();
        w->EndObject();
      }
    }
    w->EndArray();
  });
  // Without a path the events go to the bare upload hosts, that is their root.
  const std::string path = urls.submit_action_event.empty() ? "/" : urls.submit_action_event;
  return PostToUploadHosts(this, {path, false, false, nullptr}, body) == 200;
}

void HttpInterface::submitAppStartUpInfo(AppStartUpInfo info) {
  const ApiUrls urls = GetApiUrls();
  if (!HasUploadEndpoint(*this, &urls.submit_app_start_up)) return;
  const std::string body = WriteBody([&](TelemetryWriter* w) {
    w->StartObject();
    // The time is taken here, when the body is built, and not from the record.
    WriteInt64(w, "launch_time", getCurrentTimeMs());
    WriteText(w, "member_name", info.member_name);
    // atoi reads the leading number only: "12ab" gives 12, and a text that doesn't start with a
    // number gives 0.
    WriteInt(w, "launch_channel_id", atoi(client_channel().c_str()));
    WriteText(w, "client_version", full_version());
    WriteInt(w, "client_buildnum", build_number());
    WriteText(w, "networking_way", info.networking_way);
    w->Key("device_info");
    w->StartObject();
    WriteText(w, "mac", mac_text());
    WriteText(w, "os", os_text());
    WriteText(w, "cpu", cpu_text());
    WriteText(w, "unique_device_id", info.unique_device_id);
    // A missing GPU record or registry list is sent as empty.
    if (info.gpu != nullptr && !info.gpu->model.empty()) {
      // Without a record, or with an empty model, these six keys are absent from "device_info";
      // they aren't sent with empty values.
      WriteText(w, "gpu_model", info.gpu->model);
      WriteText(w, "gpu_sdk_version", info.gpu->sdk_version);
      WriteText(w, "gpu_driver_version", info.gpu->driver_version);
      WriteInt(w, "gpu_support_overclock", info.gpu->overclock_supported);
      WriteInt(w, "gpu_overclockmax", info.gpu->overclock_max);
      WriteInt(w, "gpu_overmemclockmax", info.gpu->memory_overclock_max);
    }
    // The key is likewise left out when there is no list or the list has no entries, so a receiver
    // never sees an empty array here.
    if (info.gpu_registry != nullptr && !info.gpu_registry->empty()) {
      w->Key("gpu_list_byreg");
      w->StartArray();
      for (const GpuRegistryEntry& entry : *info.gpu_registry) {
        w->StartObject();
        WriteText(w, "DriverVersion", entry.driver_version);
        WriteText(w, "DriverDesc", entry.driver_description);
        WriteBool(w, "fromvmi", entry.from_wmi);
        WriteText(w, "ProviderName", entry.provider_name);
        // The entries have two shapes, told apart by "fromvmi": false brings "DriverDate" and
        // "Infname", true brings "Status".
        if (!entry.from_wmi) {
          WriteText(w, "DriverDate", entry.driver_date);
          WriteText(w, "Infname", entry.inf_file_name);
        } else {
          WriteText(w, "Status", entry.status);
        }
        w->EndObject();
      }
      w->EndArray();
    }
    w->EndObject();
    WriteInt(w, "client_type", client_type());
    w->EndObject();
  });
  PostToUploadHosts(this, {urls.submit_app_start_up, false, false, nullptr}, body);
}

std::string HttpInterface::getUpgradeInfoUrl() {
  // Must come before GetApiUrls, because `urls` is a copy and would not show addresses found
  // afterwards. The submissions above don't make this call themselves.
  EnsureDiscovered();
  const ApiUrls urls = GetApiUrls();
  // An empty result tells the caller that there is no host or no path. Otherwise only the first
  // host is used, with no fallback to the others.
  if (urls.upload_urls.empty() || urls.submit_upgrade_info.empty()) return {};
  return UploadUrl(urls.upload_urls.front(), urls.submit_upgrade_info);
}
