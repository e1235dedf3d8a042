// The IP-statistics and DNS reports of an acceleration.
#include "webclient/client/telemetry_poster.h"
#include "webclient/models/client_ip_stat_info.h"

namespace {

constexpr char kTrafficFailurePrefix[] = "submitClientIpStatInfo result";

// The shared head of both bodies; the way code indexes the way names directly, and a code
// outside them has no name.
template <typename Record>
void ResolveTrafficNames(const HttpInterface& client, Record* info) {
  FindSpeedModeName(client, info->mode_code, &info->mode_name);
  info->way_name = SpeedWayName(info->way_code);
}

template <typename Record>
void WriteTrafficHead(TelemetryWriter* w, const HttpInterface& client, const Record& info) {
  WriteText(w, "member_name", client.GetMemberName());
  WriteText(w, "client_version", client.full_version());
  WriteInt(w, "client_type", client.client_type());
  WriteInt(w, "game", info.game);
  WriteText(w, "remote_addr", info.remote_addr);
  WriteSpeedWay(w, info.way_name, info.way_code);
  WriteSpeedMode(w, info.mode_name, info.mode_code);
  w->Key("acct_time");
  w->StartObject();
  WriteInt64(w, "start_time", info.start_time);
  WriteInt64(w, "end_time", info.end_time);
  w->EndObject();
}

// Writes the body, with the array `list_key` filled by `write_list`, and posts it; a failure
// while writing or posting ends the report quietly.
template <typename Record, typename WriteList>
void PostTrafficReport(HttpInterface* client, const std::string& path, const Record& info,
                       const char* list_key, WriteList write_list) {
  try {
    const std::string body = WriteBody([&](TelemetryWriter* w) {
      w->StartObject();
      WriteTrafficHead(w, *client, info);
      w->Key(list_key);
      w->StartArray();
      write_list(w);
      w->EndArray();
      w->EndObject();
    });
    PostToUploadHosts(client, {path, true, false, kTrafficFailurePrefix}, body);
  } catch (const std::exception&) {
    // A report never ends its caller.
  }
}

}  // namespace

void HttpInterface::submitClientIpStatInfo(ClientIpStatInfo* info) {
  const ApiUrls urls = GetApiUrls();
  if (info == nullptr || !HasUploadEndpoint(*this, &urls.submit_ip_info)) return;
  ResolveTrafficNames(*this, info);
  PostTrafficReport(this, urls.submit_ip_info, *info, "ip_stat", [&](TelemetryWriter* w) {
    for (const IpStatEntry& entry : info->statistics) {
      w->StartObject();
      WriteText(w, "ip", entry.ip);
      WriteText(w, "type", entry.type);
      WriteText(w, "port", entry.port);
      WriteText(w, "packets", entry.packets);
      w->EndObject();
    }
  });
}

void HttpInterface::submitClientIpStatInfo(ClientDnsInfo* info) {
  const ApiUrls urls = GetApiUrls();
  if (info == nullptr || !HasUploadEndpoint(*this, &urls.submit_dns_info)) return;
  ResolveTrafficNames(*this, info);
  PostTrafficReport(this, urls.submit_dns_info, *info, "dns_list", [&](TelemetryWriter* w) {
    for (const DnsEntry& entry : info->dns_entries) {
      w->StartObject();
      WriteText(w, "dnsName", entry.dns_name);
      WriteText(w, "ip", entry.ip);
      w->EndObject();
    }
  });
}
