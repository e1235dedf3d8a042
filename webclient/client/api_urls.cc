// ApiUrls: the path table and the fixed base-URL lists.
#include "webclient/client/api_urls.h"

#include "webclient/settings/client_settings.h"
#include "webclient/settings/process_switches.h"

// Ties each endpoint key of the discovery answer to its string in ApiUrls through a member
// pointer, so one loop can fill them all: for the row "login", urls.*row.field is urls.login. The
// functions further down supply the fixed base URLs instead, built from the client settings at
// each call, with a process switch choosing between test and production hosts. A new endpoint
// needs a field, a row here and a higher kApiUrlPathCount. Too many rows do not compile, but too
// few leave a last row of null pointers without an error.
const ApiUrlPath kApiUrlPaths[kApiUrlPathCount] = {
    {"login", &ApiUrls::login, "api_urls: not HasMember login"},
    {"client_sms_code", &ApiUrls::client_sms_code, "api_urls: not HasMember client_sms_code"},
    {"validate_code", &ApiUrls::validate_code, "api_urls: not HasMember validate_code"},
    {"get_node_info", &ApiUrls::get_node_info, "api_urls: not HasMember get_node_info"},
    {"get_client_notice", &ApiUrls::get_client_notice, "api_urls: not HasMember get_client_notice"},
    {"smart_route", &ApiUrls::smart_route, "api_urls: not HasMember smart_route"},
    {"get_private_args", &ApiUrls::get_private_args, "api_urls: not HasMember get_private_args"},
    {"force_offline", &ApiUrls::force_offline, "api_urls: not HasMember force_offline"},
    {"acct_quality", &ApiUrls::acct_quality, "api_urls: not HasMember acct_quality"},
    {"submit_acct_score", &ApiUrls::submit_acct_score, "api_urls: not HasMember submit_acct_score"},
    {"submit_try_acct", &ApiUrls::submit_try_acct, "api_urls: not HasMember submit_try_acct"},
    {"submit_crash_info", &ApiUrls::submit_crash_info, "api_urls: not HasMember submit_crash_info"},
    {"submit_api_call", &ApiUrls::submit_api_call, "api_urls: not HasMember submit_api_call"},
    {"submit_net_warning", &ApiUrls::submit_net_warning,
     "api_urls: not HasMember submit_net_warning"},
    {"submit_upgrade_info", &ApiUrls::submit_upgrade_info,
     "api_urls: not HasMember submit_upgrade_info"},
    {"submit_ip_info", &ApiUrls::submit_ip_info, "api_urls: not HasMember submit_ip_info"},
    {"submit_dns_info", &ApiUrls::submit_dns_info, "api_urls: not HasMember submit_dns_info"},
    {"submit_login_info", &ApiUrls::submit_login_info, "api_urls: not HasMember submit_login_info"},
    {"submit_action_event", &ApiUrls::submit_action_event,
     "api_urls: not HasMember submit_action_event"},
    {"submit_mqtt_qoe_detective", &ApiUrls::submit_mqtt_qoe_detective,
     "api_urls: not HasMember submit_mqtt_qoe_detective"},
    {"submit_app_start_up", &ApiUrls::submit_app_start_up,
     "api_urls: not HasMember submit_app_start_up"},
    {"account_recharge_remind", &ApiUrls::account_recharge_remind,
     "api_urls: not HasMember account_recharge_remind"},
    {"start_game_detail", &ApiUrls::start_game_detail, "api_urls: not HasMember gameListDetail"},
    {"get_wzt_game_detail", &ApiUrls::get_wzt_game_detail,
     "api_urls: not HasMember get_wzt_game_detail"},
    {"pay_time", &ApiUrls::pay_time, "api_urls: not HasMember pay_time"},
    {"feedback", &ApiUrls::feedback, "api_urls: not HasMember feedback"},
    {"get_game_plat", &ApiUrls::get_game_plat, "api_urls: not HasMember get_game_plat"},
    {"get_client_notice_detail", &ApiUrls::get_client_notice_detail,
     "api_urls: not HasMember new_user_reward"},
    {"get_support_node_v2", &ApiUrls::get_support_node_v2,
     "api_urls: not HasMember get_common_node_info"},
    {"get_wzt_support_node", &ApiUrls::get_wzt_support_node,
     "api_urls: not HasMember get_wzt_support_node"},
    {"get_game_split_config", &ApiUrls::get_game_split_config,
     "api_urls: not HasMember get_game_split_config"},
    {"get_game_split_flow", &ApiUrls::get_game_split_flow,
     "api_urls: not HasMember get_game_split_flow"},
    {"get_node_mode_status", &ApiUrls::get_node_mode_status,
     "api_urls: not HasMember get_node_mode_status"},
    {"get_user_location", &ApiUrls::get_user_location, "api_urls: not HasMember get_user_location"},
    {"get_personal_banned", &ApiUrls::get_personal_banned,
     "api_urls: not HasMember getBannedInterface"},
    {"get_game_cn2_node", &ApiUrls::get_game_cn2_node, "api_urls: not HasMember get_cn2_node_info"},
    {"game_scan_data", &ApiUrls::game_scan_data, "api_urls: not HasMember game_scan_data"},
    {"get_pregame_rank_list", &ApiUrls::get_pregame_rank_list,
     "api_urls: not HasMember get_pregame_rank_list"},
    {"new_save_reserve_game", &ApiUrls::new_save_reserve_game,
     "api_urls: not HasMember new_save_reserve_game"},
    {"cancel_member_reserve_game", &ApiUrls::cancel_member_reserve_game,
     "api_urls: not HasMember cancel_member_reserve_game"},
    {"get_delay_backup", &ApiUrls::get_delay_backup, "api_urls: not HasMember get_delay_backup"},
};

namespace {

// Asked anew by each function below instead of being kept here, so the choice of environment has a
// single source.
bool TestEnvironment() { return HasProcessSwitch("enable-test-environment"); }

std::string Https(const std::string& host) { return "https://" + host; }
// Used for some of the test hosts only; each production URL in this group of functions is built
// with Https.
std::string Http(const std::string& host) { return "http://" + host; }

}  // namespace

std::vector<std::string> ApiBaseUrls() {
  // A local copy, so that both hosts of the list come from the same state of the settings.
  const ClientSettings s = GetClientSettings();
  // The scheme belongs to the host: the first test host is reached over http, the second over
  // https. Swapping the hosts means swapping the wrappers too.
  if (TestEnvironment()) return {Http(s.test_api_host), Https(s.test_api_host_2)};
  return {Https(s.api_host), Https(s.api_fast_host)};
}

// The API-fast host leads here, whereas ApiBaseUrls puts it second.
std::vector<std::string> OpenApiBaseUrls() {
  const ClientSettings s = GetClientSettings();
  // The test list has one entry and the production list two, so callers should go by the size and
  // not count on a second URL.
  if (TestEnvironment()) return {Https(s.test_env_host)};
  return {Https(s.api_fast_host), Https(s.open_api_host)};
}

// Returns a single URL, so unlike the lists above it offers no second host to turn to. The test
// site uses http and the production site https.
std::string WebBaseUrl() {
  const ClientSettings s = GetClientSettings();
  return TestEnvironment() ? Http(s.test_web_site) : Https(s.web_site);
}

// Both environments use https here, unlike WebBaseUrl and PcAppFrontBaseUrl, whose test hosts use
// http.
std::string PcWebBaseUrl() {
  const ClientSettings s = GetClientSettings();
  return TestEnvironment() ? Https(s.test_pc_web_front) : Https(s.pc_web_front);
}

// Reads its own pair of settings, separate from the pc_web_front pair of PcWebBaseUrl, so changing
// one front's host does not move the other.
std::string PcAppFrontBaseUrl() {
  const ClientSettings s = GetClientSettings();
  return TestEnvironment() ? Http(s.test_pc_app_front) : Https(s.pc_app_front);
}
