// Readers of the records in service answers parsed with RapidJSON: a member is taken only
// when present with the expected type, and lists longer than kMaxAnswerItems are refused.
#pragma once

#include <rapidjson/document.h>

#include <map>
#include <string>
#include <vector>

#include "webclient/models/client_notice_info.h"
#include "webclient/models/node_server_info.h"
#include "webclient/models/pay_time_record.h"
#include "webclient/models/plat_info.h"

// One node; the zone list names some keys differently and sends its ports as texts.
NodeServerInfo ReadNode(const rapidjson::Value& node, bool zone_list);
// The objects of the root's "nodes" array.
std::vector<NodeServerInfo> ReadNodeList(const rapidjson::Value& root);
// The node objects of each array member of the root's "nodes" object, under the member's name
// in document order; empty when there are more than kMaxAnswerItems in all.
std::multimap<std::string, NodeServerInfo> ReadZoneNodes(const rapidjson::Value& root);
ClientNoticeInfo ReadNotice(const rapidjson::Value& element);
PlatInfo ReadPlatform(const rapidjson::Value& element);
PayTimeRecord ReadPayTimeRecord(const rapidjson::Value& element);
