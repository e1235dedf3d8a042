// The acceleration-quality report, sent when an acceleration ends.
#include <rapidjson/document.h>

#include "webclient/client/telemetry_poster.h"
#include "webclient/models/acc_quality_info.h"

namespace {

// The close codes 11 to 15 name how the acceleration ended; any other is a normal end.
void ResolveCloseName(AccQualityInfo* info) {
  static const char* const kCloseNames[] = {"normal", "node_unreachable", "network_corrupt",
                                            "abnormal_interrupt", "force_offline"};
  // Code 11 is entry 0 of the table, so 13 gives entry 2, "network_corrupt". The range test is
  // what keeps the index inside the five names.
  if (info->close_code >= 11 && info->close_code <= 15) {
    info->close_name = kCloseNames[info->close_code - 11];
  } else {
    // The code is rewritten along with the name: a code of 9 is reported as 0, "normal", and the
    // original number is lost from the record.
    info->close_code = 0;
    info->close_name = "normal";
  }
}

// "delay" and "pack_loss" of one hop.
void WriteHopDelayAndLoss(TelemetryWriter* w, const HopMeasurements& hop) {
  // Writes two keys into an object that the caller has already opened, and leaves that object open
  // for the caller's further keys.
  w->Key("delay");
  w->StartObject();
  WriteInt(w, "value", hop.delay);
  WriteText(w, "unit", "ms");
  w->EndObject();
  w->Key("pack_loss");
  w->StartObject();
  WriteInt(w, "value", hop.packet_loss);
  WriteInt(w, "times", hop.packet_loss_count);
  WriteInt(w, "overtimes", hop.packet_loss_overruns);
  WriteText(w, "unit", "%");
  w->EndObject();
}

// Flattens the map of addresses and ports into one list: an address with two ports gives two
// objects that repeat the address. An address without ports leaves no trace, and an empty map
// still writes the key with [].
void WritePortStates(TelemetryWriter* w, const char* key, const PortStates& states) {
  w->Key(key);
  w->StartArray();
  for (const auto& [ip, ports] : states) {
    for (const auto& [port, state] : ports) {
      w->StartObject();
      WriteText(w, "ip", ip);
      WriteInt(w, "port", port);
      WriteInt(w, "state", state);
      w->EndObject();
    }
  }
  w->EndArray();
}

// Writes straight into the root object of the full report. Names and codes are taken as they stand
// in the record, so ResolveSpeedNames must have run before.
void WriteGatewaysAndDownload(TelemetryWriter* w, const HttpInterface& client,
                              const AccQualityInfo& info) {
  WriteSpeedMode(w, info.mode_name, info.mode_code);
  WriteSpeedWay(w, info.way_name, info.way_code);
  w->Key("client_to_vpngateway");
  w->StartObject();
  WriteHopDelayAndLoss(w, info.vpn_gateway);
  WriteText(w, "ip", info.vpn_gateway_ip);
  WriteInt(w, "delay_fluctuations", info.vpn_gateway.delay_fluctuation);
  WriteText(w, "pingerrcode", info.vpn_gateway_ping_error);
  WriteInt(w, "ping_times", info.vpn_gateway_ping_count);
  w->EndObject();
  w->Key("client_to_localgateway");
  w->StartObject();
  WriteHopDelayAndLoss(w, info.local_gateway);
  WriteText(w, "ip", info.local_gateway_ip);
  WriteInt(w, "delay_fluctuations", info.local_gateway.delay_fluctuation);
  WriteInt(w, "ping_times", info.local_gateway_ping_count);
  w->EndObject();
  // The flag decides whether the whole "game_down" object exists; when it is set, zero and empty
  // values are sent too.
  if (info.game_download_present) {
    w->Key("game_down");
    w->StartObject();
    WriteInt64(w, "CDN_totle_Kb", info.cdn_total_kb);
    WriteInt64(w, "CDN_totle_TimeS", info.cdn_total_time);
    WriteInt64(w, "httpproxy_start_time", info.http_proxy_start_time);
    WriteInt64(w, "httpproxy_stop_time", info.http_proxy_stop_time);
    WriteBool(w, "isUsehosts", info.uses_hosts_file);
    WriteText(w, "inject_process_suc", info.injected_processes);
    WriteText(w, "inject_process_failed", info.processes_not_injected);
    WriteText(w, "httpproxy_exit_reason", info.http_proxy_exit_reason);
    WriteInt64(w, "CN2_totle_TimeS", info.cn2_total_time);
    WriteInt64(w, "CN2_totle_Kb", info.cn2_total_kb);
    WriteInt(w, "injecttype", info.inject_type);
    WriteText(w, "hookinject_process_suc", info.hook_injected_processes);
    WriteText(w, "hookinject_process_failed", info.processes_not_hook_injected);
    w->EndObject();
  }
  // One read serves both keys, so they can't differ even if the client's member changes meanwhile.
  const std::string member_name = client.GetMemberName();
  WriteText(w, "acct_member", member_name);
  WriteText(w, "member_name", member_name);
}

// The node object, with the game delay before it in the full report.
void WriteNode(TelemetryWriter* w, const AccQualityInfo& info, bool full) {
  // A sub-channel report has no game delay; its node object is cut down to the two addresses and
  // the balancer port.
  if (full) {
    w->Key("game_delay");
    w->StartObject();
    WriteInt(w, "value", info.game_delay);
    WriteText(w, "unit", "ms");
    w->EndObject();
  }
  w->Key("client_to_frontnode");
  w->StartObject();
  WriteText(w, "ip", info.node_ip);
  WriteText(w, "lb_public_ip", info.lb_public_ip);
  WriteInt(w, "lb_port", info.lb_port);
  // The measured values belong to the full report only, and they follow the address keys inside
  // the same object.
  if (full) {
    WriteHopDelayAndLoss(w, info.node);
    WriteText(w, "ipname", info.node_ip_name);
    WriteInt(w, "delay_fluctuations", info.node.delay_fluctuation);
    WriteInt(w, "ping_times", info.node_ping_count);
    WriteDouble(w, "delay_variance_max", static_cast<double>(info.node_delay_variance_max));
    WriteDouble(w, "delay_variance_mean", static_cast<double>(info.node_delay_variance_mean));
  }
  w->EndObject();
}

void WriteMeasurementLists(TelemetryWriter* w, const AccQualityInfo& info) {
  // Presence depends on the flag and not on the port maps: with the flag set and no ports, the
  // object still carries empty arrays and both availability values.
  if (info.port_detection_present) {
    w->Key("port_detection");
    w->StartObject();
    WritePortStates(w, "tcp_port", info.tcp_ports);
    WriteBool(w, "tcp_available", info.tcp_available);
    WritePortStates(w, "udp_port", info.udp_ports);
    WriteBool(w, "udp_available", info.udp_available);
    w->EndObject();
  }
  // Either source makes the key appear, but only the text is sent, so hops without a text give an
  // empty string.
  if (!info.multi_hop.empty() || !info.multi_hop_text.empty()) {
    WriteText(w, "multi_hop_ip_encry", info.multi_hop_text);
  }
  if (!info.app_delays.empty()) {
    w->Key("gameapp_delay_list");
    w->StartArray();
    for (const GameAppDelayEntry& entry : info.app_delays) {
      w->StartObject();
      WriteDouble(w, "lost", entry.lost);
      WriteInt(w, "port", entry.port);
      WriteInt(w, "delay", entry.delay);
      WriteText(w, "address", entry.address);
      WriteText(w, "gameName", entry.game_name);
      w->EndObject();
    }
    w->EndArray();
  }
  // Like the application delays above and the optimisation delays below, this list is left out
  // entirely when it is empty.
  if (!info.contrast_detections.empty()) {
    w->Key("contrast_detection");
    w->StartArray();
    for (const ContrastDetectionEntry& entry : info.contrast_detections) {
      w->StartObject();
      WriteDouble(w, "pkt_loss", entry.packet_loss);
      WriteDouble(w, "delay_sdev", entry.delay_sdev);
      WriteInt(w, "avg_delay", entry.avg_delay);
      WriteInt(w, "max_delay", entry.max_delay);
      WriteInt(w, "min_delay", entry.min_delay);
      WriteInt(w, "protocol", entry.protocol);
      WriteInt(w, "port", entry.port);
      WriteInt(w, "zone_id", entry.zone_id);
      WriteText(w, "out_tag", entry.out_tag);
      WriteText(w, "dest_ip", entry.dest_ip);
      w->EndObject();
    }
    w->EndArray();
  }
  if (!info.optimisation_delays.empty()) {
    w->Key("optdelay_diff_readynum");
    w->StartArray();
    // Each map entry becomes one object: its key is the ready number, and its pair holds the area
    // text and then the delays text.
    for (const auto& [ready, texts] : info.optimisation_delays) {
      w->StartObject();
      WriteInt(w, "opt_readynum", ready);
      WriteText(w, "opt_area", texts.first);
      WriteText(w, "opt_delays", texts.second);
      w->EndObject();
    }
    w->EndArray();
  }
}

// The member `member` of the JSON object `text`, written under `key` when `accept` takes it.
template <typename Accept>
void WriteSideMember(TelemetryWriter* w, const char* key, const std::string& text,
                     const char* member, Accept accept) {
  // An empty, broken or non-object text leaves the report without this key and does no other harm
  // to the body.
  if (text.empty()) return;
  rapidjson::Document document;
  document.Parse(text.data(), text.size());
  if (document.HasParseError() || !document.IsObject()) return;
  auto found = document.FindMember(member);
  // The end test must come first, since `accept` reads the found value. With "filters" and an
  // array check, {"filters":[1,2]} passes and {"filters":3} is dropped.
  if (found == document.MemberEnd() || !accept(found->value)) return;
  w->Key(key);
  // The value belongs to `document`, so it is written out while that is still alive. Only this
  // member is copied; the rest of the text is not sent.
  found->value.Accept(*w);
}

// Expects the close name and the speed names to be resolved already, and changes nothing in the
// record. Both report kinds share everything outside the `full` branches.
void WriteQualityBody(TelemetryWriter* w, const HttpInterface& client, const AccQualityInfo& info) {
  // Subchannel 0 stands for the full report. Any other number replaces the speed, gateway,
  // download and member keys with "subchannel" alone.
  const bool full = info.subchannel == 0;
  w->StartObject();
  if (full) {
    WriteGatewaysAndDownload(w, client, info);
  } else {
    WriteInt(w, "subchannel", info.subchannel);
  }
  w->Key("close_way");
  w->StartObject();
  WriteInt(w, "code", info.close_code);
  WriteText(w, "name", info.close_name);
  w->EndObject();
  WriteText(w, "process_blacklist", info.process_blacklist);
  WriteNode(w, info, full);
  WriteText(w, "game_zone", info.game_zone);
  WriteInt(w, "game_zone_id", info.game_zone_id);
  WriteMeasurementLists(w, info);
  // The result is ignored: when the text isn't a JSON object the key is simply missing, and the
  // body stays well formed.
  WriteJsonObjectText(w, "common_stop_additional", info.stop_extras_text);
  WriteDeviceInfo(w, client, true);
  w->Key("acct_time");
  w->StartObject();
  WriteInt64(w, "start_time", info.start_time);
  WriteInt64(w, "end_time", info.end_time);
  WriteInt64(w, "acct_time_millisecond", info.accelerated_time);
  w->EndObject();
  w->Key("error_detail");
  w->StartObject();
  WriteInt(w, "error_code", info.error_code);
  WriteText(w, "error_msg", info.error_message);
  w->EndObject();
  WriteInt(w, "game", info.game);
  // This report asks for report_client_type, not the client_type that the crash and login bodies
  // send under the same key.
  WriteInt(w, "client_type", client.report_client_type());
  WriteText(w, "client_version", client.full_version());
  WriteInt(w, "client_buildnum", client.build_number());
  WriteText(w, "networking_way", info.networking_way);
  WriteText(w, "groupid", info.group_id);
  WriteText(w, "serverport", info.server_port);
  WriteInt(w, "is_pseudo_acc", info.pseudo_acceleration);
  WriteInt(w, "is_wfp_miss", info.wfp_miss);
  // The member must be an array to be sent, while "client_delay" below is taken with any type,
  // even null.
  WriteSideMember(w, "filters", info.filters_text, "filters",
                  [](const rapidjson::Value& value) { return value.IsArray(); });
  WriteJsonObjectText(w, "report_use_tls", info.tls_use_text);
  WriteTlsFailures(w, info.tls_failures);
  WriteSideMember(w, "client_delay", info.client_delay_text, "client_delay",
                  [](const rapidjson::Value&) { return true; });
  w->EndObject();
}

}  // namespace

// The record is changed in place, so after the call the caller sees the resolved close code, way
// code and names. A null record, or a missing host or path, returns before anything is touched.
void HttpInterface::submitAccQualityInformation(AccQualityInfo* info) {
  const ApiUrls urls = GetApiUrls();
  if (info == nullptr || !HasUploadEndpoint(*this, &urls.acct_quality)) return;
  try {
    // Both resolving steps must precede WriteBody, which reads the fields they set.
    ResolveCloseName(info);
    ResolveSpeedNames(*this, info->mode_code, &info->mode_name, &info->way_code, &info->way_name);
    // The text is complete before the first attempt, so every host gets the same bytes.
    const std::string body =
        WriteBody([&](TelemetryWriter* w) { WriteQualityBody(w, *this, *info); });
    // The two flags ask for a reportData record of each attempt and for the last credential header
    // line in place of the live one.
    PostToUploadHosts(this, {urls.acct_quality, true, true, "submitAccQualityInformation result"},
                      body);
  } catch (const std::exception&) {
    // A report never ends its caller.
  }
}
