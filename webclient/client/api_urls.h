// ApiUrls: the API servers, upload hosts and endpoint paths that discovery answers, and the
// fixed base-URL lists of the production and test environments.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

struct ApiUrls {
  std::vector<std::string> server_urls;  // host names, no scheme
  std::vector<std::string> upload_urls;
  std::string login;
  std::string client_sms_code;
  std::string validate_code;
  std::string get_node_info;
  std::string get_client_notice;
  std::string smart_route;
  std::string get_private_args;
  std::string force_offline;
  std::string acct_quality;
  std::string submit_acct_score;
  std::string submit_try_acct;
  std::string submit_crash_info;
  std::string submit_api_call;
  std::string submit_net_warning;
  std::string submit_upgrade_info;
  std::string submit_ip_info;
  std::string submit_dns_info;
  std::string submit_login_info;
  std::string submit_action_event;
  std::string submit_mqtt_qoe_detective;
  std::string submit_app_start_up;
  std::string account_recharge_remind;
  std::string start_game_detail;
  std::string get_wzt_game_detail;
  std::string pay_time;
  std::string feedback;
  std::string get_game_plat;
  std::string get_client_notice_detail;
  std::string get_support_node_v2;
  std::string get_wzt_support_node;
  std::string get_game_split_config;
  std::string get_game_split_flow;
  std::string get_node_mode_status;
  std::string get_user_location;
  std::string get_personal_banned;
  std::string get_game_cn2_node;
  std::string game_scan_data;
  std::string get_pregame_rank_list;
  std::string new_save_reserve_game;
  std::string cancel_member_reserve_game;
  std::string get_delay_backup;

  // Discovered once the server list is not empty.
  bool discovered() const { return !server_urls.empty(); }
};

// One endpoint path: its key in "data"."api_urls", its field and the line logged when missing.
struct ApiUrlPath {
  const char* key;
  std::string ApiUrls::*field;
  const char* missing_message;
};
constexpr size_t kApiUrlPathCount = 41;
extern const ApiUrlPath kApiUrlPaths[kApiUrlPathCount];

// The gateway base-URL list: the API host and the API-fast host, or the two test hosts.
std::vector<std::string> ApiBaseUrls();
// The open-API base-URL list: the API-fast and open-API hosts, or the test-environment host.
std::vector<std::string> OpenApiBaseUrls();
std::string WebBaseUrl();
std::string PcWebBaseUrl();
std::string PcAppFrontBaseUrl();
