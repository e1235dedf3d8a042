// The reports around one acceleration: the try-acceleration and the score reports.
#include <string.h>
#include <time.h>

#include <algorithm>

#include "base/strings/stringprintf.h"
#include "webclient/client/telemetry_poster.h"
#include "webclient/models/try_acc_info.h"

namespace {

// "yyyy-mm-dd hh:mm:ss" in local time.
std::string LocalTimeText(int64_t milliseconds) {
  // The division drops the fraction of a second: 1999 ms counts as second 1.
  const time_t seconds = static_cast<time_t>(milliseconds / 1000);
  struct tm local = {};
  // localtime_r fills the local struct, not the buffer that localtime shares between threads. A
  // time it can't convert gives an empty text.
  if (localtime_r(&seconds, &local) == nullptr) return {};
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
  return cr_base::StringPrintf("%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                               local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec);
}

// Shared by the try and the score report, so a key changed here changes in both.
void WriteReportIdentity(TelemetryWriter* w, const HttpInterface& client) {
  WriteInt(w, "client_type", client.report_client_type());
  WriteText(w, "client_version", client.full_version());
  WriteInt(w, "client_buildnum", client.build_number());
}

// Writes the whole report as one object with nested ones. Each StartObject or StartArray has its
// end call in the same branch, which must stay so for the JSON to remain balanced whichever
// optional parts are written.
void WriteTryBody(TelemetryWriter* w, const HttpInterface& client, const TryAccInfo& info) {
  w->StartObject();
  WriteReportIdentity(w, client);
  WriteBool(w, "RunAsAdmin", client.run_as_admin());
  WriteDeviceInfo(w, client, true);
  WriteInt(w, "game", info.game);
  WriteInt(w, "is_success", info.success);
  WriteText(w, "group_id", info.group_id);
  w->Key("error_detail");
  w->StartObject();
  WriteInt(w, "error_code", info.error_code);
  WriteText(w, "error_msg", info.error_message);
  w->EndObject();
  WriteText(w, "networking_way", info.networking_way);
  WriteText(w, "game_zone", info.game_zone);
  WriteInt(w, "game_zone_id", info.game_zone_id);
  w->Key("try_time");
  w->StartObject();
  WriteInt64(w, "start_time", info.start_time);
  WriteInt64(w, "end_time", info.end_time);
  WriteInt64(w, "try_time_millisecond", info.tried_time);
  w->EndObject();
  // Subchannel 0 gets the full report. Any other number is written itself, in place of the member
  // and speed fields, and the further node addresses, the node name and the ping section are left
  // out as well.
  const bool full = info.subchannel == 0;
  if (full) {
    const std::string member_name = client.GetMemberName();
    WriteText(w, "acct_member", member_name);
    WriteText(w, "member_name", member_name);
    WriteSpeedMode(w, info.mode_name, info.mode_code);
    WriteSpeedWay(w, info.way_name, info.way_code);
  } else {
    WriteInt(w, "subchannel", info.subchannel);
  }
  w->Key("client_to_frontnode");
  w->StartObject();
  WriteText(w, "ip", info.node_ip);
  WriteText(w, "lb_public_ip", info.lb_public_ip);
  WriteInt(w, "lb_port", info.lb_port);
  if (full) {
    WriteText(w, "cn2_ip", info.cn2_ip);
    WriteText(w, "cn2_download_ip", info.cn2_download_ip);
    WriteText(w, "hap_ip", info.hap_ip);
    WriteText(w, "client_to_frontnodename", info.node_name);
  }
  w->EndObject();
  WriteText(w, "serverport", info.server_port);
  // With no entries the key is left out altogether; an empty array is not sent.
  if (!info.fake_tcp.empty()) {
    w->Key("use_faketcp_info");
    w->StartArray();
    for (const FakeTcpEntry& entry : info.fake_tcp) {
      w->StartObject();
      WriteBool(w, "result", entry.result);
      WriteText(w, "serverIp", entry.server_ip);
      w->Key("faketcp_data_port");
      w->StartArray();
      for (int32_t port : entry.data_ports) w->Int(port);
      w->EndArray();
      w->EndObject();
    }
    w->EndArray();
  }
  WriteTlsFailures(w, info.tls_failures);
  // Either the list or the text is enough to write this part, but only the text goes into the
  // report; the list just helps to decide.
  if (!info.multi_hop.empty() || !info.multi_hop_text.empty()) {
    WriteText(w, "multi_hop_ip_encry", info.multi_hop_text);
    if (full) WriteInt(w, "ping_allnode_section", info.ping_all_node_section);
  }
  w->EndObject();
}

}  // namespace

// The three texts are replaced together under the lock, in the order node address, start time,
// last text, which readers of TryAccTexts have to rely on.
void HttpInterface::SetTryAccTexts(std::string node_ip, std::string start_time,
                                   std::string last_text) {
  std::lock_guard<std::mutex> hold(try_acc_texts_lock_);
  try_acc_texts_ = {std::move(node_ip), std::move(start_time), std::move(last_text)};
}

// Returns a copy made under the lock, so a caller never holds a mix of two attempts.
std::vector<std::string> HttpInterface::TryAccTexts() const {
  std::lock_guard<std::mutex> hold(try_acc_texts_lock_);
  return try_acc_texts_;
}

// The caller's record is changed: ResolveSpeedNames is given pointers to its mode name, way code
// and way name. It must run before the body is written, because WriteTryBody reads those fields.
void HttpInterface::submitTryAccInformation(TryAccInfo* info) {
  const ApiUrls urls = GetApiUrls();
  if (info == nullptr || !HasUploadEndpoint(*this, &urls.submit_try_acct)) return;
  try {
    ResolveSpeedNames(*this, info->mode_code, &info->mode_name, &info->way_code, &info->way_name);
    const std::string body = WriteBody([&](TelemetryWriter* w) { WriteTryBody(w, *this, *info); });
    // The networking way and the texts are stored before the post, so they are kept whatever its
    // result. reportData copies the networking way that is current at its own call into its
    // records.
    SetNetworkingWay(info->networking_way);
    SetTryAccTexts(info->node_ip, LocalTimeText(info->start_time), info->last_text);
    PostToUploadHosts(
        this, {urls.submit_try_acct, true, true, "submitTryAccInformation error result"}, body);
  } catch (const std::exception&) {
    // A report never ends its caller.
  }
}

// The record is taken by value, so the mode fields adjusted below do not reach the caller.
bool HttpInterface::submitScoreInfoToServer(ScoreInfo info) {
  const ApiUrls urls = GetApiUrls();
  if (!HasUploadEndpoint(*this, &urls.submit_acct_score)) return false;
  try {
    std::string name;
    if (FindSpeedModeName(*this, info.mode_code, &name)) {
      // The record's array keeps at most its size less the NUL.
      const size_t length = std::min(name.size(), sizeof(info.mode_name) - 1);
      memcpy(info.mode_name, name.data(), length);
      // memcpy brings no terminator, and a shorter name would otherwise be followed by the rest of
      // the old one.
      info.mode_name[length] = '\0';
    } else {
      // Without a known name both fields are reset, so that the report does not pair a code with a
      // name that came from elsewhere.
      info.mode_code = 0;
      info.mode_name[0] = '\0';
    }
    const std::string body = WriteBody([&](TelemetryWriter* w) {
      w->StartObject();
      WriteSpeedMode(w, info.mode_name, info.mode_code);
      WriteSpeedWay(w, info.way_name, info.way_code);
      WriteDeviceInfo(w, *this, false);
      WriteText(w, "member_name", GetMemberName());
      WriteInt(w, "game", info.game);
      WriteInt(w, "score", info.score);
      WriteText(w, "content", info.content);
      WriteText(w, "evaluatemark", info.evaluation_mark);
      WriteText(w, "logfilepath", info.log_file_path);
      WriteText(w, "selected_server", info.selected_server);
      WriteReportIdentity(w, *this);
      WriteText(w, "groupid", info.group_id);
      WriteText(w, "networking_way", info.networking_way);
      w->EndObject();
    });
    // Only 200 counts as delivered; any other code gives false, as do a missing endpoint and an
    // exception.
    return PostToUploadHosts(
               this, {urls.submit_acct_score, true, true, "submitScoreInfoToServer error result"},
               body) == 200;
  } catch (const std::exception&) {
    return false;
  }
}
