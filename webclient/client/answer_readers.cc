// The record readers of service answers.
#include "webclient/client/answer_readers.h"

#include <charconv>

#include "webclient/client/json_fields.h"

namespace {

// A whole decimal text that fits 32 bits.
bool ParseDecimal(const std::string& text, int32_t* value) {
  // from_chars accepts a minus sign but no leading space or plus. "8001" gives 8001, while
  // "4294967296" is out of range. "80a" stops at the letter and returns false although *value
  // already holds 80, so callers must use the value only after true.
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, *value);
  return error == std::errc() && stop == end && !text.empty();
}

void ReadPingPorts(const rapidjson::Value& node, NodeServerInfo* info) {
  if (const rapidjson::Value* ports = FindArray(node, "ping_ports")) {
    for (const auto& port : ports->GetArray()) {
      // IsInt holds only for integers that fit 32 bits, so 3000000000, 80.5 or a text is skipped
      // and the remaining ports are still read.
      if (port.IsInt()) info->ping_ports.push_back(port.GetInt());
    }
  }
}

// The zone list's "udping_port": an array whose first element, a decimal text, is the port;
// then every element (decimal text or integer) is a ping port unless there are some already.
void ReadZoneUdpingPort(const rapidjson::Value& node, NodeServerInfo* info) {
  const rapidjson::Value* ports = FindArray(node, "udping_port");
  // An array that starts with an integer is ignored as a whole, even if texts follow.
  if (ports == nullptr || ports->Empty() || !(*ports)[0].IsString()) return;
  int32_t first = 0;
  if (!ParseDecimal(TextOf((*ports)[0]), &first)) return;
  info->udping_port = first;
  // Relies on ReadPingPorts having run before, since ports from "ping_ports" take precedence over
  // these.
  if (!info->ping_ports.empty()) return;
  // Starts again at the first element, so the udping port is a ping port too: ["8001", 8002, "x"]
  // gives udping_port 8001 and ping ports 8001 and 8002.
  for (const auto& port : ports->GetArray()) {
    int32_t number = 0;
    if (port.IsInt()) {
      info->ping_ports.push_back(port.GetInt());
    } else if (port.IsString() && ParseDecimal(TextOf(port), &number)) {
      info->ping_ports.push_back(number);
    }
  }
}

}  // namespace

NodeServerInfo ReadNode(const rapidjson::Value& node, bool zone_list) {
  NodeServerInfo info;
  // Must come before the udping port is read: both branches below fill ping_ports only if this
  // left it empty.
  ReadPingPorts(node, &info);
  // The fallback key is tried only when "sid" was not taken, and only for the zone list. "sip" and
  // "publicip" below follow the same pattern.
  if (!ReadInt(node, "sid", &info.sid) && zone_list) ReadInt(node, "id", &info.sid);
  ReadText(node, "name", &info.name);
  if (!ReadText(node, "sip", &info.sip) && zone_list) ReadText(node, "publicip", &info.sip);
  ReadText(node, "support_protocol", &info.support_protocol);
  ReadText(node, "zone_code", &info.zone_code);
  if (zone_list) {
    // The two kinds of answer send this key in different forms: the zone list as an array, a plain
    // node as an integer. With 9000 and no ping ports, a plain node ends up with 9000 in both
    // places.
    ReadZoneUdpingPort(node, &info);
  } else if (ReadInt(node, "udping_port", &info.udping_port) && info.ping_ports.empty()) {
    info.ping_ports.push_back(info.udping_port);
  }
  ReadText(node, "node_source", &info.node_source);
  ReadText(node, "zone_type", &info.zone_type);
  ReadText(node, "lb_ip", &info.lb_ip);
  ReadInt(node, "lb_port", &info.lb_port);
  return info;
}

std::vector<NodeServerInfo> ReadNodeList(const rapidjson::Value& root) {
  std::vector<NodeServerInfo> nodes;
  if (const rapidjson::Value* list = FindArray(root, "nodes")) {
    for (const auto& node : list->GetArray()) {
      // Elements that are not objects are dropped, so positions in the result may differ from
      // those in the answer.
      if (node.IsObject()) nodes.push_back(ReadNode(node, false));
    }
  }
  return nodes;
}

// The multimap sorts zones by name and keeps the nodes of one zone in the order they were added.
// The bound is tested before each insertion: exactly kMaxAnswerItems nodes are returned, while one
// more discards them all instead of cutting the list.
std::multimap<std::string, NodeServerInfo> ReadZoneNodes(const rapidjson::Value& root) {
  const rapidjson::Value* zones = FindObject(root, "nodes");
  if (zones == nullptr) return {};
  std::multimap<std::string, NodeServerInfo> nodes;
  for (const auto& zone : zones->GetObject()) {
    // A member of another type is skipped without affecting the other zones.
    if (!zone.value.IsArray()) continue;
    for (const auto& node : zone.value.GetArray()) {
      if (!node.IsObject()) continue;
      // All zones together are held to the same bound as one list.
      if (nodes.size() >= kMaxAnswerItems) return {};
      nodes.emplace(TextOf(zone.name), ReadNode(node, true));
    }
  }
  return nodes;
}

// The results of the single reads are ignored, so a missing or mistyped member leaves the default
// of ClientNoticeInfo and the caller is not told.
ClientNoticeInfo ReadNotice(const rapidjson::Value& element) {
  ClientNoticeInfo notice;
  ReadInt(element, "notice_type", &notice.notice_type);
  ReadInt(element, "prior", &notice.prior);
  ReadText(element, "notice_title", &notice.notice_title);
  ReadText(element, "notice_desc", &notice.notice_desc);
  ReadText(element, "stop_time", &notice.stop_time);
  ReadText(element, "start_time", &notice.start_time);
  ReadText(element, "link_to", &notice.link_to);
  ReadText(element, "game_id", &notice.game_id);
  ReadInt(element, "need_remind", &notice.need_remind);
  ReadInt(element, "FID", &notice.FID);
  ReadInt(element, "critical_level", &notice.critical_level);
  ReadInt(element, "is_bubble", &notice.is_bubble);
  return notice;
}

// Returns a record even when no key matches; checking that the needed fields are filled is up to
// the caller.
PlatInfo ReadPlatform(const rapidjson::Value& element) {
  PlatInfo platform;
  ReadInt(element, "showorder", &platform.showorder);
  ReadText(element, "platname", &platform.platname);
  ReadText(element, "plattag", &platform.plattag);
  ReadText(element, "platprocess", &platform.platprocess);
  ReadText(element, "platdomain", &platform.platdomain);
  ReadText(element, "platdestdomain", &platform.platdestdomain);
  ReadText(element, "platbtnshow", &platform.platbtnshow);
  ReadText(element, "platbtntipsshow", &platform.platbtntipsshow);
  ReadText(element, "plat_icon_url", &platform.plat_icon_url);
  return platform;
}

// Keys are matched exactly, including case: "gift_time" and "Tgift_time" are separate fields. "id"
// is read as text, so a numeric id is not taken.
PayTimeRecord ReadPayTimeRecord(const rapidjson::Value& element) {
  PayTimeRecord record;
  ReadText(element, "faulttype", &record.faulttype);
  ReadInt(element, "faulttype_code", &record.faulttype_code);
  ReadText(element, "newExpireTime", &record.newExpireTime);
  ReadText(element, "oldExpireTime", &record.oldExpireTime);
  ReadText(element, "record_time", &record.record_time);
  ReadInt(element, "faulttime", &record.faulttime);
  ReadInt(element, "gift_time", &record.gift_time);
  ReadInt(element, "Tgift_time", &record.Tgift_time);
  ReadText(element, "msg", &record.msg);
  ReadText(element, "id", &record.id);
  return record;
}
